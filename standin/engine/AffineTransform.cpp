/*
 * Maps points and rectangles through a 2D affine matrix and inverts it, working in double and
 * narrowing to float for the returned points.
 */
#include "engine/AffineTransform.h"

#include <algorithm>

namespace eng {

Vec2 AffineTransform::apply(const Vec2& p) const {
    const double x = p.x, y = p.y;
    return {static_cast<float>(a * x + c * y + tx), static_cast<float>(b * x + d * y + ty)};
}

Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 corners[4] = {apply(Vec2(r.min_x(), r.min_y())), apply(Vec2(r.max_x(), r.min_y())),
                             apply(Vec2(r.min_x(), r.max_y())), apply(Vec2(r.max_x(), r.max_y()))};
    // Rotation or a negative scale can make another corner the smallest, so the bounds are
    // searched and the size never comes out negative.
    float min_x = corners[0].x, max_x = corners[0].x, min_y = corners[0].y, max_y = corners[0].y;
    for (const auto& p : corners) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    return Rect(min_x, min_y, max_x - min_x, max_y - min_y);
}

AffineTransform AffineTransform::inverse() const {
    const double det = determinant();
    if (det == 0) return identity();
    AffineTransform r;
    // With a = 2, d = 4, tx = 6 and the rest 0, det is 8, r.a is 0.5 and r.tx is -3.
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

}  // namespace eng
