// Banners and fireworks over the board: the praise words' order and their ten-second gap, the
// fail banners (the bomb timer's shows nothing), the level-complete banner's tap-to-continue
// pulse, and the fireworks' bursts.

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Journal.h"
#include "engine/Panel.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "support/LevelStage.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opens the scene of level 2 and then empties the journal, so that layouts and sounds from
// building the scene do not mix with those of the banner under test.
class LayerGameMessagesTest : public tk::LevelStage {
protected:
    void SetUp() override {
        LevelStage::SetUp();
        ASSERT_TRUE(start_level(2));
        layer = open_scene();
        ASSERT_NE(layer, nullptr);
        eng::Journal::clear();
    }
    // The word layouts played since the journal was cleared, in order.
    static std::vector<std::string> words() {
        std::vector<std::string> out;
        for (const std::string& file : eng::Journal::texts("layout")) {
            const std::string stem = "csb_effect1/word/effect_word_";
            // Finding the stem at position 0 is a prefix test. The rest of the path is kept, so
            // "csb_effect1/word/effect_word_sweet.csb" is returned as "sweet.csb".
            if (file.rfind(stem, 0) == 0) out.push_back(file.substr(stem.size()));
        }
        return out;
    }
    // Advances the clock by `seconds` without running frames (the praise reads the clock only).
    static void wait(double seconds) { eng::Clock::advance(seconds); }
    // Collects the particle systems directly under the layer in child order, which the fireworks
    // test uses as the order of their appearance.
    std::vector<eng::ParticleSystem*> bursts() const {
        std::vector<eng::ParticleSystem*> out;
        for (eng::Node* child : layer->children())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(child)) out.push_back(p);
        return out;
    }
    LayerGame* layer = nullptr;
};

TEST_F(LayerGameMessagesTest, PraiseWordsComeInTurnAtMostOneEveryTenSeconds) {
    // Moves the clock well past the ten-second gap, so the first word cannot be dropped because of
    // the time at which the scene was opened.
    wait(100);
    layer->of_play_msg_rand();  // amazing
    wait(9);
    layer->of_play_msg_rand();  // dropped: 9 s after the last shown one
    // The gap runs from the last word shown, not from the last request, and exactly 10 s is
    // enough. If the dropped call at 9 s counted, sweet would be missing here.
    wait(1);
    layer->of_play_msg_rand();  // sweet: 10 s after amazing
    for (int i = 0; i < 3; ++i) {
        wait(10);
        layer->of_play_msg_rand();  // incredible, exciting, amazing again
    }
    const std::vector<std::string> expected = {"amazing.csb", "sweet.csb", "incredible.csb",
                                               "exciting.csb", "amazing.csb"};
    EXPECT_EQ(words(), expected);
    // The index grows with the words shown and is not wrapped: five words give 5, although the
    // list starts over after four. The dropped request did not advance it, or sweet would have
    // been skipped.
    EXPECT_EQ(layer->praise_index, 5);
    EXPECT_EQ(eng::Journal::texts("sound").front(), "play music/word/word_amazing.mp3");
}

TEST_F(LayerGameMessagesTest, EachFailReasonHasItsBannerAndTheBombTimerNone) {
    const struct {
        // Member pointers let one loop call all the banners. The last entry is no fail: it
        // announces the reshuffle when no match is left.
        void (LayerGame::*play)();
        const char* word;
    } cases[] = {{&LayerGame::of_play_msg_fail_moves_out, "nomoremove.csb"},
                 {&LayerGame::of_play_msg_fail_time_out, "outoftime.csb"},
                 {&LayerGame::of_play_msg_fail_no_way, "nomorematch.csb"},
                 {&LayerGame::of_play_msg_no_match, "shuffling.csb"}};
    for (const auto& c : cases) {
        // Cleared for each banner, so the lists below must hold its one word and its one sound and
        // nothing from the case before.
        eng::Journal::clear();
        wait(4);  // past the word clips' 3 s gap
        (layer->*c.play)();
        EXPECT_EQ(words(), std::vector<std::string>{c.word}) << c.word;
        EXPECT_EQ(eng::Journal::texts("sound").size(), 1u) << c.word;
    }
    eng::Journal::clear();
    layer->of_play_msg_fail_bomb_timer();
    EXPECT_TRUE(eng::Journal::texts("layout").empty());
    EXPECT_TRUE(eng::Journal::texts("sound").empty());
}

TEST_F(LayerGameMessagesTest, BannersRemoveThemselvesAtTheirLastFrame) {
    plat::tick(60);  // the target panel's way out ends first
    // Counted after the target panel has gone, as its removal would otherwise hide the child that
    // the banner adds.
    const size_t before = layer->children().size();
    layer->of_play_msg_fail_moves_out();
    EXPECT_EQ(layer->children().size(), before + 1);
    // Seventy frames have to cover the whole banner animation, since the banner takes itself off
    // the layer at its end.
    plat::tick(70);
    EXPECT_EQ(layer->children().size(), before);
}

TEST_F(LayerGameMessagesTest, LevelCompleteShowsThePulsingTapToContinueWhileMovesAreLeft) {
    // The button belongs to the level layout and is not made by the banner, so it can be fetched
    // beforehand and hidden to see whether the banner shows it.
    auto* button = dynamic_cast<eng::Button*>(PUI::of_find_by_name(layer, "button_tap_continue"));
    ASSERT_NE(button, nullptr);
    button->set_visible(false);
    // A negative count keeps the button hidden, although the banner itself still plays.
    manager().moves_left = -1;
    layer->of_play_msg_bonus_time();
    EXPECT_FALSE(button->visible());
    EXPECT_TRUE(eng::Journal::contains("layout", "csb_effect1/effect_win_complete.csb"));

    // Zero still counts as moves left here, so the button has to appear.
    manager().moves_left = 0;
    layer->of_play_msg_bonus_time();
    EXPECT_TRUE(button->visible());
    plat::tick(18);  // 0.3 s: at the top of the pulse
    EXPECT_NEAR(button->scale(), 1.2f, 1e-3);
    // Half a pulse takes 18 frames: scale 1.2 at frame 18, 1.0 again at 36 and 1.2 at 54. The
    // third check is the one that shows the pulse going on after its first round.
    plat::tick(18);
    EXPECT_NEAR(button->scale(), 1.0f, 1e-3);
    plat::tick(18);
    EXPECT_NEAR(button->scale(), 1.2f, 1e-3) << "the pulse repeats";
}

TEST_F(LayerGameMessagesTest, FireworksBurstOneByOneAcrossTheTop) {
    layer->of_play_yuanhua(0);
    layer->of_play_yuanhua(-2);
    // Three seconds, longer than the 1.9 s that four bursts need, so none can still be pending for
    // the counts 0 and -2.
    plat::tick(180);
    EXPECT_TRUE(bursts().empty());

    // A fixed seed makes the random heights the same on each run; the checks rely on their range
    // and not on the values.
    PRandom::seed(7);
    layer->of_play_yuanhua(4);
    const float w = manager().visible_size.width;
    const float h = manager().visible_size.height;
    plat::tick(59);  // just under 1 s
    EXPECT_TRUE(bursts().empty());
    plat::tick(1);
    ASSERT_EQ(bursts().size(), 1u);
    // The first burst comes at 1 s and the others 0.3 s apart, so four are out at frames 60, 78,
    // 96 and 114, which is 1.9 s.
    plat::tick(18 * 3);  // 1.9 s
    const std::vector<eng::ParticleSystem*> all = bursts();
    ASSERT_EQ(all.size(), 4u);
    for (size_t i = 0; i < all.size(); ++i) {
        // Four bursts divide the width into five parts and stand at 1/5 to 4/5 of it, so none lies
        // on a screen edge. The margin of 0.001 allows for float rounding.
        EXPECT_NEAR(all[i]->position_x(), w / 5 * static_cast<float>(i + 1), 1e-3) << i;
        EXPECT_GE(all[i]->position_y(), 0.86f * h - 1e-3) << i;
        EXPECT_LE(all[i]->position_y(), 0.98f * h + 1e-3) << i;
        EXPECT_EQ(all[i]->local_z_order(), 2001);
    }
    const std::vector<std::string> sounds = eng::Journal::texts("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "play music/sound_yanhua_exp.mp3"), 4);
}

TEST_F(LayerGameMessagesTest, TheLevelStartScreenshotLandsInTheWritableFolderThenThePop) {
    // The level scene pushed over the stage, so that the pop leaves the stage running.
    eng::Scene* game_scene = LayerGame::createScene();
    ASSERT_NE(game_scene, nullptr);
    eng::Director::instance()->push_scene(game_scene);
    plat::tick(1);
    auto* game = dynamic_cast<LayerGame*>(game_scene->child_by_name(LayerGame::kLayerName));
    ASSERT_NE(game, nullptr);
    game->of_record_level_start_screen();
    auto* board = dynamic_cast<eng::Panel*>(PUI::of_find_by_name(game, "panel_game"));
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->visible());
    // The panel is made see-through by the call itself, before the wait for the screenshot, and it
    // must stay visible so that the board is in the picture.
    EXPECT_EQ(board->background_color_type(), eng::Panel::BackgroundColorType::kNone);

    // The name is made of the mode and the level number, so mode "001" on level 2 would give
    // "level_001_2.png" in the png folder.
    const std::string file = eng::FileUtils::writable_path() + "png/level_" + manager().mode_id +
                             "_" + std::to_string(manager().current_level) + ".png";
    plat::tick(31);  // 0.5 s and a frame
    // Binary mode keeps the bytes unchanged, since the size is read from the PNG data itself.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in.good()) << file;
    std::stringstream bytes;
    bytes << in.rdbuf();
    const eng::Size size = eng::Image::png_size(bytes.str());
    EXPECT_EQ(size.width, manager().visible_size.width);
    EXPECT_EQ(size.height, manager().visible_size.height);
    // Half a second in, the file is there but the scene is still on top; the pop follows in the
    // next half second. The order matters, as the picture has to be taken while the scene is still
    // running.
    EXPECT_EQ(eng::Director::instance()->running_scene(), game_scene);
    plat::tick(31);
    EXPECT_EQ(eng::Director::instance()->running_scene(), scene()) << "popped";
}

}  // namespace
