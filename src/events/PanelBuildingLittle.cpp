/*
 * Draws the building task's progress from a count of wins. Static helpers turn the count into bar
 * frames, a building stage and box visibility, and of_set_stage applies them; with grow it shows
 * the state before the last win and queues of_play_grew to move on. The time label refreshes
 * itself through a second queued step. Both steps run as tagged actions on the layout and call
 * back into the panel.
 */
#include "events/PanelBuildingLittle.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/SkeletonNode.h"
#include "engine/Timeline.h"
#include "events/TiloBuildingLittle.h"
#include "foundation/ButtonBind.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

#include <algorithm>

const char* const PanelBuildingLittle::kLayout = "csb_ui_building/snowman/panel_snowman_ui.csb";
const char* const PanelBuildingLittle::kBar = "csb_ui_building/snowman/node_loading_bar.csb";

namespace {

constexpr int kBoxes = 3;
constexpr int kFramesPerStep = 21;
constexpr float kGrowDelay = 1.6f;
constexpr int kStageMax = 6;
// The panel's own steps on its layout, which call back into the panel: stopped when it goes.
constexpr int kRefreshTag = 0x5e1f;
constexpr int kGrowTag = 0x5e20;
constexpr float kRefreshSeconds = 1.0f;
// The box thresholds: box i stays while the wins are below its bound (one higher with grow).
constexpr int kBoxBounds[kBoxes] = {2, 6, 12};

eng::Node* find(eng::Node* root, const std::string& name) {
    return PUI::of_find_by_name(root, name);
}

}  // namespace

PanelBuildingLittle::PanelBuildingLittle(eng::Node* layer) : owner(layer) {
    root = eng::LayoutLoader::create_node(kLayout);
    if (root == nullptr || owner == nullptr) {
        // A null root marks a panel that was not built; of_set_stage, of_refresh_time_left,
        // of_play_hide and the destructor test it and return.
        root = nullptr;
        return;
    }
    root_hold_ = eng::Retained<eng::Node>(root);
    if (g != nullptr) g->of_set_ui_by_country(root);
    root->set_position(0, 0);
    // A visible width of 960 gives scale 2, so a layout 480 units wide fills the screen.
    root->setScale(eng::Director::instance()->visible_size().width / 480);
    owner->add_child(root, 960);
    if (eng::Timeline* opening = eng::LayoutLoader::create_timeline(kLayout)) {
        root->run_action(opening);
        opening->play(0, 20, false);
    }
    for (int i = 0; i < kBoxes; ++i)
        of_bind_button(root, "button_box" + std::to_string(i), [this, i] { on_box(i); });
    // No box has the number 999, so this hides the three gift messages before the first tap.
    on_box(999);
    if (eng::Node* bar = find(root, "node_progress")) {
        // Held for the panel's life, because of_set_stage and of_play_grew move this same timeline
        // to new frames.
        bar_timeline_ = eng::Retained<eng::Timeline>(eng::LayoutLoader::create_timeline(kBar));
        if (bar_timeline_) bar->run_action(bar_timeline_.get());
    }
    if (g != nullptr && g->snowman_skeleton != nullptr) {
        building = eng::SkeletonNode::create_with_data(g->snowman_skeleton);
        eng::Node* holder = find(root, "node_building");
        if (building != nullptr && holder != nullptr) {
            building->set_position(0, 0);
            // Hidden until play_idle or of_play_grew gives it an animation.
            building->set_visible(false);
            holder->add_child(building, 0);
        } else {
            // Without its holder the skeleton is not in the tree, and the null pointer makes later
            // calls skip it.
            building = nullptr;
        }
    }
    time_label = find(root, "label_time_left");
    of_refresh_time_left();
}

PanelBuildingLittle::~PanelBuildingLittle() {
    // The layout may outlive the panel on its owner (its hide timeline still playing).
    if (root == nullptr) return;
    // root_hold_ keeps the layout valid here even when the owner dropped it first. Without these
    // stops a pending step would call into a destroyed panel.
    root->stop_all_actions_by_tag(kRefreshTag);
    root->stop_all_actions_by_tag(kGrowTag);
}

// Win 1 starts at frame 0, win 2 at 21 and win 12 at 231; the clamp gives 0 wins frame 0 instead
// of -21.
int PanelBuildingLittle::of_bar_start(int wins) { return std::max(kFramesPerStep * (wins - 1), 0); }

// Win 1 ends at frame 20 and win 2 at 41, each one frame short of the next start.
int PanelBuildingLittle::of_bar_end(int wins) { return wins >= 1 ? of_bar_start(wins) + 20 : 0; }

bool PanelBuildingLittle::of_box_shown(int box, int wins, bool grow) {
    if (box < 0 || box >= kBoxes) return false;
    // At 2 wins box 0 is gone, as 2 < 2 fails; with grow 2 < 3 holds, so the box just reached is
    // still there while the bar fills.
    return wins < kBoxBounds[box] + (grow ? 1 : 0);
}

int PanelBuildingLittle::of_stage_of(int wins, bool grow) {
    // At 4 wins the stage is 2; with grow it is 3 / 2 = 1, the stage the building grows out of. 12
    // wins give 6, and more wins do not go past it.
    const int steps = grow ? (wins >= 1 ? wins - 1 : 0) : wins;
    return std::min(std::max(steps, 0) / 2, kStageMax);
}

void PanelBuildingLittle::play_idle(int stage) {
    if (building == nullptr) return;
    building->set_animation(0, "normal_stage" + std::to_string(stage), true);
    building->set_visible(true);
}

void PanelBuildingLittle::of_set_stage(int wins, bool grow) {
    if (root == nullptr) return;
    const int start = of_bar_start(wins);
    const int end = of_bar_end(wins);
    play_idle(of_stage_of(wins, grow));
    if (grow) {
        // At 4 wins the bar waits at frame 63 and later plays to 83; without grow it stands at 83
        // at once.
        if (bar_timeline_) bar_timeline_->pause_at(start);
        eng::Action* step = eng::Sequence::create(
            eng::DelayTime::create(kGrowDelay),
            eng::CallFunc::create([this, wins, start, end] { of_play_grew(wins, start, end); }));
        step->set_tag(kGrowTag);
        root->run_action(step);
    } else if (bar_timeline_) {
        bar_timeline_->pause_at(end);
    }
    of_hide_box(wins, grow);
}

void PanelBuildingLittle::of_play_grew(int wins, int from_frame, int to_frame) {
    if (bar_timeline_) bar_timeline_->play(from_frame, to_frame, false);
    const int stage = of_stage_of(wins, false);
    // The stage is wins / 2, so it changes on even counts: 4 wins play grew_stage2 once, with
    // normal_stage2 queued behind it as a loop. At 5 wins the stage is still 2 and the building
    // only idles.
    if (wins > 0 && wins % 2 == 0 && building != nullptr) {
        building->set_animation(0, "grew_stage" + std::to_string(stage), false);
        building->add_animation(0, "normal_stage" + std::to_string(stage), true);
        building->set_visible(true);
        // The effect's folder follows the role of the current task, while the panel's own layout
        // paths are fixed.
        const std::string role = g != nullptr && g->building_little != nullptr
                                     ? g->building_little->role_name
                                     : std::string("snowman");
        PUI::of_create_movie_by_csb_once(find(root, "node_grew_effect"),
                                         "csb_ui_building/" + role + "/effect_grew_once.csb", 0, 0,
                                         1, 1);
        return;
    }
    play_idle(stage);
}

void PanelBuildingLittle::of_refresh_time_left() {
    if (root == nullptr) return;
    // Armed first, on the layout: it ends with the layout or with the panel.
    eng::Action* next =
        eng::Sequence::create(eng::DelayTime::create(kRefreshSeconds),
                              eng::CallFunc::create([this] { of_refresh_time_left(); }));
    next->set_tag(kRefreshTag);
    root->run_action(next);
    if (g != nullptr && g->building_little != nullptr)
        PUI::of_set_string(time_label, g->building_little->of_get_left_time());
}

void PanelBuildingLittle::of_hide_box(int wins, bool grow) {
    for (int i = 0; i < kBoxes; ++i)
        if (eng::Node* box = find(root, "button_box" + std::to_string(i)))
            box->set_visible(of_box_shown(i, wins, grow));
}

void PanelBuildingLittle::of_play_hide() {
    if (root == nullptr) return;
    if (eng::Timeline* closing = eng::LayoutLoader::create_timeline(kLayout)) {
        root->run_action(closing);
        closing->play(30, false);
    }
}

void PanelBuildingLittle::on_box(int box) {
    for (int j = 0; j < kBoxes; ++j) {
        eng::Node* holder = find(root, "button_box" + std::to_string(j));
        // The message is looked up inside its own button, since the boxes use the same name for
        // it.
        eng::Node* message = holder != nullptr ? find(holder, "sp_gift_msg") : nullptr;
        if (message == nullptr) continue;
        message->set_visible(j == box && !message->visible());
    }
}
