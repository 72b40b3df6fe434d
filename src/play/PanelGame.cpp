/*
 * Sets up and tears down the board controller and supplies two means used across the class: steps
 * that run after a delay as actions on a node, and hold counters that can be lowered but not below
 * 0. The constructor prepares the clear times and the timer bomb's spot before of_init builds the
 * view.
 */
#include "play/PanelGame.h"

#include "board/TiloScreen.h"
#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "foundation/DelayedCall.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"
#include "play/EffectGame.h"
#include "play/SpriteTilo.h"

namespace {

constexpr char kTimerBombLayout[] = "csb_ui999/symbol/node_timerbomb_pos.csb";
constexpr char kTimerBombSpot[] = "sp_pos";

// Lowers a hold counter by one, never below 0.
template <class T>
void lower(T& counter) {
    // A lowering too many is ignored, so the next raise still counts as a full hold.
    if (counter > 0) --counter;
}

}  // namespace

PanelGame::PanelGame(LayerGame* game) : layer_game(game) {
    last_shake_time = eng::Clock::now();
    const TiloScreen* screen = of_screen();
    const unsigned rows = screen != nullptr ? static_cast<unsigned>(screen->row_count) : 0;
    const unsigned cols = screen != nullptr ? static_cast<unsigned>(screen->column_count) : 0;
    // Empty when there is no board. A time of 0 stands for a cell not yet cleared.
    last_clear_time = PF::create_matrix<double>(rows, cols, 0.0);

    // The layout is only read for the spot where a timer bomb shows its count.
    if (eng::Node* layout = eng::LayoutLoader::create_node(kTimerBombLayout))
        if (eng::Node* spot = PUI::of_find_by_name(layout, kTimerBombSpot))
            timer_bomb_pos = spot->position();

    of_init();
}

PanelGame::~PanelGame() {
    effect_game.reset();
    // The clean-up stops the pending steps, which call into this object, before the node is let
    // go.
    if (owns_grid_ && node_grid != nullptr) {
        node_grid->cleanup();
        node_grid->release();
    }
}

eng::Action* PanelGame::of_run_step(float delay, std::function<void()> step) {
    return of_run_step_on(node_board, delay, std::move(step));
}

eng::Action* PanelGame::of_run_step_on(eng::Node* node, float delay, std::function<void()> step) {
    // Without a node the step is dropped, not run at once.
    if (node == nullptr) return nullptr;
    return node->run_action(DelayedCall::create(delay, std::move(step)));
}

void PanelGame::do_unlock() { touch_lock = false; }

void PanelGame::of_reset_selected_frames() {}

void PanelGame::of_play_sound_post(float delay, const std::string& name) {
    // The name is copied into the step, as the caller's string may be gone by then.
    of_run_step(delay, [this, name] { of_play_sound_post_do(name); });
}

void PanelGame::of_play_sound_post_do(const std::string& name) {
    if (g != nullptr) g->play_sound(name);
}

void PanelGame::do_clear_factory_create_end_one() { lower(flight_hold); }

void PanelGame::of_reduce_need_stop_downing() { lower(need_stop_downing); }

void PanelGame::of_reduce_ii_count_stop_clearing_count() { lower(ii_count_stop_clearing); }
