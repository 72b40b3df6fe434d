/*
 * Checks a particle preset: first the numbers a new emitter carries, then how its glow picture is
 * shared through the texture cache. The second test depends on order, because the cache must start
 * without the key, then be filled by the first emitter, then emptied so that another picture can
 * take the key.
 */
#include "play/ParticleStarExp.h"

#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "testkit/Stage.h"

namespace {

using eng::ParticleSystem;

class ParticleStarExpTest : public tk::Stage {};

TEST_F(ParticleStarExpTest, ThePresetIsASlowWarmBurstRisingFromNearTheBottom) {
    ParticleStarExp* p = ParticleStarExp::create();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->total_particles(), 250);
    EXPECT_FLOAT_EQ(p->duration(), 0.1f);
    EXPECT_EQ(p->emitter_mode(), ParticleSystem::EmitterMode::kGravity);
    EXPECT_EQ(p->gravity(), eng::Vec2(0, 0));
    EXPECT_EQ(p->speed(), 60);
    EXPECT_EQ(p->speed_var(), 20);
    EXPECT_EQ(p->radial_accel(), 0);
    EXPECT_EQ(p->radial_accel_var(), 0);
    EXPECT_EQ(p->angle(), 90);
    EXPECT_EQ(p->angle_var(), 10);
    EXPECT_EQ(p->position(), eng::Vec2(240, 60));  // half the 480-point width
    EXPECT_EQ(p->pos_var(), eng::Vec2(40, 20));
    EXPECT_EQ(p->life(), 3);
    EXPECT_EQ(p->life_var(), 0.25f);
    EXPECT_EQ(p->start_size(), 54);
    EXPECT_EQ(p->start_size_var(), 10);
    EXPECT_EQ(p->end_size(), 54);
    // The rate is the particle count over the life: 250 / 3 is about 83.3 a second, and the 30
    // particles asked for below give 30 / 3 = 10.
    EXPECT_FLOAT_EQ(p->emission_rate(), 250.0f / 3);
    EXPECT_EQ(p->start_color(), eng::Color4F(0.76f, 0.25f, 0.12f, 1));
    EXPECT_EQ(p->end_color(), eng::Color4F(0, 0, 0, 1));
    EXPECT_TRUE(p->additive());
    EXPECT_EQ(ParticleStarExp::createWithTotalParticles(30)->emission_rate(), 10);
}

TEST_F(ParticleStarExpTest, ItsGlowGoesIntoTheTextureCacheOnceUnderItsKey) {
    // Without this the later checks could pass on a texture that something else had put there.
    ASSERT_FALSE(eng::TextureCache::has(ParticleStarExp::kTextureKey));
    ParticleStarExp* first = ParticleStarExp::create();
    eng::Texture* glow = eng::TextureCache::texture_for_key(ParticleStarExp::kTextureKey);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(first->texture(), glow);
    EXPECT_EQ(glow->pixel_size(), eng::Size(32, 32));
    EXPECT_EQ(glow->hash(), eng::Image::hash_bytes(ParticleStarExp::glow_png()));
    // The same pointer comes back, so a second emitter shares the texture and makes no new one.
    EXPECT_EQ(ParticleStarExp::create()->texture(), glow);

    // A picture the game put under the key first is the one used.
    eng::TextureCache::remove_texture_for_key(ParticleStarExp::kTextureKey);
    // The explicit length makes these four bytes the whole content, so the texture is told apart
    // from the glow by its pointer.
    eng::Texture* own =
        eng::TextureCache::add_image_bytes(std::string("\x89PNG", 4), ParticleStarExp::kTextureKey);
    EXPECT_EQ(ParticleStarExp::create()->texture(), own);
}

}  // namespace
