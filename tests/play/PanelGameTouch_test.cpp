// Touch, selection and swap: which cell a drag names, what is refused and how, the refused swap's
// bounce, an accepted swap's move and first clear pass, and a lone tool fired by a tap.

#include "play/PanelGame.h"

#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/Journal.h"
#include "level/LayerGame.h"
#include "manager/TiloManager.h"
#include "support/PlayBoard.h"

#include <string>

namespace {

// Sends touches to the board as a finger would, through down, move and up at points computed from
// cells, and checks what the board makes of them. A test lays out a small board, touches it, then
// steps frames with tk::tick, where 60 frames make a second, to catch the moment before and after
// each change. touch_lock and moves_left together tell the outcomes apart: an accepted move costs
// one and locks the board, a bounced swap locks it for a while at no cost, and a swap refused
// outright does neither. The last fixture plays the hinted move of eight real levels until the
// board settles.
class PanelGameTouchTest : public tk::PlayBoard {
protected:
    // Row 0 becomes 1 1 0 2 0 with a 1 above its third cell: swapping (0, 2) up makes three 1s.
    void open_matchable(const std::function<void()>& more = nullptr) {
        // The optional extra runs after the symbols are set, within the same layout step, so a
        // test can add walls to the match without disturbing it.
        open_board(5, 5, [&] {
            cell(0, 0).symbol = 1;
            cell(0, 1).symbol = 1;
            cell(0, 2).symbol = 0;
            cell(1, 2).symbol = 1;
            if (more) more();
        });
    }
};

// The larger part of the drag picks the axis, and a tie goes sideways. Rows grow upwards, so (1,
// 10) names row 3 and (-1, -10) names row 1. A drag of 0.04 of a cell height is too short and
// gives the empty CellPoint, while 0.06 is enough.
TEST_F(PanelGameTouchTest, TheDragNamesTheNeighbourAndAnExactDiagonalGoesSideways) {
    open_board();
    const float s = game->cell_height;
    game->touch_begin_pos = eng::Vec2(100, 100);
    struct Case {
        float dx, dy;
        CellPoint expected;
    } cases[] = {
        {10, 10, {2, 3}},   {-10, 10, {2, 1}},   {10, -10, {2, 3}},      {-10, -10, {2, 1}},
        {1, 10, {3, 2}},    {-1, -10, {1, 2}},   {10, 1, {2, 3}},        {-10, -1, {2, 1}},
        {0.04f * s, 0, {}}, {0, -0.04f * s, {}}, {0.06f * s, 0, {2, 3}},
    };
    for (const Case& c : cases) {
        // The start and current cell are the same here, so only the direction of the drag can
        // decide.
        const CellPoint got = game->of_get_drag_neighbour(CellPoint(2, 2), CellPoint(2, 2),
                                                          eng::Vec2(100 + c.dx, 100 + c.dy));
        EXPECT_EQ(got, c.expected) << c.dx << "," << c.dy << " gave " << got.row << "," << got.col;
    }
    // A finger that ends on a side neighbour names it whatever the drag's direction.
    EXPECT_EQ(game->of_get_drag_neighbour(CellPoint(2, 2), CellPoint(1, 2), eng::Vec2(130, 90)),
              CellPoint(1, 2));
}

// Selecting costs nothing and does not lock the board. The lift must take away both the selection
// and its light, or the next touch would start with a cell already chosen.
TEST_F(PanelGameTouchTest, ATapSelectsAndTheLiftWithoutDragEmptiesTheSelection) {
    open_board();
    down(at(2, 2));
    ASSERT_EQ(game->selected_cells.size(), 1u);
    EXPECT_EQ(game->selected_cells[0], CellPoint(2, 2));
    EXPECT_EQ(sounds("music/sound_switch.mp3"), 1);
    EXPECT_NE(game->touch_light, nullptr);
    up(at(2, 2));
    EXPECT_TRUE(game->selected_cells.empty());
    EXPECT_EQ(game->touch_light, nullptr);
    EXPECT_FALSE(game->touch_lock);
    EXPECT_EQ(g->moves_left, 20);
}

TEST_F(PanelGameTouchTest, ARefusedSwapBouncesUsesNoMoveAndUnlocksAfterHalfASecond) {
    // This layout has no match for the pair. The sprites play the swap and come back while the
    // symbols stay where they were, and the board is locked for that time: still at frame 29, free
    // at frame 30, which is 0.5 s.
    open_board();
    drag_cells(0, 0, 0, 1);
    EXPECT_TRUE(game->touch_lock);
    EXPECT_EQ(g->moves_left, 20);
    EXPECT_EQ(g->moves_used, 0);
    EXPECT_EQ(cell(0, 0).symbol, 0) << "the model is not exchanged";
    EXPECT_NE(tile(0, 0)->action_by_tag(SpriteTilo::kTagMoveBack), nullptr);
    tk::tick(29);
    EXPECT_TRUE(game->touch_lock);
    tk::tick(1);
    EXPECT_FALSE(game->touch_lock);
}

TEST_F(PanelGameTouchTest, AnAcceptedSwapUsesAMoveAndClearsAfterThreeTenths) {
    open_matchable();
    // Raised beforehand so that the check below can show the accepted swap clears all three. If
    // they were already false, it would prove nothing.
    game->color2_done = game->wind_done = game->video_gift_pending = true;
    SpriteTilo* moved = tile(0, 2);
    drag_cells(0, 2, 1, 2);
    EXPECT_TRUE(game->touch_lock);
    EXPECT_EQ(g->moves_left, 19);
    EXPECT_EQ(g->moves_used, 1);
    EXPECT_EQ(game->swapped_this_turn, 1);
    EXPECT_EQ(game->chocolate_idle_moves, 1);
    EXPECT_EQ(game->chocolate_hit_moves, 1);
    EXPECT_FALSE(game->color2_done || game->wind_done || game->video_gift_pending);
    // The symbols are exchanged at once, so row 0 already reads 1 1 1 while the sprites are still
    // moving. The clear pass waits for frame 18 to let that movement finish.
    EXPECT_EQ(cell(0, 2).symbol, 1);
    EXPECT_EQ(tile(1, 2), moved) << "the sprites change places with the cells";
    EXPECT_TRUE(moved->swap_moving);

    tk::tick(17);
    EXPECT_EQ(g->target->move_clear_steps, 0);
    EXPECT_EQ(cell(0, 1).symbol, 1);
    tk::tick(1);  // 0.3 s
    EXPECT_EQ(g->target->move_clear_steps, 1);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cell(0, c).symbol, -1) << c;
    EXPECT_GT(g->target->progress[1], 0) << "the cleared tiles score";
    EXPECT_EQ(sounds("music/sound_clear_box.mp3"), 1);
    EXPECT_FALSE(game->can_downing);
    // The cleared tiles push their neighbours away, and a pass whose tiles are still pushed
    // hands over after 0.5 s instead of 0.33 s.
    EXPECT_TRUE(tile(1, 0)->pushing);
    // Counted from the clear pass. At 20 frames an undisturbed pass would have handed over, but
    // the pushed neighbours hold it until frame 30. can_downing turning true is that hand-over to
    // the fall.
    tk::tick(20);  // 0.33 s
    EXPECT_FALSE(game->can_downing) << "the neighbours still recoil";
    tk::tick(10);  // 0.5 s
    EXPECT_TRUE(game->can_downing);
    EXPECT_TRUE(game->touch_lock) << "the chain keeps the board locked";
}

TEST_F(PanelGameTouchTest, TwoColourBombsWaitTwoAndAHalfSecondsBeforeTheirFirstPass) {
    // Two neighbouring cells with symbol 8 and tool 5 make the pair. Swapping them hides the
    // sprite and starts a movie, and the first clear pass is held back until it has played.
    open_board(5, 5, [&] {
        for (int c : {2, 3}) {
            cell(2, c).symbol = 8;
            cell(2, c).tool = 5;
        }
    });
    drag_cells(2, 2, 2, 3);
    ASSERT_EQ(g->moves_left, 19);
    EXPECT_FALSE(tile(2, 2)->visible());
    EXPECT_EQ(sounds("music/sound_power_collect.mp3"), 1);
    bool movie = false;
    for (const std::string& text : eng::Journal::texts("layout"))
        movie = movie || text == "csb_effect1/effect_samesame_exp_row.csb";
    EXPECT_TRUE(movie);
    // 149 frames is one short of 2.5 s, so the pass has to come on exactly the next frame and not
    // merely some time later.
    tk::tick(149);
    EXPECT_EQ(g->target->move_clear_steps, 0);
    tk::tick(1);
    EXPECT_EQ(g->target->move_clear_steps, 1);
}

TEST_F(PanelGameTouchTest, ATapOnALoneLineToolFiresItInPlace) {
    open_board(5, 5, [&] {
        cell(2, 2).tool = 1;
        // Locking all the neighbours leaves the tool nobody to swap with, which is the condition
        // for a tap to fire it. (2, 2) lies inside the 5 by 5 board, so every neighbour is a valid
        // cell.
        for (CellPoint n : CellPoint::get_around(2, 2)) cell(n.row, n.col).lock = 1;
    });
    tap_cell(2, 2);
    EXPECT_EQ(g->moves_left, 19) << "the double tap is a move";
    EXPECT_TRUE(game->touch_lock);
    EXPECT_TRUE(game->selected_cells.empty());
    tk::tick(18);
    EXPECT_EQ(cell(2, 2).symbol, -1);
}

TEST_F(PanelGameTouchTest, ADragOntoALoneToolAcrossAWallIsStillASwapAndRefused) {
    // The tool's only free neighbour lies across a wall: a touch on the tool alone would fire
    // it, but the drag names two cells and the wall stands between them.
    open_board(5, 5, [&] {
        cell(2, 2).tool = 1;
        for (CellPoint n : {CellPoint(1, 2), CellPoint(3, 2), CellPoint(2, 3)})
            cell(n.row, n.col).lock = 1;
        // A wall is stored on both cells that share the edge, so both flags are set to keep the
        // layout consistent.
        cell(2, 1).wall_right = true;
        cell(2, 2).wall_left = true;
    });
    const int before = cell(2, 1).symbol;
    // The refusal must leave no trace: the tool is still there, no move is spent and, unlike a
    // swap that finds no match, the board is not locked for a bounce.
    drag_cells(2, 1, 2, 2);
    EXPECT_EQ(g->moves_left, 20);
    EXPECT_FALSE(game->touch_lock);
    EXPECT_EQ(cell(2, 1).symbol, before);
    EXPECT_EQ(cell(2, 2).tool, 1);
}

TEST_F(PanelGameTouchTest, ALineToolWithAPartnerWaitsForTheDrag) {
    // The neighbours are free here, so the touch may be the start of a swap. The tool is only
    // selected, whereas firing it now would take that choice from the player.
    open_board(5, 5, [&] { cell(2, 2).tool = 1; });
    down(at(2, 2));
    EXPECT_EQ(game->selected_cells.size(), 1u);
    EXPECT_FALSE(game->touch_lock);
    EXPECT_EQ(g->moves_left, 20);
}

TEST_F(PanelGameTouchTest, ASwapAcrossAWallIsRefusedWithoutASound) {
    // Without the wall this swap makes three 1s, so the wall alone can be the reason for the
    // refusal.
    open_matchable([&] {
        cell(0, 2).wall_up = true;
        cell(1, 2).wall_down = true;
    });
    drag_cells(0, 2, 1, 2);
    EXPECT_FALSE(game->touch_lock);
    EXPECT_EQ(g->moves_left, 20);
    EXPECT_TRUE(game->selected_cells.empty());
    EXPECT_EQ(sounds("music/sound_no_swap.mp3"), 0);
    EXPECT_EQ(cell(0, 2).symbol, 0);
}

TEST_F(PanelGameTouchTest, ALockedOrOiledCellShakesItsPictureAndSaysNo) {
    struct Case {
        const char* name;
        std::function<void(TiloCell&)> cover;
        // The table is built before any board is opened, so the picture cannot be stored in it. It
        // is looked up in the new board of each case.
        std::function<eng::Node*(PanelGame&)> picture;
    } cases[] = {
        {"lock", [](TiloCell& k) { k.lock = 1; },
         [](PanelGame& p) -> eng::Node* { return p.sp_lock_matrix[0][1]; }},
        {"oil", [](TiloCell& k) { k.oil = 1; },
         [](PanelGame& p) -> eng::Node* { return p.sp_oil_matrix[0][1]; }},
    };
    for (const Case& c : cases) {
        open_board(5, 5, [&] { c.cover(cell(0, 1)); });
        eng::Node* picture = c.picture(*game);
        ASSERT_NE(picture, nullptr) << c.name;
        // The picture may already be running an action of its own, so the shake is proved by a
        // rise in the count and not by its being above zero.
        const size_t running = picture->number_of_running_actions();
        drag_cells(0, 0, 0, 1);
        EXPECT_GT(picture->number_of_running_actions(), running) << c.name;
        EXPECT_NE(tile(0, 1)->action_by_tag(SpriteTilo::kTagCantSwap), nullptr) << c.name;
        EXPECT_EQ(sounds("music/sound_no_swap.mp3"), 1) << c.name;
        EXPECT_FALSE(game->touch_lock) << c.name;
        EXPECT_EQ(g->moves_left, 20) << c.name;
        layer->remove_from_parent(true);
    }
}

TEST_F(PanelGameTouchTest, ADragOffTheBoardOnlyEmptiesTheSelection) {
    open_board();
    down(at(0, 4));
    // (0, 4) is in the last column, so an offset of 0.9 leaves the board and there is no second
    // cell to swap with.
    move(at(0, 4, 0, 0.9f));
    up(at(0, 4, 0, 0.9f));
    EXPECT_TRUE(game->selected_cells.empty());
    EXPECT_FALSE(game->touch_lock);
    EXPECT_EQ(g->moves_left, 20);
}

TEST_F(PanelGameTouchTest, NothingIsTakenWhileLockedOrOutOfMovesOrTime) {
    struct Case {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"locked", [&] { game->touch_lock = true; }},
        {"no moves", [&] { g->moves_left = 0; }},
        {"no time",
         [&] {
             // A board with a move total does not run on the clock, so that total is set to 0 to
             // make the empty clock count.
             g->moves_total = 0;
             g->time_total = 30;
             g->time_left = 0;
         }},
        {"a tile still swapping", [&] { tile(4, 4)->swap_moving = true; }},
    };
    for (const Case& c : cases) {
        open_board();
        c.set();
        down(at(2, 2));
        EXPECT_TRUE(game->selected_cells.empty()) << c.name;
        EXPECT_EQ(game->touch_light, nullptr) << c.name;
        layer->remove_from_parent(true);
    }
}

}  // namespace

namespace {

class PanelGameTouchLevelsTest : public tk::PlayBoard {};

TEST_F(PanelGameTouchLevelsTest, TheHintedMoveOfEveryBundledLevelIsTakenAndTheBoardSettlesForTheNext) {
    for (int level = 1; level <= 8; ++level) {
        ASSERT_TRUE(start_level(level)) << level;
        manager().doclear_first = false;
        eng::Clock::advance(10);
        layer = open_scene();
        ASSERT_NE(layer, nullptr);
        // The touch helpers work on this pointer, so it has to follow each newly opened scene.
        game = &board(layer);
        // Two points are a swap to drag, and a single point is a tool that fires by a tap. An
        // empty hint would mean a dead opening board and stops the test before move[0] is read.
        const std::vector<CellPoint> move = g->screen->screen_clear->of_get_help_points();
        ASSERT_FALSE(move.empty()) << "level " << level << " starts with a move";
        const int64_t used = g->moves_used;
        if (move.size() >= 2) {
            drag_cells(move[0].row, move[0].col, move[1].row, move[1].col);
        } else {
            tap_cell(move[0].row, move[0].col);
        }
        EXPECT_EQ(g->moves_used, used + 1) << "level " << level;
        EXPECT_TRUE(game->touch_lock) << "level " << level;
        // 600 frames are 10 s, meant to outlast the longest chain of these levels. The checks that
        // follow hold only once the board is at rest.
        tk::tick(600);
        // The chain handed over to the fall, which settled and ended the turn.
        EXPECT_FALSE(game->can_downing) << "level " << level;
        EXPECT_FALSE(game->touch_lock) << "level " << level << ": the board waits for a move";
        EXPECT_GE(game->turn_count, 1) << "level " << level;
        EXPECT_EQ(game->need_stop_downing, 0) << "level " << level << ": every hold ended";
        EXPECT_GE(g->target->move_clear_steps, 1) << "level " << level;
        // The scene goes before the next level opens, and one frame lets the removal take effect.
        layer->remove_from_parent(true);
        tk::tick(1);
    }
}

}  // namespace
