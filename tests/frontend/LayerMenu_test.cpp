/*
 * Checks the home screen twice over: its text, percent and record rules as plain tables of cases,
 * then the whole screen on a stage with asset files of the test's own. A screen test sets files,
 * saved strings, progress or platform state first, because boot() builds the scene and runs one
 * tick at once. ready() then ticks until the play button is visible, and after it come the taps,
 * key releases and waits. Results are read from the journal, the saved strings, the recorded
 * platform calls and the global g.
 */
#include "frontend/LayerMenu.h"

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/LoadingBar.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Widget.h"
#include "foundation/PF.h"
#include "frontend/FrontendFixture.h"
#include "manager/TiloMagic.h"

#include <map>
#include <string>
#include <vector>

namespace {

using tk::FrontendOwnAssets;
using tk::FrontendStage;

// A field is the text between two equal tags, so the closing tag is "[sound]" again and not a
// slashed form. Lines left empty after the blanks are stripped are dropped. A field that is absent
// and one that is empty give the same empty list, so a caller can't tell them apart.
TEST(HomeRules, FieldLinesAreCleanedSplitAndWithoutBlanks) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"two lines", "[sound]\na.mp3\nb.mp3\n[sound]", {"a.mp3", "b.mp3"}},
        {"blanks, tabs and CR go",
         "[sound]\r\n a.mp3\t\r\n\r\n\nb.mp3 \r\n[sound]",
         {"a.mp3", "b.mp3"}},
        {"a missing field", "[picture]\ntex/a\n[picture]", {}},
        {"an empty field", "[sound][sound]", {}},
        {"no text", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(home_rules::field_lines(c.text, "sound"), c.lines) << c.name;
}

// The numbers are read leniently, the field count is not. In "rewarded, 7x,,-2" the blank before 7
// and the x after it are passed over, the empty field becomes 0 and -2 keeps its sign. A fifth
// field is ignored, while three fields refuse the whole line.
TEST(HomeRules, VideoConfigLineNeedsItsFourFields) {
    struct Case {
        std::string line;
        bool taken;
        std::string name;
        int a, b, c;
    } cases[] = {
        {"rewarded,1,30,5", true, "rewarded", 1, 30, 5},
        {"rewarded,1,30,5,extra", true, "rewarded", 1, 30, 5},
        {"rewarded, 7x,,-2", true, "rewarded", 7, 0, -2},
        {"rewarded,1,30", false, "", 0, 0, 0},
        {"rewarded", false, "", 0, 0, 0},
        {"", false, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        home_rules::VideoConfigLine out;
        ASSERT_EQ(home_rules::parse_video_line(c.line, out), c.taken) << c.line;
        // After a refusal the output isn't compared, so these cases promise nothing about what it
        // holds then.
        if (!c.taken) continue;
        EXPECT_EQ(out.name, c.name) << c.line;
        EXPECT_EQ(out.a, c.a) << c.line;
        EXPECT_EQ(out.b, c.b) << c.line;
        EXPECT_EQ(out.c, c.c) << c.line;
    }
}

// The percent is the share of items already taken from both queues together. With 3 sounds and 2
// atlases, 2 of each left means 1 of 5 taken, so 20; with no sounds and 1 of 4 atlases left it is
// 3 of 4, so 75.
TEST(HomeRules, PreloadPercentCountsWhatIsLeft) {
    struct Case {
        float sounds, atlases;
        size_t sounds_left, atlases_left;
        float percent;
    } cases[] = {
        {3, 2, 3, 2, 0}, {3, 2, 2, 2, 20}, {3, 2, 0, 1, 80}, {3, 2, 0, 0, 100}, {0, 4, 0, 1, 75},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(
            home_rules::preload_percent(c.sounds, c.atlases, c.sounds_left, c.atlases_left),
            c.percent)
            << c.sounds_left << " sounds and " << c.atlases_left << " atlases left";
}

// An empty third value still writes its "C:" label, so the record has the same four parts in both
// cases.
TEST(HomeRules, PlayRecordKeepsAnEmptyPassedLevel) {
    EXPECT_EQ(home_rules::play_record(" ", 100, "", 0), "U: ;A:100;C:;D:0");
    EXPECT_EQ(home_rules::play_record("p1", 2500, "12", 3), "U:p1;A:2500;C:12;D:3");
}

class HomeScreen : public FrontendOwnAssets {
protected:
    // Null when the scene can't be built or holds no LayerMenu under that name, so callers assert
    // on the result. The tick is a default frame and already counts towards the waits of the new
    // screen.
    LayerMenu* boot() {
        eng::Scene* scene = LayerMenu::createScene();
        if (scene == nullptr) return nullptr;
        eng::Director::instance()->replace_scene(scene);
        eng::Director::instance()->tick();
        return dynamic_cast<LayerMenu*>(scene->child_by_name("layer_menu_current"));
    }
    // Runs until the play button shows (at most 5 s).
    bool ready() {
        // 300 default frames at 60 a second make the 5 s. The button is looked at before each
        // tick, so one that is already visible costs no time.
        for (int i = 0; i < 300; ++i) {
            eng::Node* play = tk::find("button_play");
            if (play != nullptr && play->visible()) return true;
            eng::Director::instance()->tick();
        }
        return false;
    }
    // False for a hidden button and for one that doesn't exist, so an expected false doesn't prove
    // that the button was built.
    static bool button_shown(const std::string& name) {
        eng::Node* node = tk::find(name);
        return node != nullptr && node->visible();
    }
};

// The bar, the two queues and the skeletons are watched after every tick, to pin down the order of
// the preload as well as its times.
TEST_F(HomeScreen, PreloadsOneItemPerTickBehindTheBar) {
    put("config/apple_preload",
        "[sound]\nsound_button_clicked.mp3\nsound_award.mp3\nsound_dialog_out.mp3\n[sound]\n"
        "[picture]\ntex/ui_map\ntex/ui_coin\n[picture]\n");
    // Read before boot(), because the tick inside boot() is part of the times measured below.
    const double start = eng::Clock::now();
    LayerMenu* home = boot();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->sound_total, 3);
    EXPECT_EQ(home->atlas_total, 2);
    auto* bar = tk::find_as<eng::LoadingBar>("loadingbar_percent");
    ASSERT_NE(bar, nullptr);

    // When each step happened (seconds after the build) and what the bar showed then.
    std::vector<double> at;
    std::vector<float> percent;
    // Three sounds and two atlases. Each drop below this count is noted once per tick, so two
    // items taken in the same tick would leave one entry for both and the size check on the times
    // would fail.
    size_t items_left = 5;
    bool skeletons = false, button = false;
    double skeletons_at = 0, button_at = 0;
    for (int i = 0; i < 300 && !button; ++i) {
        // Steps of 0.01 s are fine enough to tell the 0.03 s gaps apart. The tolerance of 0.0101
        // below is one such step plus a little for rounding.
        eng::Director::instance()->tick(0.01);
        const double t = eng::Clock::now() - start;
        const size_t left = home->sound_queue.size() + home->atlas_queue.size();
        if (left < items_left) {
            items_left = left;
            at.push_back(t);
            percent.push_back(bar->percent());
        }
        // One skeleton serves as the sign that the skeleton step has run. The bar value added here
        // is the sixth one, after one for each of the five items.
        if (!skeletons && g->symbol_skeleton != nullptr) {
            skeletons = true;
            skeletons_at = t;
            percent.push_back(bar->percent());
        }
        if (button_shown("button_play")) {
            button = true;
            button_at = t;
        }
    }
    ASSERT_TRUE(button);
    // The first item at 1 s, the sounds 0.03 s apart, the atlases 0.2 s apart.
    const std::vector<double> expected = {1.0, 1.03, 1.06, 1.09, 1.29};
    ASSERT_EQ(at.size(), expected.size());
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], expected[i], 0.0101) << "item " << i;
    // Each item is followed by the gap of its own kind, the last one too: 1 + 0.09 + 0.4 = 1.49 s,
    // which is 0.2 s after the last atlas at 1.29. The play button follows one tick later at most
    // two.
    EXPECT_NEAR(skeletons_at, 1 + 0.03 * 3 + 0.2 * 2, 0.0101);
    EXPECT_NEAR(button_at - skeletons_at, 0.01, 0.0101);
    // The bar is set before each item: 0 at the first, 100 when only the skeletons are left.
    EXPECT_EQ(percent, (std::vector<float>{0, 20, 40, 60, 80, 100}));

    // The preloads keep the order of the list, and the "music/" folder is put before the names,
    // which the list gives without it.
    EXPECT_EQ(eng::Journal::texts("sound"),
              (std::vector<std::string>{"preload music/sound_button_clicked.mp3",
                                        "preload music/sound_award.mp3",
                                        "preload music/sound_dialog_out.mp3"}));
    EXPECT_TRUE(eng::SpriteFrameCache::has("stage_map_current.png"));
    EXPECT_TRUE(eng::SpriteFrameCache::has("top_coin.png"));
    EXPECT_TRUE(eng::SpriteFrameCache::has("help_hand.png"));      // after the skeletons
    EXPECT_TRUE(eng::SpriteFrameCache::has("particle_star.png"));  // at the build
    ASSERT_EQ(g->map_skeletons.size(), 10u);
    for (const eng::SkeletonData* data : g->map_skeletons) EXPECT_NE(data, nullptr);
    EXPECT_NE(g->snowman_skeleton, nullptr);
    EXPECT_NE(g->girl_skeleton, nullptr);
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(eng::AssetPolicy::missing().empty()) << eng::AssetPolicy::missing().front();
}

// Text without tags gives two empty queues. The first wait of 1 s stays, but no item gaps are
// added to it, and the screen still gets as far as its play button.
TEST_F(HomeScreen, WithoutAPreloadListTheSkeletonsLoadAfterOneSecond) {
    put("config/apple_preload", "nothing tagged here");
    const double start = eng::Clock::now();
    LayerMenu* home = boot();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->sound_total + home->atlas_total, 0);
    // -1 means not seen yet. If the skeletons don't come within the 200 steps, 2 s in all, it
    // stays and fails the check below.
    double skeletons_at = -1;
    for (int i = 0; i < 200 && skeletons_at < 0; ++i) {
        eng::Director::instance()->tick(0.01);
        if (g->symbol_skeleton != nullptr) skeletons_at = eng::Clock::now() - start;
    }
    EXPECT_NEAR(skeletons_at, 1.0, 0.0101);
    EXPECT_TRUE(ready());
}

// "short,1,2" has three fields and the blank line has none, so two of the four lines reach the
// platform. The last argument of the second call, 6, shows that the fields are passed on in their
// order.
TEST_F(HomeScreen, AdvertConfigurationSkipsLinesWithoutFourFields) {
    put("config/video_config",
        "[video_names]\nfirst,1,2,3\nshort,1,2\n\nsecond,4,5,6\n[video_names]\n");
    ASSERT_NE(boot(), nullptr);
    const auto videos = plat::Registry::calls_of("of_write_video_info");
    ASSERT_EQ(videos.size(), 2u);
    EXPECT_EQ(videos[0].args[0].text, "first");
    EXPECT_EQ(videos[1].args[0].text, "second");
    EXPECT_EQ(videos[1].args[3].number, 6);
    // The missing "ad_names" field yields one empty line: no call at all.
    EXPECT_EQ(calls("of_write_interstitial_info"), 0u);
}

// With no level passed the play button skips the map. The screen changes between 0.9 s and 1.1 s
// after the tap, so the scene count is taken on both sides of that moment.
TEST_F(HomeScreen, AFreshPlayerGoesStraightIntoLevelOne) {
    ASSERT_NE(boot(), nullptr);
    ASSERT_TRUE(ready());
    EXPECT_EQ(PUI::of_get_string(tk::find("label_current_level")), "1");
    ASSERT_TRUE(tk::click("button_play"));
    run_for(0.9);
    EXPECT_EQ(eng::Director::instance()->scene_count(), 1u);
    run_for(0.2);
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->name(), "SCENE_NAME_GAME");
    EXPECT_EQ(eng::Director::instance()->scene_count(), 2u);  // the home screen stays below
    EXPECT_EQ(g->current_level, 1);
    // The game scene has used up the hand-over string by now.
    EXPECT_EQ(g->pending_string, "");
    EXPECT_EQ(calls("of_google_submit_without_login"), 1u);
}

// With levels 1 and 2 passed the label shows 3, the next one to play, and the same button now
// leads to the map.
TEST_F(HomeScreen, APassedLevelLeadsToTheMapAndTheMenuMusicGoesOn) {
    pass_levels(2);
    ASSERT_NE(boot(), nullptr);
    ASSERT_TRUE(ready());
    EXPECT_EQ(PUI::of_get_string(tk::find("label_current_level")), "3");
    ASSERT_TRUE(tk::click("button_play"));
    run_for(1.2);
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->name(), "SCENE_NAME_HALL");
    // The map found "from_layermenu" (and cleared it): the home screen's music was not restarted.
    EXPECT_EQ(g->pending_string, "");
    // One play entry for the whole walk. A restart on the map would add a second.
    EXPECT_EQ(music(), (std::vector<std::string>{"play music/music_menu.mp3 loop"}));
}

// The second click returns false because the button no longer takes it, and the record is sent
// once. Two accepted taps would push two scenes, giving a count of 3 at the end.
TEST_F(HomeScreen, ASecondTapOnPlayDoesNothing) {
    ASSERT_NE(boot(), nullptr);
    ASSERT_TRUE(ready());
    ASSERT_TRUE(tk::click("button_play"));
    EXPECT_FALSE(tk::click("button_play"));
    EXPECT_NE(tk::find("csb_leaves_loading_gaming"), nullptr);
    EXPECT_EQ(records("T0F"), (std::vector<std::string>{"U:tilo-player-1;A:100;C:;D:0"}));
    run_for(1.1);
    EXPECT_EQ(eng::Director::instance()->scene_count(), 2u);
}

// Four keys are released and two count: Back comes too early, Escape and Backspace exit, and Enter
// isn't a back key.
TEST_F(HomeScreen, TheBackKeysExitOnceThePlayButtonShows) {
    ASSERT_NE(boot(), nullptr);
    tk::key_release(eng::KeyCode::kBack);
    EXPECT_EQ(calls("of_exit"), 0u);
    ASSERT_TRUE(ready());
    tk::key_release(eng::KeyCode::kEscape);
    tk::key_release(eng::KeyCode::kBackspace);
    tk::key_release(eng::KeyCode::kEnter);
    EXPECT_EQ(calls("of_exit"), 2u);
}

// The setting is saved before boot(), so the screen starts with it. button_music1 shows while
// music is on and button_music2 while it is off; a tap swaps them, saves the word "true" or
// "false" and starts or stops the music.
TEST_F(HomeScreen, MusicOffAtStartStaysSilentUntilSwitchedOn) {
    PF::save_string("ib_music", "false");
    ASSERT_NE(boot(), nullptr);
    ASSERT_TRUE(ready());
    EXPECT_TRUE(music().empty());
    EXPECT_FALSE(button_shown("button_music1"));
    ASSERT_TRUE(tk::click("button_music2"));
    EXPECT_EQ(music(), (std::vector<std::string>{"play music/music_menu.mp3 loop"}));
    EXPECT_EQ(PF::read_string("ib_music"), "true");
    EXPECT_TRUE(button_shown("button_music1"));
    EXPECT_FALSE(button_shown("button_music2"));
    ASSERT_TRUE(tk::click("button_music1"));
    EXPECT_EQ(eng::Audio::music_state(), eng::Audio::MusicState::Stopped);
    EXPECT_EQ(PF::read_string("ib_music"), "false");
}

// The new state decides about the click: switching off is silent, switching on is heard. Playing
// the click before the change would turn both results round.
TEST_F(HomeScreen, TheClickOfTheSoundSwitchIsHeardOnlyWhenSoundIsOn) {
    ASSERT_NE(boot(), nullptr);
    ASSERT_TRUE(ready());
    const int before = sounds_played(LayerMenu::kClickSound);
    ASSERT_TRUE(tk::click("button_sound1"));  // off
    EXPECT_EQ(sounds_played(LayerMenu::kClickSound), before);
    EXPECT_EQ(PF::read_string("ib_sound"), "false");
    run_for(0.1);
    ASSERT_TRUE(tk::click("button_sound2"));  // on again
    EXPECT_EQ(sounds_played(LayerMenu::kClickSound), before + 1);
    EXPECT_EQ(PF::read_string("ib_sound"), "true");
}

// The wait belongs to the home screen and ends with it. In the second case 4 s there and 3 s on an
// empty scene pass the 5 s mark, yet the count stays at 3. In the first case the extra 3 s don't
// raise it a second time.
TEST_F(HomeScreen, TheRunCounterRisesFiveSecondsAfterThePlayButton) {
    struct Case {
        const char* name;
        double wait;  // seconds on the home screen after the play button shows
        std::string runs;
    } cases[] = {{"stays 5 s", 5.05, "4"}, {"leaves after 4 s", 4.0, "3"}};
    for (const Case& c : cases) {
        // Both cases share one fixture, so the counter is put back before each new screen.
        PF::save_string(LayerMenu::kRunTimesKey, "3");
        ASSERT_NE(boot(), nullptr);
        ASSERT_TRUE(ready());
        run_for(c.wait);
        if (eng::Scene* scene = eng::Scene::create())
            eng::Director::instance()->replace_scene(scene);
        run_for(3);
        EXPECT_EQ(PF::read_string(LayerMenu::kRunTimesKey), c.runs) << c.name;
    }
}

TEST_F(HomeScreen, IconAdvertAndMoreGamesShowWhenThePlatformHasThem) {
    // Set before boot(), so that the screen finds both ready while it starts.
    platform.state.iconad_ready = 1;
    platform.state.more_games_ready = 1;
    ASSERT_NE(boot(), nullptr);
    ASSERT_TRUE(ready());
    EXPECT_TRUE(button_shown("button_rate"));
    const auto shows = plat::Registry::calls_of("of_iconad_show");
    // Checked first, because back() on an empty list is undefined.
    ASSERT_FALSE(shows.empty());
    const auto& args = shows.back().args;
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0].number, 0);
    EXPECT_EQ(args[1].number, 740);
    EXPECT_EQ(args[2].number, 60);
    EXPECT_EQ(args[3].number, 60);
    ASSERT_TRUE(tk::click("button_rate"));
    EXPECT_EQ(calls("of_more"), 1u);
    EXPECT_FALSE(button_shown("sp_more_alert"));
}

// The platform state is left at the fixture's defaults, which offer neither. The icon advert isn't
// even asked for.
TEST_F(HomeScreen, WithoutIconAdvertOrMoreGamesTheyStayOff) {
    ASSERT_NE(boot(), nullptr);
    ASSERT_TRUE(ready());
    EXPECT_FALSE(button_shown("button_rate"));
    EXPECT_EQ(calls("of_iconad_show"), 0u);
}

}  // namespace
