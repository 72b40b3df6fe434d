#include "testkit/Stage.h"

#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Journal.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Widget.h"

namespace tk {
namespace {
eng::Director& director() { return *eng::Director::instance(); }
eng::EventDispatcher& events() { return *director().event_dispatcher(); }
constexpr int kTouchId = 0;
}  // namespace

void tick(int n) {
    for (int i = 0; i < n; ++i) director().tick();
}

int run_until_idle(int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (director().idle()) return i;
        director().tick();
    }
    return director().idle() ? max_frames : -1;
}

void tap(float x, float y) {
    events().dispatch_touch_began(kTouchId, eng::Vec2(x, y));
    events().dispatch_touch_ended(kTouchId, eng::Vec2(x, y));
}

void drag(const eng::Vec2& from, const eng::Vec2& to, int steps, int frames_per_step) {
    if (steps < 1) steps = 1;
    events().dispatch_touch_began(kTouchId, from);
    tick(frames_per_step);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        events().dispatch_touch_moved(kTouchId, from + (to - from) * t);
        tick(frames_per_step);
    }
    events().dispatch_touch_ended(kTouchId, to);
}

bool tap_node(const std::string& name) {
    const eng::Node* node = find(name);
    if (!node) return false;
    const eng::Rect box = node->world_bounding_box();
    tap(box.mid_x(), box.mid_y());
    return true;
}

bool click(eng::Node* node) {
    auto* widget = dynamic_cast<eng::Widget*>(node);
    if (!widget || !widget->can_take_touch()) return false;
    const eng::Size size = widget->content_size();
    const eng::Vec2 at = widget->convert_to_world_space(eng::Vec2(size.width / 2, size.height / 2));
    eng::Retained<eng::Widget> keep(widget);  // the click may remove it
    const unsigned before = widget->click_count();
    tap(at.x, at.y);
    return widget->click_count() > before;
}

bool click(const std::string& name) { return click(find(name)); }

void key_release(eng::KeyCode code) {
    events().dispatch_key(code, true);
    events().dispatch_key(code, false);
}

eng::Node* find(const std::string& name, const eng::Node* root) {
    if (!root) root = director().running_scene();
    if (!root) return nullptr;
    if (root->name() == name) return const_cast<eng::Node*>(root);
    for (const eng::Node* child : root->children())
        if (eng::Node* found = find(name, child)) return found;
    return nullptr;
}

std::vector<std::string> walk_names(const eng::Node* root) {
    std::vector<std::string> out;
    if (!root) return out;
    out.push_back(root->name());
    for (const eng::Node* child : root->children()) {
        const std::vector<std::string> below = walk_names(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

std::vector<std::string> action_names(const eng::Node* node) {
    std::vector<std::string> out;
    for (const eng::Action* a : node->running_actions()) {
        std::string text = a->type_name();
        if (a->tag() != eng::Action::kInvalidTag) text += "#" + std::to_string(a->tag());
        out.push_back(text);
    }
    return out;
}

void Stage::SetUp() {
    Fresh::SetUp();
    scene_ = eng::Scene::create();
    ASSERT_NE(scene_, nullptr);
    scene_->set_name("stage");
    director().run_with_scene(scene_);
    director().tick();
    ASSERT_EQ(director().running_scene(), scene_);
    eng::Clock::reset();
    eng::Journal::clear();
}

}  // namespace tk
