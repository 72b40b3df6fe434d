#pragma once
// A cubic Bezier curve of the Bezier actions: its end point and two control points (the start is
// where the target stands).

#include "engine/Geometry.h"

namespace eng {

struct BezierConfig {
    Vec2 end_position;
    Vec2 control_point_1;
    Vec2 control_point_2;
};

// The cubic Bezier value at t between a (t = 0) and d (t = 1), with control points b and c.
inline double bezier_at(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

}  // namespace eng
