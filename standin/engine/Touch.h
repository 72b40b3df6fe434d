#pragma once
// One finger on the screen: where it is now, where it went down and where it was at the event
// before, all in world points.

#include "engine/Geometry.h"

namespace eng {

class Touch {
public:
    int id() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 start_location() const { return start_; }
    Vec2 previous_location() const { return previous_; }
    // location - previous location.
    Vec2 delta() const { return location_ - previous_; }

    // The dispatcher moves the touch.
    void set_down(int id, const Vec2& at) {
        id_ = id;
        location_ = start_ = previous_ = at;
    }
    void set_moved(const Vec2& at) {
        previous_ = location_;
        location_ = at;
    }

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace eng
