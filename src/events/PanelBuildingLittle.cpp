#include "events/PanelBuildingLittle.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Timeline.h"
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
// The box thresholds: box i stays while the wins are below its bound (one higher with grow).
constexpr int kBoxBounds[kBoxes] = {2, 6, 12};

eng::Node* find(eng::Node* root, const std::string& name) {
    return PUI::of_find_by_name(root, name);
}

}  // namespace

PanelBuildingLittle::PanelBuildingLittle(eng::Node* layer) : owner(layer) {
    root = eng::LayoutLoader::create_node(kLayout);
    if (root == nullptr || owner == nullptr) {
        root = nullptr;
        return;
    }
    root_hold_ = eng::Retained<eng::Node>(root);
    if (g != nullptr) g->of_set_ui_by_country(root);
    root->set_position(0, 0);
    root->setScale(eng::Director::instance()->visible_size().width / 480);
    owner->add_child(root, 960);
    if (eng::Timeline* opening = eng::LayoutLoader::create_timeline(kLayout)) {
        root->run_action(opening);
        opening->play(0, 20, false);
    }
    for (int i = 0; i < kBoxes; ++i)
        of_bind_button(root, "button_box" + std::to_string(i), [this, i] { on_box(i); });
    on_box(999);
    if (eng::Node* bar = find(root, "node_progress")) {
        bar_timeline_ = eng::Retained<eng::Timeline>(eng::LayoutLoader::create_timeline(kBar));
        if (bar_timeline_) bar->run_action(bar_timeline_.get());
    }
}

PanelBuildingLittle::~PanelBuildingLittle() = default;

int PanelBuildingLittle::of_bar_start(int wins) { return std::max(kFramesPerStep * (wins - 1), 0); }

int PanelBuildingLittle::of_bar_end(int wins) { return wins >= 1 ? of_bar_start(wins) + 20 : 0; }

bool PanelBuildingLittle::of_box_shown(int box, int wins, bool grow) {
    if (box < 0 || box >= kBoxes) return false;
    return wins < kBoxBounds[box] + (grow ? 1 : 0);
}

void PanelBuildingLittle::of_set_stage(int wins, bool grow) {
    const int start = of_bar_start(wins);
    const int end = of_bar_end(wins);
    if (bar_timeline_) {
        if (grow) {
            bar_timeline_->pause_at(start);
            eng::Retained<eng::Timeline> bar = bar_timeline_;
            root->run_action(eng::Sequence::create(
                eng::DelayTime::create(kGrowDelay),
                eng::CallFunc::create([bar, start, end] { bar->play(start, end, false); })));
        } else {
            bar_timeline_->pause_at(end);
        }
    }
    of_hide_box(wins, grow);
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
        eng::Node* message = holder != nullptr ? find(holder, "sp_gift_msg") : nullptr;
        if (message == nullptr) continue;
        message->set_visible(j == box && !message->visible());
    }
}
