#pragma once
// The scene-graph node: a named, tagged element with children, a transform (position, anchor,
// content size, scale, clockwise rotation), visibility, opacity and colour, its own actions and
// scheduled callbacks. Nodes are reference counted; a parent owns its children. A node is "on
// stage" (running) while it hangs under the running scene; its actions and callbacks pause while
// it is off stage and go away with its clean-up.

#include "engine/AffineTransform.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Action;
struct ActionEntry;
class Scene;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A new, initialised, autoreleased node; null when init fails.
    static Node* create();
    ~Node() override;

    // Initialisation hook of every node class; a subclass calls its base's init first.
    virtual bool init();

    // --- identity -------------------------------------------------------------------------
    const std::string& name() const { return *name_; }
    void set_name(const std::string& name);
    // The same with a text that lasts as long as the program (lasting_text in
    // SpriteFrameCache.h), which the node points at instead of copying it: a layout names the
    // nodes of every movie it builds with the few names its file holds. Null is "".
    void set_lasting_name(const std::string* name);
    int tag() const { return tag_; }
    void set_tag(int tag) { tag_ = tag; }
    // The class as a dump shows it ("Node", "Sprite", ...).
    virtual std::string type_name() const { return "Node"; }

    // --- children -------------------------------------------------------------------------
    // Adds a child (retained) at a z-order; a node that already has a parent, the node itself
    // or one of its ancestors is refused. A child added under a running node enters the stage.
    // A node that keeps its content in a container of its own (a scroll view) puts the child
    // there (child_holder).
    void add_child(Node* child);
    void add_child(Node* child, int z);
    void add_child(Node* child, int z, int tag);
    void add_child(Node* child, int z, const std::string& name);
    // Room for n more children where add_child puts them, so that a builder that knows how
    // many it adds grows the list once instead of doubling it child by child.
    void reserve_children(size_t n) {
        std::vector<Node*>& list = child_holder()->children_;
        list.reserve(list.size() + n);
    }

    Node* parent() const { return parent_; }
    // Children in the order they were added (insertion order, whatever their z).
    const std::vector<Node*>& children() const { return children_; }
    // A copy of the child list, safe to walk while children are removed.
    std::vector<Node*> children_snapshot() const { return children_; }
    // Children in drawing order: by z-order, then by arrival. Touches go the other way round.
    std::vector<Node*> children_in_draw_order() const;
    size_t child_count() const { return children_.size(); }
    // First direct child with this name / tag (insertion order); null when none.
    Node* child_by_name(const std::string& name) const;
    Node* child_by_tag(int tag) const;

    // Removing a child makes it leave the stage; with clean-up its actions, scheduled callbacks
    // and event listeners (and those of its subtree) go too. The parent releases it: a node
    // removed inside its own callback lives on until that callback returns.
    void remove_from_parent(bool cleanup = true);
    void remove_child(Node* child, bool cleanup = true);
    void remove_child_by_tag(int tag, bool cleanup = true);
    void remove_child_by_name(const std::string& name, bool cleanup = true);
    // Of the child holder (the node itself unless it has a container).
    void remove_all_children(bool cleanup = true);

    // --- z-order --------------------------------------------------------------------------
    int local_z_order() const { return z_; }
    // A changed z-order also counts as a new arrival among siblings of the same z.
    void set_local_z_order(int z);
    uint64_t order_of_arrival() const { return arrival_; }

    // A stamp that changes whenever a node is added to or removed from this subtree, or a node
    // in it is renamed: a lookup by name under this node (a timeline's tracks) is kept while the
    // stamp stands. Stamps are unique across nodes, so a new node never shows an old stamp.
    uint64_t tree_stamp() const { return tree_stamp_; }

    // --- transform ------------------------------------------------------------------------
    const Vec2& position() const { return position_; }
    float position_x() const { return position_.x; }
    float position_y() const { return position_.y; }
    void set_position(const Vec2& p) { position_ = p; }
    void set_position(float x, float y) { position_ = Vec2(x, y); }
    void set_position_x(float x) { position_.x = x; }
    void set_position_y(float y) { position_.y = y; }

    // Anchor as a fraction of the content size; the point that sits on the position and around
    // which the node scales and turns.
    const Vec2& anchor_point() const { return anchor_; }
    void set_anchor_point(const Vec2& a) { anchor_ = a; }
    Vec2 anchor_point_in_points() const;
    // When set, the position places the node's lower-left corner instead of its anchor (scenes
    // and layers); the anchor still is the pivot of scale and rotation.
    bool ignore_anchor_point_for_position() const { return ignore_anchor_; }
    void set_ignore_anchor_point_for_position(bool on) { ignore_anchor_ = on; }

    const Size& content_size() const { return size_; }
    virtual void set_content_size(const Size& size) { size_ = size; }

    // Scale hooks: subclasses may override them (and must call the base to set the values).
    // Inline, so that the callers of every tick (timelines, scale actions) store the values
    // straight away on the many nodes that keep the base hooks.
    virtual void setScale(float s) {
        scale_x_ = s;
        scale_y_ = s;
    }
    virtual void setScale(float sx, float sy) {
        scale_x_ = sx;
        scale_y_ = sy;
    }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale (a uniform scale reads the same on both axes).
    float scale() const { return scale_x_; }
    float scale_x() const { return scale_x_; }
    float scale_y() const { return scale_y_; }

    // Degrees, clockwise.
    float rotation() const { return rotation_; }
    void set_rotation(float degrees) { rotation_ = degrees; }

    // Transform from this node's space into its parent's (and back), and into world space.
    AffineTransform node_to_parent_transform() const;
    AffineTransform parent_to_node_transform() const;
    AffineTransform node_to_world_transform() const;
    AffineTransform world_to_node_transform() const;
    Vec2 convert_to_node_space(const Vec2& world) const;
    Vec2 convert_to_world_space(const Vec2& local) const;
    // The same, with local points measured from the anchor instead of the lower-left corner.
    Vec2 convert_to_node_space_ar(const Vec2& world) const;
    Vec2 convert_to_world_space_ar(const Vec2& local) const;
    // The content rectangle in the parent's space (axis-aligned box around it).
    Rect bounding_box() const;
    // The content rectangle in world space (axis-aligned box around it).
    Rect world_bounding_box() const;

    // --- appearance -----------------------------------------------------------------------
    bool visible() const { return visible_; }
    virtual void set_visible(bool on) { visible_ = on; }
    // Visible itself and every ancestor visible.
    bool visible_on_screen() const;
    uint8_t opacity() const { return opacity_; }
    virtual void set_opacity(uint8_t opacity) { opacity_ = opacity; }
    const Color3B& color() const { return color_; }
    virtual void set_color(const Color3B& color) { color_ = color; }

    // --- stage ----------------------------------------------------------------------------
    // Hooks called when the node enters and leaves the stage; an override calls the base.
    virtual void onEnter();
    virtual void onExit();
    bool running() const { return running_; }
    // Stops actions, scheduled callbacks and event listeners of the node and its subtree.
    virtual void cleanup();
    // Pauses / resumes this node's actions and callbacks (leaving and entering the stage do the
    // same).
    void pause();
    void resume();
    bool paused() const { return paused_; }
    // The scene this node hangs under (null when it is not in a scene).
    Scene* scene() const;

    // --- actions --------------------------------------------------------------------------
    // Runs an action on this node (the manager retains it); it steps from the next tick on and
    // waits while the node is off stage. Returns the action (null stays null).
    Action* run_action(Action* action);
    void stop_action(Action* action);
    void stop_all_actions();
    // Stops every running action with this tag.
    void stop_all_actions_by_tag(int tag);
    // The same as a stop_all_actions_by_tag call per tag, in their order, in one walk.
    void stop_all_actions_by_tags(const std::vector<int>& tags);
    Action* action_by_tag(int tag) const;
    std::vector<Action*> running_actions() const;
    size_t number_of_running_actions() const;

    // --- scheduled callbacks --------------------------------------------------------------
    // The per-frame hook: called once per tick with the frame time while scheduled.
    virtual void update(float dt);
    void schedule_update();
    void unschedule_update();
    bool update_scheduled() const;
    // A callback every `interval` seconds (0: every tick) under a key; scheduling a key again
    // replaces it. `repeat` is the number of runs after the first (kRepeatForever: no end);
    // `delay` (when above 0) is the wait before the first run.
    static constexpr unsigned kRepeatForever = 0xFFFFFFFFu;
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule_once(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unschedule_all_callbacks();
    bool scheduled(const std::string& key) const;

    // --- tests ----------------------------------------------------------------------------
    // One line per node, children indented by two spaces, in insertion order.
    std::string dump() const;
    // Extra settings a node class adds to its dump line (" frame=\"a.png\"").
    virtual std::string describe() const { return ""; }

protected:
    Node();

    // Where add_child and remove_all_children go: the node itself, or a container inside it.
    virtual Node* child_holder() { return this; }
    // Adds a child to this very node, whatever child_holder says (a node's own container).
    void add_own_child(Node* child, int z) { insert_child(child, z); }

private:
    void insert_child(Node* child, int z);
    void detach_child(Node* child, bool cleanup);
    void dump_into(std::string& out, int depth) const;
    // A new stamp for this node and every ancestor.
    void touch_tree();

    std::string own_name_;                  // the name when set by set_name
    const std::string* name_ = &own_name_;  // own_name_ or a lasting text
    int tag_ = kInvalidTag;
    int z_ = 0;
    uint64_t arrival_ = 0;
    uint64_t tree_stamp_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scale_x_ = 1;
    float scale_y_ = 1;
    float rotation_ = 0;
    bool ignore_anchor_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;

    bool running_ = false;
    bool paused_ = true;  // off stage until it enters
    // Set by the event dispatcher when it binds a listener to the node and cleared when it has
    // let go of them all: most nodes never have one, and their clean-up and destruction then
    // skip the search through every listener.
    friend class EventDispatcher;
    mutable bool may_have_listeners_ = false;
    // The action manager's entry of this node's running actions, null while it has none: kept
    // by the manager, which finds a node's actions through it without a lookup.
    friend class ActionManager;
    ActionEntry* action_entry_ = nullptr;
    // Set by the scheduler when it takes a callback or the per-frame hook of the node (and never
    // cleared): most nodes never have one, and their clean-up and destruction then skip the
    // walks over every callback.
    friend class Scheduler;
    bool may_be_scheduled_ = false;
};

}  // namespace eng
