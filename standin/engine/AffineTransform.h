#pragma once
// A 2D affine transform in double precision, so that converting a point into a node's space and
// back gives the point again: x' = a x + c y + tx, y' = b x + d y + ty.

#include "engine/Geometry.h"

namespace eng {

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }

    Vec2 apply(const Vec2& p) const;
    // The axis-aligned box around the four transformed corners.
    Rect apply(const Rect& r) const;
    // this after `first`: (this * first)(p) = this(first(p)). Inline: a node's world transform
    // composes one per ancestor.
    AffineTransform operator*(const AffineTransform& f) const {
        AffineTransform r;
        r.a = a * f.a + c * f.b;
        r.b = b * f.a + d * f.b;
        r.c = a * f.c + c * f.d;
        r.d = b * f.c + d * f.d;
        r.tx = a * f.tx + c * f.ty + tx;
        r.ty = b * f.tx + d * f.ty + ty;
        return r;
    }
    // The inverse; the identity when the transform is singular (a node scaled to 0 maps
    // everything onto one point, and nothing can be mapped back).
    AffineTransform inverse() const;
    double determinant() const { return a * d - b * c; }
};

}  // namespace eng
