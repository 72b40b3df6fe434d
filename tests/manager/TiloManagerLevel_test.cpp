// The manager's level set-up: mode, level start with its variants, override and ease rule,
// progression, the test switch with the coin gift, and the refill cells of the generators.

#include "manager/TiloManager.h"

#include "board/BoardText.h"
#include "board/TiloBoardSettings.h"
#include "board/TiloCell.h"
#include "board/TiloRadio.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/Bridge.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "events/TiloCompetition.h"
#include "foundation/PF.h"
#include "manager/OwnAssetsFixture.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloRavikTrack.h"
#include "manager/TiloStage.h"
#include "manager/TiloUser.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using board_text::sec;

// A level text of a full 5 x 5 board: the header, the board section and extra sections.
std::string level_text(const std::string& header, const std::string& screen = "",
                       const std::string& extra = "", int rows = 5, int cols = 5, int colours = 5) {
    // The header is plain key text put in front of the board text, so a test sets moves, time or
    // goals by joining keys and never has to touch the layout.
    return header + board_text::level(rows, cols, screen, extra, colours);
}

// The key is written even for 0 or a negative count, which lets a test tell an explicit "no moves"
// from an absent key.
std::string moves(int n) { return PF::create_key("moves_total", n); }

// Fixture for tests that write their own stage lists and level texts, then drive the manager over
// them. Levels are numbered from 1 in current_level, last_level and fail_limits, but of_start
// takes an index from 0, so level 12 is of_start(11).
class TiloManagerLevelTest : public tk::OwnAssetsFixture {
protected:
    // The fake platform is installed on top of the base set-up; from then on the calls a level
    // start makes to the platform are recorded in plat::Registry, where the tests count them.
    void SetUp() override {
        OwnAssetsFixture::SetUp();
        platform.install();
    }
    // The Director is one shared instance and some tests shrink its screen to 240 x 320. Without
    // putting 480 x 800 back, later tests would run on a tiny screen and lose tutorials and unlock
    // walks.
    void TearDown() override {
        eng::Director::instance()->set_visible_size(eng::Size(480, 800));
        OwnAssetsFixture::TearDown();
    }
    // Names may hold a folder, such as "lv/only", so the parent folders are made first. A failed
    // ASSERT leaves just this helper: the calling test is marked as failed but runs on.
    void write_override(const std::string& name, const std::string& text) {
        const std::string path = eng::FileUtils::external_root() + "velmora_tilo/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(tk::write_file(path, text)) << path;
    }
    // A stage list "screen/stages_" + mode of the given level files, every level open.
    void write_stages(const std::vector<std::string>& files, const std::string& mode = "001") {
        // Each entry becomes a line like "true,lv/only", where the first field is the open flag.
        // The same [stage] tag opens and closes the section.
        std::string lines;
        for (const std::string& f : files) lines += "true," + f + "\n";
        write_asset("screen/stages_" + mode, "[stage]\n" + lines + "[stage]\n");
    }
    // n levels "lv/level_1" .. "lv/level_n", each of 25 moves, in mode "001".
    void write_levels(int n) {
        // File names count from 1 and list positions from 0, so "lv/level_12" sits at index 11.
        std::vector<std::string> files;
        for (int i = 1; i <= n; ++i) {
            files.push_back("lv/level_" + std::to_string(i));
            write_asset(files.back(), level_text(moves(25)));
        }
        write_stages(files);
    }
    // Starts one level of the given text as the only level of mode "001".
    int start(const std::string& text) {
        // Both files must be on disk before of_init_model, which reads the stage list; of_start
        // then reads the level text. The result is that of of_start: 1 for a started level, -1 for
        // a refused one.
        write_asset("lv/only", text);
        write_stages({"lv/only"});
        manager().of_init_model("001");
        return manager().of_start(0);
    }

    TiloManager& m() { return manager(); }
    // Tests steer the platform's answers through its state, such as user_flag and unlock_all, and
    // can remove a function to see how the manager copes without it.
    plat::FakeOrvelPub platform;
};

// ---- mode and stage list -------------------------------------------------------------------

TEST_F(TiloManagerLevelTest, InitModelReadsTheModesListWithItsProgress) {
    write_levels(4);
    // The save holds two records for four levels, so the last two points keep what the stage list
    // says. The fourth field is the best score: 300 in the second record ends up at points[1].
    ASSERT_TRUE(
        PF::save_string("vexo_tilo_save2_001", "1,true,3,500,0,false,2\n2,true,2,300,0,false,1"));
    m().of_init_model("001");
    EXPECT_EQ(m().mode_id, "001");
    ASSERT_TRUE(m().stage);
    ASSERT_EQ(m().stage->points.size(), 4u);
    EXPECT_EQ(m().stage->points[1].best_score, 300);
    EXPECT_TRUE(m().stage->points[2].opened);
    EXPECT_EQ(m().current_level, 0) << "last passed index 1, less one";
    ASSERT_FALSE(m().achievement->level_list.empty()) << "the main map resets the ladders";
    EXPECT_EQ(m().achievement->level_list.front().progress, 4) << "all four open: index 3 + 1";

    // Progress is stored under a key that ends in the mode, so the same level file listed in mode
    // "003" starts with no record, although mode "001" has one.
    write_stages({"lv/level_1"}, "003");
    m().of_init_model("003");
    EXPECT_EQ(m().mode_id, "003");
    ASSERT_EQ(m().stage->points.size(), 1u);
    EXPECT_EQ(m().current_level, 1) << "nothing passed in this mode";
}

// ---- level start ---------------------------------------------------------------------------

TEST_F(TiloManagerLevelTest, StartSetsUpBoardsTargetsSpawnTablesAndCounters) {
    // The values differ from the helper's defaults (6 rows instead of 5, 4 colours instead of 5),
    // so a start that ignored the text and kept defaults would show up.
    write_asset("lv/a", level_text(moves(22) + PF::create_key("target_s2", 15) +
                                       PF::create_key("target_score_star3", 9000),
                                   "",
                                   sec("radio", PF::create_key("bomb_timer_base_number", 12)) +
                                       sec("radio_egg", PF::create_key("radio_tool_1", 3)),
                                   6, 5, 4));
    write_asset("lv/a.hide", level_text("", "", "", 6, 5));
    write_stages({"lv/a"});
    ASSERT_TRUE(PF::save_string("vexo_tilo_save2_001", "1,true,2,777,0,false,1"));
    m().of_init_model("001");
    // These fields are filled as if another level had just been played. The start must clear
    // targets_met, continue_count, start_gift and lines_pending, while same_bomb_type is handed on
    // to the main board and not to the hidden one.
    m().same_bomb_type = 3;
    m().targets_met = true;
    m().continue_count = 2;
    m().start_gift = "start_gift_one";
    m().competition->lines_pending = 4;

    ASSERT_EQ(m().of_start(0), 1);
    EXPECT_FALSE(m().targets_met);
    EXPECT_EQ(m().current_level, 1);
    EXPECT_EQ(m().moves_total, 22);
    EXPECT_EQ(m().moves_left, 22);
    EXPECT_EQ(m().time_total, 0);
    EXPECT_FALSE(m().level_never_passed) << "best score 777";
    ASSERT_TRUE(m().screen && m().screen_hide && m().target);
    EXPECT_EQ(m().screen->row_count, 6);
    EXPECT_EQ(m().screen->color_count, 4);
    EXPECT_EQ(m().screen->same_bomb_type, 3);
    EXPECT_EQ(m().screen_hide->row_count, 6) << "the hidden layer comes from the .hide text";
    EXPECT_EQ(m().screen_hide->same_bomb_type, 0);
    // The board holds a plain pointer to the goals that the manager owns, so each start has to
    // link the new board to the new goals; a link to the old ones would dangle.
    EXPECT_EQ(m().screen->target, m().target.get());
    // The digit in the key is not the array index: target_s2 is found at goal[5], whereas the
    // fruit goal target_s12 used further down is tracked at progress[12].
    EXPECT_EQ(m().target->goal[5], 15);
    EXPECT_EQ(m().target->star_score[3], 9000);
    EXPECT_EQ(m().target->score_best, 777);
    // The level text has no section for radio_egg_good, yet the table must exist, with its odds at
    // 0, so that callers need no null check after a start.
    ASSERT_TRUE(m().radio && m().radio_egg && m().radio_egg_good);
    EXPECT_EQ(m().radio->bomb_timer_base_number, 12);
    EXPECT_EQ(m().radio_egg->radio_tool_1, 3);
    EXPECT_EQ(m().radio_egg_good->radio_tool_1, 0);
    EXPECT_EQ(m().continue_count, 0);
    EXPECT_EQ(m().start_gift, "");
    EXPECT_EQ(m().competition->lines_pending, 0);
    EXPECT_EQ(m().user->current_record.mode, "001");
    EXPECT_EQ(m().user->current_record.level, 1);
    EXPECT_EQ(m().user->current_record.result, -1);
    // The start's saves are on disk when it returns, and no temporary is left.
    EXPECT_EQ(tk::read_file(writable() + "ii_last_level"), "1");
    EXPECT_EQ(tk::read_file(writable() + "ii_count_fail_times_current_level"), "0");
    EXPECT_NE(tk::read_file(writable() + "TiloRavikTrack_savedata").find("[il_last_level]1["),
              std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(writable()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
    EXPECT_EQ(m().ravik_track->il_last_level, 1) << "the tracker recorded the start";
    EXPECT_EQ(plat::Registry::count("of_satcic_ravik_set_level"), 1u);
}

TEST_F(TiloManagerLevelTest, MovesOrTimeAndTheUserFlag) {
    // Flags M and H leave four fifths of the moves, rounded down: 25 gives 20, and 23 gives 18.4,
    // so 18. Only moves_left is cut; moves_total keeps the full number. The 20-digit limit is
    // capped at INT64_MAX, and its four fifths, 7378697629483820645, are exact: four times the
    // limit would overflow 64 bits, and a double cannot hold that odd number.
    const struct {
        const char* name;
        std::string header;
        const char* flag;
        const char* mode;
        int64_t moves_total, moves_left, time_total;
    } cases[] = {
        {"moves win over time", moves(25) + PF::create_key("time_total", 60), "", "001", 25, 25, 0},
        {"timed level", moves(0) + PF::create_key("time_total", 90), "", "001", 0, 0, 90},
        {"flag M cuts moves", moves(25), "M", "001", 25, 20, 0},
        {"flag H truncates", moves(23), "H", "001", 23, 18, 0},
        {"flag on the largest limit", PF::create_key("moves_total", "99999999999999999999"), "M",
         "001", INT64_MAX, 7378697629483820645, 0},
        {"two-letter flag", moves(25), "MM", "001", 25, 25, 0},
        {"lower-case flag", moves(25), "m", "001", 25, 25, 0},
        {"flag in the side mode", moves(25), "M", "003", 25, 25, 0},
        {"negative limits count 0", moves(-4) + PF::create_key("time_total", -9), "", "001", 0, 0,
         0},
    };
    for (const auto& c : cases) {
        // The flag is set before the start because the start applies it. Each pass rewrites the
        // level and reloads the list, so no case inherits the limits of the one before.
        platform.state.user_flag = c.flag;
        write_asset("lv/only", level_text(c.header));
        write_stages({"lv/only"}, c.mode);
        m().of_init_model(c.mode);
        ASSERT_EQ(m().of_start(0), 1) << c.name;
        EXPECT_EQ(m().moves_total, c.moves_total) << c.name;
        EXPECT_EQ(m().moves_left, c.moves_left) << c.name;
        EXPECT_EQ(m().time_total, c.time_total) << c.name;
        // The time left is not shortened by the flag rule in these cases and begins at the full
        // time. A level with moves has a time of 0, even when its text names one.
        EXPECT_EQ(m().time_left, c.time_total) << c.name;
        EXPECT_EQ(m().moves_used, 0) << c.name;
    }
}

TEST_F(TiloManagerLevelTest, EaseRuleByTheFailTableOfTheLevelLastStarted) {
    write_levels(13);
    // With 3 allowed fails the divisor is 5 at the third fail, 4 at the fourth and 3 from the
    // fifth on. A start with 5 fails passes through all the steps and reports each, hence 5, 4, 3;
    // the last one stays in ease_divisor.
    const struct {
        int fails;
        int64_t divisor;
        bool easy;
        std::vector<int> events;  // the divisors reported, in order
    } cases[] = {{2, 0, false, {}},
                 {3, 5, true, {5}},
                 {4, 4, true, {5, 4}},
                 {5, 3, true, {5, 4, 3}},
                 {9, 3, true, {5, 4, 3}}};
    // The easy variant is played while the ease is on.
    write_asset("lv/level_12.easy", level_text(moves(40)));
    for (const auto& c : cases) {
        m().of_init_model("001");
        // Level 12 is listed twice and the first row counts. With 2 fails the second row, which
        // allows 1, would already switch the ease on, but the expected divisor is 0.
        m().fail_limits = {{7, 1}, {12, 3}, {12, 1}};
        m().current_level = 12;  // retrying level 12
        // of_init_model sets current_level itself, so the assignments have to follow it. Making
        // last_level equal to the level being started marks this as a retry; otherwise the start
        // would reset fail_count to 0.
        m().last_level = 12;
        m().fail_count = c.fails;
        // Calls of the previous case are dropped so that the list below holds the events of this
        // one start.
        plat::Registry::clear_calls();
        ASSERT_EQ(m().of_start(11), 1) << c.fails;
        EXPECT_EQ(m().ease_divisor, c.divisor) << c.fails << " fails";
        std::vector<int> events;
        for (const eng::BridgeCall& call :
             plat::Registry::calls_of("of_static_track_new_all_event")) {
            // Only calls whose first argument is 160 are ease events here. Argument 1 carries the
            // level and argument 6 the divisor.
            if (call.args.at(0).number != 160) continue;
            EXPECT_EQ(call.args.at(1).number, 12) << "reported for the level retried";
            events.push_back(static_cast<int>(call.args.at(6).number));
        }
        EXPECT_EQ(events, c.events) << c.fails << " fails";
        EXPECT_EQ(m().moves_total, c.easy ? 40 : 25) << c.fails << " fails";
        EXPECT_EQ(m().fail_count, c.fails) << "the same level keeps its fails";
    }
}

TEST_F(TiloManagerLevelTest, EaseNeverAppliesWithoutARowAllowedFailsOrInTheSideMode) {
    write_levels(13);
    write_stages({"lv/level_1", "lv/level_2"}, "003");
    // A row with 0 allowed fails switches the ease off instead of granting it at once, and a level
    // without a row gets none. The side mode ignores the table even though its case has a row for
    // level 12 and 8 fails.
    const struct {
        const char* name;
        const char* mode;
        std::vector<std::array<int, 2>> rows;
        int index;
    } cases[] = {
        {"allowed fails 0", "001", {{12, 0}}, 11},
        {"level not listed", "001", {{11, 3}}, 11},
        {"side mode", "003", {{12, 3}}, 1},
    };
    for (const auto& c : cases) {
        m().of_init_model(c.mode);
        m().fail_limits = c.rows;
        m().current_level = 12;
        m().last_level = 12;
        m().fail_count = 8;
        plat::Registry::clear_calls();
        ASSERT_EQ(m().of_start(c.index), 1) << c.name;
        EXPECT_EQ(m().ease_divisor, 0) << c.name;
        for (const eng::BridgeCall& call :
             plat::Registry::calls_of("of_static_track_new_all_event"))
            EXPECT_NE(call.args.at(0).number, 160) << c.name;
    }
}

TEST_F(TiloManagerLevelTest, NextAfterFailsEasesByTheWonLevelThenResetsTheFails) {
    write_levels(13);
    m().of_init_model("001");
    m().fail_limits = {{12, 3}};
    // The ease is looked up with the level current before the move, and only then does the number
    // go up. Level 13 has no row, yet its start gets divisor 3 from level 12's 5 fails. The fails
    // are cleared afterwards, because 13 differs from last_level.
    m().current_level = 12;
    m().last_level = 12;
    m().fail_count = 5;
    ASSERT_EQ(m().of_next(), 1);
    EXPECT_EQ(m().current_level, 13);
    EXPECT_EQ(m().ease_divisor, 3) << "the row of level 12 decides level 13's start";
    EXPECT_EQ(m().fail_count, 0) << "a different level";
    EXPECT_EQ(m().last_level, 13);
    EXPECT_EQ(PF::read_string("ii_last_level"), "13");
    EXPECT_EQ(PF::read_string("ii_count_fail_times_current_level"), "0");

    // The retry finds last_level already at 13, so the 2 fails survive. It looks for a row of
    // level 13, finds none, and the divisor falls from 3 back to 0.
    m().fail_count = 2;
    ASSERT_EQ(m().of_retry(), 1);
    EXPECT_EQ(m().current_level, 13);
    EXPECT_EQ(m().fail_count, 2);
    EXPECT_EQ(m().ease_divisor, 0);
}

TEST_F(TiloManagerLevelTest, VariantsChosenByTheirLength) {
    const std::string main_text = level_text(moves(25));
    const std::string easy21 = level_text(moves(40));
    // An easy text counts from 21 characters on. Below that its hidden-easy partner is ignored
    // too: the first case keeps the 6 rows of the normal hidden layer and does not take the 8 rows
    // on offer.
    const std::string short20(20, 'x');     // too short to count as a layout
    // Length is the sole test for the easy text: 21 letters without any key are played and give 0
    // moves. The empty hidden-easy text that comes with them yields a hidden board of 4 rows, not
    // the 6 rows of the ".hide" file.
    const std::string twenty_one(21, 'x');  // a layout without moves
    const struct {
        const char* name;
        std::string easy;
        std::string hidden_easy;
        int64_t moves;
        int hidden_rows;
    } cases[] = {
        {"easy of 20 characters is ignored", short20, level_text("", "", "", 8, 5), 25, 6},
        {"easy of 21 characters is played", twenty_one, "", 0, 4},
        {"easy with its hidden layer", easy21, level_text("", "", "", 8, 5), 40, 8},
    };
    for (const auto& c : cases) {
        write_asset("lv/only", main_text);
        write_asset("lv/only.hide", level_text("", "", "", 6, 5));
        write_asset("lv/only.easy", c.easy);
        write_asset("lv/only.hide.easy", c.hidden_easy);
        write_stages({"lv/only"});
        m().of_init_model("001");
        m().fail_limits = {{5, 1}};
        // The level started is index 0, but the ease goes by the level current before the start.
        // Level 5 allows 1 fail and has 1, so the easy variant is looked for.
        m().current_level = 5;
        m().fail_count = 1;
        ASSERT_EQ(m().of_start(0), 1) << c.name;
        EXPECT_EQ(m().moves_total, c.moves) << c.name;
        EXPECT_EQ(m().screen_hide->row_count, c.hidden_rows)
            << c.name << ": the hidden-easy text replaces the hidden one, even when empty";
    }
}

TEST_F(TiloManagerLevelTest, OverrideFileReplacesTheMainTextWhenLongerThan30) {
    // The tags take 13 characters each and the digit one, 27 in all; three spaces bring the text
    // to exactly 30, the longest that is still ignored.
    const std::string thirty = "[moves_total]7[moves_total]   ";
    ASSERT_EQ(thirty.size(), 30u);
    write_asset("lv/only.hide", level_text("", "", "", 6, 5));
    write_override("lv/only", thirty);
    ASSERT_EQ(start(level_text(moves(25))), 1);
    EXPECT_EQ(m().moves_total, 25) << "30 characters are ignored";

    // One more space makes 31 characters and the override wins, although start() has just written
    // a packaged text with 25 moves.
    write_override("lv/only", thirty + " ");
    ASSERT_EQ(start(level_text(moves(25))), 1);
    EXPECT_EQ(m().moves_total, 7) << "31 characters replace the packaged text";
    EXPECT_EQ(m().screen_hide->row_count, 6) << "the hidden text is not overridden";
}

TEST_F(TiloManagerLevelTest, MainTextOf19CharactersCannotStart20Can) {
    // The main text needs at least 20 characters, one fewer than an easy text. As with the
    // variants, the content is not judged: 20 letters without a key still start and build a board.
    EXPECT_EQ(start(std::string(19, 'x')), -1);
    EXPECT_FALSE(m().screen);
    EXPECT_EQ(start(std::string(20, 'x')), 1);
    EXPECT_TRUE(m().screen);
}

TEST_F(TiloManagerLevelTest, RefusedStartLeavesThePreviousLevelWhole) {
    write_levels(2);
    write_asset("lv/empty", "too short");
    // This text is a complete level, so its length and content give no reason for a refusal.
    ASSERT_TRUE(tk::write_file(writable() + "secret", level_text(moves(3))));
    // Three of the entries are other spellings of "lv/level_1", a file that exists and starts
    // under its plain name; the spelling alone refuses them. The list has indices 0 to 8, so 9 in
    // the loop below is the first one past its end.
    write_stages({"lv/level_1", "lv/empty", "../secret", "/etc/passwd", "lv//level_1",
                  "lv/./level_1", "lv\\level_1", "sdcard/velmora_tilo/x", "lv/missing"});
    write_override("x", level_text(moves(3)));
    m().of_init_model("001");
    m().fail_limits = {{1, 1}};
    ASSERT_EQ(m().of_start(0), 1);
    // These values differ from what a fresh start would set (25 moves, targets not met), so a
    // refused start that reset even one of them before giving up would be noticed.
    m().moves_left = 11;
    m().targets_met = true;
    m().fail_count = 4;  // the ease would now apply to the next start
    m().ease_divisor = 0;
    // The addresses are kept to prove that the board, goals and odds are the very same objects
    // afterwards. Equal contents would not show that nothing was rebuilt.
    const TiloScreen* board = m().screen.get();
    const TiloTarget* goals = m().target.get();
    const TiloRadio* odds = m().radio.get();
    // Setting fail_count above changes memory only, so the file is given the same 4 by hand; a
    // refused start that saved a reset would turn it into 0.
    ASSERT_TRUE(PF::save_string("ii_count_fail_times_current_level", "4"));

    plat::Registry::clear_calls();
    for (int index : {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100}) {
        EXPECT_EQ(m().of_start(index), -1) << index;
        EXPECT_EQ(m().screen.get(), board) << index;
        EXPECT_EQ(m().target.get(), goals) << index;
        EXPECT_EQ(m().radio.get(), odds) << index;
        EXPECT_EQ(m().screen->target, goals) << index;
        EXPECT_EQ(m().current_level, 1) << index;
        EXPECT_EQ(m().moves_left, 11) << index;
        EXPECT_TRUE(m().targets_met) << index;
        EXPECT_EQ(m().ease_divisor, 0) << index;
        EXPECT_EQ(m().fail_count, 4) << index;
        EXPECT_EQ(PF::read_string("ii_last_level"), "1") << index;
        EXPECT_EQ(PF::read_string("ii_count_fail_times_current_level"), "4") << index;
    }
    // The fail table would grant the ease to level 1 with its 4 fails, so any event here would
    // mean that the ease was worked out before the level text had been accepted.
    EXPECT_EQ(plat::Registry::count("of_static_track_new_all_event"), 0u)
        << "no ease event for a start that did not happen";
    EXPECT_EQ(plat::Registry::count("of_satcic_ravik_set_level"), 0u);

    // With no level started before, a refused start leaves no level.
    TiloManager fresh;
    // g is the global manager pointer. It is switched so that code going through it meets the
    // fresh manager, and must be put back before that local object is destroyed. The checks in
    // between are EXPECTs, since a failed ASSERT would return without restoring it.
    TiloManager* previous = g;
    g = &fresh;
    fresh.of_init_model("001");
    EXPECT_EQ(fresh.of_start(1), -1);
    EXPECT_FALSE(fresh.screen || fresh.screen_hide || fresh.target || fresh.radio);
    g = previous;

    // A manager that never had of_init_model called has no stage list; of_start answers -1 instead
    // of reaching into it.
    TiloManager no_list;
    EXPECT_EQ(no_list.of_start(0), -1);
}

TEST_F(TiloManagerLevelTest, TinyScreenHidesTheTutorialAndBoostersNotHeldDropTheirs) {
    // A tutorial needs its picture to be loaded. Answering yes for every name removes that
    // condition, so the booster count and the screen size alone decide below.
    TiloBoardSettings::shared().has_sprite_frame = [](const std::string&) { return true; };
    const std::string help = sec("help", PF::create_key("help_png_begin", "help_swap.png") +
                                             PF::create_key("helping_magic_gaming", "hammer"));
    const std::string text = level_text(moves(25)) + help;

    // The count is set before start(), because the start decides whether the tutorial is kept. One
    // hammer is enough.
    m().magic->of_get_magic("hammer")->own_count = 1;
    ASSERT_EQ(start(text), 1);
    EXPECT_TRUE(m().screen->has_help);
    EXPECT_EQ(m().screen->helping_magic_gaming, "hammer");

    m().magic->of_get_magic("hammer")->own_count = 0;
    ASSERT_EQ(start(text), 1);
    EXPECT_FALSE(m().screen->has_help) << "no hammer held";
    EXPECT_EQ(m().screen->helping_magic_gaming, "");

    // The hammer is given back before the screen shrinks, so that the tiny size is the one
    // remaining reason for dropping the tutorial.
    m().magic->of_get_magic("hammer")->own_count = 1;
    eng::Director::instance()->set_visible_size(eng::Size(240, 320));
    ASSERT_EQ(start(text), 1);
    EXPECT_FALSE(m().screen->has_help) << "no tutorial on a tiny screen";
}

TEST_F(TiloManagerLevelTest, EveryBundledMainLevelStarts) {
    // From here on files come from the bundled assets and not from the test's own folder. The
    // switch has to come before the two init calls, which read them.
    eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT});
    m().of_init_app_data();
    m().of_init_model("001");
    ASSERT_TRUE(m().stage);
    ASSERT_GE(m().stage->points.size(), 8u);
    for (int i = 0; i < m().stage->of_count(); ++i) {
        const std::string& file = m().stage->points[static_cast<size_t>(i)].file_name;
        ASSERT_EQ(m().of_start(i), 1) << file;
        EXPECT_EQ(m().current_level, i + 1) << file;
        EXPECT_TRUE(m().moves_left > 0 || m().time_left > 0) << file << ": no moves and no time";
        ASSERT_TRUE(m().screen && m().screen_hide && m().target && m().radio) << file;
        EXPECT_FALSE(m().target->target_list.empty()) << file << ": no target";
        EXPECT_GT(m().target->star_score[3], 0) << file;
        // Every generator of a started level can drop a cell.
        for (int r = 0; r < m().screen->row_count; ++r)
            for (int c = 0; c < m().screen->column_count; ++c)
                if (m().screen->of_cell(r, c)->generator) {
                    EXPECT_NE(m().of_create_cell_new(r, c), nullptr)
                        << file << " " << r << "," << c;
                }
    }
    // The side mode's list starts its levels the same way.
    m().of_init_model("003");
    for (int i = 0; i < m().stage->of_count(); ++i) EXPECT_EQ(m().of_start(i), 1) << i;
}

TEST_F(TiloManagerLevelTest, TheFirstBundledLevelStartsWithItsTutorial) {
    eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT});
    m().of_init_app_data();
    m().of_init_model("001");
    ASSERT_EQ(m().of_start(0), 1);
    EXPECT_TRUE(m().screen->has_help);
    EXPECT_EQ(m().screen->help_png_begin, "help_swap_01.png");
    EXPECT_FALSE(m().screen->help_points.empty());
}

TEST_F(TiloManagerLevelTest, ATutorialWhosePictureNoAtlasHoldsStaysOff) {
    m().of_init_app_data();
    const std::string help = sec("help", PF::create_key("help_png_begin", "help_nowhere.png"));
    ASSERT_EQ(start(level_text(moves(25)) + help), 1);
    EXPECT_FALSE(m().screen->has_help);
    EXPECT_EQ(m().screen->help_png_begin, "");
}

TEST_F(TiloManagerLevelTest, TheHelpAtlasHoldsEveryPictureTheBundledLevelsName) {
    eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT});
    TiloManager::of_load_help_atlas();
    // Counts the levels that name a picture. Without it the test would also pass if the loop had
    // skipped every file, for instance because the section could not be read.
    int named = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TILO_ASSET_ROOT "/level")) {
        const std::string text = tk::read_file(entry.path().string());
        const std::string picture = PF::key_format(PF::key(text, "help"), "help_png_begin");
        if (picture.empty()) continue;
        ++named;
        EXPECT_TRUE(eng::SpriteFrameCache::has(picture)) << entry.path() << ": " << picture;
    }
    EXPECT_GE(named, 1) << "some bundled level has a tutorial";
}

TEST_F(TiloManagerLevelTest, BundledEasyVariantsPlayAfterTheAllowedFails) {
    eng::FileUtils::set_asset_roots({TILO_ASSET_ROOT});
    m().of_init_app_data();
    m().of_init_model("001");
    // The fail table is not filled by hand here, so the allowed fails come from the loaded app
    // data. Divisor 5 is the first step of the ease, reached when the fails just equal the allowed
    // number.
    for (int level : {3, 5}) {
        m().current_level = level;
        m().last_level = level;
        m().fail_count = 0;
        ASSERT_EQ(m().of_start(level - 1), 1);
        const int64_t normal = m().moves_total;
        // The start above left last_level at this level, so the second start counts as a retry and
        // keeps the 3 fails.
        m().fail_count = 3;
        ASSERT_EQ(m().of_start(level - 1), 1);
        EXPECT_EQ(m().ease_divisor, 5) << level;
        EXPECT_GT(m().moves_total, normal) << level << ": the easy layout gives more moves";
    }
}

// ---- progression ---------------------------------------------------------------------------

TEST_F(TiloManagerLevelTest, OpenNextOpensTheFollowingLevelOnceAndNeverPastTheEnd) {
    write_asset("screen/stages_001", "[stage]\ntrue,a\nfalse,b\nfalse,c\n[stage]\n");
    m().of_init_model("001");
    // current_level counts from 1, so its value is also the index of the level after it: 1 opens
    // points[1]. With 3 of 3 levels there is nothing to open, and 0 means no level; both give -1.
    m().current_level = 1;
    EXPECT_EQ(m().of_open_next(), 1);
    EXPECT_TRUE(m().stage->points[1].opened);
    EXPECT_TRUE(m().stage->new_open);
    EXPECT_EQ(m().stage->new_open_index, 1);

    // The flag is cleared by hand, since otherwise the one left by the first call would hide
    // whether the second call sets it again.
    m().stage->new_open = false;
    EXPECT_EQ(m().of_open_next(), 1) << "already open";
    EXPECT_FALSE(m().stage->new_open) << "nothing newly opened";

    m().current_level = 3;  // the last level was won
    EXPECT_EQ(m().of_open_next(), -1);
    m().current_level = 0;
    EXPECT_EQ(m().of_open_next(), -1);

    eng::Director::instance()->set_visible_size(eng::Size(240, 320));
    m().current_level = 2;
    EXPECT_EQ(m().of_open_next(), 1);
    EXPECT_TRUE(m().stage->points[2].opened);
    EXPECT_FALSE(m().stage->new_open) << "no unlock walk on a tiny screen";

    TiloManager none;
    EXPECT_EQ(none.of_open_next(), -1);
}

TEST_F(TiloManagerLevelTest, UnlockSwitchOpensEveryLevelAndFillsTheWallet) {
    write_asset("screen/stages_001", "[stage]\ntrue,a\nfalse,b\nfalse,c\n[stage]\n");
    // The switch has two sources, this config key and the platform's answer, and either is enough.
    // Here both are off, so the levels stay closed.
    write_asset("config/apple_config", PF::create_key("unlock_all", "false"));
    m().of_init_model("001");
    m().of_set_test_data();
    EXPECT_FALSE(m().stage->points[2].opened);

    platform.state.unlock_all = 1;
    m().of_set_test_data();
    for (const TiloStagePoint& p : m().stage->points) EXPECT_TRUE(p.opened);
    EXPECT_EQ(m().magic->pub_money1, 5000);
    EXPECT_EQ(m().magic->pub_money2, 1000);
    EXPECT_EQ(PF::read_string("vexo_tilo_save2_001"), "") << "nothing is saved";

    // Because the unlock was never saved, loading the list again closes levels 2 and 3. The config
    // key alone then has to open them.
    platform.state.unlock_all = 0;
    write_asset("config/apple_config", PF::create_key("unlock_all", "true"));
    m().of_init_model("001");
    m().of_set_test_data();
    EXPECT_TRUE(m().stage->points[2].opened);
}

TEST_F(TiloManagerLevelTest, CoinGiftIsPaidAsOftenAsConfiguredWithAValidToast) {
    write_asset("config/apple_config_coin_reward",
                PF::create_key("award_count", 100) + PF::create_key("time_count", 3));
    m().magic->pub_money1 = 10;
    // Five calls but three payments: 10 + 3 x 100 = 310. The number of gifts already paid is
    // stored under coin_reward_time_count, which is what stops the fourth and fifth.
    for (int build = 0; build < 5; ++build) m().of_set_test_data();
    EXPECT_EQ(m().magic->pub_money1, 310);
    EXPECT_EQ(PF::read_string("coin_reward_time_count"), "3");
    EXPECT_FALSE(PF::read_string("tilo_magic_save.100").empty()) << "the wallet is saved";

    const std::vector<eng::BridgeCall> toasts = plat::Registry::calls_of("of_toast");
    ASSERT_EQ(toasts.size(), 3u);
    const std::string text = toasts[0].args.at(0).text;
    // The three escaped bytes are the UTF-8 form of U+FF01, the full-width exclamation mark. The
    // space after \x81 matters, as a hex digit there would become part of the escape.
    EXPECT_EQ(text, "Congratulations\xEF\xBC\x81 You got 100 gold coins!");
    EXPECT_EQ(eng::Bridge::to_utf8(eng::Bridge::to_platform(text)), text)
        << "valid UTF-8 crosses to the platform unchanged";

    // A negative count on file counts 0; a gift of 0 coins is off.
    ASSERT_TRUE(PF::save_string("coin_reward_time_count", "-7"));
    // The stored -7 is taken as 0 and this gift makes it 1. Counting on from -7 would pay ten
    // gifts instead of three.
    m().of_set_test_data();
    EXPECT_EQ(PF::read_string("coin_reward_time_count"), "1");
    write_asset("config/apple_config_coin_reward",
                PF::create_key("award_count", 0) + PF::create_key("time_count", 3));
    m().of_set_test_data();
    EXPECT_EQ(PF::read_string("coin_reward_time_count"), "1");

    // Without the toast on the platform side the coins are paid and saved all the same.
    platform.remove("of_toast");
    write_asset("config/apple_config_coin_reward",
                PF::create_key("award_count", 50) + PF::create_key("time_count", 3));
    const long before = m().magic->pub_money1;
    m().of_set_test_data();
    EXPECT_EQ(m().magic->pub_money1, before + 50);

    // A balance at the top of its range takes the gift without overflowing.
    m().magic->pub_money1 = LONG_MAX;
    m().of_set_test_data();
    EXPECT_EQ(m().magic->pub_money1, LONG_MAX);
    EXPECT_EQ(PF::read_string("coin_reward_time_count"), "3");
}

// ---- refill --------------------------------------------------------------------------------

TEST_F(TiloManagerLevelTest, ScheduleComesFirstThenTheSpawnOdds) {
    // One generator at (4, 3) with a schedule 1, 1, 2; the spawn odds deal only colour 3.
    const std::string text =
        level_text(moves(25),
                   sec("new", "4,3") + sec("new_cell_data", "4,3,1,1,2") +
                       sec("new_cell_data_step_5", "4,3,9"),
                   sec("radio", PF::create_key("color_weight", "0:0:0:100:0")));
    ASSERT_EQ(start(text), 1);
    // A schedule entry is row, column, then the codes to drop in order. With 4 moves used the
    // stage for 5 moves is not due, so 1, 1, 2 come from the first list; the fourth drop finds it
    // empty and the odds give 3.
    m().moves_used = 4;
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) got.push_back(m().of_create_cell_new(4, 3)->symbol);
    EXPECT_EQ(got, (std::vector<int>{1, 1, 2, 3}));

    ASSERT_EQ(start(text), 1);
    m().of_create_cell_new(4, 3);
    // One code has been used, so 1 and 2 are still waiting when move 5 brings in the next stage.
    // They are thrown away, not resumed, once that stage's single code is spent.
    m().moves_used = 5;
    auto fallback = m().of_create_cell_new(4, 3);
    ASSERT_NE(fallback, nullptr) << "code 9 makes no cell: the spawn odds fill in";
    EXPECT_EQ(fallback->symbol, 3);
    EXPECT_TRUE(m().screen->new_cell_data[4][3].empty()) << "stage 0 retired by stage 5";
    EXPECT_TRUE(m().screen->new_cell_data_step_5[4][3].empty());
    EXPECT_EQ(m().of_create_cell_new(4, 3)->symbol, 3);

    EXPECT_EQ(m().of_create_cell_new(0, 0), nullptr) << "not a generator";
    EXPECT_EQ(m().of_create_cell_new(9, 9), nullptr) << "off the board";
    EXPECT_EQ(m().of_create_cell_new_by_data(-1, 0), nullptr);
}

TEST_F(TiloManagerLevelTest, HigherScheduleStageRetiresOnlyTheLowerOnes) {
    const std::string text = level_text(
        moves(25),
        sec("new", "4,0") + sec("new_cell_data", "4,0,0") + sec("new_cell_data_step_5", "4,0,1") +
            sec("new_cell_data_step_10", "4,0,2,2") + sec("new_cell_data_step_20", "4,0,4"));
    ASSERT_EQ(start(text), 1);
    // With 12 moves used the stage for 10 is the highest one due. It clears the lists of 0 and 5
    // and leaves the list of 20 alone, which takes over when moves_used reaches 20.
    m().moves_used = 12;
    EXPECT_EQ(m().of_create_cell_new_by_data(4, 0)->symbol, 2);
    EXPECT_TRUE(m().screen->new_cell_data_step_5[4][0].empty());
    EXPECT_EQ(m().screen->new_cell_data_step_20[4][0], (std::vector<int>{4}));
    EXPECT_EQ(m().of_create_cell_new_by_data(4, 0)->symbol, 2);
    // The by-data call does not fall back to the spawn odds: an empty schedule gives null, and
    // of_create_cell_new is the one that tries the other sources next.
    EXPECT_EQ(m().of_create_cell_new_by_data(4, 0), nullptr) << "nothing comes back";
    m().moves_used = 20;
    EXPECT_EQ(m().of_create_cell_new_by_data(4, 0)->symbol, 4);
}

TEST_F(TiloManagerLevelTest, GeneratorKindComesBeforeTheSpawnOdds) {
    // Moving stones from a generator of kind 3 (both kinds 3, always).
    const std::string text = level_text(moves(25), sec("new", "4,2,3,0,3,1,false"));
    ASSERT_EQ(start(text), 1);
    // Several drops are drawn because a single moving stone could also be luck if the generator's
    // own odds were not followed each time.
    for (int i = 0; i < 5; ++i) {
        auto cell = m().of_create_cell_new(4, 2);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->symbol, 11);
        EXPECT_EQ(cell->move_hits, 1);
    }
}

TEST_F(TiloManagerLevelTest, FruitGeneratorThatDeclinesFallsBackToTheSpawnOdds) {
    // The fruit generator drops fruit only while the target wants some and none is on the
    // board; otherwise it declines, and the board would wait on it for ever.
    const std::string text =
        level_text(moves(25) + PF::create_key("target_s12", 1), sec("new", "4,1,1,0,0,5,false"),
                   sec("radio", PF::create_key("color_weight", "0:100:0:0:0")));
    ASSERT_EQ(start(text), 1);
    ASSERT_TRUE(m().screen->has_fruit_generator);
    EXPECT_EQ(m().of_create_cell_new(4, 1)->symbol, 12) << "none on the board: fruit";

    // The goal is 1, so progress 1 means no more fruit is wanted. The odds deal only colour 1,
    // which makes every fallback drop recognisable.
    m().target->progress[12] = 1;  // the fruit target is met
    for (int i = 0; i < 20; ++i) {
        auto cell = m().of_create_cell_new(4, 1);
        ASSERT_NE(cell, nullptr) << "the turn would never end";
        EXPECT_EQ(cell->symbol, 1);
    }
}

TEST_F(TiloManagerLevelTest, FruitForcingNormalisesTheCell) {
    const std::string header = moves(25) + PF::create_key("target_s12", 2);
    // The goal is 2 fruits. None on the board forces one, and -1 for radio_fruit_12 switches that
    // off. With one on the board the goal still lacks one, but nothing is forced and the odds of 0
    // give none. The first case also makes tool 1 certain, so tool 0 proves that the forced fruit
    // was stripped of it.
    const struct {
        const char* name;
        std::string radio;
        std::string symbols;  // the board's symbol grid
        int symbol;           // -2: a colour
    } cases[] = {
        {"none on the board: forced", PF::create_key("radio_tool_1", 1), "", 12},
        {"forcing switched off", PF::create_key("radio_fruit_12", -1), "", -2},
        {"one on the board: lacking, not forced", PF::create_key("radio_fruit_12", 0),
         sec("symbol", "*,*,*,*,*\n*,*,*,*,*\n*,*,*,*,*\n*,*,*,*,*\n12,*,*,*,*"), -2},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(start(level_text(header, sec("new", "4,0") + c.symbols, sec("radio", c.radio))),
                  1)
            << c.name;
        auto cell = m().of_create_cell_new(4, 0);
        ASSERT_NE(cell, nullptr) << c.name;
        if (c.symbol == -2) {
            EXPECT_TRUE(cell->symbol >= 0 && cell->symbol < 5) << c.name << " " << cell->symbol;
        } else {
            EXPECT_EQ(cell->symbol, c.symbol) << c.name;
            EXPECT_EQ(cell->tool, 0) << c.name << ": a fruit carries no tool";
        }
    }
}

TEST_F(TiloManagerLevelTest, TargetsMetGivePlainColoursOfSixAndTimedLevelsAskWithoutTail) {
    // The main bag deals only colour 0 and the tail bag only colour 2, so the colour of a drop
    // tells which bag it came from. Tool 4 is set to appear on every normal drop.
    const std::string radio = sec("radio", PF::create_key("radio_tool_4", 1) +
                                               PF::create_key("color_weight", "100:0:0:0") +
                                               PF::create_key("color_weight_tail_5", "0:0:100:0"));
    ASSERT_EQ(start(level_text(moves(25), sec("new", "4,0"), radio, 5, 5, 4)), 1);
    m().moves_left = 3;
    auto tail = m().of_create_cell_new(4, 0);
    EXPECT_EQ(tail->symbol, 2) << "3 moves left: the tail bag";
    EXPECT_EQ(tail->tool, 4);

    m().targets_met = true;
    // The range is asserted before the symbol is used as an index into the six counters. With six
    // equally likely colours, 300 drops without the last one are practically impossible, so the
    // check on seen[5] does not fail by chance.
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 300; ++i) {
        auto cell = m().of_create_cell_new(4, 0);
        ASSERT_TRUE(cell->symbol >= 0 && cell->symbol < 6);
        EXPECT_EQ(cell->tool, 0);
        ++seen[static_cast<size_t>(cell->symbol)];
    }
    EXPECT_EQ(m().screen->color_count, 6);
    EXPECT_GT(seen[5], 0) << "colours beyond the level's four";

    ASSERT_EQ(start(level_text(moves(0) + PF::create_key("time_total", 60), sec("new", "4,0"),
                               radio, 5, 5, 4)),
              1);
    // moves_left is 3 as in the tail case above, but a timed level asks the odds as if 100 moves
    // were left. The main bag answers with colour 0, not the tail bag with colour 2.
    m().moves_left = 3;
    EXPECT_EQ(m().of_create_cell_new(4, 0)->symbol, 0) << "a timed level asks with 100 moves";
}

TEST_F(TiloManagerLevelTest, EaseRepeatsTheLastColourNeverTwiceInARow) {
    ASSERT_EQ(start(level_text(moves(25), sec("new", "4,0"),
                               sec("radio", PF::create_key("radio_color2", 1)))),
              1);
    // It is set after the start because of_start works out the divisor anew and would overwrite
    // it.
    m().ease_divisor = 1;  // every drop draws a repeat
    std::vector<int> drops;
    for (int i = 0; i < 12; ++i) {
        auto cell = m().of_create_cell_new(4, 0);
        drops.push_back(cell->symbol);
        // Drops come in pairs: an even one is drawn freely and remembered, the odd one after it
        // repeats that colour and clears the memory, so a third in a row is never forced. Index 11
        // is a repeat, which is why the memory reads -1 after the loop.
        if (i % 2 == 1) {
            EXPECT_EQ(cell->color2, -1) << "a repeated colour loses its second one";
        }
    }
    for (size_t i = 1; i < drops.size(); i += 2) EXPECT_EQ(drops[i], drops[i - 1]) << i;
    EXPECT_EQ(m().screen->of_cell(4, 0)->new_last_color, -1) << "memory cleared by the repeat";

    // The colour is remembered even while the ease is off, so the memory is already filled if the
    // ease comes on later.
    m().ease_divisor = 0;
    auto cell = m().of_create_cell_new(4, 0);
    EXPECT_EQ(m().screen->of_cell(4, 0)->new_last_color, cell->symbol);

    // An obstacle clears the memory under the ease.
    ASSERT_EQ(start(level_text(moves(25), sec("new", "4,0"),
                               sec("radio", PF::create_key("radio_move_stone_1", 1)))),
              1);
    m().ease_divisor = 1;
    // A remembered colour 2 is planted although the odds deal only moving stones. The drop must be
    // the stone and not a repeat of 2, and the old colour must be gone so that it cannot come back
    // after the obstacle.
    m().screen->of_cell(4, 0)->new_last_color = 2;
    EXPECT_EQ(m().of_create_cell_new(4, 0)->symbol, 11);
    EXPECT_EQ(m().screen->of_cell(4, 0)->new_last_color, -1);
}

}  // namespace
