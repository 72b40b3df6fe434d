/*
 * Drives a sprite that breathes, its scale swinging a little around the value set from outside,
 * and checks the scale, phase and update state after counted ticks. The fixture registers one
 * picture frame, and its helper puts a sprite made from it on the scene, where each tick computes
 * the scale from the current phase and then advances the phase. The cases cover the size of the
 * swing, restarting, phase wrap, changed settings and creation. A sprite that was never put on the
 * scene keeps its plain scale.
 */
#include "play/ElasticSprite.h"

#include "engine/AssetPolicy.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "testkit/Stage.h"

#include <algorithm>
#include <string>

namespace {

class ElasticSpriteTest : public tk::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        eng::SpriteFrameCache::add("glow.png", "tex/fx.png", eng::Rect(0, 0, 40, 40));
    }
    ElasticSprite* breathing(float scale) {
        ElasticSprite* sprite = ElasticSprite::createWithSpriteFrameName("glow.png");
        sprite->setScale(scale);
        scene()->add_child(sprite);
        return sprite;
    }
};

// The swing is added to the scale, not multiplied by it: size 0.002 gives an offset of 0.002 plus
// or minus 0.0006, so scale 2 moves between 2.0014 and 2.0026, and scale 1 starts at 1.002 in x.
TEST_F(ElasticSpriteTest, AtScaleTwoItBreathesBetween2point0014And2point0026AQuarterTurnApart) {
    ElasticSprite* sprite = breathing(2);
    tk::tick(1);  // phase 0: x at the middle, y at its top
    EXPECT_NEAR(sprite->scale_x(), 2.002, 1e-6);
    EXPECT_NEAR(sprite->scale_y(), 2.0026, 1e-6);
    float lo_x = 9, hi_x = 0, lo_y = 9, hi_y = 0;
    // 1500 frames of 0.005 rad make 7.5 rad, past the 6.28 of a full turn, so both axes meet both
    // extremes.
    for (int frame = 0; frame < 60 * 25; ++frame) {  // more than one turn at 0.3 rad/s
        tk::tick(1);
        lo_x = std::min(lo_x, sprite->scale_x());
        hi_x = std::max(hi_x, sprite->scale_x());
        lo_y = std::min(lo_y, sprite->scale_y());
        hi_y = std::max(hi_y, sprite->scale_y());
    }
    EXPECT_NEAR(lo_x, 2.0014, 2e-6);
    EXPECT_NEAR(hi_x, 2.0026, 2e-6);
    EXPECT_NEAR(lo_y, 2.0014, 2e-6);
    EXPECT_NEAR(hi_y, 2.0026, 2e-6);
    // The scale set from outside stays the centre of the breathing.
    EXPECT_EQ(sprite->base_scale_x, 2);
    EXPECT_EQ(sprite->base_scale_y, 2);
    sprite->setScale(3, 1);
    tk::tick(1);
    // The phase is somewhere inside the turn here, so the tolerance is the whole swing of 0.0006
    // plus a little slack.
    EXPECT_NEAR(sprite->scale_x(), 3.002, 6.01e-4);
    EXPECT_NEAR(sprite->scale_y(), 1.002, 6.01e-4);
}

TEST_F(ElasticSpriteTest, TurningTheBreathingOffAndOnRestartsItFromPhaseZero) {
    ElasticSprite* sprite = breathing(1);
    // 120 frames of 0.005 rad bring the phase to about 0.6.
    tk::tick(120);
    EXPECT_GT(sprite->breath_phase, 0.5f);
    sprite->setBounceEnable(false);
    EXPECT_EQ(sprite->breath_phase, 0);
    const float held_x = sprite->scale_x();
    tk::tick(30);
    EXPECT_EQ(sprite->scale_x(), held_x);  // no longer breathing
    EXPECT_FALSE(sprite->update_scheduled());
    sprite->setBounceEnable(true);
    tk::tick(1);
    EXPECT_NEAR(sprite->scale_x(), 1.002, 1e-6);
    EXPECT_NEAR(sprite->scale_y(), 1.0026, 1e-6);
    // Asking for the state it has changes nothing.
    const float phase = sprite->breath_phase;
    sprite->setBounceEnable(true);
    EXPECT_EQ(sprite->breath_phase, phase);
}

TEST_F(ElasticSpriteTest, ThePhaseWrapsByFivePiAndSettingsChangeTheBreathing) {
    ElasticSprite* sprite = breathing(1);
    // The step of 0.005 overshoots the wrap by 0.004, and that remainder is kept rather than
    // dropped to zero.
    sprite->breath_phase = ElasticSprite::kPhaseWrap - 0.001f;
    tk::tick(1);  // + 0.3 / 60
    EXPECT_NEAR(sprite->breath_phase, 0.004, 1e-5);
    sprite->setBounceFrequency(6);
    sprite->setBounceAmplitude(0.1f);
    sprite->breath_phase = 0;
    tk::tick(1);
    EXPECT_NEAR(sprite->breath_phase, 0.1, 1e-5);
    // The scale uses the phase before its step: the cosine is still 1, which gives 1 + 0.1 * 1.3.
    EXPECT_NEAR(sprite->scale_y(), 1.13, 1e-5);
}

TEST_F(ElasticSpriteTest, ItIsMadeFromAFrameAFileOrANameAndNullWhenThePictureCannotBeUsed) {
    const eng::SpriteFrame* frame = eng::SpriteFrameCache::get("glow.png");
    ASSERT_NE(frame, nullptr);
    ElasticSprite* from_frame = ElasticSprite::createWithSpriteFrame(*frame);
    ASSERT_NE(from_frame, nullptr);
    EXPECT_EQ(from_frame->sprite_frame_name(), "glow.png");
    EXPECT_TRUE(from_frame->breath_on);
    EXPECT_EQ(from_frame->breath_speed, 0.3f);
    EXPECT_EQ(from_frame->breath_size, 0.002f);
    eng::AssetPolicy::set_strict(true);
    EXPECT_EQ(ElasticSprite::create("pic/none.png"), nullptr);
    EXPECT_EQ(ElasticSprite::createWithSpriteFrameName("none.png"), nullptr);
    // Off stage nothing breathes.
    ElasticSprite* off = ElasticSprite::createWithSpriteFrameName("glow.png");
    // No parent holds this sprite, so the test keeps its own reference across the ticks and gives
    // it back at the end.
    off->retain();
    off->setScale(2);
    tk::tick(10);
    EXPECT_EQ(off->scale_x(), 2);
    off->release();
}

}  // namespace
