/*
 * Computes lengths, angles and overlaps of the geometry records and turns them into text. Both
 * to_text forms go through number_text, so points and sizes are rounded alike.
 */
#include "engine/Geometry.h"

#include <cmath>
#include <cstdio>

namespace eng {

float Vec2::length() const { return static_cast<float>(std::hypot(double(x), double(y))); }

float Vec2::distance(const Vec2& o) const { return (*this - o).length(); }

float Vec2::angle() const { return static_cast<float>(std::atan2(double(y), double(x))); }

bool Rect::contains(const Vec2& p) const {
    return p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y();
}

bool Rect::intersects(const Rect& o) const {
    // Apart only when one ends strictly before the other begins, so a shared edge counts: x ranges
    // 0..10 and 10..20 intersect.
    return !(max_x() < o.min_x() || o.max_x() < min_x() || max_y() < o.min_y() ||
             o.max_y() < min_y());
}

std::string number_text(double v) {
    if (v == 0) v = 0;  // no "-0"
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

std::string to_text(const Vec2& v) {
    return "(" + number_text(v.x) + ", " + number_text(v.y) + ")";
}

std::string to_text(const Size& s) { return number_text(s.width) + " x " + number_text(s.height); }

}  // namespace eng
