// The outcomes of the level's dialogs and of the result panel: every value first closes a
// non-null sender and resumes the platform side, then starts, resumes, continues, skips, retries,
// advances or leaves the level. A sender is never touched after its close: the close of the scene
// itself runs in a later frame.
#include "level/LayerGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/BitmapText.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "events/TiloThirdModel.h"
#include "events/TiloTreasure.h"
#include "foundation/DialogPub.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "level/LevelEndRules.h"
#include "level/PanelDown.h"
#include "level/PanelFinish.h"
#include "level/PanelUp.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"

#include <cmath>
#include <memory>

namespace {

// The goon bomb: the continue offer adds a bomb from its second offer on.
constexpr const char* kGoonBomb = "goon_bomb";
constexpr int kBombTool = 4;

int64_t level_id() {
    if (g == nullptr) return 0;
    return g->current_level + (g->mode_id == "002" ? 9000 : 0);
}

// The life, the platform's fail call, the level event and the broken streak of a pause quit or
// retry.
void record_abandoned_level(int event) {
    if (g == nullptr) return;
    if (g->magic != nullptr) g->magic->of_use_life_do();
    PFJava::of_static_call_umeng_fail(level_id());
    g->of_track_level(event, 0);
    if (g->treasure != nullptr) g->treasure->of_fail();
}

void play_effect_on_label(eng::Node* label) {
    if (label == nullptr || g == nullptr) return;
    const eng::Size size = label->content_size();
    PUI::of_create_movie_by_csb_once(label, "csb_effect1/effect_hecheng.csb", size.width / 2,
                                     size.height / 2, 9, 0.3f * g->scale_x);
}

}  // namespace

void LayerGame::doDialogAction(DialogPub* dialog, DialogAction action) {
    if (dialog != nullptr) dialog->of_close_dialog();
    PFJava::call_void("of_oriad_hide", PFJava::kVoid);
    PFJava::call_void("of_resume_game", PFJava::kVoid);
    if (closing()) return;  // the scene is on its way out: nothing may start again
    switch (action) {
        case DialogAction::kPlay:
            of_show_target_pre_loading_disappear();
            break;
        case DialogAction::kSelectClosed:
        case DialogAction::kBackToMap:
            do_close(false);
            break;
        case DialogAction::kRetry:
            if (g != nullptr) g->of_retry();
            do_close(true);
            break;
        case DialogAction::kPauseResume:
            input_enabled = true;
            if (panel_game != nullptr && panel_game->node_board != nullptr)
                panel_game->node_board->set_visible(true);
            break;
        case DialogAction::kPauseQuit:
            record_abandoned_level(104);
            of_send_level_end_record();
            do_close(false);
            break;
        case DialogAction::kPauseRetry:
            // The records describe the attempt just abandoned; the level restarts last, so none of
            // them reads a fresh level's zero moves and score.
            record_abandoned_level(105);
            of_send_level_end_record();
            if (g != nullptr) g->of_retry();
            do_close(true);
            break;
        case DialogAction::kBoosterShopClosed:
            input_enabled = true;
            if (panel_down != nullptr) panel_down->of_refresh();
            if (panel_up != nullptr) panel_up->of_refresh_base();
            break;
        case DialogAction::kContinueDeclined:
            if (g != nullptr && g->treasure != nullptr) g->treasure->of_fail();
            of_run_step(0.1f, [this] { of_show_result(); });
            break;
        case DialogAction::kContinueBought:
            of_goon();
            break;
        case DialogAction::kContinueSkip:
            if (g != nullptr && g->target != nullptr) {
                for (const auto& single : g->target->of_get_target_list())
                    if (single != nullptr && single->goal != nullptr && single->progress != nullptr)
                        *single->progress = *single->goal;
            }
            of_show_result();
            break;
        case DialogAction::kBoosterBought:
            // The purchase dialog stays open: input stays off until it closes (11); the panels
            // show the new count.
            if (panel_down != nullptr) panel_down->of_refresh();
            if (panel_up != nullptr) panel_up->of_refresh_base();
            break;
        case DialogAction::kNextLevel:
            if (g != nullptr) {
                if (g->stage != nullptr && g->stage->of_can_open_next(g->current_level))
                    g->of_next();
                else
                    g->of_retry();
            }
            do_close(true);
            break;
        case DialogAction::kCompetitionContinue:
        case DialogAction::kBuildingContinue:
        case DialogAction::kSevenDayGiftClosed:
            of_selectmagic_show();
            break;
        default:
            break;
    }
}

void LayerGame::of_create_panel_finish() {
    if (panel_finish != nullptr || closing()) return;
    // The panel may open dialogs and run steps from its constructor; it is reachable through
    // panel_finish before they can report back.
    panel_finish.reset(new PanelFinish(this));
}

void LayerGame::of_show_result() {
    // The board records the result once and hands over to the result panel itself.
    if (panel_game != nullptr) return panel_game->do_finish_dialog_show();
    of_create_panel_finish();
}

void LayerGame::of_goon() {
    if (g == nullptr || panel_game == nullptr) return;
    PanelGame& board = *panel_game;
    board.can_fail = true;
    const std::string pending = g->pending_string;
    if (g->moves_total >= 1) {
        g->moves_left = goon_moves_left(g->moves_left);
        input_enabled = true;
        board.touch_lock = false;
        if (panel_up != nullptr) {
            panel_up->of_refresh_base();
            panel_up->of_play_girl_xingfen();
            play_effect_on_label(panel_up->label_moves);
        }
    }
    if (g->time_total >= 1) {
        g->time_left = goon_time_left(g->time_left, g->time_total);
        input_enabled = true;
        board.touch_lock = false;
        board.time_over_done = false;
        if (panel_up != nullptr) {
            panel_up->of_play_girl_xingfen();
            play_effect_on_label(panel_up->label_time);
        }
    }
    if (panel_up != nullptr) panel_up->of_refresh_base();
    if (pending != kGoonBomb || g->screen == nullptr) return;
    const std::vector<CellPoint> cells = g->screen->of_get_finish_succ_tool_create(1);
    if (cells.empty() || !board.is_on_board(cells[0].row, cells[0].col)) return;
    TiloCell* cell = board.of_cell(cells[0].row, cells[0].col);
    if (cell == nullptr) return;
    cell->tool = kBombTool;
    cell->bomb_state = 1;
    board.of_init_symbol_single(cells[0].row, cells[0].col);
    if (board.effect_game != nullptr)
        board.effect_game->of_play_movie_tool_create(cells[0].row, cells[0].col);
    g->play_sound("music/sound_create.mp3");
}

void LayerGame::of_send_level_end_record() {
    if (g == nullptr) return;
    LevelEndRecord record;
    const std::string id = PFJava::of_get_guid_current();
    if (!id.empty()) record.player = id;
    record.side_mode = g->mode_id == "003";
    record.level = g->current_level;
    if (record.side_mode && g->third_model != nullptr) record.level = g->third_model->current_index;
    if (panel_game != nullptr) {
        const int64_t now = static_cast<int64_t>(std::floor(eng::Clock::now()));
        record.seconds = now - panel_game->start_time;
    }
    record.moves_used = g->moves_used;
    record.passed = g->target != nullptr && g->target->is_passed();
    record.score = g->target != nullptr ? g->target->progress[1] : 0;
    const TiloStagePoint* point =
        g->stage != nullptr ? g->stage->of_point(g->current_level - 1) : nullptr;
    record.first_play = point == nullptr || point->play_count < 2;
    PFJava::of_static_of_SarvoAnalysis_more_log("T09", level_end_record_payload(record));
    PFJava::call_void("of_firebase_level_end_log", "(Ljava/lang/String;)V",
                      {PF::tostring(g->current_level)});
}
