/*
 * Turns plain requests into the touches, key events and frames a device would deliver, all sent
 * through the one Director and its EventDispatcher. A click by name runs find, then click_refusal,
 * then tap, and is judged by the node's own click counter before and after. Touches go out at once
 * with no frame run unless the caller asks for some, so whatever a touch leaves for later frames
 * needs tick or run_until_idle afterwards.
 */
#include "platform/Drive.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Widget.h"

namespace plat {
namespace {

eng::Director& director() { return *eng::Director::instance(); }
eng::EventDispatcher& events() { return *director().event_dispatcher(); }

// One finger is enough for every gesture the game knows.
constexpr int kTouchId = 0;

// How often the node has taken a click so far: a widget's clicks, a menu item's activations.
unsigned clicks_of(const eng::Node* node) {
    if (const auto* widget = dynamic_cast<const eng::Widget*>(node)) return widget->click_count();
    if (const auto* item = dynamic_cast<const eng::MenuItem*>(node))
        return item->activation_count();
    return 0;
}

}  // namespace

void tick(int n) {
    for (int i = 0; i < n; ++i) director().tick();
}

int run_until_idle(int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        // Tested before each frame, so an engine that is already idle returns 0 without running
        // one.
        if (director().idle()) return i;
        director().tick();
    }
    // The last frame has not been tested yet: with max_frames 3, an engine that falls idle during
    // the third frame gives 3, not -1.
    return director().idle() ? max_frames : -1;
}

void tap(float x, float y) {
    events().dispatch_touch_began(kTouchId, eng::Vec2(x, y));
    events().dispatch_touch_ended(kTouchId, eng::Vec2(x, y));
}

void drag(const eng::Vec2& from, const eng::Vec2& to, int steps, int frames_per_step) {
    // At least one move is sent, so the touch reaches `to` before it ends there.
    if (steps < 1) steps = 1;
    events().dispatch_touch_began(kTouchId, from);
    tick(frames_per_step);
    for (int i = 1; i <= steps; ++i) {
        // The cast keeps the division from truncating to 0; with 5 steps t goes 0.2, 0.4 and so on
        // up to 1.
        const float t = static_cast<float>(i) / steps;
        events().dispatch_touch_moved(kTouchId, from + (to - from) * t);
        tick(frames_per_step);
    }
    events().dispatch_touch_ended(kTouchId, to);
}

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

std::string click_refusal(const eng::Node* node) {
    if (!node) return "not there";
    const auto* widget = dynamic_cast<const eng::Widget*>(node);
    const auto* item = dynamic_cast<const eng::MenuItem*>(node);
    if (!widget && !item) return "not a button";
    // The first reason that applies wins, so a node that is both off stage and disabled answers
    // "off stage".
    if (!node->running()) return "off stage";
    if (!node->visible_on_screen()) return "hidden";
    if (widget) {
        if (!widget->enabled()) return "disabled";
        if (!widget->touch_enabled()) return "not touchable";
        return "";
    }
    // An item can be blocked by its menu as well as by itself; one whose parent is no Menu is
    // judged by its own switch alone.
    const auto* menu = dynamic_cast<const eng::Menu*>(item->parent());
    if (!item->enabled() || (menu && !menu->enabled())) return "disabled";
    return "";
}

bool click(eng::Node* node) {
    if (!click_refusal(node).empty()) return false;
    const eng::Size size = node->content_size();
    // The centre is taken in the node's own space and then converted, so a 100 x 40 node is tapped
    // at its local (50, 20) wherever it stands.
    const eng::Vec2 at = node->convert_to_world_space(eng::Vec2(size.width / 2, size.height / 2));
    eng::Retained<eng::Node> keep(node);  // the click may remove it
    const unsigned before = clicks_of(node);
    tap(at.x, at.y);
    // A tap caught by something else leaves this counter as it was, which gives false. The node is
    // read after the tap, hence the reference held above.
    return clicks_of(node) > before;
}

bool click(const std::string& name) { return click(find(name)); }

}  // namespace plat
