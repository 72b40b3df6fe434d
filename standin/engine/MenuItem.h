#pragma once
// An entry of a menu: a node with a callback that runs when the player releases a touch on it.
// A disabled item ignores touches.

#include "engine/Node.h"

#include <functional>

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    static MenuItem* create(Callback callback);
    bool init() override;

    bool enabled() const { return enabled_; }
    virtual void set_enabled(bool on) { enabled_ = on; }
    bool is_selected() const { return selected_; }
    // A touch went down on the item / left it.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Runs the callback when enabled.
    virtual void activate();
    // Activations so far (while enabled), for tests and the host.
    unsigned activation_count() const { return activations_; }
    void set_callback(Callback callback) { callback_ = std::move(callback); }

    // True when the world point lies on the item's content.
    bool hit(const Vec2& world) const;

    std::string type_name() const override { return "MenuItem"; }
    std::string describe() const override;

protected:
    MenuItem() = default;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    unsigned activations_ = 0;
};

}  // namespace eng
