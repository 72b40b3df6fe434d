// The frame cache's answers by name: get keeps its last answers, and each must read as the cache
// stands now, whatever was added, replaced or removed since it was given.
#include "engine/SpriteFrameCache.h"

#include "standin/OwnAssets.h"

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

class SpriteFrameCacheTest : public tk::Stage {};

// Against a plain map of what was added and not taken away, over names that share lengths,
// letters and endings (so that many share a kept answer) and every way the cache changes.
TEST_F(SpriteFrameCacheTest, EveryAnswerReadsAsTheCacheStandsAfterAnyChange) {
    std::vector<std::string> names;
    for (const char* head : {"f", "row", "movie_f3_0000", "movie_f4_0000", "xf"})
        for (int k = 0; k < 24; ++k) names.push_back(head + std::to_string(k) + ".png");
    names.push_back("");
    names.push_back("a");
    const std::string textures[] = {"tex/a.png", "tex/b.png", "tex/c.png"};

    struct Kept {
        std::string texture;
        float x;
    };
    std::map<std::string, Kept> expected;
    std::mt19937 gen(5);
    auto pick = [&gen](size_t n) { return static_cast<size_t>(gen() % n); };
    auto check = [&](int step) {
        for (const std::string& name : names) {
            const eng::SpriteFrame* frame = eng::SpriteFrameCache::get(name);
            const auto it = expected.find(name);
            if (it == expected.end()) {
                EXPECT_EQ(frame, nullptr) << "step " << step << ", " << name;
                continue;
            }
            ASSERT_NE(frame, nullptr) << "step " << step << ", " << name;
            EXPECT_EQ(frame->name, name) << "step " << step;
            EXPECT_EQ(frame->texture, it->second.texture) << "step " << step << ", " << name;
            EXPECT_EQ(frame->rect.origin.x, it->second.x) << "step " << step << ", " << name;
        }
    };
    for (int step = 0; step < 400; ++step) {
        const size_t what = pick(20);
        if (what < 12) {  // add or replace
            const std::string& name = names[pick(names.size())];
            const std::string& texture = textures[pick(3)];
            const float x = static_cast<float>(step);
            eng::SpriteFrameCache::add(name, texture, eng::Rect(x, 0, 8, 8));
            if (!name.empty()) expected[name] = {texture, x};
        } else if (what < 17) {
            const std::string& name = names[pick(names.size())];
            eng::SpriteFrameCache::remove(name);
            expected.erase(name);
        } else if (what < 19) {
            const std::string& texture = textures[pick(3)];
            eng::SpriteFrameCache::remove_by_texture(texture);
            for (auto it = expected.begin(); it != expected.end();)
                it = it->second.texture == texture ? expected.erase(it) : std::next(it);
        } else {
            eng::SpriteFrameCache::clear();
            expected.clear();
        }
        check(step);
        check(step);  // asked again, from the kept answers
    }
}

// Frames and sprites point at lasting texts: one per distinct text, which outlives the frames
// and the cache's clearing, so a sprite's name never dangles.
TEST_F(SpriteFrameCacheTest, LastingTextsAreOnePerTextAndOutliveTheCache) {
    EXPECT_EQ(eng::lasting_text(""), nullptr);
    const std::string name = "lasting_frame.png";
    const std::string* kept = eng::lasting_text(name);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*kept, name);
    EXPECT_EQ(eng::lasting_text(std::string("lasting_") + "frame.png"), kept);
    EXPECT_NE(eng::lasting_text("lasting_frame2.png"), kept);

    eng::SpriteFrameCache::add(name, "tex/lasting.png", eng::Rect(0, 0, 4, 4));
    const eng::SpriteFrame* frame = eng::SpriteFrameCache::get(name);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->shared_name, kept);
    EXPECT_EQ(frame->shared_texture, eng::lasting_text("tex/lasting.png"));
    eng::SpriteFrameCache::clear();
    EXPECT_EQ(*kept, name);
}

}  // namespace
