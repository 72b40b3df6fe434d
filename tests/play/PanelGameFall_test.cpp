// The per-frame fall: refill above generators, the waits behind freshly cleared cells, speed
// carried along a straight run, the next-cell search and the settle.

#include "board/TiloRadio.h"
#include "board/TiloTarget.h"
#include "support/BoardStage.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

class FallTest : public tk::BoardStage {
protected:
    eng::Vec2 centre(int r, int c) const { return game->of_cell_centre(r, c); }
    void lay_random_board(unsigned seed);
    std::string board_state();
    // The board state and the next draw, one line of a run compared with another.
    void note_frame(std::vector<std::string>& run) {
        run.push_back(board_state() + " draw " + std::to_string(PRandom::next()));
    }
    // Some of the moving tiles land between frames (two in three, by rand()), so stacks move
    // on, refill, slide and wait.
    void land_some_falling_tiles();
};

// The first frame at which the quick run left the board otherwise than the long one.
testing::AssertionResult same_runs(const std::vector<std::string>& quick,
                                   const std::vector<std::string>& long_way) {
    for (size_t frame = 0; frame < long_way.size(); ++frame) {
        if (frame >= quick.size() || quick[frame] != long_way[frame]) {
            return testing::AssertionFailure()
                   << "frame " << frame << ": " << (frame < quick.size() ? quick[frame] : "-")
                   << " against " << long_way[frame];
        }
    }
    return testing::AssertionSuccess();
}

TEST_F(FallTest, NewPieceEntersOneCellAboveItsGenerator) {
    for (int row : {kRows - 1, 2}) {
        SCOPED_TRACE("generator in row " + std::to_string(row));
        cell(row, 1).generator = true;
        set_empty(row, 1);
        game->update_downing_step1(0);
        ASSERT_GE(cell(row, 1).symbol, 0) << "the model holds the piece at once";
        SpriteTilo* t = tile(row, 1);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->falling);
        EXPECT_FLOAT_EQ(t->position().x, centre(row + 1, 1).x);
        EXPECT_FLOAT_EQ(t->position().y, centre(row + 1, 1).y);
        EXPECT_FLOAT_EQ(t->fall_to.y, centre(row, 1).y);
    }
}

TEST_F(FallTest, TileWaitsBehindAFreshlyClearedCell) {
    // A tile at rest waits 0.3 s behind a cleared cell, one arriving in motion 0.2 s.
    struct Case {
        bool in_motion;
        double cleared_ago;
        bool moves;
    } cases[] = {
        {false, 0.25, false}, {false, 0.31, true}, {true, 0.15, false}, {true, 0.21, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.in_motion ? "in motion" : "at rest") + ", cleared " +
                     std::to_string(k.cleared_ago) + " s ago");
        paint_live();
        for (int r = 0; r < kRows; ++r) game->last_clear_time[r][2] = 0;
        set_empty(1, 2);
        set_empty(2, 2);
        if (k.in_motion) {
            game->update_downing_step1(0);  // (3, 2) leaves for (2, 2)
            ASSERT_TRUE(tile(2, 2) != nullptr && tile(2, 2)->falling);
        }
        const int from = k.in_motion ? 2 : 3;
        game->last_clear_time[from - 1][2] = eng::Clock::now() - k.cleared_ago;
        if (k.in_motion) {
            game->update_downing_step2(1.0f);  // arrives on (2, 2) at once
        } else {
            game->update_downing_step1(0);
        }
        EXPECT_EQ(cell(from - 1, 2).symbol >= 0, k.moves);
        SpriteTilo* t = tile(k.moves ? from - 1 : from, 2);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->fall_waiting, !k.moves);
    }
}

TEST_F(FallTest, StraightRunKeepsItsSpeedAndADiagonalStartsAgain) {
    for (int r = 0; r <= 3; ++r) set_empty(r, 2);
    game->update_downing_step1(0);  // (4, 2) leaves for (3, 2)
    SpriteTilo* t = tile(3, 2);
    ASSERT_NE(t, nullptr);
    game->update_downing_step2(0.5f);  // arrives and runs on towards (2, 2)
    ASSERT_EQ(tile(2, 2), t);
    EXPECT_GT(t->fall_time, 0.4) << "the fall clock runs on from cell to cell";

    // Below a stone-sheltered column the tile slides sideways: a new segment from rest.
    paint_live();
    set_stone(0, 2);
    set_empty(1, 2);
    set_empty(0, 3);
    set_stone(1, 3);
    set_stone(1, 4);
    game->update_downing_step1(0);  // (2, 2) leaves for (1, 2)
    t = tile(1, 2);
    ASSERT_NE(t, nullptr);
    game->update_downing_step2(0.5f);
    ASSERT_EQ(tile(0, 3), t) << "slides below right";
    EXPECT_LT(t->fall_from.distance(centre(1, 2)), 0.01f) << "a new segment from the cell";
    EXPECT_GT(t->fall_dist.x, 0);
    EXPECT_LT(t->fall_time, 0.6) << "the clock started again";
}

TEST_F(FallTest, NextCellSearch) {
    // The tile at (3, 2) over a stone; what lies around decides where it goes.
    struct Case {
        const char* name;
        std::function<void()> lay_out;
        std::set<std::pair<int, int>> expected;
    } cases[] = {
        {"straight down first", [&] { set_empty(2, 2); }, {{2, 2}}},
        {"a wall below stops the straight fall",
         [&] {
             set_empty(2, 2);
             cell(3, 2).wall_down = true;
         },
         {{-1, -1}}},
        {"a wall above the cell below stops it too",
         [&] {
             set_empty(2, 2);
             cell(2, 2).wall_up = true;
         },
         {{-1, -1}}},
        {"a free portal beats a diagonal",
         [&] {
             set_stone(2, 2);
             set_empty(2, 1);
             set_stone(3, 1);
             set_empty(0, 4);
             cell(3, 2).portal_to = {CellPoint(0, 4)};
         },
         {{0, 4}}},
        {"a column fed by a tile above keeps its cell",
         [&] {
             set_stone(2, 2);
             set_empty(2, 1);  // (3, 1) above it can fall
             set_empty(2, 3);
             set_stone(3, 3);
         },
         {{2, 3}}},
        {"a column fed by a generator keeps its cell",
         [&] {
             set_stone(2, 2);
             set_empty(2, 1);
             set_empty(3, 1);
             set_empty(4, 1);
             cell(4, 1).generator = true;
             set_empty(2, 3);
             set_stone(3, 3);
         },
         {{2, 3}}},
        {"a walled column keeps the cell for the diagonal",
         [&] {
             set_stone(2, 2);
             set_empty(2, 1);
             cell(3, 1).wall_down = true;
             set_empty(2, 3);
             set_stone(3, 3);
         },
         {{2, 1}, {2, 3}}},
        {"two sheltered cells: either, at random",
         [&] {
             set_stone(2, 2);
             set_empty(2, 1);
             set_stone(3, 1);
             set_empty(2, 3);
             set_stone(3, 3);
         },
         {{2, 1}, {2, 3}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::set<std::pair<int, int>> seen;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            paint_live();
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c) {
                    TiloCell& x = cell(r, c);
                    x.wall_down = x.wall_up = x.generator = false;
                    x.portal_to.clear();
                }
            k.lay_out();
            PRandom::seed(seed);
            const CellPoint p = game->dd_find_pos_to(3, 2);
            seen.insert({p.row, p.col});
        }
        EXPECT_EQ(seen, k.expected);
    }
}

TEST_F(FallTest, AQuickStayNeverHidesAPlaceTheSearchWouldFind) {
    // Boards of random empties, stones, holes, winds, generators, walls and portals: wherever the
    // quick test says a resting tile stays, the full search finds no place and draws nothing,
    // also where an empty cell lies diagonally below it (one its own column fills).
    int stays = 0, moves = 0, stays_beside_empty = 0;
    const auto open = [&](int r, int c) {
        if (r < 0 || c < 0 || c >= kCols) return false;
        const TiloCell& x = cell(r, c);
        return x.kind == 1 && x.symbol == -1 && x.wind == 0 && !x.generator;
    };
    for (unsigned board = 1; board <= 300; ++board) {
        std::srand(board);
        const auto chance = [](int percent) { return std::rand() % 100 < percent; };
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                TiloCell& x = cell(r, c);
                x.kind = chance(8) ? 0 : 1;
                x.symbol = chance(40) ? -1 : (chance(15) ? 9 : (r + c) % 2 * 2);
                x.wind = chance(5) ? 1 : 0;
                x.generator = chance(10);
                x.wall_up = chance(10);
                x.wall_down = chance(10);
                x.portal_to.clear();
                if (chance(5)) x.portal_to = {CellPoint(std::rand() % kRows, std::rand() % kCols)};
            }
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                SCOPED_TRACE("board " + std::to_string(board) + " cell " + std::to_string(r) + "," +
                             std::to_string(c));
                PRandom::seed(board);
                const CellPoint found = game->dd_find_pos_to(r, c);
                const int next_draw = PRandom::next();
                if (!panel_game_fall_surely_stays(screen(), r, c)) {
                    if (found.is_valid()) ++moves;
                    continue;
                }
                ++stays;
                if (open(r - 1, c - 1) || open(r - 1, c + 1)) ++stays_beside_empty;
                EXPECT_FALSE(found.is_valid());
                PRandom::seed(board);
                EXPECT_EQ(next_draw, PRandom::next()) << "the search drew a number";
            }
    }
    EXPECT_GT(stays, 1000);
    EXPECT_GT(stays_beside_empty, 100);
    EXPECT_GT(moves, 1000);
    EXPECT_FALSE(panel_game_fall_surely_stays(screen(), -1, 0)) << "off the board: unsure";
}

// A board of random empties, stones, holes, winds, generators, walls and portals, each cell
// drawn again; some tiles taken away, some waiting, some left on an emptied cell, some cells
// cleared a moment ago.
void FallTest::lay_random_board(unsigned seed) {
    std::srand(seed);
    const auto chance = [](int percent) { return std::rand() % 100 < percent; };
    const double now = eng::Clock::now();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            TiloCell& x = cell(r, c);
            x = TiloCell();
            x.kind = chance(6) ? 0 : 1;
            x.symbol = chance(25) ? -1 : (chance(12) ? 9 : (r + c) % 2 * 2);
            x.hits = x.symbol == 9 ? 1 : 0;
            x.lock = x.symbol >= 0 && x.symbol != 9 && chance(6) ? 1 : 0;  // held in place
            x.wind = chance(4) ? 1 : 0;
            x.generator = r == kRows - 1 ? !chance(20) : chance(6);
            x.wall_up = chance(8);
            x.wall_down = chance(8);
            if (chance(4)) x.portal_to = {CellPoint(std::rand() % kRows, std::rand() % kCols)};
            game->last_clear_time[r][c] = chance(15) ? now - 0.1 : 0;
            redraw(r, c);
            SpriteTilo* t = tile(r, c);
            if (t != nullptr && chance(8)) {
                PUI::of_remove_now(t);
                game->sp_symbol_matrix[r][c] = nullptr;
            } else if (t != nullptr && chance(10)) {
                t->fall_waiting = true;
                game->fall_waiting_marked = true;
            } else if (t != nullptr && chance(5)) {
                x.do_clear_symbol_for_down();  // a tile left on a cell emptied under it
            }
        }
}

void FallTest::land_some_falling_tiles() {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (SpriteTilo* t = tile(r, c); t != nullptr && t->falling && std::rand() % 3 != 0)
                t->dd_end_downing();
}

// The board and its tiles as a line of text: each cell's symbol, its tile's state and place.
std::string FallTest::board_state() {
    std::string out;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            out += std::to_string(cell(r, c).symbol);
            const SpriteTilo* t = tile(r, c);
            if (t == nullptr) {
                out += "- ";
                continue;
            }
            out += t->falling ? "f" : "r";
            out += t->fall_waiting ? "w" : "";
            out += "@" + std::to_string(std::lround(t->position().x)) + "," +
                   std::to_string(std::lround(t->position().y)) + " ";
        }
    return out;
}

TEST_F(FallTest, PassingRestingTilesQuicklyAgreesWithVisitingEveryCell) {
    // The first step passes resting tiles above full cells on a read of symbols, and cells
    // with neither content nor a tile on one read, while it moves tiles and drops pieces in.
    // Frame by frame it must leave the board, the tiles and the random draws exactly as the
    // step that visits every cell in full. Between frames some moving tiles land, so stacks
    // move on, refill, slide and wait.
    for (unsigned board = 1; board <= 80; ++board) {
        std::vector<std::string> runs[2];
        for (int quick = 0; quick < 2; ++quick) {
            lay_random_board(board);
            PRandom::seed(board);
            std::srand(board * 7919u);
            for (int frame = 0; frame < 14; ++frame) {
                if (quick == 1) {
                    game->update_downing_step1(0);
                } else {
                    game->update_downing_step1_visiting_every_cell();
                }
                note_frame(runs[quick]);
                land_some_falling_tiles();
            }
        }
        ASSERT_TRUE(same_runs(runs[1], runs[0])) << "board " << board;
    }
}

TEST_F(FallTest, AScanTrustingTheWaitMarkAgreesWithVisitingEveryCell) {
    // While the mark says no tile waits, the first step does not ask each tile whether it
    // waits. The boards start with no tile waiting and the mark cleared; the freshly cleared
    // cells make tiles wait as the frames go on, which sets the mark in the middle of a scan,
    // and the look for waiting tiles between frames clears it again once none waits. Frame by
    // frame the board, the tiles and the draws must be exactly those of the step that visits
    // every cell, and the mark must never be clear while a tile waits.
    const auto any_tile_waits = [this] {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                if (const SpriteTilo* t = tile(r, c); t != nullptr && t->fall_waiting) return true;
        return false;
    };
    int frames_unmarked = 0;
    int frames_marked = 0;
    for (unsigned board = 1; board <= 80; ++board) {
        std::vector<std::string> runs[2];
        for (int quick = 0; quick < 2; ++quick) {
            lay_random_board(board);
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c)
                    if (SpriteTilo* t = tile(r, c)) t->fall_waiting = false;
            game->fall_waiting_marked = false;
            PRandom::seed(board);
            std::srand(board * 7919u);
            for (int frame = 0; frame < 14; ++frame) {
                if (quick == 1) {
                    (game->fall_waiting_marked ? frames_marked : frames_unmarked) += 1;
                    game->update_downing_step1(0);
                } else {
                    game->update_downing_step1_visiting_every_cell();
                }
                ASSERT_TRUE(game->fall_waiting_marked || !any_tile_waits())
                    << "board " << board << ", frame " << frame << ": a tile waits unmarked";
                game->is_any_fall_waiting();
                note_frame(runs[quick]);
                land_some_falling_tiles();
            }
        }
        ASSERT_TRUE(same_runs(runs[1], runs[0])) << "board " << board;
    }
    EXPECT_GT(frames_unmarked, 100) << "the walk that trusts the mark ran";
    EXPECT_GT(frames_marked, 100) << "tiles came to wait";
}

TEST_F(FallTest, AFrameGoingStraightToTheFallingTilesAgreesWithVisitingEveryCell) {
    // Whole frames, both steps: the second goes only to the falling tiles that the first hands
    // over, marked by both as pieces drop in and tiles depart, arrive, move on, slide, jump
    // through portals, wait and land. Frame by frame the board,
    // the tiles and the draws must be exactly those of the frame that visits every cell in
    // full. A tile kept waiting in the corner keeps the board from settling, so each run stays
    // inside the fall (the clock stands still, the wait never ends).
    for (unsigned board = 1; board <= 60; ++board) {
        std::vector<std::string> runs[2];
        for (int quick = 0; quick < 2; ++quick) {
            lay_random_board(board);
            for (int r : {0, 1}) {
                TiloCell& x = cell(r, 0);
                x.kind = 1;
                x.wind = 0;
                x.generator = false;
                x.wall_up = x.wall_down = false;
                x.portal_to.clear();
            }
            set_colour(1, 0, 0);
            set_empty(0, 0);
            game->last_clear_time[0][0] = eng::Clock::now() - 0.1;
            game->auto_clear_pending = false;
            game->downing_start_time = 0;
            game->can_downing = true;
            PRandom::seed(board);
            for (int frame = 0; frame < 40; ++frame) {
                if (quick == 1) {
                    game->update(1.0f / 30);
                } else {
                    game->update_downing_visiting_every_cell(1.0f / 30);
                }
                note_frame(runs[quick]);
            }
            ASSERT_TRUE(game->can_downing) << "board " << board << " settled";
        }
        ASSERT_TRUE(same_runs(runs[1], runs[0])) << "board " << board;
    }
}

TEST_F(FallTest, SettlesOnlyWithEveryGeneratorFull) {
    // No spawn odds: the generator yields nothing and the board must not settle.
    auto odds = std::move(manager().radio);
    ASSERT_TRUE(cell(kRows - 1, 0).generator);
    set_empty(kRows - 1, 0);
    game->can_downing = true;
    plat::tick(30);
    EXPECT_TRUE(game->can_downing);
    EXPECT_EQ(screen().target->move_cascades, 0) << "the rules have not run";

    manager().radio = std::move(odds);
    ASSERT_GE(settle(), 0);
    EXPECT_GE(cell(kRows - 1, 0).symbol, 0);
    EXPECT_GE(screen().target->move_cascades, 1) << "the rules ran at the settle";
}

TEST_F(FallTest, ColumnFallsAndRefillsToRestOnItsCells) {
    for (int r = 1; r <= 3; ++r) set_empty(r, 1);
    game->can_downing = true;
    ASSERT_GE(settle(), 0);
    plat::tick(60);  // the landing bounces
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            ASSERT_GE(cell(r, c).symbol, 0);
            ASSERT_NE(tile(r, c), nullptr);
            EXPECT_LT(tile(r, c)->position().distance(centre(r, c)), 0.01f);
        }
}

TEST_F(FallTest, ATileLeftWaitingMovesOnWhileFallingIsOff) {
    // A pass switches falling off while a tile waits behind a cleared cell: the waiting tile
    // keeps the fall running, also after frames in which nothing waited at all.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        paint_live();
        game->can_downing = false;
        plat::tick(3);  // nothing waits
        set_empty(2, 2);
        game->last_clear_time[2][2] = eng::Clock::now() - 0.1;
        game->can_downing = true;
        plat::tick(1);
        ASSERT_NE(tile(3, 2), nullptr);
        ASSERT_TRUE(tile(3, 2)->fall_waiting) << "waits 0.3 s behind the cleared cell";
        game->can_downing = false;
        plat::tick(30);
        EXPECT_GE(cell(2, 2).symbol, 0) << "the waiting tile went on";
        EXPECT_NE(tile(2, 2), nullptr);
        plat::tick(60);
    }
}

TEST_F(FallTest, EffectsInFlightHoldTheFall) {
    set_empty(0, 0);
    game->can_downing = true;
    game->need_stop_downing = 1;
    plat::tick(20);
    EXPECT_LT(cell(0, 0).symbol, 0);
    game->of_reduce_need_stop_downing();
    ASSERT_GE(settle(), 0);
    EXPECT_GE(cell(0, 0).symbol, 0);
}

TEST_F(FallTest, MatchSeenWhileLandingIsMarkedAfterTheWait) {
    // (4, 1) holds colour 2 after the checkerboard (4 + 1 odd); it lands on (0, 1) beside two
    // more of it once the column below is empty.
    set_colour(0, 0, 2);
    set_colour(0, 2, 2);
    for (int r = 0; r <= 3; ++r) set_empty(r, 1);
    set_colour(4, 1, 2);
    game->can_downing = true;
    bool pending_seen = false;
    for (int i = 0; i < 120 && screen().of_count_clearing() == 0; ++i) {
        plat::tick(1);
        if (game->auto_clear_pending) pending_seen = true;
    }
    EXPECT_TRUE(pending_seen);
    EXPECT_GT(screen().of_count_clearing(), 0) << "the landing match was marked";
    EXPECT_GE(screen().target->move_combo_count, 1);
}

TEST_F(FallTest, ATileStillOnItsWayTakesNoPartInAMatchSeenWhileOthersLand) {
    // Row 0 holds three of colour 1 once (0, 1)'s tile is home. A tile in the corner lands in
    // the frame while another is still on its way, so the board is examined for matches: with (0,
    // 1)'s tile three cells above its place none is seen, with it at rest the three are. The frame
    // that goes straight to the falling tiles and the one that visits every cell must agree.
    for (bool on_its_way : {true, false}) {
        for (bool every_cell : {false, true}) {
            SCOPED_TRACE(std::string(on_its_way ? "on its way" : "at rest") +
                         (every_cell ? ", every cell" : ", falling tiles"));
            paint_dead();
            for (int c = 0; c <= 2; ++c) set_colour(0, c, 1);
            if (on_its_way) {
                tile(0, 1)->set_position(centre(3, 1));
                tile(0, 1)->dd_init_downing_state(centre(0, 1));
            }
            tile(kRows - 1, kCols - 1)->dd_init_downing_state(centre(kRows - 1, kCols - 1));
            // One more on its way keeps the frame from settling the board.
            tile(2, kCols - 1)->set_position(centre(kRows - 1, kCols - 1));
            tile(2, kCols - 1)->dd_init_downing_state(centre(2, kCols - 1));
            game->auto_clear_pending = false;
            game->downing_start_time = eng::Clock::now() - 1;
            game->can_downing = true;
            if (every_cell) {
                game->update_downing_visiting_every_cell(1.0f / 60);
            } else {
                game->update(1.0f / 60);
            }
            EXPECT_FALSE(tile(kRows - 1, kCols - 1)->falling) << "the corner tile landed";
            EXPECT_EQ(tile(0, 1)->falling, on_its_way);
            EXPECT_EQ(game->auto_clear_pending, !on_its_way);
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c) ASSERT_FALSE(cell(r, c).moving);
        }
    }
}

}  // namespace
