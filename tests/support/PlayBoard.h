#pragma once
// A level scene started on a small board of the test's own, ready for touches: colours laid so
// that nothing matches ((row + 2 x column) mod 4), the test's changes applied before the scene
// is built, the start's first clear pass off (it would lock the board until the fall hands it
// back), and touches sent through the engine's dispatcher at cell centres, as a finger would.

#include "board/BoardText.h"
#include "board/TiloCell.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Journal.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "play/SpriteTilo.h"
#include "support/LevelStage.h"
#include "testkit/Stage.h"

#include <functional>
#include <string>

namespace tk {

class PlayBoard : public LevelStage {
protected:
    // Opens a rows x cols board; `change` edits the model before the view is built.
    void open_board(int rows = 5, int cols = 5, const std::function<void()>& change = nullptr,
                    const std::string& screen = "") {
        use_board(board_text::level(rows, cols, screen));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) cell(r, c).symbol = (r + 2 * c) % 4;
        if (change) change();
        manager().doclear_first = false;
        // A sound is not repeated within 0.05 s of its last play, which starts at time 0.
        eng::Clock::advance(10);
        layer = open_scene();
        ASSERT_NE(layer, nullptr);
        game = &board(layer);
        eng::Journal::clear();
    }

    TiloCell& cell(int r, int c) { return *g->screen->of_cell(r, c); }
    SpriteTilo* tile(int r, int c) { return game->sp_symbol_matrix[r][c]; }

    // The world point of a cell's centre, plus an offset in cells.
    eng::Vec2 at(int r, int c, float dr = 0, float dc = 0) const {
        const eng::Vec2 local((c + 0.5f + dc) * game->cell_width,
                              (r + 0.5f + dr) * game->cell_height);
        return game->sp_clip_back->convert_to_world_space(local);
    }

    static eng::EventDispatcher* events() { return eng::Director::instance()->event_dispatcher(); }
    void down(const eng::Vec2& p) { events()->dispatch_touch_began(1, p); }
    void move(const eng::Vec2& p) { events()->dispatch_touch_moved(1, p); }
    void up(const eng::Vec2& p) { events()->dispatch_touch_ended(1, p); }
    void tap_cell(int r, int c) {
        down(at(r, c));
        up(at(r, c));
    }
    // A drag from one cell's centre to another's in one move.
    void drag_cells(int r1, int c1, int r2, int c2) {
        down(at(r1, c1));
        move(at(r2, c2));
        up(at(r2, c2));
    }

    static int sounds(const std::string& name) {
        int n = 0;
        for (const std::string& text : eng::Journal::texts("sound"))
            if (text == "play " + name) ++n;
        return n;
    }

    LayerGame* layer = nullptr;
    PanelGame* game = nullptr;
};

}  // namespace tk
