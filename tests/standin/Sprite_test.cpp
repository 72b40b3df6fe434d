#include "engine/Sprite.h"
#include "engine/AssetPolicy.h"
#include "engine/Image.h"
#include "engine/Journal.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "standin/OwnAssets.h"

#include <string>

namespace {

class SpriteTest : public tk::Stage {};

TEST_F(SpriteTest, AFrameSpriteTakesItsSizeAndTextureFromTheCache) {
    eng::SpriteFrameCache::add("tile_3.png", "tex/tiles.png", eng::Rect(128, 0, 128, 120));
    eng::Sprite* s = eng::Sprite::create_with_sprite_frame_name("tile_3.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->content_size(), eng::Size(128, 120));
    EXPECT_EQ(s->texture_name(), "tex/tiles.png");
    EXPECT_EQ(s->anchor_point(), eng::Vec2(0.5f, 0.5f));
    EXPECT_FALSE(s->placeholder());
    EXPECT_EQ(eng::SpriteFrameCache::remove_by_texture("tex/tiles.png"), 1u);
    EXPECT_FALSE(eng::SpriteFrameCache::has("tile_3.png"));
}

// Only the frames the cache keeps are taken as unchanged without a look at their texts: a copy
// or an assignment of one is the caller's own, whatever it does to it.
TEST_F(SpriteTest, OnlyTheCachesOwnFramesAreTakenAsUnchanged) {
    eng::SpriteFrameCache::add("fx_m.png", "tex/fx.png", eng::Rect(0, 0, 10, 10));
    const eng::SpriteFrame* kept = eng::SpriteFrameCache::get("fx_m.png");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->cached.on());
    eng::SpriteFrame copied = *kept;
    eng::SpriteFrame assigned;
    assigned = *kept;
    EXPECT_FALSE(copied.cached.on());
    EXPECT_FALSE(assigned.cached.on());
    assigned.name = "fx_n.png";
    assigned.texture = "tex/own.png";
    eng::Sprite* s = eng::Sprite::create_with_sprite_frame(*kept);
    ASSERT_NE(s, nullptr);
    s->set_sprite_frame(assigned);
    EXPECT_EQ(s->sprite_frame_name(), "fx_n.png");
    EXPECT_EQ(s->texture_name(), "tex/own.png");
    s->set_sprite_frame(*kept);
    EXPECT_EQ(s->sprite_frame_name(), "fx_m.png");
    EXPECT_EQ(s->texture_name(), "tex/fx.png");
}

// Sprites share the cache's texts of a frame; what each shows stays its own, whatever happens
// to the frame in the cache afterwards or to a copy of it made by hand.
TEST_F(SpriteTest, AFrameSpriteKeepsTheNameAndTextureItWasGivenWhateverTheCacheDoesLater) {
    eng::SpriteFrameCache::add("fx_a.png", "tex/fx.png", eng::Rect(0, 0, 10, 10));
    eng::Sprite* shown = eng::Sprite::create_with_sprite_frame_name("fx_a.png");
    ASSERT_NE(shown, nullptr);

    // A copy of the cached frame changed by hand shows as changed.
    eng::SpriteFrame copy = *eng::SpriteFrameCache::get("fx_a.png");
    copy.name = "fx_b.png";
    copy.texture = "tex/other.png";
    eng::Sprite* changed = eng::Sprite::create_with_sprite_frame(copy);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->sprite_frame_name(), "fx_b.png");
    EXPECT_EQ(changed->texture_name(), "tex/other.png");
    copy.name = "fx_a.png";  // the name the cache's again, the texture still not
    changed->set_sprite_frame(copy);
    EXPECT_EQ(changed->sprite_frame_name(), "fx_a.png");
    EXPECT_EQ(changed->texture_name(), "tex/other.png");

    // The cached frame replaced, then the cache emptied: the sprite shows what it was given.
    eng::SpriteFrameCache::add("fx_a.png", "tex/later.png", eng::Rect(0, 0, 5, 5));
    EXPECT_EQ(shown->texture_name(), "tex/fx.png");
    eng::SpriteFrameCache::clear();
    EXPECT_EQ(shown->sprite_frame_name(), "fx_a.png");
    EXPECT_EQ(shown->texture_name(), "tex/fx.png");
    EXPECT_NE(shown->describe().find("frame=\"fx_a.png\""), std::string::npos);

    // Texts of its own: a set texture, an empty frame.
    shown->set_texture_name("tex/set.png");
    EXPECT_EQ(shown->texture_name(), "tex/set.png");
    shown->set_texture_name("");
    EXPECT_EQ(shown->texture_name(), "");
    EXPECT_EQ(eng::Sprite::create()->sprite_frame_name(), "");
}

TEST_F(SpriteTest, AMissingPictureIsNullWhenStrictAndAPlaceholderNotedOtherwise) {
    eng::AssetPolicy::set_strict(true);
    EXPECT_EQ(eng::Sprite::create_with_sprite_frame_name("nope.png"), nullptr);
    EXPECT_EQ(eng::Sprite::create("pic/nope.png"), nullptr);
    EXPECT_EQ(eng::Label::create_with_bmfont("fonts/nope.fnt", "1"), nullptr);
    EXPECT_TRUE(eng::AssetPolicy::missing().empty());

    eng::AssetPolicy::set_strict(false);
    eng::Sprite* frame = eng::Sprite::create_with_sprite_frame_name("nope.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->placeholder());
    ASSERT_NE(eng::Sprite::create("pic/nope.png"), nullptr);
    ASSERT_NE(eng::Sprite::create("pic/nope.png"), nullptr);
    EXPECT_EQ(eng::AssetPolicy::missing(), (std::vector<std::string>{"nope.png", "pic/nope.png"}));
    EXPECT_EQ(eng::Journal::texts("missing"),
              (std::vector<std::string>{"nope.png", "pic/nope.png"}));
}

TEST_F(SpriteTest, AnImageSpriteReadsItsPixelSizeFromThePngHeader) {
    const std::string path = writable() + "glow.png";
    ASSERT_TRUE(tk::write_file(path, tk::png_bytes(722, 33)));
    eng::Sprite* s = eng::Sprite::create(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->content_size(), eng::Size(722, 33));
    // Read once, through the texture cache, for every sprite of that file.
    ASSERT_TRUE(tk::write_file(path, tk::png_bytes(1, 1)));
    EXPECT_EQ(eng::Sprite::create(path)->content_size(), eng::Size(722, 33));
    ASSERT_NE(eng::TextureCache::texture_for_key(path), nullptr);
    EXPECT_EQ(eng::Image::png_size("not a png at all, no header here"), eng::Size());
}

TEST_F(SpriteTest, ChangingTheFrameToAnUnknownOneKeepsTheNameAndNotesIt) {
    eng::SpriteFrameCache::add("a.png", "t.png", eng::Rect(0, 0, 10, 10));
    eng::Sprite* s = eng::Sprite::create_with_sprite_frame_name("a.png");
    EXPECT_FALSE(s->set_sprite_frame_name("b.png"));
    EXPECT_EQ(s->sprite_frame_name(), "b.png");
    EXPECT_EQ(eng::AssetPolicy::missing(), (std::vector<std::string>{"b.png"}));
}

}  // namespace
