#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace eng {
namespace {

uint64_t g_arrivals = 0;
uint64_t g_tree_stamps = 0;

// Keeps every node of a list alive while it is walked: callbacks run during the walk may remove
// (and release) any of them. Entering, leaving and clean-up walk the children of every node of a
// subtree, and effect nodes come and go by the hundred in a turn: a short list is copied into the
// hold itself, with no allocation.
class HoldAll {
public:
    explicit HoldAll(const std::vector<Node*>& nodes) : count_(nodes.size()) {
        if (count_ > kInPlace) {
            heap_ = nodes;
            nodes_ = heap_.data();
        } else {
            std::copy(nodes.begin(), nodes.end(), in_place_);
            nodes_ = in_place_;
        }
        for (size_t i = 0; i < count_; ++i) nodes_[i]->retain();
    }
    HoldAll(const HoldAll&) = delete;
    HoldAll& operator=(const HoldAll&) = delete;
    ~HoldAll() {
        for (size_t i = 0; i < count_; ++i) nodes_[i]->release();
    }
    Node* const* begin() const { return nodes_; }
    Node* const* end() const { return nodes_ + count_; }

private:
    static constexpr size_t kInPlace = 16;
    size_t count_;
    Node** nodes_;
    Node* in_place_[kInPlace];
    std::vector<Node*> heap_;
};

// Exact sine and cosine for the quarter turns, so that a node turned by 90 degrees maps points
// without rounding noise. An infinite angle is no quarter turn (its remainder would not convert).
// Kept out of line: most nodes are not turned, and the transforms below test for that inline.
[[gnu::noinline]] void turned_sin_cos(double degrees, double& s, double& c) {
    const double turns = degrees / 90.0;
    if (std::isfinite(turns) && turns == std::floor(turns)) {
        const long q = static_cast<long>(std::fmod(turns, 4.0) + 4) % 4;
        static const double kSin[4] = {0, 1, 0, -1};
        static const double kCos[4] = {1, 0, -1, 0};
        s = kSin[q];
        c = kCos[q];
        return;
    }
    const double r = degrees * 3.14159265358979323846 / 180.0;
    s = std::sin(r);
    c = std::cos(r);
}

inline void sin_cos_degrees(double degrees, double& s, double& c) {
    if (degrees == 0) {
        s = 0;
        c = 1;
        return;
    }
    turned_sin_cos(degrees, s, c);
}

// The transform from a node's space into its parent's (node_to_parent_transform). Inline: a
// conversion into or out of world space (a touch, a target flying to its counter) composes one
// per ancestor, and each step's six values then stay in registers instead of going through a
// returned structure.
[[gnu::always_inline]] inline AffineTransform to_parent(const Node& node) {
    const Vec2& anchor = node.anchor_point();
    const Size& size = node.content_size();
    const double ax = double(anchor.x) * size.width;
    const double ay = double(anchor.y) * size.height;
    double px = node.position_x(), py = node.position_y();
    if (node.ignore_anchor_point_for_position()) {
        px += ax;
        py += ay;
    }
    double s = 0, c = 1;
    sin_cos_degrees(node.rotation(), s, c);
    // Clockwise rotation with y pointing up: (x, y) -> (c x + s y, -s x + c y).
    AffineTransform t;
    t.a = c * node.scale_x();
    t.b = -s * node.scale_x();
    t.c = s * node.scale_y();
    t.d = c * node.scale_y();
    t.tx = px - (t.a * ax + t.c * ay);
    t.ty = py - (t.b * ax + t.d * ay);
    return t;
}

Scheduler& scheduler() { return *Director::instance()->scheduler(); }
ActionManager& actions() { return *Director::instance()->action_manager(); }

}  // namespace

Node::Node() : tree_stamp_(++g_tree_stamps) {}

void Node::set_name(const std::string& name) {
    if (name == *name_) return;
    own_name_ = name;
    name_ = &own_name_;
    touch_tree();
}

void Node::set_lasting_name(const std::string* name) {
    if (name == nullptr) return set_name(std::string());
    if (name == name_ || *name == *name_) return;
    name_ = name;
    touch_tree();
}

void Node::touch_tree() {
    const uint64_t stamp = ++g_tree_stamps;
    for (Node* n = this; n; n = n->parent_) n->tree_stamp_ = stamp;
}

Node* Node::create() {
    Node* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::~Node() {
    // A node that goes without clean-up (released directly) must leave nothing behind that
    // points at it. Most effect nodes never had an action, a callback or a listener, or lost
    // them in their clean-up: the flags the managers keep on the node say so without a call.
    if (action_entry_ || may_be_scheduled_ || may_have_listeners_) {
        Director* director = Director::instance();
        if (action_entry_) director->action_manager()->forget_target(this);
        if (may_be_scheduled_) director->scheduler()->forget_target(this);
        if (may_have_listeners_) director->event_dispatcher()->forget_node(this);
    }
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children) {
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() { return true; }

// --- children ------------------------------------------------------------------------------

void Node::add_child(Node* child) { add_child(child, child ? child->z_ : 0); }

void Node::add_child(Node* child, int z) { child_holder()->insert_child(child, z); }

void Node::add_child(Node* child, int z, int tag) {
    if (!child || child->parent_) return;
    child->set_tag(tag);
    child_holder()->insert_child(child, z);
}

void Node::add_child(Node* child, int z, const std::string& name) {
    if (!child || child->parent_) return;
    child->set_name(name);
    child_holder()->insert_child(child, z);
}

void Node::insert_child(Node* child, int z) {
    if (!child || child->parent_ || child == this) return;
    // Only a node with children can be an ancestor of this one: most nodes added are leaves.
    if (!child->children_.empty())
        for (const Node* up = parent_; up; up = up->parent_)
            if (up == child) return;  // would make a cycle
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = ++g_arrivals;
    children_.push_back(child);
    touch_tree();
    if (running_) child->onEnter();
}

std::vector<Node*> Node::children_in_draw_order() const {
    std::vector<Node*> sorted = children_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Node* a, const Node* b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    return sorted;
}

Node* Node::child_by_name(const std::string& name) const {
    for (Node* child : children_)
        if (*child->name_ == name) return child;
    return nullptr;
}

Node* Node::child_by_tag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::remove_from_parent(bool cleanup) {
    if (parent_) parent_->remove_child(this, cleanup);
}

void Node::remove_child(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detach_child(child, cleanup);
}

void Node::remove_child_by_tag(int tag, bool cleanup) { remove_child(child_by_tag(tag), cleanup); }

void Node::remove_child_by_name(const std::string& name, bool cleanup) {
    remove_child(child_by_name(name), cleanup);
}

void Node::detach_child(Node* child, bool cleanup) {
    child->retain();  // the exit hooks may drop the last other reference
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The hooks may have moved the child already. A node is in a list once, so the search may
    // start at either end: in a turn's effect layers the removed child sits nearer the end, on
    // average (effects of different lengths come and go in no strict order).
    auto it = std::find(children_.rbegin(), children_.rend(), child);
    if (it != children_.rend() && child->parent_ == this) {
        children_.erase(std::next(it).base());
        child->parent_ = nullptr;
        touch_tree();
        child->release();
    }
    child->release();
}

void Node::remove_all_children(bool cleanup) {
    if (Node* holder = child_holder(); holder != this) return holder->remove_all_children(cleanup);
    HoldAll hold(children_);
    for (Node* child : hold)
        if (child->parent_ == this) detach_child(child, cleanup);
}

void Node::set_local_z_order(int z) {
    if (z == z_) return;
    z_ = z;
    arrival_ = ++g_arrivals;
}

// --- transform -----------------------------------------------------------------------------

Vec2 Node::anchor_point_in_points() const {
    return Vec2(anchor_.x * size_.width, anchor_.y * size_.height);
}

void Node::setScaleX(float sx) { scale_x_ = sx; }

void Node::setScaleY(float sy) { scale_y_ = sy; }

AffineTransform Node::node_to_parent_transform() const { return to_parent(*this); }

AffineTransform Node::parent_to_node_transform() const {
    return node_to_parent_transform().inverse();
}

AffineTransform Node::node_to_world_transform() const {
    AffineTransform t = to_parent(*this);
    for (const Node* up = parent_; up; up = up->parent_) t = to_parent(*up) * t;
    return t;
}

AffineTransform Node::world_to_node_transform() const {
    return node_to_world_transform().inverse();
}

Vec2 Node::convert_to_node_space(const Vec2& world) const {
    return world_to_node_transform().apply(world);
}

Vec2 Node::convert_to_world_space(const Vec2& local) const {
    return node_to_world_transform().apply(local);
}

Vec2 Node::convert_to_node_space_ar(const Vec2& world) const {
    return convert_to_node_space(world) - anchor_point_in_points();
}

Vec2 Node::convert_to_world_space_ar(const Vec2& local) const {
    return convert_to_world_space(local + anchor_point_in_points());
}

Rect Node::bounding_box() const { return node_to_parent_transform().apply(Rect(Vec2(), size_)); }

Rect Node::world_bounding_box() const {
    return node_to_world_transform().apply(Rect(Vec2(), size_));
}

bool Node::visible_on_screen() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- stage ---------------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    resume();
    if (children_.empty()) return;
    HoldAll hold(children_);
    for (Node* child : hold)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    running_ = false;
    pause();
    if (children_.empty()) return;
    HoldAll hold(children_);
    for (Node* child : hold)
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    // As stop_all_actions, unschedule_all_callbacks and unschedule_update, in that order, with
    // the director looked up once: every node of a removed subtree is cleaned up. Each manager
    // has nothing of a node whose flag is clear (the managers test the same flags), and most
    // nodes of an effect's tree have none of the three: no call for those.
    if (action_entry_ || may_be_scheduled_ || may_have_listeners_) {
        Director* director = Director::instance();
        if (action_entry_) director->action_manager()->remove_all_for(this);
        Scheduler* scheduler = director->scheduler();
        if (may_be_scheduled_) {
            scheduler->unschedule_all_for(this);
            scheduler->unschedule_update(this);
        }
        if (may_have_listeners_) director->event_dispatcher()->remove_listeners_for(this);
    }
    if (children_.empty()) return;
    HoldAll hold(children_);
    for (Node* child : hold) child->cleanup();
}

void Node::pause() { paused_ = true; }

void Node::resume() { paused_ = false; }

Scene* Node::scene() const {
    const Node* top = this;
    while (top->parent_) top = top->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

// --- actions -------------------------------------------------------------------------------

Action* Node::run_action(Action* action) {
    if (!action) return nullptr;
    actions().add_action(action, this);
    return action;
}

void Node::stop_action(Action* action) { actions().remove_action(action); }

void Node::stop_all_actions() { actions().remove_all_for(this); }

void Node::stop_all_actions_by_tag(int tag) { actions().remove_by_tag(tag, this); }

void Node::stop_all_actions_by_tags(const std::vector<int>& tags) {
    actions().remove_by_tags(tags, this);
}

Action* Node::action_by_tag(int tag) const { return actions().action_by_tag(tag, this); }

std::vector<Action*> Node::running_actions() const { return actions().actions_of(this); }

size_t Node::number_of_running_actions() const { return actions().count_for(this); }

// --- scheduled callbacks -------------------------------------------------------------------

void Node::update(float) {}

void Node::schedule_update() { scheduler().schedule_update(this); }

void Node::unschedule_update() { scheduler().unschedule_update(this); }

bool Node::update_scheduled() const { return scheduler().update_scheduled(this); }

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, key);
}

void Node::schedule_once(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }

void Node::unschedule_all_callbacks() { scheduler().unschedule_all_for(this); }

bool Node::scheduled(const std::string& key) const { return scheduler().scheduled(key, this); }

// --- dump ----------------------------------------------------------------------------------

std::string Node::dump() const {
    std::string out;
    dump_into(out, 0);
    return out;
}

void Node::dump_into(std::string& out, int depth) const {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += type_name();
    if (!name().empty()) out += " \"" + name() + "\"";
    if (tag_ != kInvalidTag) out += " tag=" + std::to_string(tag_);
    if (z_ != 0) out += " z=" + std::to_string(z_);
    out += " pos=" + to_text(position_);
    if (size_ != Size()) out += " size=" + to_text(size_);
    if (scale_x_ != 1 || scale_y_ != 1) {
        out += " scale=" + number_text(scale_x_);
        if (scale_y_ != scale_x_) out += "," + number_text(scale_y_);
    }
    if (rotation_ != 0) out += " rot=" + number_text(rotation_);
    if (opacity_ != 255) out += " opacity=" + std::to_string(opacity_);
    if (color_ != Color3B::white())
        out += " color=" + std::to_string(color_.r) + "," + std::to_string(color_.g) + "," +
               std::to_string(color_.b);
    if (!visible_) out += " hidden";
    out += describe();
    out += "\n";
    for (const Node* child : children_) child->dump_into(out, depth + 1);
}

}  // namespace eng
