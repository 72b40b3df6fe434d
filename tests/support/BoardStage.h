#pragma once
// A level scene on a board of the test's own whose contents the test lays out cell by cell: a
// pattern of colours without a line or a square but with moves, cells emptied or made stones,
// each change drawn again as the board view draws it. Frames are ticked by hand.

#include "board/BoardText.h"
#include "board/TiloCell.h"
#include "board/TiloRadio.h"
#include "board/TiloScreen.h"
#include "engine/Clock.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "platform/Registry.h"
#include "play/SpriteTilo.h"
#include "support/LevelStage.h"
#include "testkit/Stage.h"

#include <memory>
#include <vector>

namespace tk {

class BoardStage : public LevelStage {
protected:
    static constexpr int kRows = 6;
    static constexpr int kCols = 5;

    void SetUp() override {
        LevelStage::SetUp();
        PRandom::seed(7);
        // A goal the tests never reach, so a settle ends the turn instead of winning.
        use_board(board_text::level(kRows, kCols, "", "[target_s1]999[target_s1]\n"));
        layer = open_scene();
        ASSERT_NE(layer, nullptr);
        game = &board(layer);
        // Spawn odds for the refill (a board of the test's own has none); the top row of such a
        // board is its generator row.
        manager().radio = std::make_unique<TiloRadio>("", screen().color_count);
        // The start's clock and first pass are stopped: a test runs each step itself.
        layer->stop_all_actions();
        game->node_board->stop_all_actions();
        game->touch_lock = false;
        game->can_downing = false;
        paint_live();
    }

    TiloScreen& screen() { return *manager().screen; }
    TiloCell& cell(int r, int c) { return *screen().of_cell(r, c); }
    SpriteTilo* tile(int r, int c) { return game->sp_symbol_matrix[r][c]; }

    // A checkerboard of colours 0 and 2: no line, no square, many swaps that match.
    void paint_live() {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) set_colour(r, c, (r + c) % 2 * 2);
    }
    // Colours (row + 2 x column) mod 4: no line, no square and no swap that makes one.
    void paint_dead() {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) set_colour(r, c, (r + 2 * c) % 4);
    }
    void set_colour(int r, int c, int colour) {
        TiloCell& k = cell(r, c);
        k.symbol = colour;
        k.subtype = 0;
        k.tool = 0;
        k.hits = 0;
        redraw(r, c);
    }
    void set_stone(int r, int c) {
        TiloCell& k = cell(r, c);
        k.symbol = 9;
        k.subtype = 0;
        k.hits = 1;
        k.tool = 0;
        redraw(r, c);
    }
    void set_empty(int r, int c) {
        cell(r, c).do_clear_symbol_for_down();
        redraw(r, c);
    }
    // The cell's tile built again from the model (none for an empty cell).
    void redraw(int r, int c) {
        if (SpriteTilo* old = game->sp_symbol_matrix[r][c]) {
            PUI::of_remove_now(old);
            game->sp_symbol_matrix[r][c] = nullptr;
        }
        game->of_init_symbol_single(r, c);
    }
    // Frames until the board has settled: nothing falls, no step of the board is pending and
    // the board is unlocked; at most max.
    int settle(int max = 1200) {
        for (int i = 0; i < max; ++i) {
            if (!game->can_downing && !any_falling() && !game->touch_lock &&
                game->node_board->number_of_running_actions() == 0)
                return i;
            plat::tick(1);
        }
        return -1;
    }
    bool any_falling() const {
        for (const auto& row : game->sp_symbol_matrix)
            for (const SpriteTilo* t : row)
                if (t != nullptr && (t->falling || t->fall_waiting)) return true;
        return false;
    }
    // Seconds of virtual time in whole frames.
    static void run_for(double seconds) { plat::tick(static_cast<int>(seconds * 60 + 0.5)); }

    // The codes of the level analytics sent so far, in order.
    static std::vector<int> level_codes() {
        std::vector<int> codes;
        for (const eng::BridgeCall& call :
             plat::Registry::calls_of("of_static_track_new_all_event"))
            codes.push_back(static_cast<int>(call.args.at(0).number));
        return codes;
    }

    LayerGame* layer = nullptr;
    PanelGame* game = nullptr;
};

}  // namespace tk
