// The success run and the hand-over of the result: the character cheers and the bonus banner
// shows; then, every 2.5 s after the last target icon landed, the bonus loop sets off the tools
// left on the board and turns each move left (or every three seconds left) into a line tool worth
// 2000 points, one every 0.1 s, until the board is quiet. The result is then recorded once (a win
// opens the next level and saves stars and best score, a loss uses a life), the board slides off,
// the result panel is created and the end-of-level record goes to the platform side.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "board/TiloTarget.h"
#include "engine/BitmapText.h"
#include "engine/FadeOut.h"
#include "engine/JumpBy.h"
#include "engine/MoveTo.h"
#include "engine/Node.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "level/PanelFinish.h"
#include "level/PanelUp.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "manager/TiloUser.h"
#include "play/EffectGame.h"

#include <algorithm>
#include <array>

namespace {

// The score shown flying up in do_finish_succ_refresh_tool_create_one is written there as its own
// 2000, so the two numbers must be changed together.
constexpr int64_t kMoveToolScore = 2000;
constexpr int kSuccColourCount = 6;
constexpr float kToolPace = 0.1f;
constexpr float kBonusReentry = 2.5f;

// Levels whose first win is reported to the install and achievement trackers.
constexpr std::array<int64_t, 20> kMilestoneLevels = {
    5, 15, 20, 31, 50, 60, 99, 156, 183, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700};
// Of the milestone levels, 156 is reported to both trackers and 183 only to the first.
constexpr int64_t kLastAchievementLevel = 182;
constexpr int64_t kTutorialRecordLevel = 35;

// Returns a borrowed pointer; the layer keeps the panel. Null means no layer or no panel, and
// callers then skip the display part.
PanelUp* top_panel(LayerGame* layer) { return layer != nullptr ? layer->panel_up.get() : nullptr; }

bool skipping(LayerGame* layer) { return layer != nullptr && layer->skip_to_result; }

// Levels of mode 002 are moved up by 9000 so that their numbers stay apart in the reports: level
// 12 is sent as 9012.
int64_t level_id() { return g->current_level + (g->mode_id == "002" ? 9000 : 0); }

TiloStagePoint* current_stage_point() {
    // Levels count from 1, the stage list from 0.
    return g->stage != nullptr ? g->stage->of_point(g->current_level - 1) : nullptr;
}

void call_text_method(const char* method, const std::string& text) {
    PFJava::call_void(method, "(Ljava/lang/String;)V", {text});
}

// The spend-tier counters of a paying player: 20 levels before the end of the list, and at the
// last level.
void send_spend_tiers() {
    if (g->magic == nullptr || g->stage == nullptr || g->mode_id != "001") return;
    const float spent = g->magic->pub_money_buyed_total;
    if (spent <= 0) return;
    const int64_t count = g->stage->of_count();
    const char* suffix = nullptr;
    // In a list of 300 levels, level 280 sends _left20 and level 300 sends _passed; at the others
    // nothing goes out.
    if (count == g->current_level + 20)
        suffix = "_left20";
    else if (g->current_level == count)
        suffix = "_passed";
    if (suffix == nullptr) return;
    // The tiers add up: a player who spent 50 is counted in the base, 9 and 40 tiers. The limits
    // are strict, so exactly 9 stays in the base tier.
    PFJava::of_static_call_umeng_use(std::string("muser") + suffix, 1, 1);
    if (spent > 9) PFJava::of_static_call_umeng_use(std::string("muser9") + suffix, 1, 1);
    if (spent > 40) PFJava::of_static_call_umeng_use(std::string("muser40") + suffix, 1, 1);
    if (spent > 100) PFJava::of_static_call_umeng_use(std::string("muser100") + suffix, 1, 1);
}

}  // namespace

int64_t PanelGame::of_succ_move_tool_count(int64_t moves_total, int64_t moves_left,
                                           int64_t time_total, int64_t time_left) {
    // A move limit takes precedence over a time limit, and a negative rest counts as none.
    if (moves_total >= 1) return std::max<int64_t>(0, moves_left);
    // Rounds up, so a started group of three seconds still earns a tool: 7 seconds give 3, 6 give
    // 2.
    if (time_total >= 1 && time_left > 0) return (time_left + 2) / 3;
    return 0;
}

// Runs in two passes. The first starts the cheer and the banner and schedules this method again;
// the second sets off the tools left, then places new ones or goes on to the clear or the result.
// The flags keep the first part from repeating.
void PanelGame::do_finish_succ() {
    if (g == nullptr) return;
    if (layer_game != nullptr) layer_game->input_enabled = false;
    if (layer_game != nullptr && layer_game->panel_down != nullptr)
        if (eng::Node* box =
                PUI::of_find_by_name(layer_game->panel_down->node_root, "button_video_box_gaming"))
            box->set_visible(false);
    // Only an undecided record, -1, becomes a win; a result already entered stays.
    if (g->user != nullptr && g->user->current_record.result == -1)
        g->user->current_record.result = 1;
    do_finish_succ_umeng();

    PanelUp* up = top_panel(layer_game);
    if (!succ_girl_done || !succ_bonus_shown) {
        if (up != nullptr) up->of_play_girl_succ();
        succ_girl_done = true;
        const float dual = up != nullptr ? up->of_get_finish_last_target_dual() : 0.0f;
        if (!succ_bonus_shown) {
            succ_bonus_shown = true;
            if (layer_game != nullptr) {
                LayerGame* layer = layer_game;
                layer->of_run_step(dual, [layer] { layer->of_play_msg_bonus_time(); });
            }
        }
        // The banner comes after dual seconds and the bonus 2.5 later: with dual at 1, this method
        // runs again after 3.5 seconds.
        of_run_step(dual + kBonusReentry, [this] { do_finish_succ(); });
        if (g->target != nullptr) g->target->move_clear_steps = 0;
        PFJava::of_banner();
        return;
    }

    // A tap to continue during the wait has recorded the result already: the board is fading
    // out and no tool of it may go off any more.
    if (result_shown) return;
    if (g->level_never_passed && up != nullptr) up->of_succ_ui_reset();
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    screen->color_count = kSuccColourCount;
    for (const CellPoint& p : screen->of_get_finish_succ_tool_active()) {
        // Only a normal cell with a symbol from 0 to 8 and a tool from 1 to 7 is set off; the
        // others in the list are passed over.
        TiloCell* cell = of_cell(p.row, p.col);
        if (cell == nullptr || cell->kind != 1 || cell->symbol < 0 || cell->symbol > 8 ||
            cell->tool < 1 || cell->tool > 7)
            continue;
        cell->activated = true;
        of_init_symbol_single(p.row, p.col);
    }

    const int64_t n =
        of_succ_move_tool_count(g->moves_total, g->moves_left, g->time_total, g->time_left);
    if (n > 0) {
        std::vector<CellPoint> cells = screen->of_get_finish_succ_tool_create(static_cast<int>(n));
        // The chain of steps takes over from here and ends in of_finish_succ_clear_or_result
        // itself, so this call must not go on to it as well.
        if (!cells.empty()) return do_finish_succ_step2(cells);
        // No cell can take a tool, so the moves left are dropped without bonus points.
        g->moves_left = 0;
        if (up != nullptr) up->of_refresh_base();
    }
    of_finish_succ_clear_or_result(0.5f);
}

// Both ways out of the bonus meet here. If do_clear_auto finds something, a clear pass follows
// after the given delay; otherwise the result does, as a separate short step so that the caller
// can finish first.
void PanelGame::of_finish_succ_clear_or_result(float clear_delay) {
    TiloScreen* screen = of_screen();
    if (screen != nullptr && screen->screen_clear != nullptr &&
        screen->screen_clear->do_clear_auto() > 0) {
        of_run_step(clear_delay, [this] { do_clear(1); });
        return;
    }
    of_run_step(0.01f, [this] { do_finish_dialog_show(); });
}

void PanelGame::do_finish_succ_step2(std::vector<CellPoint>& cells) {
    // Once the player skips to the result, the chain ends here: no further tool, and no clear
    // started from the closing part.
    if (skipping(layer_game) || g == nullptr) return;
    if (!cells.empty()) {
        const CellPoint first = cells.front();
        if (is_on_board(first.row, first.col))
            do_finish_succ_refresh_tool_create_one(first.row, first.col);
        cells.erase(cells.begin());
        if (!cells.empty()) {
            // The step owns its own copy of the remaining cells, since the caller's list is gone
            // by the time it runs. The lambda is mutable because that copy is shortened in turn.
            of_run_step(kToolPace, [this, rest = cells]() mutable { do_finish_succ_step2(rest); });
            return;
        }
    }
    // There may be fewer cells than moves or seconds left; the surplus is cleared so that the
    // panel shows zero.
    g->moves_left = 0;
    g->time_left = 0;
    if (PanelUp* up = top_panel(layer_game)) up->of_refresh_base();
    if (g->target != nullptr) {
        g->target->move_cascades = 0;
        g->target->move_clear_steps = 0;
    }
    of_finish_succ_clear_or_result(0.6f);
}

void PanelGame::do_finish_succ_refresh_tool_create_one(int row, int col) {
    TiloCell* cell = of_cell(row, col);
    // A cell that can no longer take a tool is skipped whole: no score and no move or time taken
    // off.
    if (cell == nullptr || g == nullptr || !cell->can_create_tool()) return;
    // An even random number gives tool 1, an odd positive one tool 2.
    cell->tool = static_cast<int>(PRandom::next() % 2) + 1;
    cell->activated = true;
    if (g->target != nullptr) g->target->of_add_score(kMoveToolScore);
    if (effect_game != nullptr) effect_game->of_play_score_adding(CellPoint(row, col), 2000, 0);
    of_init_symbol_single(row, col);
    if (effect_game != nullptr) effect_game->of_play_movie_tool_create(row, col);
    if (g->moves_left > 0) --g->moves_left;
    // The last group may be short: 8 seconds run down to 5, 2 and 0, never below.
    if (g->time_left > 0) g->time_left -= std::min<int64_t>(3, g->time_left);
    if (PanelUp* up = top_panel(layer_game)) {
        // Both labels hop in place, as the jump has no offset; the one missing in this level's
        // panel is skipped.
        for (eng::Node* label :
             {static_cast<eng::Node*>(up->label_moves), static_cast<eng::Node*>(up->label_time)})
            if (label != nullptr) label->run_action(eng::JumpBy::create(0.1f, eng::Vec2(), 10, 1));
        up->of_refresh_base();
    }
    g->play_sound("music/sound_create.mp3");
}

void PanelGame::do_finish_succ_umeng() {
    if (succ_tracked || g == nullptr) return;
    // do_finish_succ calls this on each of its passes, so the flag is set at once to send the
    // reports a single time.
    succ_tracked = true;
    // A win after continuing is reported apart from a win at the first go, with its own track
    // number and through the fail call.
    if (g->continue_count == 0) {
        g->of_track_level(102, 0);
        PFJava::of_static_call_umeng_succ(level_id(),
                                          g->moves_total >= 1 ? g->moves_used : g->time_used);
    } else {
        g->of_track_level(130, 0);
        PFJava::of_static_call_umeng_fail(level_id());
    }
    g->of_pub_cal_date_used(static_cast<long>(g->current_level));
    send_spend_tiers();
}

void PanelGame::do_finish_dialog_show() {
    // The clear, the timers and a skip can all lead here; the first arrival records the result and
    // later ones do nothing.
    if (result_shown || g == nullptr) return;
    result_shown = true;
    // The target decides, not the path taken to get here. A missing target counts as a loss.
    const bool won = g->target != nullptr && g->target->is_passed();
    if (g->mode_id == "003") g->third_model_result = won ? 1 : 0;
    if (won) return of_finish_record_win();
    of_finish_record_loss();
}

void PanelGame::of_finish_record_win() {
    TiloTarget& target = *g->target;
    TiloStagePoint* point = current_stage_point();
    // Must be read before best_score is raised further down, or no win would look like the first.
    // A missing stage point is not a first win.
    const bool first_win = point != nullptr && point->best_score == 0;
    const int64_t level = g->current_level;
    if (first_win && std::find(kMilestoneLevels.begin(), kMilestoneLevels.end(), level) !=
                         kMilestoneLevels.end()) {
        call_text_method("of_appflyer_level_log", "af_level_" + PF::tostring(level));
        if (level <= kLastAchievementLevel)
            call_text_method("of_firebase_achievement_log", PF::tostring(level));
    }
    if (first_win && level == kTutorialRecordLevel) {
        const std::string id = PFJava::of_get_guid_current();
        PFJava::of_static_of_SarvoAnalysis_more_log("T0A_F", "U:" + (id.empty() ? " " : id));
    }

    // A win is worth at least one star, even if the score reached none.
    target.stars = std::max<int64_t>(target.stars, 1);
    g->of_open_next();
    point = current_stage_point();  // read again after the open, which changes the list
    if (point != nullptr) {
        // A weaker replay takes nothing away: 3 stars stored and 1 won now stay 3.
        point->stars = std::max(point->stars, target.stars);
        point->best_score = std::max(point->best_score, target.score_best);
    }
    // Saved only after the next level is open and the stars and score are in, so that one save
    // holds them all.
    if (g->stage != nullptr) g->stage->of_save_stage();

    g->play_sound("music/sound_succ.mp3");
    PFJava::of_static_call_submit_score(0, level, false);
    PFJava::of_static_call_pubfun_void("of_pause_game");
    PFJava::of_satcic_track_new_set_page("LayerGame_succing");

    // A player who skipped gets a quick fade and the panel after 0.8 seconds; otherwise the win
    // message has 3 seconds to play.
    if (skipping(layer_game)) {
        if (node_board != nullptr) node_board->run_action(eng::FadeOut::create(1.0f));
        of_run_step(0.8f, [this] { do_finish_dialog_show_ui(); });
        return;
    }
    if (layer_game != nullptr) layer_game->of_play_msg_win_complete();
    of_run_step(3.0f, [this] { do_finish_dialog_show_ui(); });
}

void PanelGame::of_finish_record_loss() {
    PFJava::of_static_call_umeng_fail(level_id());
    g->of_track_level(g->continue_count > 1 ? 131 : 103, 0);
    g->play_sound("music/sound_gameover.mp3");
    // The life is taken before the save, so that the loss is stored with it.
    if (g->magic != nullptr) {
        g->magic->of_use_life_do();
        g->magic->of_save();
    }
    PFJava::of_satcic_track_new_set_page("LayerGame_failing");
    do_finish_dialog_show_ui();
}

void PanelGame::do_finish_dialog_show_ui() {
    if (node_board != nullptr && g != nullptr) {
        // Twice the visible width takes the board well out to the right; its height is kept so
        // that it slides level.
        const float x = 2 * g->visible_size.width;
        node_board->run_action(eng::MoveTo::create(0.1f, eng::Vec2(x, node_board->position().y)));
    }
    if (g != nullptr) g->play_sound("music/sound_msg_out.mp3");
    if (layer_game == nullptr) return;
    LayerGame* layer = layer_game;
    layer->of_create_panel_finish();
    // The panel may have closed the scene already; the record reads only the manager and this
    // board, which the scene deletes in a later frame.
    of_game_end_call_SarvoAnalysis();
}

void PanelGame::of_game_end_call_SarvoAnalysis() {
    if (layer_game != nullptr) layer_game->of_send_level_end_record();
}
