#include "GameCommands.h"

#include "LevelPrint.h"
#include "platform/Drive.h"

#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/Director.h"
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
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "play/PanelGame.h"

#include <algorithm>

namespace plat {
namespace {

constexpr int kOpenZ = 999;
// Where the pre-level dialog puts the booster purchase dialog.
constexpr int kBoosterDialogZ = 990;

// The open dialogs under a node, in drawing order (the last one drawn on top).
void open_dialogs(eng::Node* node, std::vector<DialogPub*>& out) {
    for (eng::Node* child : node->children_in_draw_order()) {
        auto* dialog = dynamic_cast<DialogPub*>(child);
        if (dialog != nullptr && dialog->counted() && !dialog->closing()) out.push_back(dialog);
        open_dialogs(child, out);
    }
}

// The dialogs open_screen knows: each opens on the parent at z 999 without a listener.
struct Openable {
    const char* name;
    DialogPub* (*open)(eng::Node* parent);
};

template <class D>
DialogPub* open_dialog(eng::Node* parent) {
    return D::make(parent, kOpenZ, nullptr);
}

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
    manager.of_init_model("001");
    TiloStage* stage = manager.stage.get();
    const long levels = std::min<long>(count, stage != nullptr ? stage->of_count() : 0);
    for (long i = 0; i < levels; ++i) {
        if (manager.of_start(static_cast<int>(i)) != 1) {
            error = "level " + PF::tostring(i + 1) + " cannot start";
            return "";
        }
        manager.of_open_next();
        TiloStagePoint& point = stage->points[static_cast<size_t>(i)];
        // A first win counts one star for the star chest.
        if (point.best_score <= 0) TiloAchievement::of_add_key(TiloAchievement::kCountStars);
        point.stars = std::max<int64_t>(point.stars, 1);
        const int64_t score = std::max<int64_t>(manager.target->star_score[1], 1);
        point.best_score = std::max(point.best_score, score);
        stage->of_save_stage();
    }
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
    const std::string name = dialog->type_name();
    dialog->of_send_action(static_cast<DialogAction>(code));
    return name + " reports " + PF::tostring(code) + "\n";
}

std::string open_booster_dialog(const std::string& booster, std::string& error) {
    eng::Scene* scene = eng::Director::instance()->running_scene();
    std::vector<DialogPub*> dialogs;
    if (scene != nullptr) open_dialogs(scene, dialogs);
    eng::Node* owner = nullptr;
    if (!dialogs.empty()) {
        owner = dialogs.back();
    } else if (scene != nullptr && !scene->children().empty()) {
        owner = scene->children().front();
    }
    if (owner == nullptr || g == nullptr) {
        error = "no screen to open the booster dialog on";
        return "";
    }
    g->pending_string = booster;
    DialogBuyMagic* dialog =
        DialogBuyMagic::make(owner, kBoosterDialogZ, dynamic_cast<DialogListener*>(owner));
    if (dialog == nullptr) {
        error = "the booster dialog could not be built";
        return "";
    }
    return "booster dialog for " + booster + " on " + owner->type_name() + "\n";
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
    if (layer == nullptr || layer->panel_game == nullptr || g == nullptr || !g->screen) {
        error = "no level scene is running";
        return nullptr;
    }
    return layer->panel_game.get();
}

bool level_input() {
    const LayerGame* layer = running_level();
    return layer != nullptr && layer->input_enabled;
}

eng::Vec2 world_centre(const PanelGame& board, int row, int col) {
    const eng::Vec2 local = board.of_cell_centre(row, col);
    return board.sp_clip_back != nullptr ? board.sp_clip_back->convert_to_world_space(local)
                                         : local;
}

std::string cell_name(int row, int col) { return PF::tostring(row) + " " + PF::tostring(col); }

// What a touch did, from the moves used and the input lock before and after it.
std::string outcome(const PanelGame& board, int64_t moves_used_before, bool locked_before) {
    if (locked_before && g->moves_used == moves_used_before) return "not taken, the board is busy";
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
    if (LayerGame* layer = running_level())
        if (const PanelGame* board = layer->panel_game.get())
            text += std::string("input: ") +
                    (layer->input_enabled && !board->touch_lock ? "open" : "closed") + "\n";
    return text;
}

std::string swap_cell(int row, int col, const std::string& direction, std::string& error) {
    PanelGame* board = running_board(error);
    if (board == nullptr) return "";
    if (!board->is_on_board(row, col)) {
        error = "cell " + cell_name(row, col) + " is off the board";
        return "";
    }
    int to_row = row, to_col = col;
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
    const bool booster_waits = g->magic != nullptr && g->magic->is_have_doing_tool_wait_touch();
    const eng::Vec2 at = world_centre(*board, row, col);
    tap(at.x, at.y);
    if (twice) {
        tick(6);
        tap(at.x, at.y);
    }
    // A booster that acted is deselected; one that still waits took nothing.
    const bool booster_used =
        booster_waits && !locked && !g->magic->is_have_doing_tool_wait_touch();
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

std::string settle_board(long max_frames, std::string& error) {
    PanelGame* board = running_board(error);
    if (board == nullptr) return "";
    long frames = 0;
    auto open = [board] { return level_input() && !board->touch_lock && board->flight_hold == 0; };
    while (!open() && frames < max_frames) {
        tick(1);
        ++frames;
        board = running_board(error);
        if (board == nullptr) {
            error.clear();
            return "settle: the level scene closed after " + PF::tostring(frames) + " frames\n";
        }
    }
    return open() ? "settled after " + PF::tostring(frames) + " frames\n"
                  : "still busy after " + PF::tostring(frames) + " frames\n";
}

}  // namespace plat
