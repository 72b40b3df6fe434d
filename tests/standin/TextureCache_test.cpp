/*
 * Checks that textures are held by key with their pixel size and byte hash, and that atlases add
 * frames naming such a texture. Each test first puts its pictures and plists among the test's own
 * assets, then loads them by the same relative path, which becomes the texture's key. Loading an
 * atlas fills two caches, frames by name and the texture by path, so the tests look into both
 * afterwards.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "standin/OwnAssets.h"

#include <string>
#include <vector>

namespace {

using eng::Image;
using eng::Rect;
using eng::Size;
using eng::SpriteFrameCache;
using eng::Texture;
using eng::TextureCache;

using tk::png_bytes;

// Builds a minimal plist around ready-made key and string pairs. With an empty texture the texture
// key is left out entirely, so the loader must work out the picture's path itself.
std::string atlas(const std::string& texture, const std::string& frames) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";
    if (!texture.empty()) xml += "<key>texture</key><string>" + texture + "</string>";
    return xml + "<key>frames</key><dict>" + frames + "</dict></dict></plist>";
}

class TextureCacheTest : public tk::OwnAssets {};

TEST_F(TextureCacheTest, ATextureKeepsItsPixelSizeAndTheHashOfItsBytesUnderItsKey) {
    const std::string bytes = png_bytes(256, 128, 300);
    put("tex/tiles.png", bytes);
    Texture* file = TextureCache::add_image("tex/tiles.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->pixel_size(), Size(256, 128));
    EXPECT_EQ(file->hash(), Image::hash_bytes(bytes));
    EXPECT_EQ(file->data_size(), bytes.size());
    EXPECT_EQ(file->key(), "tex/tiles.png");
    EXPECT_EQ(TextureCache::add_image("tex/tiles.png"), file);  // read once, then kept

    // Bytes that are no picture still make a texture, with size 0 by 0, so callers cannot take a
    // non-null result as proof of a readable image.
    Texture* memory = TextureCache::add_image_bytes("not a picture", "decoded/x");
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->pixel_size(), Size(0, 0));
    EXPECT_EQ(TextureCache::texture_for_key("decoded/x"), memory);
    // A key already held keeps its texture.
    EXPECT_EQ(TextureCache::add_image_bytes(bytes, "decoded/x"), memory);
    EXPECT_NE(Image::hash_bytes(bytes), Image::hash_bytes(bytes.substr(1)));
    TextureCache::remove_texture_for_key("decoded/x");
    EXPECT_FALSE(TextureCache::has("decoded/x"));
}

TEST_F(TextureCacheTest, AnAtlasAddsItsFramesWithItsTextureAndTakesOnlyThemAway) {
    put("tex/ui.png", png_bytes(512, 512, 10));
    // Two of the four rectangles are unusable: one lacks a fourth number and has a word for its
    // third, the other has a width of -4. They are skipped without failing the atlas.
    put("tex/ui.plist", atlas("tex/ui.png",
                              "<key>ok.png</key><string>0 0 64 32</string>"
                              "<key>bad.png</key><string>0 0 sixty</string>"
                              "<key>neg.png</key><string>0 0 -4 4</string>"
                              "<key>close.png</key><string>64 0 80 80</string>"));
    put("tex/other.plist", atlas("", "<key>star.png</key><string>1 2 3 4</string>"));
    put("tex/other.png", png_bytes(8, 8, 1));
    ASSERT_TRUE(SpriteFrameCache::add_atlas("tex/ui.plist"));
    ASSERT_TRUE(SpriteFrameCache::add_atlas("tex/other.plist"));  // texture: the atlas's name
    EXPECT_EQ(SpriteFrameCache::names(),
              (std::vector<std::string>{"close.png", "ok.png", "star.png"}));
    const eng::SpriteFrame* ok = SpriteFrameCache::get("ok.png");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->texture, "tex/ui.png");
    EXPECT_EQ(ok->rect, Rect(0, 0, 64, 32));
    EXPECT_EQ(SpriteFrameCache::get("star.png")->texture, "tex/other.png");
    EXPECT_TRUE(TextureCache::has("tex/ui.png"));

    eng::Sprite* s = eng::Sprite::create_with_sprite_frame_name("close.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->content_size(), Size(80, 80));

    // The count is of frames taken away: ok.png and close.png. The skipped entries never counted,
    // and star.png belongs to the other atlas.
    EXPECT_EQ(SpriteFrameCache::remove_atlas("tex/ui.plist"), 2u);
    EXPECT_EQ(SpriteFrameCache::names(), std::vector<std::string>{"star.png"});
    EXPECT_FALSE(SpriteFrameCache::has_atlas("tex/ui.plist"));
    EXPECT_EQ(SpriteFrameCache::remove_atlas("tex/ui.plist"), 0u);
}

TEST_F(TextureCacheTest, AnAtlasWithARestoredTextureUsesItSoTheCachedBytesAreThePlainOnes) {
    const std::string plain = png_bytes(64, 64, 500);
    std::string scrambled = plain;
    // Inverting a byte twice gives it back (0x0F, 0xF0, 0x0F), so the same loop scrambles and
    // restores. Starting at 100 leaves the PNG signature and size header readable; the picture
    // must have at least 200 bytes.
    for (size_t i = 100; i < 200; ++i) scrambled[i] = static_cast<char>(~scrambled[i]);
    put("tex/secret.png", scrambled);
    put("tex/secret.plist", atlas("", "<key>gem.png</key><string>0 0 64 64</string>"));

    // What the game does with a scrambled atlas: restore the bytes, make a texture, add the atlas.
    std::string bytes = eng::FileUtils::get_string("tex/secret.png");
    for (size_t i = 100; i < 200; ++i) bytes[i] = static_cast<char>(~bytes[i]);
    Image* image = Image::create();
    ASSERT_TRUE(image->init_with_image_data(bytes));
    Texture* restored = Texture::create_with_image(image);
    ASSERT_TRUE(SpriteFrameCache::add_atlas("tex/secret.plist", restored));

    Texture* cached = TextureCache::texture_for_key("tex/secret.png");
    // The plist names no texture, so the key comes from its own path, tex/secret.plist giving
    // tex/secret.png. The file there is still scrambled, so the same pointer and the plain hash
    // show that the given texture was used.
    ASSERT_EQ(cached, restored);
    EXPECT_EQ(cached->hash(), Image::hash_bytes(plain));
    EXPECT_NE(cached->hash(), Image::hash_bytes(scrambled));
    EXPECT_EQ(SpriteFrameCache::get("gem.png")->texture, "tex/secret.png");
}

}  // namespace
