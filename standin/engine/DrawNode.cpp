/*
 * Turns each draw call into a shape record appended to one list, so the list's order is the order
 * of the calls. The draw methods differ only in the kind they pass and in what they store as
 * points; all go through add.
 */
#include "engine/DrawNode.h"

#include <new>

namespace eng {

DrawNode* DrawNode::create() {
    // A failed allocation gives null instead of throwing, and a failed init deletes the node, so
    // callers get either an autoreleased node or null.
    auto* node = new (std::nothrow) DrawNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

// The points arrive by value and are moved into the shape. A caller that passes no radius gets 0,
// and the border fields keep their defaults.
void DrawNode::add(DrawShape::Kind kind, std::vector<Vec2> points, const Color4F& fill,
                   float radius) {
    DrawShape shape;
    shape.kind = kind;
    shape.points = std::move(points);
    shape.fill = fill;
    shape.radius = radius;
    shapes_.push_back(std::move(shape));
}

void DrawNode::draw_dot(const Vec2& at, float radius, const Color4F& color) {
    add(DrawShape::Kind::kDot, {at}, color, radius);
}

void DrawNode::draw_segment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    add(DrawShape::Kind::kSegment, {from, to}, color, radius);
}

void DrawNode::draw_line(const Vec2& from, const Vec2& to, const Color4F& color) {
    add(DrawShape::Kind::kLine, {from, to}, color);
}

void DrawNode::draw_rect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // Just the two opposite corners are stored, in the order given, without sorting them into a
    // minimum and a maximum.
    add(DrawShape::Kind::kRect, {origin, destination}, color);
}

void DrawNode::draw_solid_rect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    add(DrawShape::Kind::kSolidRect, {origin, destination}, color);
}

void DrawNode::draw_polygon(const std::vector<Vec2>& points, const Color4F& fill,
                            float border_width, const Color4F& border) {
    add(DrawShape::Kind::kPolygon, points, fill);
    // The shared add takes no border, so it is filled in on the shape just appended.
    shapes_.back().border_width = border_width;
    shapes_.back().border = border;
}

void DrawNode::draw_solid_poly(const std::vector<Vec2>& points, const Color4F& color) {
    add(DrawShape::Kind::kSolidPolygon, points, color);
}

void DrawNode::draw_circle(const Vec2& center, float radius, const Color4F& color) {
    add(DrawShape::Kind::kCircle, {center}, color, radius);
}

void DrawNode::draw_solid_circle(const Vec2& center, float radius, const Color4F& color) {
    add(DrawShape::Kind::kSolidCircle, {center}, color, radius);
}

void DrawNode::draw_triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    add(DrawShape::Kind::kTriangle, {a, b, c}, color);
}

// Starts with a space so it can follow other text: three shapes give " shapes=3".
std::string DrawNode::describe() const { return " shapes=" + std::to_string(shapes_.size()); }

}  // namespace eng
