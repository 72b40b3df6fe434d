// The idle hint, the board shake's gap and the board side of a continue.

#include "engine/Clock.h"
#include "manager/TiloUser.h"
#include "support/BoardStage.h"

#include <algorithm>
#include <string>

namespace {

// The clock of the hint is driven by hand: one call of do_help_next_points is one idle tick. A
// hint is recognised by its action tag on the tiles, so the tests need not know which move the
// game picks.
class HintTest : public tk::BoardStage {
protected:
    // The tiles that carry the hint wiggle.
    int wiggling() {
        int n = 0;
        for (const auto& row : game->sp_symbol_matrix)
            for (SpriteTilo* t : row)
                if (t != nullptr && t->action_by_tag(SpriteTilo::kTagHint) != nullptr) ++n;
        return n;
    }
};

TEST_F(HintTest, HintComesAtTheSeventhIdleTickAndEverySeventhAfter) {
    struct Case {
        const char* name;
        bool tutorial;
        int first;
    } cases[] = {{"plain level", false, 7}, {"tutorial showing", true, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        game->idle_ticks = 0;
        screen().has_help = k.tutorial;
        // The wiggle of the case before may still run and would be counted as a hint of this one.
        for (auto& row : game->sp_symbol_matrix)
            for (SpriteTilo* t : row)
                if (t != nullptr) t->stop_all_actions();
        // Starting at 1 leaves the loop one call short of the hint: six calls on a plain level,
        // one with the tutorial. The call after it gives the hint and sets the counter back to 0.
        for (int i = 1; i < k.first; ++i) game->do_help_next_points();
        EXPECT_EQ(wiggling(), 0);
        game->do_help_next_points();
        EXPECT_EQ(wiggling(), 2) << "the two cells of one move";
        EXPECT_EQ(game->idle_ticks, 0);
        for (int i = 1; i < k.first; ++i) game->do_help_next_points();
        EXPECT_EQ(game->idle_ticks, k.first - 1) << "counting to the next hint";
    }
}

TEST_F(HintTest, NoHintWhileLockedOrWithoutMovesOrTime) {
    struct Case {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"a chain runs", [&] { game->touch_lock = true; }},
        {"no move left", [&] { manager().moves_left = 0; }},
        {"no second left",
         [&] {
             // A level with no moves in total is played against time, so here the seconds decide
             // and not the moves.
             manager().moves_total = 0;
             manager().time_total = 30;
             manager().time_left = 0;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Everything is put back to a playable state first, so that the one condition changed by
        // set() is the only reason for the missing hint.
        game->touch_lock = false;
        manager().moves_total = 20;
        manager().moves_left = 20;
        manager().time_total = 0;
        game->idle_ticks = 0;
        k.set();
        for (int i = 0; i < 20; ++i) game->do_help_next_points();
        // The counter must stand still as well, or a hint would come too early once play is
        // possible again.
        EXPECT_EQ(game->idle_ticks, 0);
        EXPECT_EQ(wiggling(), 0);
    }
}

TEST_F(HintTest, ShakesComeAtLeastTwoSecondsApart) {
    // This moves the clock on so that the first shake does not fall into the gap itself.
    eng::Clock::advance(5);
    game->play_panel_shake(0);
    const double first = game->last_shake_time;
    EXPECT_DOUBLE_EQ(first, eng::Clock::now());
    eng::Clock::advance(1.9);
    game->play_panel_shake(0);
    EXPECT_DOUBLE_EQ(game->last_shake_time, first) << "skipped";
    // The gap is measured from the last shake that played: 1.9 + 0.2 = 2.1 s. Had the skipped call
    // stored its time, only 0.2 s would have passed and this shake would be skipped too.
    eng::Clock::advance(0.2);
    game->play_panel_shake(0);
    EXPECT_DOUBLE_EQ(game->last_shake_time, eng::Clock::now());
}

TEST_F(HintTest, ContinueRemovesEveryBugAndGivesShortTimerBombsTime) {
    for (int c : {0, 3}) {
        TiloCell& bug = cell(4, c);
        bug.symbol = 11;
        bug.move_type = 1;
        bug.move_hits = 1;
        redraw(4, c);
    }
    struct Bomb {
        int col;
        int timer;
        int after;
        // Timers up to 5 gain 5 and are marked fresh, so 0 becomes 5 and 5 becomes 10; 6 is the
        // first value left alone.
        bool fresh;
    } bombs[] = {{1, 0, 5, true}, {2, 5, 10, true}, {4, 6, 6, false}};
    for (const Bomb& b : bombs) {
        TiloCell& k = cell(1, b.col);
        k.tool = 10;
        k.timer = b.timer;
        k.timer_fresh = false;
    }
    const int continues = manager().user->current_record.continues;
    game->do_goon_deal_data();
    EXPECT_EQ(manager().user->current_record.continues, continues + 1);
    EXPECT_NE(cell(4, 0).symbol, 11);
    EXPECT_NE(cell(4, 3).symbol, 11);
    for (const Bomb& b : bombs) {
        SCOPED_TRACE(b.timer);
        EXPECT_EQ(cell(1, b.col).timer, b.after);
        EXPECT_EQ(cell(1, b.col).timer_fresh, b.fresh);
    }
    EXPECT_TRUE(game->touch_lock) << "a pass follows";

    game->touch_lock = false;
    // The bugs are gone and a timer of 6 is above the limit, so this continue changes no cell and
    // must start no pass, which would take the lock.
    for (const Bomb& b : bombs) cell(1, b.col).timer = 6;
    game->do_goon_deal_data();  // nothing left to change
    EXPECT_FALSE(game->touch_lock);
}

TEST(TapContinueCoins, BonusRunCoinsForMovesOrSecondsLeft) {
    struct Case {
        const char* name;
        // Each move left pays one coin. The timed cases fit one line tool for every three seconds
        // begun: 10 s give 4, 9 s give 3 and 1 s gives 1. With a null screen no tools are added.
        int64_t moves_total, moves_left, time_total, time_left, expected;
    } cases[] = {
        {"5 moves left", 25, 5, 0, 0, 5}, {"10 s left: 4 line tools", 0, 0, 60, 10, 4},
        {"9 s left: 3", 0, 0, 60, 9, 3},  {"1 s left: 1", 0, 0, 60, 1, 1},
        {"no time left", 0, 0, 60, 0, 0}, {"moves below 0 pay nothing", 25, -1, 0, 0, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(PanelGame::of_tap_continue_coins(k.moves_total, k.moves_left, k.time_total,
                                                   k.time_left, nullptr),
                  k.expected)
            << k.name;
}

TEST_F(HintTest, TapContinueCoinsAddTheToolsOnTheBoard) {
    cell(0, 0).tool = 4;  // bomb: 2
    cell(0, 1).symbol = 8;
    cell(0, 1).tool = 5;  // colour bomb: 2
    // 5 moves + 2 + 2 = 9 coins; in the timed case below, 4 line tools + 2 + 2 = 8.
    EXPECT_EQ(PanelGame::of_tap_continue_coins(25, 5, 0, 0, &screen()), 9);
    EXPECT_EQ(PanelGame::of_tap_continue_coins(0, 0, 60, 10, &screen()), 8);
}

}  // namespace
