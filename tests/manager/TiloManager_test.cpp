/*
 * Checks how the game manager loads its settings and saved state, limits repeated sounds, shows
 * nodes by language and reports the days of use. Most loading tests write an asset or a saved
 * string, call of_init_app_data and read the manager's members; the input has to be in place
 * before the call, and the call can be repeated within one test. Some switches are also copied to
 * the shared board settings, so both places are compared. The sound and date tests move the fake
 * clock by hand and read the outcome from the journal or the logged bridge calls.
 */
#include "manager/TiloManager.h"

#include "board/TiloBoardSettings.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "engine/Node.h"
#include "engine/ShaderProgram.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "manager/OwnAssetsFixture.h"
#include "manager/TiloMagic.h"
#include "manager/TiloStage.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Assets written by a test stand in for the game's own, and a second write under the same path
// replaces the first.
class TiloManagerTest : public tk::OwnAssetsFixture {
protected:
    // Writes a setting with the program's own key writer, so the tests do not depend on how the
    // text form looks.
    static std::string field(const std::string& name, const std::string& value) {
        return PF::create_key(name, value);
    }
    // Sound effects played, their paths in order (test paths need not exist).
    static std::vector<std::string> sounds() {
        std::vector<std::string> played;
        // Takes a copy of each entry because the ending is cut off in place: "play music/click.mp3
        // (missing)" becomes "play music/click.mp3".
        for (std::string text : eng::Journal::texts("sound")) {
            const std::string missing = " (missing)";
            // The length is tested first; for a shorter text the unsigned subtraction would wrap
            // and compare would throw.
            if (text.size() > missing.size() &&
                text.compare(text.size() - missing.size(), missing.size(), missing) == 0)
                text.resize(text.size() - missing.size());
            played.push_back(text);
        }
        return played;
    }
};

// Three kinds of rule are covered: a number from a short list, a switch that is on unless told
// otherwise, and a switch that is off unless told otherwise. An unknown or empty value falls back
// to the default and is not an error.
TEST_F(TiloManagerTest, ConfigurationSwitchesReadByTheirOwnRules) {
    const struct {
        const char* bomb_type;
        // 2 and 3 are taken as given; the rest, including 4 just past the range, become 1.
        int same_bomb_type;
    } bomb_cases[] = {{"0", 1}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 1}, {"x", 1}, {"", 1}};
    for (const auto& c : bomb_cases) {
        write_asset("config/apple_config", field("app_same_bomb_type", c.bomb_type));
        manager().of_init_app_data();
        EXPECT_EQ(manager().same_bomb_type, c.same_bomb_type) << c.bomb_type;
        // The board reads its own copy, so a load that set the manager alone would leave the two
        // apart.
        EXPECT_EQ(TiloBoardSettings::shared().same_bomb_type, c.same_bomb_type) << c.bomb_type;
    }

    const struct {
        const char* value;
        // 2 is the one value here that changes the score type; the other values give 1.
        int score_type;
    } score_cases[] = {{"2", 2}, {"1", 1}, {"0", 1}, {"3", 1}, {"", 1}, {"x", 1}};
    for (const auto& c : score_cases) {
        write_asset("config/apple_config", field("game_score_type", c.value));
        manager().of_init_app_data();
        EXPECT_EQ(TiloBoardSettings::shared().game_score_type, c.score_type) << c.value;
    }

    // Only the exact word switches off (or, for the line movie, on).
    const struct {
        const char* value;
        bool on_by_false;  // auto_match, auto_clear, doclear_first
        bool line_movie;
    } word_cases[] = {{"false", false, false},   {"False", true, false}, {"FALSE", true, false},
                      {" false ", false, false},  // blanks are cleaned away first
                      {"true", true, true},      {"True", true, false},  {"", true, false}};
    for (const auto& c : word_cases) {
        // The four keys get the same word in one file, so a single load shows the opposite rules
        // side by side: an empty word leaves the first three on and the line movie off.
        write_asset("config/apple_config", field("pub_auto_match", c.value) +
                                               field("pub_auto_clear", c.value) +
                                               field("pub_layergame_doclear_first", c.value) +
                                               field("ib_use_line_movie", c.value));
        manager().of_init_app_data();
        EXPECT_EQ(manager().auto_match, c.on_by_false) << c.value;
        EXPECT_EQ(manager().auto_clear, c.on_by_false) << c.value;
        EXPECT_EQ(manager().doclear_first, c.on_by_false) << c.value;
        EXPECT_EQ(manager().use_line_movie, c.line_movie) << c.value;
        EXPECT_EQ(TiloBoardSettings::shared().auto_match, c.on_by_false) << c.value;
        EXPECT_EQ(TiloBoardSettings::shared().auto_clear, c.on_by_false) << c.value;
    }
}

// An empty file has none of the keys, which must give the same result as keys with unusable
// values.
TEST_F(TiloManagerTest, AMissingConfigurationKeepsEverySwitchAtItsDefault) {
    write_asset("config/apple_config", "");
    manager().of_init_app_data();
    EXPECT_EQ(manager().same_bomb_type, 1);
    EXPECT_TRUE(manager().auto_match);
    EXPECT_TRUE(manager().auto_clear);
    EXPECT_TRUE(manager().doclear_first);
    EXPECT_FALSE(manager().use_line_movie);
    EXPECT_EQ(manager().language, "en");
}

// A configured text of exactly two letters wins, even one such as fr that the device rule would
// not accept. Otherwise the device language counts if it is en or zh, and de becomes en.
TEST_F(TiloManagerTest, TheLanguageIsTheDevicesUnlessTwoLettersAreConfigured) {
    const struct {
        const char* device;
        const char* configured;  // null: no key
        const char* language;
    } cases[] = {{"en", nullptr, "en"}, {"zh", nullptr, "zh"}, {"de", nullptr, "en"},
                 {"zh", "eng", "zh"},   {"en", "fr", "fr"},    {"zh", "e", "zh"},
                 {"en", "", "en"},      {"zh", "en", "en"}};
    for (const auto& c : cases) {
        eng::Device::set_language(c.device);
        // A null case writes a file without the key, while an empty string writes the key with
        // nothing in it; both must fall back to the device.
        write_asset("config/apple_config",
                    c.configured ? field("pub_current_language", c.configured) : "");
        manager().of_init_app_data();
        EXPECT_EQ(manager().language, c.language)
            << c.device << " / " << (c.configured ? c.configured : "(none)");
    }
}

// The factors are the visible size over 480 by 800: 720 / 480 is 1.5 and 1280 / 800 is 1.6. The
// interface scale equals the horizontal factor here.
TEST_F(TiloManagerTest, ScaleFactorsComeFromTheVisibleSize) {
    eng::Director::instance()->set_visible_size(eng::Size(720, 1280));
    // A count left over from before must be reset by the load, since dialogs it counted would
    // otherwise still seem open.
    manager().open_dialog_count = 3;
    manager().of_init_app_data();
    EXPECT_FLOAT_EQ(manager().scale_x, 1.5f);
    EXPECT_FLOAT_EQ(manager().scale_y, 1.6f);
    EXPECT_FLOAT_EQ(manager().ui_scale, 1.5f);
    EXPECT_EQ(manager().visible_size, eng::Size(720, 1280));
    EXPECT_EQ(manager().open_dialog_count, 0);
}

// The saved fail count belongs to the saved last level, so on its own it is ignored and the count
// stays 0 with a last level of -1.
TEST_F(TiloManagerTest, TheFailCountIsRestoredOnlyWithTheLastLevel) {
    PF::save_string("ii_count_fail_times_current_level", "4");
    manager().of_init_app_data();
    EXPECT_EQ(manager().last_level, -1);
    EXPECT_EQ(manager().fail_count, 0);

    PF::save_string("ii_last_level", "12");
    manager().of_init_app_data();
    EXPECT_EQ(manager().last_level, 12);
    EXPECT_EQ(manager().fail_count, 4);

    // A last level without a fail count keeps the count held.
    PF::save_string("ii_count_fail_times_current_level", "");
    // The last level, 12, is still saved here, so the missing fail count is the sole reason why
    // the held value 2 survives.
    manager().fail_count = 2;
    manager().of_init_app_data();
    EXPECT_EQ(manager().fail_count, 2);
}

// The last line of the text becomes row 0. From "30,5", a blank line, "12,3" and "7" come the rows
// {7, 0}, {12, 3} and {30, 5}: blank lines take no row and a missing second number reads as 0.
TEST_F(TiloManagerTest, FailTablesRunFromTheBottomLineUpAndArePaddedWithZeros) {
    write_asset("config/level_max_fail_times_001",
                field("max_fail_times", "\r\n30,5\r\n\r\n12,3\r\n7\r\n"));
    // This table uses bare line feeds, so both kinds of line ending are covered.
    write_asset("config/level_max_fail_times_001_open_giftbag",
                field("gift_bag_need_fail_times", "9,2\n4,1"));
    manager().of_init_app_data();
    const std::vector<std::array<int, 2>>& fails = manager().fail_limits;
    // The table has 1000 rows however short the text is, so unused rows exist and hold zeros.
    ASSERT_EQ(fails.size(), 1000u);
    EXPECT_EQ(fails[0], (std::array<int, 2>{7, 0}));
    EXPECT_EQ(fails[1], (std::array<int, 2>{12, 3}));
    EXPECT_EQ(fails[2], (std::array<int, 2>{30, 5}));
    EXPECT_EQ(fails[3], (std::array<int, 2>{0, 0}));
    EXPECT_EQ(fails[999], (std::array<int, 2>{0, 0}));
    const std::vector<std::array<int, 2>>& gift = manager().gift_bag_fail_limits;
    ASSERT_EQ(gift.size(), 1000u);
    EXPECT_EQ(gift[0], (std::array<int, 2>{4, 1}));
    EXPECT_EQ(gift[1], (std::array<int, 2>{9, 2}));

    // Loading again replaces the tables; a missing file gives only zero rows.
    write_asset("config/level_max_fail_times_001", "");
    // If the new rows were added to the old ones, row 0 would still be {7, 0}.
    manager().of_init_app_data();
    ASSERT_EQ(manager().fail_limits.size(), 1000u);
    EXPECT_EQ(manager().fail_limits[0], (std::array<int, 2>{0, 0}));
}

// An empty or unknown word, such as no or False, leaves the switch on. The mixed cases show that
// music and sound are read apart from each other.
TEST_F(TiloManagerTest, SoundAndMusicAreOffOnlyForTheExactWordFalse) {
    const struct {
        const char* music;
        const char* sound;
        bool music_on;
        bool sound_on;
    } cases[] = {{"", "", true, true},
                 {"false", "true", false, true},
                 {"true", "false", true, false},
                 {"False", "no", true, true},
                 {"false", "false", false, false}};
    for (const auto& c : cases) {
        PF::save_string("ib_music", c.music);
        PF::save_string("ib_sound", c.sound);
        manager().of_init_app_data();
        EXPECT_EQ(manager().music_on, c.music_on) << c.music << "/" << c.sound;
        EXPECT_EQ(manager().sound_on, c.sound_on) << c.music << "/" << c.sound;
    }
}

TEST_F(TiloManagerTest, TheRandomSeedIsTheCurrentTimeInWholeSeconds) {
    // The fraction .75 must be dropped, not rounded up, for the seed to be 1800000000.
    eng::Clock::set(1800000000.75);
    // Today's daily task is already drawn (the platform gives no date: day 0), so no model draws
    // from the generator while loading.
    PF::save_string("today_task_0", "[today_target_succ]7[today_target_succ]\r\n\n");
    manager().of_init_app_data();
    // Takes the first number after the load, then seeds by hand and draws again. The two agree if
    // the load used the same seed and nothing has drawn a number since.
    const int first = PRandom::next();
    PRandom::seed(1800000000u);
    EXPECT_EQ(first, PRandom::next());
}

// A path is held back by the time since it last played: refused 0.04 s after the first play,
// played at 0.1, refused at 0.14, which is again 0.04 s later, and played at 0.2. Another path has
// its own time and is not held back.
TEST_F(TiloManagerTest, TheSamePathPlaysAgainOnlyAfterMoreThanAFiftiethOfASecond) {
    const double t = eng::Clock::kStart;
    eng::Clock::set(t);
    manager().play_sound("music/click.mp3");
    manager().play_sound("music/swap.mp3");  // another path at the same instant
    eng::Clock::set(t + 0.04);
    manager().play_sound("music/click.mp3");
    eng::Clock::set(t + 0.1);
    manager().play_sound("music/click.mp3");
    eng::Clock::set(t + 0.14);
    manager().play_sound("music/click.mp3");
    eng::Clock::set(t + 0.2);
    manager().play_sound("music/click.mp3");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"play music/click.mp3", "play music/swap.mp3",
                                                  "play music/click.mp3", "play music/click.mp3"}));
}

// Clips under /word/ share one stored time, so a different word clip is also refused until 3
// seconds have passed. It plays at exactly 3.0, so the limit itself is allowed. The refused tries
// at 1.0 and 2.9 must not store a new time, or the one at 3.0 would be refused too.
TEST_F(TiloManagerTest, WordClipsShareOneThreeSecondGap) {
    const double t = eng::Clock::kStart;
    eng::Clock::set(t);
    manager().play_sound("music/word/good.mp3");
    eng::Clock::set(t + 1.0);
    manager().play_sound("music/word/great.mp3");  // another clip, still within 3 s
    manager().play_sound("music/pop.mp3");         // not a word clip: plays
    eng::Clock::set(t + 2.9);
    manager().play_sound("music/word/great.mp3");
    eng::Clock::set(t + 3.0);
    manager().play_sound("music/word/great.mp3");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"play music/word/good.mp3", "play music/pop.mp3",
                                                  "play music/word/great.mp3"}));
    EXPECT_DOUBLE_EQ(manager().sound_last_play["/word/"], t + 3.0);
    // A clip's own entry is only ever entered, never stamped.
    EXPECT_DOUBLE_EQ(manager().sound_last_play["music/word/great.mp3"], 0);
}

TEST_F(TiloManagerTest, ARepeatedPathKeepsItsOwnGapWhileOtherPathsComeAndTheTableGrows) {
    // The last path's entry is remembered between calls: it must stay the entry of that path
    // while other paths (enough to make the table grow and rehash) and word clips come between.
    const double t = eng::Clock::kStart;
    eng::Clock::set(t);
    manager().play_sound("music/land.mp3");
    std::vector<std::string> expected{"play music/land.mp3"};
    // The 200 paths are new and play at the same instant, which also fills the table between two
    // calls for the same path.
    for (int i = 0; i < 200; ++i) {
        const std::string other = "music/other" + std::to_string(i) + ".mp3";
        manager().play_sound(other);
        expected.push_back("play " + other);
    }
    manager().play_sound("music/land.mp3");  // still within its gap, whatever came between
    eng::Clock::set(t + 0.06);
    // Now 0.06 s have passed since the first play, so this one is heard; the repeat straight after
    // it is refused.
    manager().play_sound("music/land.mp3");
    manager().play_sound("music/land.mp3");
    // Stores t + 0.06 as the shared word time. The next call for land.mp3 must still find its own
    // entry and be refused.
    manager().play_sound("music/word/good.mp3");
    manager().play_sound("music/land.mp3");
    eng::Clock::set(t + 0.1);
    // Plays because other0 was last heard at t, 0.1 s ago. Measuring it against the time of
    // another path could give a different answer.
    manager().play_sound("music/other0.mp3");  // its own entry, stamped at t
    // Refused, as the shared word time is just 0.04 s old, so the stored value checked at the end
    // stays t + 0.06.
    manager().play_sound("music/word/great.mp3");
    eng::Clock::set(t + 0.2);
    manager().play_sound("music/land.mp3");
    expected.insert(expected.end(), {"play music/land.mp3", "play music/word/good.mp3",
                                     "play music/other0.mp3", "play music/land.mp3"});
    EXPECT_EQ(sounds(), expected);
    EXPECT_DOUBLE_EQ(manager().sound_last_play["music/land.mp3"], t + 0.2);
    EXPECT_DOUBLE_EQ(manager().sound_last_play["music/other0.mp3"], t + 0.1);
    // other1 was asked for once, so its time must still be t although its neighbour was played
    // again.
    EXPECT_DOUBLE_EQ(manager().sound_last_play["music/other1.mp3"], t);
    EXPECT_DOUBLE_EQ(manager().sound_last_play["/word/"], t + 0.06);
}

// A sound that is switched off must leave no time behind. The clock does not move in this test, so
// a stored time would make the second call count as a repeat and refuse it.
TEST_F(TiloManagerTest, NoSoundPlaysWhileSoundIsOff) {
    manager().sound_on = false;
    manager().play_sound("music/click.mp3");
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(manager().sound_last_play.empty());
    manager().sound_on = true;
    manager().play_sound("music/click.mp3");
    EXPECT_EQ(sounds().size(), 1u);
}

// A name ending in _en or _zh decides whether the node is shown. The ending needs something before
// it: "_en" and "_zh" alone stay as they are, and so do "button" and "en". Any language other than
// zh shows the English nodes, as the fr case proves.
TEST_F(TiloManagerTest, LanguageNodesAreShownByTheirNameEnding) {
    eng::Node* root = eng::Node::create();
    root->set_name("root_en");
    const char* names[] = {"title_en", "title_zh", "_en", "_zh", "a_en", "button", "en"};
    std::vector<eng::Node*> children;
    for (const char* name : names) {
        eng::Node* child = eng::Node::create();
        child->set_name(name);
        child->set_visible(true);
        root->add_child(child);
        children.push_back(child);
    }
    eng::Node* deep = eng::Node::create();
    deep->set_name("label_zh");
    // Starts hidden, so the zh case proves that the walk also turns a matching node on and does
    // not just hide the others.
    deep->set_visible(false);
    // Placed under "button", whose own name says nothing about language, to show that the walk
    // goes below such nodes.
    children[5]->add_child(deep);

    const struct {
        const char* language;
        std::vector<bool> visible;  // the children, in order
        bool root;
        bool deep;
    } cases[] = {
        {"zh", {false, true, true, true, false, true, true}, false, true},
        {"en", {true, false, true, true, true, true, true}, true, false},
        {"fr", {true, false, true, true, true, true, true}, true, false},
    };
    for (const auto& c : cases) {
        // The children are shown again before each language, but root and deep keep their state
        // from the case before and have to be switched by the walk.
        for (eng::Node* child : children) child->set_visible(true);
        manager().language = c.language;
        // For zh the root itself becomes hidden, yet its children must still be visited and set.
        manager().of_set_ui_by_country(root);
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->visible(), c.visible[i]) << c.language << " " << names[i];
        EXPECT_EQ(root->visible(), c.root) << c.language;
        EXPECT_EQ(deep->visible(), c.deep) << c.language;
    }
    // A null root is accepted and ignored.
    manager().of_set_ui_by_country(nullptr);  // nothing to walk
}

// The shader is made again at each load. The fragment source must equal the bundled asset to the
// letter, while the vertex source is the engine's own.
TEST_F(TiloManagerTest, TheBlurShaderIsBuiltFromItsAssetAndLeftEmptyWithoutIt) {
    manager().of_init_app_data();
    eng::ShaderState* shader = manager().blur_shader;
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->program()->fragment_source(),
              tk::read_file(std::string(TILO_ASSET_ROOT) + "/pub_shader/example_Blur.fsh"));
    EXPECT_EQ(shader->program()->vertex_source(), eng::ShaderProgram::kPositionTextureColorNoMvp);
    // Single numbers are kept as a pair with 0 in the second place, so a radius of 1 is stored as
    // (1, 0).
    const std::map<std::string, eng::Vec2> uniforms = {{"blurRadius", eng::Vec2(1, 0)},
                                                       {"resolution", eng::Vec2(200, 200)},
                                                       {"sampleNum", eng::Vec2(3, 0)}};
    EXPECT_EQ(shader->uniforms(), uniforms);

    write_asset("pub_shader/example_Blur.fsh", "");
    manager().of_init_app_data();
    // The pointer from the earlier load must be cleared, so that its users can tell by null that
    // there is no blur.
    EXPECT_EQ(manager().blur_shader, nullptr);
}

// Adds the fake platform, which the report of the days used is sent through. The first-run time
// itself is kept in the saved strings.
class DateUsedTest : public TiloManagerTest {
protected:
    void SetUp() override {
        TiloManagerTest::SetUp();
        platform.install();
    }
    // Sets the mode and a list of blank levels directly, without loading a map, because the date
    // rule needs just the mode and the number of levels.
    void give_stage(const char* mode, size_t levels) {
        manager().mode_id = mode;
        manager().stage = std::make_unique<TiloStage>();
        manager().stage->points.resize(levels);
    }
    std::vector<eng::BridgeCall> reports() const {
        return plat::Registry::calls_of("of_umeng_use");
    }
    plat::FakeOrvelPub platform;
};

// The time of the first run has to be stored before the stage list is looked at; at this point
// that list is null and no report can be made. The half second is dropped.
TEST_F(DateUsedTest, TheFirstCallStoresTheFirstRunTimeEvenBeforeAnyModeIsSetUp) {
    eng::Clock::set(1800000000.5);
    manager().of_pub_cal_date_used(0);  // no stage list yet
    EXPECT_EQ(PF::read_string("TiloManager_of_pub_cal_date_used"),
              "[first_date]1800000000[first_date]\r\n");
    EXPECT_TRUE(reports().empty());

    // Later calls keep the first time.
    eng::Clock::set(1800090000);
    manager().of_pub_cal_date_used(0);
    EXPECT_EQ(PF::read_string("TiloManager_of_pub_cal_date_used"),
              "[first_date]1800000000[first_date]\r\n");
}

// A report needs mode 001 and the level whose number equals the length of the list, 40. The days
// are the whole days passed plus one: 0.99 days give 1, exactly one day gives 2 and 3.5 days give
// 4.
TEST_F(DateUsedTest, FinishingTheLastMainMapLevelReportsTheDaysUsed) {
    const struct {
        const char* mode;
        long level;
        double days_later;
        int64_t reported;  // 0: nothing sent
    } cases[] = {
        {"001", 40, 0, 1}, {"001", 40, 0.99, 1}, {"001", 40, 1, 2}, {"001", 40, 3.5, 4},
        {"001", 39, 3, 0}, {"003", 40, 3, 0},    {"002", 40, 3, 0},
    };
    const double first = eng::Clock::kStart;
    for (const auto& c : cases) {
        // Clears the saved time so that the following call stores the start of this case. Level 0
        // is not the last level, so that call sends nothing of its own.
        PF::save_string("TiloManager_of_pub_cal_date_used", "");
        eng::Clock::set(first);
        manager().of_pub_cal_date_used(0);
        give_stage(c.mode, 40);
        // Everything logged from here on comes from the one call being tested.
        plat::Registry::clear_calls();
        // Moves the clock from the stored start by the days of the case, at 86400 seconds a day.
        eng::Clock::set(first + c.days_later * 86400);
        manager().of_pub_cal_date_used(c.level);
        const std::vector<eng::BridgeCall> sent = reports();
        const std::string label = std::string(c.mode) + " level " + std::to_string(c.level) +
                                  " after " + std::to_string(c.days_later);
        if (c.reported == 0) {
            EXPECT_TRUE(sent.empty()) << label;
            // No report is expected, so there are no arguments to read.
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << label;
        ASSERT_EQ(sent[0].args.size(), 3u) << label;
        EXPECT_EQ(sent[0].args[0].text, "pass_all_used") << label;
        EXPECT_EQ(sent[0].args[1].number, c.reported) << label;
        // The number of days is sent twice, as the second and the third argument.
        EXPECT_EQ(sent[0].args[2].number, c.reported) << label;
    }
}

TEST_F(DateUsedTest, AFirstTimeFromTheFarPastReportsWithoutOverflow) {
    // The smallest 64-bit value: subtracting it from the current time passes INT64_MAX. The
    // difference has to stop at that limit, which is then divided by 86400 and raised by one like
    // any other.
    PF::save_string("TiloManager_of_pub_cal_date_used",
                    "[first_date]-9223372036854775808[first_date]\r\n");
    give_stage("001", 40);
    manager().of_pub_cal_date_used(40);
    const std::vector<eng::BridgeCall> sent = reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args[1].number, INT64_MAX / 86400 + 1);
}

// Level 0 equals the length of an empty list, so comparing the two numbers alone would send a
// report; the empty list has to be ruled out as well.
TEST_F(DateUsedTest, AnEmptyStageListHasNoLastLevel) {
    give_stage("001", 0);
    manager().of_pub_cal_date_used(0);
    EXPECT_TRUE(reports().empty());
}

}  // namespace
