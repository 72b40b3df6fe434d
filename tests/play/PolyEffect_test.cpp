/*
 * Drives an effect that cuts a picture into coloured triangles, from reading its positions file to
 * drawing, scattering, assembling and exploding them. The fixture writes a picture of two
 * triangles and registers their sprite frames, so the expected places and times can be worked out
 * by hand. Time moves through ticks of a sixtieth of a second, and many checks sit one tick before
 * and one tick after an event. The tests find loose sprites by frame name under the shared layer,
 * or reach them through the effect's own triangles and buffers.
 */
#include "play/PolyEffect.h"

#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "play/PolyTool.h"
#include "standin/OwnAssets.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Sprite;
using eng::Vec2;

// A positions file of these lines (CR LF ends), picture 100 x 50, one atlas.
std::string positions_of(const std::vector<std::string>& lines) {
    // The line "abc" stands among the atlases on purpose: the atlas list expected below holds the
    // plist path alone, so a line that is no atlas has to be dropped.
    std::string text =
        "[size_all]100,50[size_all]\r\n\r\n[textures]\r\npoly/p/p_0_texture.plist\r\n"
        "abc\r\n[textures]\r\n[positions]\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text + "[positions]\r\n";
}

// The layer belongs to the scene and the fixture keeps a plain pointer to it. Tests that need
// other data put their own files on top of the two-triangle picture p.
class PolyEffectTest : public tk::OwnAssets {
protected:
    void SetUp() override {
        OwnAssets::SetUp();
        layer_ = eng::Layer::create();
        scene()->add_child(layer_);
        // Two triangles, 20 x 10 pictures, at (10, 10) and (80, 40).
        put("poly/p/p.positions",
            positions_of({"10,10,255,0,0,0,0,20,0,0,10", "80,40,0,0,255,0,0,20,0,0,10"}));
        put("poly/p/p.png", tk::png_bytes(100, 50));
        // Both frames cut the same 20 x 10 rectangle, since the tests look at names, sizes and
        // places and not at the pixels.
        for (const char* frame : {"p_0.png", "p_1.png"})
            eng::SpriteFrameCache::add(frame, "poly/p/p_0_texture.png", eng::Rect(0, 0, 20, 10));
        // The line frame is 10 pixels wide, so an edge line's horizontal scale is its length
        // divided by 10.
        eng::SpriteFrameCache::add(PolyTool::kLineFrame, "tex/line.png", eng::Rect(0, 0, 10, 2));
    }
    // The sprites of a frame directly under the layer.
    std::vector<Sprite*> sprites_of(const std::string& frame) const {
        // Looks at direct children and skips nodes that are no sprites. The triangles made by a
        // drawing sit one level lower, in its container, and are not found here.
        std::vector<Sprite*> out;
        for (eng::Node* child : layer_->children()) {
            auto* s = dynamic_cast<Sprite*>(child);
            if (s && s->sprite_frame_name() == frame) out.push_back(s);
        }
        return out;
    }

    eng::Layer* layer_ = nullptr;
};

// The eleven fields are a position (2), a colour (3) and three corners (6). Frame numbers count
// accepted triangles and not lines, so the fifth line becomes q_1 and not q_4.
TEST_F(PolyEffectTest, OnlyLinesOfElevenFieldsAreTrianglesAndTakeAFrameNumber) {
    put("poly/q/q.positions", positions_of({
                                  "1,2,3,4,5,6,7,8,9,10,11",
                                  "1,2,3,4,5,6,7,8,9,10",        // ten fields
                                  "1,2,3,4,5,6,7,8,9,10,11,12",  // twelve fields
                                  "",
                                  "5,6,300,-4,x,1,1,2,2,3,3",
                              }));
    PolyEffect effect("poly/q/q");
    ASSERT_EQ(effect.triangles.size(), 2u);
    EXPECT_EQ(effect.triangles[0].frame_name, "q_0.png");
    EXPECT_EQ(effect.triangles[0].position, Vec2(1, 2));
    EXPECT_EQ(effect.triangles[0].color, eng::Color3B(3, 4, 5));
    EXPECT_EQ(effect.triangles[0].vertices[2], Vec2(10, 11));
    EXPECT_EQ(effect.triangles[1].frame_name, "q_1.png");  // the skipped lines took no number
    // Colour parts are held to 0..255 and text counts as zero: 300 becomes 255, -4 becomes 0 and x
    // becomes 0.
    EXPECT_EQ(effect.triangles[1].color, eng::Color3B(255, 0, 0));
    EXPECT_EQ(effect.size, eng::Size(100, 50));
    EXPECT_EQ(effect.atlases, std::vector<std::string>{"poly/p/p_0_texture.plist"});

    // A path with no positions file still gives a usable object, with no triangles and a zero
    // size.
    PolyEffect missing("poly/none/none");
    EXPECT_TRUE(missing.triangles.empty());
    EXPECT_EQ(missing.size, eng::Size());
    PolyEffect empty;
    EXPECT_TRUE(empty.path.empty());
    EXPECT_EQ(empty.buffer_index, 0);
}

TEST_F(PolyEffectTest, TheAtlasesAreLoadedOnceAndUnloaded) {
    put("poly/p/p_0_texture.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>p_5.png</key><string>0 0 20 10</string></dict></dict></plist>)");
    put("poly/p/p_0_texture.png", tk::png_bytes(64, 64));
    PolyEffect effect("poly/p/p");
    effect.of_texture_load();
    EXPECT_TRUE(effect.textures_loaded);
    EXPECT_TRUE(eng::SpriteFrameCache::has("p_5.png"));
    // Taking the frame out by hand makes a probe: if the second load read the plist again, the
    // frame would be back.
    eng::SpriteFrameCache::remove("p_5.png");
    effect.of_texture_load();  // once
    EXPECT_FALSE(eng::SpriteFrameCache::has("p_5.png"));
    effect.of_texture_unload();
    EXPECT_FALSE(effect.textures_loaded);
    // Unloading cleared the flag, so this load reads the atlas again and the frame returns.
    effect.of_texture_load();
    EXPECT_TRUE(eng::SpriteFrameCache::has("p_5.png"));
    effect.of_texture_unload();
    EXPECT_FALSE(eng::SpriteFrameCache::has("p_5.png"));
}

TEST_F(PolyEffectTest, TheDrawingHasTheTrianglesWithTheirEdgeLinesAndThePictureBesideThem) {
    PolyEffect effect("poly/p/p");
    // The arguments after the layer are the scale, x, y and the z-order, as the container's values
    // below show.
    effect.of_draw(layer_, 2, 30, 40, 7);
    ASSERT_NE(effect.container, nullptr);
    ASSERT_NE(effect.background, nullptr);
    EXPECT_EQ(effect.container->parent(), layer_);
    // The drawing starts with the whole picture on view and the triangles hidden; scattering swaps
    // the two.
    EXPECT_FALSE(effect.container->visible());
    EXPECT_EQ(effect.container->scale(), 2);
    EXPECT_EQ(effect.container->position(), Vec2(30, 40));
    EXPECT_EQ(effect.container->local_z_order(), 7);
    EXPECT_TRUE(effect.background->visible());
    EXPECT_EQ(effect.background->texture_name(), "poly/p/p.png");
    EXPECT_EQ(effect.background->anchor_point(), Vec2(0, 0));
    EXPECT_EQ(effect.background->local_z_order(), 7);
    const PolyTriangle& t = effect.triangles[0];
    ASSERT_NE(t.sprite, nullptr);
    EXPECT_EQ(t.sprite->parent(), effect.container);
    EXPECT_EQ(t.sprite->position(), Vec2(10, 10));
    EXPECT_TRUE(t.sprite->additive());
    // Corners (0, 0), (20, 0), (0, 10) of a 20 x 10 sprite centred on (10, 10): (0, 5),
    // (20, 5), (0, 15) in the container. The first line runs from the first to the second.
    ASSERT_NE(t.lines[0], nullptr);
    EXPECT_EQ(t.lines[0]->parent(), effect.container);
    EXPECT_EQ(t.lines[0]->position(), Vec2(0, 5));
    EXPECT_FLOAT_EQ(t.lines[0]->rotation(), 0);
    EXPECT_FLOAT_EQ(t.lines[0]->scale_x(), 2);  // 20 over a 10-pixel frame
    EXPECT_EQ(t.lines[0]->color(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(t.lines[1]->position(), Vec2(0, 5));
    // The second line runs from the first corner to the third, (0, 5) to (0, 15). Rotation counts
    // clockwise, so straight up is -90.
    EXPECT_FLOAT_EQ(t.lines[1]->rotation(), -90);
    EXPECT_EQ(t.lines[2]->position(), Vec2(20, 5));
    // The third line runs from the second corner (20, 5) to the third (0, 15). Its length is the
    // root of 20 x 20 + 10 x 10 = 500, over the 10-pixel frame.
    EXPECT_FLOAT_EQ(t.lines[2]->scale_x(), std::sqrt(500.0f) / 10);
    EXPECT_EQ(effect.container->child_count(), 8u);  // 2 triangles, 6 lines

    // A second drawing replaces the first.
    eng::Node* old = effect.container;
    effect.of_draw(layer_, 1, 0, 0, 3);
    EXPECT_EQ(old->parent(), nullptr);
    // The new container and the new background are the two children, so the old background has
    // gone along with the old container.
    EXPECT_EQ(layer_->child_count(), 2u);
}

TEST_F(PolyEffectTest, ScatteredTrianglesAssembleOneAfterTheOtherThenThePictureShows) {
    PolyEffect effect("poly/p/p");
    effect.of_triangles_scatter(0, 0, 480, 800);  // no drawing yet: nothing
    int called = 0;
    // With no drawing the callback is dropped and not kept for later, which is why the final count
    // further down is 1 and not 2.
    effect.of_triangles_assemble([&called] { ++called; });
    tk::tick(600);
    EXPECT_EQ(called, 0);

    effect.of_draw(layer_, 1, 0, 0, 1);
    effect.of_triangles_scatter(100, 200, 300, 400);
    EXPECT_TRUE(effect.container->visible());
    EXPECT_FALSE(effect.background->visible());
    for (const PolyTriangle& t : effect.triangles) {
        const Vec2 p = t.sprite->position();
        // The four numbers are a corner and an extent, so x lies in 100 up to 100 + 300 and y in
        // 200 up to 200 + 400, with the upper ends left out.
        EXPECT_TRUE(p.x >= 100 && p.x < 400 && p.y >= 200 && p.y < 600) << to_text(p);
        // A scattered triangle may be mirrored on either axis, so the sign is free while the size
        // stays 1.
        EXPECT_EQ(std::abs(t.sprite->scale_x()), 1);
        EXPECT_EQ(std::abs(t.sprite->scale_y()), 1);
        for (Sprite* line : t.lines) EXPECT_FALSE(line->visible());
    }
    effect.of_triangles_assemble([&called] { ++called; });
    // Two triangles: a step of 0.1 s; the first is home at 2.1 + 1.2 s, the second at 3.4 s.
    tk::tick(197);  // 3.283 s
    EXPECT_FALSE(effect.triangles[0].lines[0]->visible());
    tk::tick(1);  // 3.3 s
    EXPECT_EQ(effect.triangles[0].sprite->position(), Vec2(10, 10));
    EXPECT_TRUE(effect.triangles[0].lines[0]->visible());
    EXPECT_FALSE(effect.triangles[1].lines[0]->visible());
    // One triangle being home is not enough: the callback waits for the last one, and the picture
    // takes the container's place at that same moment.
    EXPECT_EQ(called, 0);
    tk::tick(6);  // 3.4 s
    EXPECT_EQ(effect.triangles[1].sprite->position(), Vec2(80, 40));
    // Arriving also undoes the turn and any mirroring from the scatter, so the scale is +1 here
    // and not merely of size 1.
    EXPECT_EQ(effect.triangles[1].sprite->rotation(), 0);
    EXPECT_EQ(effect.triangles[1].sprite->scale_x(), 1);
    EXPECT_TRUE(effect.triangles[1].lines[2]->visible());
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(effect.background->visible());
    EXPECT_FALSE(effect.container->visible());
}

TEST_F(PolyEffectTest, AnExplosionBlowsNewSpritesAwayFromTheCentreAndRemovesThem) {
    PolyEffect effect("poly/p/p");
    // The first point is the picture's origin and the second the centre of the blast. At scale 2
    // the right sprite starts at (100 + 80 x 2, 100 + 40 x 2) = (260, 180).
    effect.of_play_poly_explode(layer_, Vec2(100, 100), Vec2(150, 125), 2, 9);
    std::vector<Sprite*> left = sprites_of("p_0.png"), right = sprites_of("p_1.png");
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(left[0]->position(), Vec2(120, 120));  // origin + position x scale
    EXPECT_EQ(right[0]->position(), Vec2(260, 180));
    EXPECT_EQ(left[0]->scale(), 2);
    EXPECT_EQ(left[0]->local_z_order(), 9);
    tk::tick(149);  // just before 2.5 s: still in place
    EXPECT_EQ(left[0]->position(), Vec2(120, 120));
    tk::tick(25);  // on the way: away from the centre, the left one turning anticlockwise
    // The centre is at x 150: the left sprite at 120 is driven to smaller x, the right one at 260
    // to larger x.
    EXPECT_LT(left[0]->position_x(), 120);
    EXPECT_LE(left[0]->rotation(), 0);
    EXPECT_GT(right[0]->position_x(), 260);
    EXPECT_GE(right[0]->rotation(), 0);
    EXPECT_LT(left[0]->opacity(), 255);
    tk::tick(24);  // 3.3 s: gone
    // The sprites have left the layer by now, so the pointers taken above must not be used after
    // this tick.
    EXPECT_TRUE(sprites_of("p_0.png").empty());
    EXPECT_TRUE(sprites_of("p_1.png").empty());
}

TEST_F(PolyEffectTest, TrianglesFlyOutOfThePictureNearestToItsFarCornerFirst) {
    PolyEffect effect("poly/p/p");
    effect.of_play_poly_disappear(layer_, Vec2(0, 0), 1, 2);
    Sprite* far = sprites_of("p_0.png").at(0);   // (10, 10): 0.985 s from (100, 50)
    Sprite* near = sprites_of("p_1.png").at(0);  // (80, 40): 0.224 s
    // The wait is the distance to the corner over 100: the near triangle is 22.4 away and leaves
    // between tick 13 (0.217 s) and tick 14 (0.233 s). The far one is 98.5 away and leaves between
    // ticks 59 and 60.
    tk::tick(13);
    EXPECT_EQ(near->position(), Vec2(80, 40));
    tk::tick(1);
    EXPECT_NE(near->position(), Vec2(80, 40));
    tk::tick(45);  // 59 frames
    EXPECT_EQ(far->position(), Vec2(10, 10));
    tk::tick(1);
    EXPECT_NE(far->position(), Vec2(10, 10));
    tk::tick(60 * 4);
    EXPECT_TRUE(sprites_of("p_0.png").empty());
    EXPECT_TRUE(sprites_of("p_1.png").empty());
}

TEST_F(PolyEffectTest, ThirtyPreparedSetsAreUsedInTurnAndThe31stExplosionReusesTheFirst) {
    PolyEffect effect("poly/p/p");
    // With no prepared sets the call does nothing, and the index must not move either.
    effect.of_play_poly_explode_use_buffer(layer_, Vec2(0, 0), Vec2(0, 0), 1, 0);  // no sets
    EXPECT_EQ(effect.buffer_index, 0);
    effect.of_create_effect_buffer(layer_, 1.5f, 4);
    ASSERT_EQ(effect.buffers.size(), 30u);
    // Thirty sets of two triangles make 60 sprites, hidden until their set is used.
    EXPECT_EQ(layer_->child_count(), 60u);
    for (eng::Node* child : layer_->children()) EXPECT_FALSE(child->visible());
    for (int i = 0; i < 30; ++i)
        effect.of_play_poly_explode_use_buffer(layer_, Vec2(0, 0), Vec2(50, 25), 1, 5);
    // The index may rest at 30, one past the last set. The next use wraps it to set 0 and leaves
    // it at 1.
    EXPECT_EQ(effect.buffer_index, 30);
    tk::tick(120);  // every set flown and hidden again
    Sprite* first = effect.buffers[0][0];
    EXPECT_FALSE(first->visible());
    effect.of_play_poly_explode_use_buffer(layer_, Vec2(100, 0), Vec2(150, 25), 2, 6);
    EXPECT_EQ(effect.buffer_index, 1);
    EXPECT_TRUE(first->visible());
    EXPECT_EQ(first->position(), Vec2(120, 20));
    EXPECT_EQ(first->scale(), 2);
    EXPECT_EQ(first->local_z_order(), 6);
    // The first flight left this sprite turned, so reuse has to restore the rotation and opacity
    // along with the place, scale and z-order.
    EXPECT_EQ(first->opacity(), 255);
    EXPECT_EQ(first->rotation(), 0);
    EXPECT_FALSE(effect.buffers[1][0]->visible());
    tk::tick(30 + 48);  // 0.5 s, then 0.8 s: turned half round (left of the centre), hidden
    EXPECT_FLOAT_EQ(first->rotation(), -180);
    EXPECT_FLOAT_EQ(effect.buffers[0][1]->rotation(), 180);
    // The flight covers five times the offset from the centre: (120, 20) - (150, 25) is (-30, -5),
    // so the sprite moves by (-150, -25) and ends at (-30, -5).
    EXPECT_EQ(first->position(), Vec2(120, 20) + (Vec2(120, 20) - Vec2(150, 25)) * 5);
    EXPECT_FALSE(first->visible());

    // New sets drop the old ones from the parent.
    effect.of_create_effect_buffer(layer_, 1, 4);
    // The count stays at 60 and does not grow to 120, and the index starts again at 0.
    EXPECT_EQ(layer_->child_count(), 60u);
    EXPECT_EQ(effect.buffer_index, 0);
}

TEST_F(PolyEffectTest, StepsStillRunningOutliveTheEffectSafely) {
    // Declared outside the block because the callback holds a reference to it and runs after the
    // effect is gone.
    int called = 0;
    {
        PolyEffect effect("poly/p/p");
        effect.of_draw(layer_, 1, 0, 0, 1);
        effect.of_triangles_scatter(0, 0, 100, 100);
        effect.of_triangles_assemble([&called] { ++called; });
        effect.of_create_effect_buffer(layer_, 1, 2);
        effect.of_play_poly_explode_use_buffer(layer_, Vec2(0, 0), Vec2(0, 0), 1, 2);
    }
    tk::tick(600);
    // Destroying the effect does not cancel an assembly under way: it runs to its end and calls
    // back once.
    EXPECT_EQ(called, 1);
    // Clearing the layer and ticking once more shows that no leftover step still reaches for the
    // removed sprites.
    layer_->remove_all_children();
    tk::tick(1);
}

}  // namespace
