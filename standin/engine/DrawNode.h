#pragma once
// A node of drawn shapes (dots, lines, rectangles, polygons, circles). Nothing is drawn: each
// call is recorded as a shape, in order, until clear().

#include "engine/Color.h"
#include "engine/Node.h"

#include <vector>

namespace eng {

struct DrawShape {
    enum class Kind {
        kDot,
        kSegment,
        kLine,
        kRect,
        kSolidRect,
        kPolygon,
        kSolidPolygon,
        kCircle,
        kSolidCircle,
        kTriangle
    };
    Kind kind = Kind::kDot;
    std::vector<Vec2> points;  // in node space
    float radius = 0;          // dots, segments (half width) and circles
    float border_width = 0;    // polygons
    Color4F fill;              // the shape's colour
    Color4F border;            // a polygon's border
};

class DrawNode : public Node {
public:
    static DrawNode* create();

    void draw_dot(const Vec2& at, float radius, const Color4F& color);
    void draw_segment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void draw_line(const Vec2& from, const Vec2& to, const Color4F& color);
    // Rectangles from one corner to the opposite one.
    void draw_rect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void draw_solid_rect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void draw_polygon(const std::vector<Vec2>& points, const Color4F& fill, float border_width,
                      const Color4F& border);
    void draw_solid_poly(const std::vector<Vec2>& points, const Color4F& color);
    void draw_circle(const Vec2& center, float radius, const Color4F& color);
    void draw_solid_circle(const Vec2& center, float radius, const Color4F& color);
    void draw_triangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void clear() { shapes_.clear(); }

    const std::vector<DrawShape>& shapes() const { return shapes_; }

    std::string type_name() const override { return "DrawNode"; }
    std::string describe() const override;

protected:
    DrawNode() = default;

private:
    void add(DrawShape::Kind kind, std::vector<Vec2> points, const Color4F& fill, float radius = 0);

    std::vector<DrawShape> shapes_;
};

}  // namespace eng
