#pragma once
// A node whose content a grid effect could bend (waves, page turns). Nothing is drawn: its
// children are its content, and it keeps the grid's rectangle, an optional target node (retained,
// not a child) and whether a grid effect is on.

#include "engine/Node.h"

namespace eng {

class GridNode : public Node {
public:
    static GridNode* create();
    static GridNode* create(const Rect& grid_rect);
    ~GridNode() override;

    const Rect& grid_rect() const { return rect_; }
    void set_grid_rect(const Rect& rect) { rect_ = rect; }
    Node* target() const { return target_; }
    void set_target(Node* target);
    bool grid_active() const { return active_; }
    void set_grid_active(bool on) { active_ = on; }

    std::string type_name() const override { return "GridNode"; }
    std::string describe() const override { return active_ ? " grid-on" : ""; }

protected:
    GridNode() = default;

private:
    Rect rect_;
    Node* target_ = nullptr;  // retained
    bool active_ = false;
};

}  // namespace eng
