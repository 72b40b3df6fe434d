/*
 * Runs each kind of asset loader on a path that does not exist, once strict and once lenient, and
 * checks both the result and what AssetPolicy has noted. One table holds a loader call, the path
 * it should leave in the missing list and the result expected in each mode; one loop works through
 * it. The policy and its list are shared static state, so the loop resets them before each row. A
 * last check shows that a font named without a file passes even when strict.
 */
#include "engine/AssetPolicy.h"

#include "engine/BitmapText.h"
#include "engine/Button.h"
#include "engine/ImageView.h"
#include "engine/LayoutLoader.h"
#include "engine/LoadingBar.h"
#include "engine/MotionStreak.h"
#include "engine/ParticleBatchNode.h"
#include "engine/ParticleSystem.h"
#include "engine/SkeletonNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Text.h"
#include "engine/TextureCache.h"
#include "standin/OwnAssets.h"

#include <functional>
#include <string>

namespace {

using eng::AssetPolicy;

class AssetPolicyTest : public tk::OwnAssets {
protected:
    void SetUp() override {
        // The frame list itself is present and names one frame, so loading this atlas gets as far
        // as the picture and fails there alone.
        tk::OwnAssets::SetUp();
        // An atlas whose picture is missing.
        put("tex/lost.plist", R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">
<dict><key>texture</key><string>tex/lost.png</string><key>frames</key><dict>
<key>lost_a.png</key><string>0 0 8 8</string></dict></dict></plist>)");
    }
};

TEST_F(AssetPolicyTest, EveryLoaderGivesNullWhenStrictAndAPlaceholderWithTheNameNotedOtherwise) {
    struct Case {
        const char* what;
        std::function<bool()> make;  // true when something came back
        // The path the lenient call must leave in the missing list. For the skeleton, which takes
        // two files, it is the first one, spine/nope.json.
        const char* noted;
        bool strict_makes, lenient_makes;
    };
    // The two atlas rows differ: without its frame list an atlas fails in both modes, while one
    // lacking just its picture still loads when lenient.
    const Case cases[] = {
        {"texture", [] { return eng::TextureCache::add_image("pic/nope.png") != nullptr; },
         "pic/nope.png", false, true},
        {"atlas", [] { return eng::SpriteFrameCache::add_atlas("tex/nope.plist"); },
         "tex/nope.plist", false, false},
        {"atlas picture", [] { return eng::SpriteFrameCache::add_atlas("tex/lost.plist"); },
         "tex/lost.png", false, true},
        {"layout", [] { return eng::LayoutLoader::create_node("csb/nope.csb") != nullptr; },
         "csb/nope.csb", false, true},
        {"particles", [] { return eng::ParticleSystem::create("particle/nope.plist") != nullptr; },
         "particle/nope.plist", false, true},
        {"particle batch",
         [] { return eng::ParticleBatchNode::create("tex/nope.png", 10) != nullptr; },
         "tex/nope.png", false, true},
        {"motion streak",
         [] {
             return eng::MotionStreak::create(0.1f, 10, 60, eng::Color3B(), "pic/steak.png") !=
                    nullptr;
         },
         "pic/steak.png", false, true},
        {"skeleton",
         [] {
             return eng::SkeletonNode::create_with_file("spine/nope.json", "spine/nope.atlas") !=
                    nullptr;
         },
         "spine/nope.json", false, true},
        {"button", [] { return eng::Button::create("nope.png") != nullptr; }, "nope.png", false,
         true},
        {"image view",
         [] {
             return eng::ImageView::create(eng::Picture("pic/nope.jpg", eng::PictureType::kFile)) !=
                    nullptr;
         },
         "pic/nope.jpg", false, true},
        {"loading bar", [] { return eng::LoadingBar::create(eng::Picture("bar.png")) != nullptr; },
         "bar.png", false, true},
        {"ttf text", [] { return eng::Text::create("1", "fonts/nope.ttf", 20) != nullptr; },
         "fonts/nope.ttf", false, true},
        {"bitmap text", [] { return eng::BitmapText::create("1", "fnt/nope.fnt") != nullptr; },
         "fnt/nope.fnt", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, a path noted by an earlier row could make this row pass.
        AssetPolicy::reset();
        AssetPolicy::set_strict(true);
        EXPECT_EQ(c.make(), c.strict_makes);
        // Strict has to run before lenient, because this expects an empty list and the lenient
        // call fills it.
        EXPECT_TRUE(AssetPolicy::missing().empty());
        AssetPolicy::set_strict(false);
        EXPECT_EQ(c.make(), c.lenient_makes);
        EXPECT_TRUE(AssetPolicy::is_missing(c.noted));
    }
    // A system font is no file: nothing is missing.
    AssetPolicy::reset();
    // Strict mode makes the check count: a font taken for a missing file would give null here, as
    // fonts/nope.ttf does above.
    AssetPolicy::set_strict(true);
    EXPECT_NE(eng::Text::create("1", "Arial", 20), nullptr);
}

}  // namespace
