/*
 * Carries out script commands on the running game: it opens screens, records wins, delivers dialog
 * outcomes, ends a level, edits the wallet and plays the board. The functions find the running
 * scene or level anew and reach the game's state through the manager, passed in or as the global
 * `g`. A command that cannot act sets `error` and returns an empty text, except auto_board, which
 * returns the moves made so far. Board moves go in as drags and taps at cell centres, so the
 * game's own input code decides what happens. The settle and auto commands then run frames until
 * the board rests or the level ends.
 */
#include "GameCommands.h"

#include "LevelPrint.h"
#include "PanelPrint.h"
#include "platform/Drive.h"

#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "board/TiloTarget.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "foundation/DialogPub.h"
#include "foundation/PF.h"
#include "frontend/DialogAchievement.h"
#include "frontend/DialogBuyMagic.h"
#include "frontend/DialogChristmasShop.h"
#include "frontend/DialogDailyGiftBox.h"
#include "frontend/DialogFreeItem.h"
#include "frontend/DialogLoadingScroll.h"
#include "frontend/DialogSetting.h"
#include "frontend/DialogThanks.h"
#include "frontend/LayerSplash.h"
#include "level/DialogHelp.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "level/PanelFinish.h"
#include "level/PanelUp.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "play/PanelGame.h"
#include "play/SpriteTilo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace plat {
namespace {

constexpr int kOpenZ = 999;
// Where the pre-level dialog puts the booster purchase dialog.
constexpr int kBoosterDialogZ = 990;

// The open dialogs under a node, in drawing order (the last one drawn on top).
void open_dialogs(eng::Node* node, std::vector<DialogPub*>& out) {
    // The walk is depth first in drawing order, so a dialog found later is drawn over those found
    // before it, and callers take back() as the topmost one.
    for (eng::Node* child : node->children_in_draw_order()) {
        auto* dialog = dynamic_cast<DialogPub*>(child);
        if (dialog != nullptr && dialog->counted() && !dialog->closing()) out.push_back(dialog);
        // The descent happens even when the child itself was skipped, so an open dialog that sits
        // on a closing or uncounted one is still found.
        open_dialogs(child, out);
    }
}

// The dialogs open_screen knows: each opens on the parent at z 999 without a listener.
struct Openable {
    const char* name;
    DialogPub* (*open)(eng::Node* parent);
};

// Gives the static make of each dialog class one common signature, so that its address fits in the
// table below. D::make must accept a parent, a z order and a null listener, and its result must
// convert to DialogPub*.
template <class D>
DialogPub* open_dialog(eng::Node* parent) {
    return D::make(parent, kOpenZ, nullptr);
}

// Both open_screen and openable_screens read this table, so one new row makes a dialog known to
// the command and to its error text. Names must be unique, because the first match is the one
// opened.
const Openable kOpenable[] = {
    {"DialogSetting", open_dialog<DialogSetting>},
    {"DialogAchievement", open_dialog<DialogAchievement>},
    {"DialogLoadingScroll", open_dialog<DialogLoadingScroll>},
    {"DialogDailyGiftBox", open_dialog<DialogDailyGiftBox>},
    {"DialogThanks", open_dialog<DialogThanks>},
    {"DialogFreeItem", open_dialog<DialogFreeItem>},
    {"DialogChristmasShop", open_dialog<DialogChristmasShop>},
    {"DialogHelp", open_dialog<DialogHelp>},
};

}  // namespace

std::string openable_screens() {
    // The splash screen is named by hand because it replaces the scene instead of being added to
    // it, and so has no row in the table.
    std::string names = "LayerSplash";
    for (const Openable& one : kOpenable) names += std::string(" ") + one.name;
    return names;
}

std::string open_screen(const std::string& name, const std::string& pending, bool has_pending,
                        std::string& error) {
    eng::Scene* scene = eng::Director::instance()->running_scene();
    if (scene == nullptr) {
        error = "no scene is running";
        return "";
    }
    // This has to come before the dialog is built, since a dialog may read its request from the
    // pending string while it is being made. Without a given text the string keeps what it held.
    if (has_pending && g != nullptr) g->pending_string = pending;
    if (name == "LayerSplash") {
        eng::Scene* splash = LayerSplash::createScene();
        if (splash == nullptr) {
            error = "LayerSplash cannot open";
            return "";
        }
        eng::Director::instance()->replace_scene(splash);
        return "LayerSplash replaces the running scene\n";
    }
    for (const Openable& one : kOpenable) {
        if (name != one.name) continue;
        if (one.open(scene) == nullptr) {
            error = name + " cannot open";
            return "";
        }
        return name + " opens at z " + PF::tostring(kOpenZ) + "\n";
    }
    error = "unknown screen " + name + " (one of: " + openable_screens() + ")";
    return "";
}

std::string pass_levels(TiloManager& manager, long count, std::string& error) {
    // The stage list is set up first, because the stage pointer and the level count below are read
    // from the manager afterwards.
    manager.of_init_model("001");
    TiloStage* stage = manager.stage.get();
    // The count is capped at the length of the stage list: 50 asked for with 30 levels gives 30.
    // Without a stage the cap is 0, and the loop does not run.
    const long levels = std::min<long>(count, stage != nullptr ? stage->of_count() : 0);
    for (long i = 0; i < levels; ++i) {
        // Level indexes passed to the manager start at 0, while messages and key files count from
        // 1, so i = 4 is reported as level 5. Starting the level also comes before its target is
        // read below.
        if (manager.of_start(static_cast<int>(i)) != 1) {
            error = "level " + PF::tostring(i + 1) + " cannot start";
            return "";
        }
        manager.of_open_next();
        TiloStagePoint& point = stage->points[static_cast<size_t>(i)];
        // A first win counts one star for the star chest.
        if (point.best_score <= 0) TiloAchievement::of_add_key(TiloAchievement::kCountStars);
        // Results are only ever raised: a level that already has 3 stars keeps them, and one with
        // 0 gets 1.
        point.stars = std::max<int64_t>(point.stars, 1);
        // The score is at least 1 even if the first star needs 0 points. A best score above 0 is
        // what marks a level as won before, so running the command again does not count the same
        // win twice for the star chest.
        const int64_t score = std::max<int64_t>(manager.target->star_score[1], 1);
        point.best_score = std::max(point.best_score, score);
        // Saving inside the loop keeps the levels already passed when a later one cannot start.
        stage->of_save_stage();
    }
    // This key only moves forward: with 20 stored, passing 5 levels leaves it at 20. The last
    // finished level below is overwritten whenever at least one level was passed.
    if (levels > PF::to_long(PF::read_string("passed_lv")))
        PF::save_string("passed_lv", PF::tostring(levels));
    if (levels > 0) PF::save_string("last_finish_gamelevel", PF::tostring(levels));
    return "passed levels 1 to " + PF::tostring(levels) + " of " +
           PF::tostring(stage != nullptr ? stage->of_count() : 0) + "\n";
}

std::string report_dialog(int code, std::string& error) {
    eng::Scene* scene = eng::Director::instance()->running_scene();
    std::vector<DialogPub*> dialogs;
    if (scene != nullptr) open_dialogs(scene, dialogs);
    if (dialogs.empty()) {
        error = "no dialog is open";
        return "";
    }
    DialogPub* dialog = dialogs.back();
    // The name is taken before the report, because the report may close the dialog and the pointer
    // must not be used after that.
    const std::string name = dialog->type_name();
    // The number is cast without a range check, so a script can send any code, including one that
    // has no named action.
    dialog->of_send_action(static_cast<DialogAction>(code));
    return name + " reports " + PF::tostring(code) + "\n";
}

std::string report_scene_outcome(int code, std::string& error) {
    LayerGame* layer = running_level_scene();
    if (layer == nullptr) {
        error = "no level scene is running";
        return "";
    }
    // The null sender tells this call apart from a dialog's own report; the scene has to act on
    // the code alone.
    layer->doDialogAction(nullptr, static_cast<DialogAction>(code));
    return "the level scene receives " + PF::tostring(code) + "\n";
}

std::string open_booster_dialog(const std::string& booster, std::string& error) {
    eng::Scene* scene = eng::Director::instance()->running_scene();
    std::vector<DialogPub*> dialogs;
    if (scene != nullptr) open_dialogs(scene, dialogs);
    eng::Node* owner = nullptr;
    // The topmost dialog is preferred as the owner; with none open, the scene's first child takes
    // its place. A scene without children leaves the owner null, which is refused below.
    if (!dialogs.empty()) {
        owner = dialogs.back();
    } else if (scene != nullptr && !scene->children().empty()) {
        owner = scene->children().front();
    }
    if (owner == nullptr || g == nullptr) {
        error = "no screen to open the booster dialog on";
        return "";
    }
    // The booster's name must be in the pending string before make is called. The cast in that
    // call gives null when the owner is no DialogListener, and the dialog is then made without a
    // listener.
    g->pending_string = booster;
    DialogBuyMagic* dialog =
        DialogBuyMagic::make(owner, kBoosterDialogZ, dynamic_cast<DialogListener*>(owner));
    if (dialog == nullptr) {
        error = "the booster dialog could not be built";
        return "";
    }
    return "booster dialog for " + booster + " on " + owner->type_name() + "\n";
}

std::string finish_level(bool win, long coins, std::string& error) {
    LayerGame* layer = running_level_scene();
    if (layer == nullptr || g == nullptr || g->target == nullptr) {
        error = "no level scene is running";
        return "";
    }
    // An attempt can be ended once only: a second call would build another result panel over the
    // first.
    if (layer->panel_finish != nullptr) {
        error = "the result panel is open already";
        return "";
    }
    if (win) {
        // Goal and progress are pointers to the target's own numbers, so writing through them
        // changes the level's state. Progress is never lowered: 12 of 10 stays 12, while 3 of 10
        // becomes 10.
        for (const auto& single : g->target->of_get_target_list())
            if (single != nullptr && single->goal != nullptr && single->progress != nullptr)
                *single->progress = std::max(*single->progress, *single->goal);
        if (layer->panel_up != nullptr) layer->panel_up->coin_counter = coins;
    }
    // Progress and coins must be in place by now, because the panel's verdict and award are read
    // back right after it is created.
    layer->of_create_panel_finish();
    PanelFinish* panel = layer->panel_finish.get();
    std::string text = "result panel of level " + PF::tostring(g->current_level) + ": ";
    text += panel != nullptr && panel->passed ? "won" : "lost";
    if (panel != nullptr && panel->passed) text += ", award " + PF::tostring(panel->coin_award);
    // The wallet and key files are read last, so the text includes what creating the panel has
    // changed in them.
    return text + "\n" + finish_state();
}

std::string finish_state() {
    std::string text;
    // The wallet line is left out while the manager or its wallet is not there; the line with the
    // key files is printed either way.
    if (g != nullptr && g->magic != nullptr)
        text += "coins " + PF::tostring(g->magic->pub_money1) + ", lives " +
                PF::tostring(g->magic->pub_life) + "\n";
    text += "passed_lv \"" + PF::read_string("passed_lv") + "\", last_finish_gamelevel \"" +
            PF::read_string("last_finish_gamelevel") + "\"\n";
    return text;
}

}  // namespace plat

namespace plat {
namespace {

LayerGame* running_level() {
    eng::Scene* scene = eng::Director::instance()->running_scene();
    if (scene == nullptr) return nullptr;
    return dynamic_cast<LayerGame*>(find(LayerGame::kLayerName, scene));
}

// The level scene's board, or null with `error` set.
PanelGame* running_board(std::string& error) {
    LayerGame* layer = running_level();
    // Passing this check guarantees callers more than a board: `g` and its screen exist too, so
    // swap_cell and touch_cell use `g` without testing it again.
    if (layer == nullptr || layer->panel_game == nullptr || g == nullptr || !g->screen) {
        error = "no level scene is running";
        return nullptr;
    }
    return layer->panel_game.get();
}

bool level_input() {
    // This is the scene's input switch, which is separate from the board's touch_lock. A touch
    // counts as possible only when the switch is on and the lock is off, so callers test both.
    const LayerGame* layer = running_level();
    return layer != nullptr && layer->input_enabled;
}

eng::Vec2 world_centre(const PanelGame& board, int row, int col) {
    const eng::Vec2 local = board.of_cell_centre(row, col);
    // The cell centre is in the space of the board picture, and touches need world coordinates.
    // Without the picture the local point is used as it is.
    return board.sp_clip_back != nullptr ? board.sp_clip_back->convert_to_world_space(local)
                                         : local;
}

std::string cell_name(int row, int col) { return PF::tostring(row) + " " + PF::tostring(col); }

// What a touch did, from the moves used and the input lock before and after it.
std::string outcome(const PanelGame& board, int64_t moves_used_before, bool locked_before) {
    // The order of the tests matters. A board that was locked before the touch is reported as
    // busy, unless a move was counted all the same. A lock that appears only after the touch, with
    // no move used, means the swap is being undone.
    if (locked_before && g->moves_used == moves_used_before) return "not taken, the board is busy";
    // A level with a moves total of at least 1 is played by moves and reports those left; a timed
    // level has none to report. With moves_used going from 5 to 6 and moves_left at 14, the text
    // is "move used, 14 left".
    if (g->moves_used > moves_used_before)
        return g->moves_total >= 1 ? "move used, " + PF::tostring(g->moves_left) + " left"
                                   : "move used";
    if (board.touch_lock) return "refused, swapped back";
    if (!board.selected_cells.empty()) return "selected";
    return "nothing";
}

}  // namespace

std::string show_board(TiloManager& manager, std::string& error) {
    if (!manager.screen || !manager.target) {
        error = "no level is set up";
        return "";
    }
    std::string text = print_play(manager);
    // A level can be set up without its scene running; the board is then printed without the input
    // line.
    if (LayerGame* layer = running_level())
        if (const PanelGame* board = layer->panel_game.get())
            text += std::string("input: ") +
                    (layer->input_enabled && !board->touch_lock ? "open" : "closed") + "\n";
    return text;
}

std::string swap_cell(int row, int col, const std::string& direction, std::string& error) {
    PanelGame* board = running_board(error);
    if (board == nullptr) return "";
    // Only the starting cell is checked. The neighbour may lie off the board: the drag is made all
    // the same, and the outcome says what the game did with it.
    if (!board->is_on_board(row, col)) {
        error = "cell " + cell_name(row, col) + " is off the board";
        return "";
    }
    int to_row = row, to_col = col;
    // Row 0 is the bottom row, so up raises the row number: from 3 4 the drag goes to 4 4.
    if (direction == "up") {
        ++to_row;
    } else if (direction == "down") {
        --to_row;
    } else if (direction == "left") {
        --to_col;
    } else if (direction == "right") {
        ++to_col;
    } else {
        error = "usage: swap R C up|down|left|right";
        return "";
    }
    // The moves used and both input locks are noted before the drag, since outcome() works by
    // comparing them with the state afterwards.
    const int64_t used = g->moves_used;
    const bool locked = board->touch_lock || !level_input();
    drag(world_centre(*board, row, col), world_centre(*board, to_row, to_col));
    return "swap " + cell_name(row, col) + " " + direction + ": " + outcome(*board, used, locked) +
           "\n";
}

std::string touch_cell(int row, int col, bool twice, std::string& error) {
    PanelGame* board = running_board(error);
    if (board == nullptr) return "";
    const int64_t used = g->moves_used;
    const bool locked = board->touch_lock || !level_input();
    // Whether a booster waits is noted before the tap, because a booster that acts stops waiting,
    // and only the change shows that it took the touch.
    const bool booster_waits = g->magic != nullptr && g->magic->is_have_doing_tool_wait_touch();
    const eng::Vec2 at = world_centre(*board, row, col);
    tap(at.x, at.y);
    if (twice) {
        // Six frames of 1/60 s put 0.1 s of virtual time between the two taps.
        tick(6);
        tap(at.x, at.y);
    }
    // A booster that acted is deselected; one that still waits took nothing.
    const bool booster_used =
        booster_waits && !locked && !g->magic->is_have_doing_tool_wait_touch();
    // With a booster waiting and the board free, the booster's answer replaces the usual one. On a
    // busy board outcome() answers even if a booster waits.
    return std::string("touch ") + cell_name(row, col) + (twice ? " twice" : "") + ": " +
           (booster_used               ? std::string("booster used")
            : booster_waits && !locked ? std::string("booster waits")
                                       : outcome(*board, used, locked)) +
           "\n";
}

std::string set_coins(long coins, std::string& error) {
    if (g == nullptr || g->magic == nullptr) {
        error = "the game's manager is not there";
        return "";
    }
    g->magic->pub_money1 = coins;
    g->magic->of_save();
    if (LayerGame* layer = running_level())
        if (layer->panel_down != nullptr) layer->panel_down->of_refresh();
    return "coins " + PF::tostring(coins) + "\n";
}

std::string set_moves_left(long moves, std::string& error) {
    LayerGame* layer = running_level();
    // A timed level has a moves total below 1 and is refused, as moves left mean nothing there.
    if (g == nullptr || layer == nullptr || g->moves_total < 1) {
        error = "no moves level is running";
        return "";
    }
    // Only the moves left change; the total and the moves used stay, so the level's printout can
    // show, for example, 3 (of 20).
    g->moves_left = moves;
    if (layer->panel_up != nullptr) layer->panel_up->of_refresh_base();
    return "moves left " + PF::tostring(moves) + "\n";
}

}  // namespace plat

// ---- the board in play: settle, hint, auto ---------------------------------------------------

namespace plat {
namespace {

// The frame limit for settling one automatic move: 36000 frames at 60 a second are 600 s, or ten
// minutes of virtual time.
constexpr long kAutoSettleFrames = 36000;

bool board_at_rest(const PanelGame& board) { return board.waits_for_player(); }

bool level_ended(const PanelGame& board) {
    // Any one of these ends play: the success sequence runs, a fail has been declared (can_fail is
    // then false), or the result is on show.
    return board.succ_running || !board.can_fail || board.result_shown;
}

std::string cell_text(const CellPoint& p) {
    return std::to_string(p.row) + "," + std::to_string(p.col);
}

std::string direction(const CellPoint& from, const CellPoint& to) {
    // Meant for neighbouring cells. Rows are compared first, and they grow upwards: 3,4 to 4,4 is
    // "up", 3,4 to 3,3 is "left".
    if (to.row > from.row) return "up";
    if (to.row < from.row) return "down";
    return to.col > from.col ? "right" : "left";
}

// The world point of a cell's centre: the board picture's local space is the cell grid.
eng::Vec2 cell_world(const PanelGame& board, const CellPoint& p) {
    // The half steps lead to the middle of the cell: with cells of 70 by 70, row 2 and column 3
    // give x = 245 and y = 175.
    const eng::Vec2 local((static_cast<float>(p.col) + 0.5f) * board.cell_width,
                          (static_cast<float>(p.row) + 0.5f) * board.cell_height);
    return board.sp_clip_back != nullptr ? board.sp_clip_back->convert_to_world_space(local)
                                         : local;
}

std::vector<CellPoint> next_move(const PanelGame& board) {
    TiloScreen* screen = board.of_screen();
    if (screen == nullptr || screen->screen_clear == nullptr) return {};
    // Two or more cells stand for a swap of the first two, a single cell for a tool to be tapped
    // twice, and an empty list for no possible move. auto_board relies on this.
    return screen->screen_clear->of_get_help_points();
}

// How the settled board stands, in words.
std::string standing(const PanelGame& board) {
    // Success is tested before failure, so a level that has met its targets is reported as won
    // whatever can_fail holds.
    if (board.succ_running) return "targets met";
    if (!board.can_fail) {
        std::string text = "failed";
        if (g != nullptr && !g->pending_string.empty())
            text += ", offer \"" + g->pending_string + "\"";
        if (board.result_shown) text += ", result shown";
        return text + ", fails saved " + PF::read_string("ii_count_fail_times_current_level");
    }
    return "waiting for a move";
}

// The in-play word banners (fail reasons, the reshuffle, praise) played since the journal mark,
// by the word of their layout, as " (messages: ...)".
std::string messages_since(size_t mark) {
    static const std::string kWordStem = "csb_effect1/word/effect_word_";
    std::string names;
    for (const eng::JournalEntry& e : eng::Journal::since(mark)) {
        // Searching backwards from position 0 matches only at the start of the text, so this is a
        // prefix test. A layout "csb_effect1/word/effect_word_good.csb" is listed as "good".
        if (e.kind != "layout" || e.text.rfind(kWordStem, 0) != 0) continue;
        std::string word = e.text.substr(kWordStem.size());
        if (word.size() > 4 && word.compare(word.size() - 4, 4, ".csb") == 0)
            word.resize(word.size() - 4);
        names += (names.empty() ? "" : ", ") + word;
    }
    return names.empty() ? "" : " (messages: " + names + ")";
}

// Frames until the board rests or the level has ended; -1 when still busy after max.
long settle_frames(PanelGame*& board, long max) {
    // The state is checked before the first frame, so a board already at rest gives 0. With max =
    // 10 there are up to 11 checks but only 10 frames; a negative max gives -1 at once.
    for (long i = 0; i <= max; ++i) {
        // The board is looked up again at every step, because a frame may leave the level and take
        // the board with it. The reference parameter hands the caller the current pointer, null
        // once the level is gone.
        board = running_panel_game();
        if (board == nullptr) return i;
        // A fail's offer or result comes by a timed step of the board: wait for it too.
        if (level_ended(*board) &&
            (board->node_board == nullptr || board->node_board->number_of_running_actions() == 0 ||
             board->succ_running))
            return i;
        if (!level_ended(*board) && board_at_rest(*board)) return i;
        if (i < max) tick(1);
    }
    return -1;
}

}  // namespace

PanelGame* running_panel_game() {
    eng::Scene* scene = eng::Director::instance()->running_scene();
    auto* layer = dynamic_cast<LayerGame*>(find(LayerGame::kLayerName, scene));
    // The layer keeps ownership. Look the board up again after running frames rather than holding
    // on to this pointer.
    return layer != nullptr ? layer->panel_game.get() : nullptr;
}

std::string settle_board(long max, std::string& error) {
    PanelGame* board = running_panel_game();
    // The comma sets `error` first and then returns the empty text; the same form is used in the
    // functions below.
    if (board == nullptr) return error = "no level in play", "";
    // Marking the journal before the frames run limits the messages to banners played while
    // settling.
    const size_t mark = eng::Journal::size();
    const long ran = settle_frames(board, max);
    if (ran < 0) return error = "still busy after " + std::to_string(max) + " frames", "";
    // Leaving the level while settling is a normal end, not an error, but there is no board left
    // to describe.
    if (board == nullptr)
        return "settled after " + std::to_string(ran) + " frames: left the level\n";
    return "settled after " + std::to_string(ran) + " frames: " + standing(*board) +
           messages_since(mark) + "\n";
}

std::string hint_board(std::string& error) {
    const PanelGame* board = running_panel_game();
    if (board == nullptr) return error = "no level in play", "";
    const std::vector<CellPoint> cells = next_move(*board);
    // Having no move is a valid answer, so `error` stays unset.
    if (cells.empty()) return "hint: no move\n";
    std::string text = "hint:";
    for (const CellPoint& p : cells) text += " " + cell_text(p);
    return text + "\n";
}

std::string auto_board(long count, std::string& error) {
    std::string text;
    for (long i = 1; i <= count; ++i) {
        PanelGame* board = running_panel_game();
        // The text so far is returned along with the error, so the report of earlier moves is not
        // lost.
        if (board == nullptr) return error = "no level in play", text;
        if (level_ended(*board)) break;
        const std::vector<CellPoint> cells = next_move(*board);
        if (cells.empty()) {
            text += "auto " + std::to_string(i) + ": no move\n";
            break;
        }
        // The mark is set before the touch, so that banners started by the touch itself are listed
        // too.
        const size_t mark = eng::Journal::size();
        const eng::Vec2 from = cell_world(*board, cells[0]);
        std::string move;
        if (cells.size() >= 2) {
            drag(from, cell_world(*board, cells[1]));
            move = "swap " + cell_text(cells[0]) + " " + direction(cells[0], cells[1]);
        } else {
            tap(from.x, from.y);
            tap(from.x, from.y);
            move = "touch " + cell_text(cells[0]) + " twice";
        }
        // This call also refreshes `board`; the pointer from before the move must not be used
        // after it.
        const long ran = settle_frames(board, kAutoSettleFrames);
        if (ran < 0) return error = "still busy after a move", text;
        text +=
            "auto " + std::to_string(i) + ": " + move + ", settled after " + std::to_string(ran) +
            " frames: " + (board != nullptr ? standing(*board) : std::string("left the level")) +
            messages_since(mark) + "\n";
        // Stopping here makes leaving the level a normal end; another round would find no board
        // and report an error.
        if (board == nullptr) break;
    }
    return text;
}

}  // namespace plat
