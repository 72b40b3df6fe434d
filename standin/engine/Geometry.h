#pragma once
// Plain geometry records of the engine: a 2D point or vector, a size and an axis-aligned rectangle,
// all in points. Equality is exact, as a node's position is set, not computed.

#include <string>

namespace eng {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const;
    float distance(const Vec2& o) const;
    // Angle of the vector in radians, counter-clockwise from the x axis (atan2).
    float angle() const;
};

inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float min_x() const { return origin.x; }
    float max_x() const { return origin.x + size.width; }
    float mid_x() const { return origin.x + size.width / 2; }
    float min_y() const { return origin.y; }
    float max_y() const { return origin.y + size.height; }
    float mid_y() const { return origin.y + size.height / 2; }
    // Borders included.
    bool contains(const Vec2& p) const;
    bool intersects(const Rect& o) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// "(x, y)" with the shortest exact-looking form of each number, for dumps and messages.
std::string to_text(const Vec2& v);
std::string to_text(const Size& s);
// A number as a dump prints it: up to 6 significant digits, no trailing zeros.
std::string number_text(double v);

}  // namespace eng
