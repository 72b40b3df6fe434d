// The three ways out of the level scene. Every one first stops what could still reach the board
// or the panels (touches, the clock and every pending step, the board's steps, the result
// panel's steps, the frame update); the panels are deleted and the scene replaced only in a step
// of a later frame, so the dialog or panel that asked for the close has returned by then.
#include "level/LayerGame.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Timeline.h"
#include "events/LayerThirdModel.h"
#include "events/TiloCompetition.h"
#include "foundation/PUI.h"
#include "frontend/LayerStageMap.h"
#include "level/PanelDown.h"
#include "level/PanelFinish.h"
#include "level/PanelUp.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "play/PanelGame.h"

namespace {

constexpr char kLeafLayout[] = "csb_symbol_spine1/spine_loading/csb_leaves_loading.csb";
constexpr char kLeafName[] = "csb_leaves_loading_gaming";
constexpr char kLeafSound[] = "music/sound_ui_leaf_open.mp3";
constexpr int kLeafZ = 2000;
constexpr int kLeafLastFrame = 25;
constexpr float kLeafSeconds = 1;

// Stops the actions of a node and of everything below it.
void stop_actions_below(eng::Node* node) {
    if (node == nullptr) return;
    node->stop_all_actions();
    for (eng::Node* child : node->children_snapshot()) stop_actions_below(child);
}

void replace_scene(eng::Scene* scene) {
    if (scene != nullptr) eng::Director::instance()->replace_scene(scene);
}

// The side-mode screen's enter type for the side-mode result: 2 still playing (from the map),
// 1 lost, 0 won; -1 for a result that leads elsewhere.
int side_mode_enter(int result) {
    switch (result) {
        case -1:
            return 2;
        case 0:
            return 1;
        case 1:
            return 0;
        default:
            return -1;
    }
}

}  // namespace

void LayerGame::of_stop_board() {
    if (touch_listener != nullptr) {
        eng::Director::instance()->event_dispatcher()->remove_listener(touch_listener);
        touch_listener = nullptr;
    }
    stop_all_actions();
    if (panel_game != nullptr) stop_actions_below(panel_game->node_board);
    if (panel_finish != nullptr) stop_actions_below(panel_finish->node_result);
    unschedule_update();
}

void LayerGame::of_run_next_frame(std::function<void()> finish) {
    const int64_t frame = eng::Director::instance()->frames();
    // An action added while this frame's actions step may still run in this frame: it then
    // waits one more step.
    of_run_step(0, [this, frame, finish] {
        if (eng::Director::instance()->frames() == frame) {
            of_run_next_frame(finish);
        } else {
            finish();
        }
    });
}

void LayerGame::do_close(bool retry) {
    if (closing_) return;
    closing_ = true;
    of_stop_board();
    if (g != nullptr && g->competition != nullptr) g->competition->lines_pending = 0;
    if (panel_finish != nullptr && panel_finish->node_result != nullptr)
        panel_finish->node_result->set_visible(false);

    const int enter =
        g != nullptr && g->mode_id == "003" ? side_mode_enter(g->third_model_result) : -1;
    if (enter >= 0) {
        of_run_next_frame([this, enter] {
            do_close_deal();
            replace_scene(LayerThirdModel::createScene(enter));
        });
        return;
    }
    if (retry) {
        // The manager has already moved to the level to play.
        of_run_next_frame([this] {
            do_close_deal();
            replace_scene(LayerGame::createScene());
        });
        return;
    }

    if (eng::Node* leaves = eng::LayoutLoader::create_node(kLeafLayout)) {
        const eng::Size size = eng::Director::instance()->visible_size();
        const float sx = size.width / 480;
        const float sy = size.height / 800;
        leaves->set_name(kLeafName);
        leaves->setScale(sx, sy);
        const eng::Size own = leaves->content_size();
        leaves->set_position((size.width - own.width * sx) / 2,
                             (size.height - own.height * sy) / 2);
        add_child(leaves, kLeafZ);
        if (eng::Timeline* timeline = eng::LayoutLoader::create_timeline(kLeafLayout)) {
            leaves->run_action(timeline);
            timeline->play(0, kLeafLastFrame, false);
        }
        PUI::of_set_loading(leaves, true);
        if (g != nullptr) g->of_set_ui_by_country(leaves);
    }
    if (g != nullptr) g->play_sound(kLeafSound);
    of_run_step(kLeafSeconds, [this] { do_close_popsecne_post(); });
}

void LayerGame::do_close_deal() {
    remove_all_children(true);
    stop_all_actions();
    unschedule_update();
    of_delete_panels();
}

void LayerGame::do_close_popsecne_post() {
    do_close_deal();
    if (g != nullptr && g->stage != nullptr) {
        g->stage->from_menu = false;
        g->pending_string = "open_group_from_gaming";
        g->stage->of_refresh_group_info();
        g->stage->of_refresh_group_selected_by_level(static_cast<int>(g->current_level));
    } else if (g != nullptr) {
        g->pending_string = "open_group_from_gaming";
    }
    replace_scene(LayerStageMap::createScene());
}
