// The turn end: reshuffles of a dead board, the fail reasons with their banners, codes and saved
// count, the timer bombs' ticks, the time-out and the praise.

#include "board/TiloTarget.h"
#include "engine/Clock.h"
#include "engine/Journal.h"
#include "engine/Sprite.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "manager/TiloUser.h"
#include "support/BoardStage.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Calls the end of a turn directly on a painted board and follows what the game decides:
// reshuffle, fail, win by time or unlock for the next move. Each decision is read from the level
// codes sent, the word banners in the Journal and the state on the board. can_fail allows one fail
// for each chain, reshuffle_tries limits the shuffles and swapped_this_turn decides whether bombs
// tick, so cases that share a board set these again before each call. Delays are checked from both
// sides, shortly before and shortly after they are due.
class TurnEndTest : public tk::BoardStage {
protected:
    void SetUp() override {
        BoardStage::SetUp();
        plat::Registry::clear_calls();
        eng::Journal::clear();
        game->touch_lock = true;  // a move's chain is running
    }
    // The word banners played since the journal was cleared, named by what they say.
    static std::vector<std::string> messages() {
        // Several words share the name "praise", so a test does not depend on which of them is
        // picked. A word missing from the map is returned as it stands and shows up in the failed
        // comparison.
        static const std::map<std::string, std::string> kNames = {{"nomoremove", "fail_moves_out"},
                                                                  {"outoftime", "fail_time_out"},
                                                                  {"nomorematch", "fail_no_way"},
                                                                  {"shuffling", "no_match"},
                                                                  {"amazing", "praise"},
                                                                  {"sweet", "praise"},
                                                                  {"incredible", "praise"},
                                                                  {"exciting", "praise"}};
        const std::string stem = "csb_effect1/word/effect_word_";
        std::vector<std::string> out;
        for (const std::string& file : eng::Journal::texts("layout")) {
            if (file.rfind(stem, 0) != 0) continue;
            // Cuts off the stem and the four characters of ".csb", so
            // "csb_effect1/word/effect_word_sweet.csb" gives "sweet".
            const std::string word = file.substr(stem.size(), file.size() - stem.size() - 4);
            const auto found = kNames.find(word);
            out.push_back(found != kNames.end() ? found->second : word);
        }
        return out;
    }
};

TEST_F(TurnEndTest, DeadBoardShufflesTwiceThenFailsWithNoWay) {
    // Four movable tiles of four colours among stones: no shuffle can ever give a move.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) set_stone(r, c);
    for (int c = 0; c < 4; ++c) set_colour(0, c, c);

    // The dead board is reported within the call. The first shuffle follows by 1 s, the second at
    // about 4 s, the fail at about 6 s and the result at about 9 s, and the waits below add up to
    // moments 0.1 s on either side of the last three.
    game->do_finish_down();
    EXPECT_EQ(level_codes(), std::vector<int>{170});
    run_for(1.0);
    EXPECT_EQ(game->reshuffle_tries, 1);
    EXPECT_EQ(game->reshuffle_cells.size(), 4u);
    EXPECT_EQ(messages(), std::vector<std::string>{"no_match"});
    run_for(2.9);
    EXPECT_EQ(game->reshuffle_tries, 1) << "the second shuffle comes 3 s after the first";
    run_for(0.2);
    EXPECT_EQ(game->reshuffle_tries, 2);
    run_for(1.8);
    EXPECT_TRUE(game->can_fail);
    run_for(0.2);
    EXPECT_FALSE(game->can_fail) << "failed 2 s after the second shuffle";
    EXPECT_EQ(messages().back(), "fail_no_way");
    // 170 appears once although there were two shuffles. 171 gives the reason for the fail, and
    // 173 follows it as it does the other reasons that send a code.
    EXPECT_EQ(level_codes(), (std::vector<int>{170, 171, 173}));
    run_for(2.8);
    EXPECT_FALSE(game->result_shown);
    run_for(0.2);
    EXPECT_TRUE(game->result_shown) << "the result 3 s on, with no continue offer";
    EXPECT_TRUE(manager().pending_string.empty());
    EXPECT_TRUE(game->touch_lock);
}

TEST_F(TurnEndTest, ShufflesCountSinceTheLastSwapNotSinceTheLastTurnEnd) {
    // Two shuffles whose cascades reached new turn ends: a board dead again fails at once
    // instead of shuffling for ever.
    struct Case {
        int tries;
        bool shuffles;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tries);
        paint_dead();
        // The case before may have used up the fail, so it is allowed again. Otherwise the final
        // check could pass or fail because of old state.
        game->can_fail = true;
        game->reshuffle_tries = k.tries;
        plat::Registry::clear_calls();
        game->do_finish_down();
        EXPECT_EQ(game->reshuffle_tries, k.tries) << "a turn end leaves the count alone";
        EXPECT_EQ(level_codes(), k.shuffles ? std::vector<int>{170} : std::vector<int>{});
        // Just longer than the 2 s between the last shuffle and the fail. With 0 or 1 tries used
        // the board is still allowed a shuffle in that time, so can_fail must stay true.
        run_for(2.1);
        EXPECT_EQ(game->can_fail, k.shuffles);
        if (!k.shuffles) {
            EXPECT_EQ(level_codes(), (std::vector<int>{171, 173}));
        }
        game->node_board->stop_all_actions();
    }
}

// The explosions of timer bombs shown on the effect layer.
int count_timer_flashes(eng::Node* layer) {
    int n = 0;
    // Looks only at direct children. The cast gives null for nodes that are not sprites, and these
    // are skipped.
    for (eng::Node* child : layer->children())
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
            if (sprite->sprite_frame_name() == "effect_bomb_timer_exp.png") ++n;
    return n;
}

TEST_F(TurnEndTest, FailReasons) {
    struct Case {
        const char* name;
        std::function<void()> lay_out;
        std::vector<int> codes;
        std::string banner;
        // The offer has its own key because it does not always follow the banner: the bomb shows
        // no banner, yet it offers the same as running out of moves.
        std::string offer_key;
    } cases[] = {
        {"moves used up",
         [&] { manager().moves_left = 0; },
         {174, 173},
         "fail_moves_out",
         "fail_moves_out"},
        {"time up",
         [&] {
             manager().moves_total = 0;
             manager().time_total = 60;
             manager().time_left = 0;
         },
         {175, 173},
         "fail_time_out",
         "fail_time_out"},
        {"a bomb timer at 0",
         [&] {
             cell(2, 2).tool = 10;
             cell(2, 2).timer = 0;
         },
         {172, 173},
         "",
         "fail_moves_out"},
        {"a bug escaped",
         [&] {
             game->turn_count = 1;
             // A bug, symbol 11, in the top row with one hit left to move has nowhere further to
             // go. This reason sends no level codes.
             TiloCell& bug = cell(kRows - 1, 2);
             bug.symbol = 11;
             bug.move_type = 1;
             bug.move_hits = 1;
         },
         {},
         "",
         "fail_bug_escape"},
    };
    // The fail count is not reset between the cases, so it has to rise from 1 to 4, both in the
    // manager and in the saved text.
    int fails = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A live board with moves left has no reason to fail. lay_out runs after these defaults
        // because it overrides just the values its own reason needs.
        paint_live();
        manager().moves_total = 20;
        manager().moves_left = 5;
        manager().time_total = 0;
        game->can_fail = true;
        game->time_over_done = false;
        game->touch_lock = true;
        k.lay_out();
        plat::Registry::clear_calls();
        eng::Journal::clear();
        manager().pending_string.clear();

        // Flashes of an earlier case may still be on the effect layer, so only the increase is
        // compared.
        const int flashes_before = count_timer_flashes(game->layer_effect);
        game->do_finish_down();
        EXPECT_FALSE(game->can_fail);
        EXPECT_EQ(level_codes(), k.codes);
        EXPECT_EQ(count_timer_flashes(game->layer_effect) - flashes_before,
                  std::string(k.name) == "a bomb timer at 0" ? 1 : 0)
            << "an exploded timer bomb flashes on its tile";
        EXPECT_EQ(messages(), k.banner.empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{k.banner});
        EXPECT_EQ(manager().fail_count, ++fails);
        EXPECT_EQ(PF::read_string("ii_count_fail_times_current_level"), std::to_string(fails));
        run_for(0.9);
        EXPECT_TRUE(manager().pending_string.empty());
        run_for(0.2);
        EXPECT_EQ(manager().pending_string, k.offer_key) << "the offer 1 s after the fail";
        EXPECT_EQ(manager().continue_count, fails);
        eng::Node* offer = PUI::of_find_by_name(layer, "dialog_continue_csb");
        EXPECT_NE(offer, nullptr) << "the continue offer is open over the level";
        // While the offer is open the level is not yet lost for good, so no result is recorded.
        EXPECT_EQ(manager().user->current_record.result, 0);
        // A second fail in the same chain is not handled again.
        game->do_finish_fail(PanelGame::kFailMovesOut);
        EXPECT_EQ(manager().fail_count, fails);
        // The offer goes before the next case, as the player's answer would take it away.
        if (offer != nullptr)
            PUI::of_remove_now(offer->parent() != nullptr ? offer->parent() : offer);
    }
}

// A bomb loses one only if a swap was made in this turn and the bomb is not new. A new bomb at 5
// stays at 5 but loses its mark, so it ticks at the next swap, and a bomb going from 1 to 0 fails
// the level in the same call.
TEST_F(TurnEndTest, TimerBombsTickOncePerSwapAndAFreshOneSkipsATick) {
    struct Case {
        int timer;
        bool fresh;
        bool swapped;
        int after;
    } cases[] = {
        {5, false, true, 4}, {5, true, true, 5}, {5, false, false, 5}, {1, false, true, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.timer) + (k.fresh ? " fresh" : "") +
                     (k.swapped ? " swapped" : ""));
        paint_live();
        game->can_fail = true;
        TiloCell& bomb = cell(2, 2);
        bomb.tool = 10;
        bomb.timer = k.timer;
        bomb.timer_fresh = k.fresh;
        game->swapped_this_turn = k.swapped ? 1 : 0;
        game->do_finish_down();
        EXPECT_EQ(cell(2, 2).timer, k.after);
        EXPECT_FALSE(cell(2, 2).timer_fresh);
        // The swap is used up by this turn end. If it stayed set, a cascade reaching another turn
        // end would tick the bombs twice for one move.
        EXPECT_EQ(game->swapped_this_turn, 0);
        EXPECT_EQ(game->can_fail, k.after > 0) << "a timer at 0 fails the level";
        game->node_board->stop_all_actions();
    }
}

TEST_F(TurnEndTest, TimeOutWaitsForTheBoardThenWinsOrFails) {
    manager().moves_total = 0;
    manager().time_total = 60;
    manager().time_left = 0;
    // touch_lock is still set from the fixture, so the call cannot decide yet and keeps checking.
    // Once the lock is lifted, a quarter of a second is enough for it to act.
    game->do_finish_time();  // the board is busy
    run_for(0.5);
    EXPECT_FALSE(game->time_over_done);
    game->touch_lock = false;
    run_for(0.25);
    EXPECT_TRUE(game->time_over_done);
    EXPECT_FALSE(game->can_fail) << "failed with time up";
    EXPECT_EQ(messages(), std::vector<std::string>{"fail_time_out"});
    game->do_finish_time();
    EXPECT_EQ(messages().size(), 1u) << "handled once";

    game->time_over_done = false;
    // Meets the painted board's target. With time_over_done lifted, the same call now finds a win,
    // even though can_fail is still false from the fail above.
    screen().target->progress[4] = 999;
    game->do_finish_time();
    EXPECT_TRUE(game->succ_running) << "targets met when the clock ran out: a win";
}

// Either measure is enough alone: more than 60 symbols cleared, or at least four passes. 61
// symbols in one pass earn a word, while 60 in three do not. The board unlocks in all four cases,
// since praise does not hold up the next move.
TEST_F(TurnEndTest, PraiseNeedsABigMoveAndTheBoardUnlocks) {
    struct Case {
        int64_t cleared;
        int64_t passes;
        bool praise;
    } cases[] = {{61, 1, true}, {60, 3, false}, {0, 4, true}, {10, 3, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.cleared) + " symbols, " + std::to_string(k.passes) +
                     " passes");
        eng::Journal::clear();
        eng::Clock::advance(10);  // past the praise words' 10 s gap
        game->touch_lock = true;
        screen().target->move_cells_cleared = k.cleared;
        screen().target->move_clear_steps = k.passes;
        game->do_finish_down();
        EXPECT_EQ(!messages().empty(), k.praise);
        EXPECT_FALSE(game->touch_lock);
    }
}

}  // namespace

namespace {

// Kept apart from TurnEndTest, whose set-up locks the board as if a chain were running. This test
// needs a board that still accepts touches.
class ShuffleCountTest : public tk::BoardStage {};

TEST_F(ShuffleCountTest, AnAcceptedSwapGivesTheShufflesAfresh) {
    const std::vector<CellPoint> move = screen().screen_clear->of_get_help_points();
    ASSERT_EQ(move.size(), 2u);
    // Both shuffles are marked as used, so that a count of 0 afterwards can only come from the
    // swap.
    game->reshuffle_tries = 2;
    // The first touch selects one end of the hinted move and the second, on the other end,
    // completes the swap. The check of moves_used makes sure it was taken, as a refused swap would
    // say nothing about the count.
    game->do_touch_apptype_1_at(game->of_cell_centre(move[0].row, move[0].col), false, false);
    game->do_touch_apptype_1_at(game->of_cell_centre(move[1].row, move[1].col), true, false);
    EXPECT_EQ(manager().moves_used, 1) << "the swap was accepted";
    EXPECT_EQ(game->reshuffle_tries, 0);
}

}  // namespace
