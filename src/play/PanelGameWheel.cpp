// Wheel endings: at each settle the oldest pending wheel rolls along its row or column, leaves a
// tool in every coloured cell it passes, and the clear pass that follows sets them all off.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "engine/CallFunc.h"
#include "engine/MoveTo.h"
#include "engine/Node.h"
#include "engine/RemoveSelf.h"
#include "engine/RotateTo.h"
#include "engine/Sequence.h"
#include "play/BoardObstacleRules.h"
#include "play/EffectGame.h"

#include <vector>

namespace {

constexpr float kTurnTime = 0.1f;
constexpr float kStepTime = 0.5f;

// A cell a wheel can leave its tool in: a plain colour, free to take a tool.
bool takes_wheel_tool(const TiloCell& k) {
    return k.kind == 1 && k.symbol >= 0 && k.symbol <= 7 && k.tool == 0 && k.lock == 0 &&
           k.oil == 0;
}

}  // namespace

int PanelGame::do_tool_need_ending() {
    wheel_ending_count = 0;
    TiloScreen* screen = of_screen();
    if (screen == nullptr || screen->tool_needs_wheel.empty()) return 0;
    const ToolNeeding need = screen->tool_needs_wheel.front();
    const std::vector<CellPoint> path =
        wheel_path(screen->row_count, screen->column_count, need.point, need.doing, need.wheel_dir);
    const int carpet = screen->of_get_footcolth_by_region({need.point}) ? 1 : 0;
    const ToolDoingType type = need.doing;
    const int direction = need.wheel_dir;
    auto step = [this, type, direction, carpet](CellPoint p) {
        return [this, p, type, direction, carpet] {
            do_tool_need_ending_wheel_do(p.row, p.col, type, direction, carpet);
        };
    };

    if (eng::Node* wheel = need.wheel_node) {
        wheel->stop_all_actions();
        std::vector<eng::FiniteTimeAction*> roll;
        roll.push_back(
            eng::RotateTo::create(kTurnTime, direction == 2 || direction == 4 ? 90.0f : 0.0f));
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            roll.push_back(eng::CallFunc::create(step(path[i])));
            roll.push_back(
                eng::MoveTo::create(kStepTime, of_cell_centre(path[i + 1].row, path[i + 1].col)));
        }
        if (!path.empty()) roll.push_back(eng::CallFunc::create(step(path.back())));
        roll.push_back(eng::RemoveSelf::create());
        wheel->run_action(eng::Sequence::create(roll));
    } else {
        // A wheel without its sprite keeps the same timing on the board.
        for (size_t i = 0; i < path.size(); ++i)
            of_run_step(kTurnTime + kStepTime * static_cast<float>(i), step(path[i]));
    }
    wheel_ending_count = static_cast<int>(path.size());
    screen->tool_needs_wheel.erase(screen->tool_needs_wheel.begin());
    return 1;
}

void PanelGame::do_tool_need_ending_wheel_do(int row, int col, ToolDoingType type, int direction,
                                             int carpet) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    TiloCell* k = of_cell(row, col);
    if (k != nullptr && takes_wheel_tool(*k)) {
        k->tool = wheel_tool_left(type, direction);
        if (k->tool == 4) k->bomb_state = 1;
        TiloCellClear& record = screen->cell_clears[row][col];
        record.of_add_reason(1);
        if (carpet == 1) record.footcloth = 1;
        of_init_symbol_single(row, col);
        if (effect_game) effect_game->of_play_movie_tool_create(row, col);
    }
    if (wheel_ending_count <= 0) return;
    if (--wheel_ending_count > 0) return;
    if (screen->screen_clear) screen->screen_clear->do_clear_auto();
    of_run_step(0.2f, [this] { do_clear(1); });
}
