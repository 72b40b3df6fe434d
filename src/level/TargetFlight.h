#pragma once
// A collected piece's flight to its target in the top panel as one action: a short wait, then
// along an eased curve to the target while it scales to the target's size, a call as it arrives,
// a short linger, and its removal. Frame by frame it does what the engine's Sequence of a
// DelayTime, a Spawn of a sine-eased BezierTo and a ScaleTo, a CallFunc, a DelayTime and a
// RemoveSelf does: the same starts, the same progress arithmetic and tolerance, moves made by
// others during the flight carried along as the curve carries them, the call and the removal in
// the same frames. A clear pass sends a flight for nearly every collected piece, each stepped for
// some fifty frames: one action in place of eight.

#include "engine/BezierConfig.h"
#include "engine/Geometry.h"
#include "play/PartsThenRemoval.h"

#include <cstddef>
#include <functional>
#include <string>

// The flight's eased progress for its progress t, float(1 - cos(t * pi / 2)) as the engine's sine
// ease in gives it (0 at or below 0, 1 at or above 1), and the same by the library's cosine.
float target_flight_ease(float t);
float target_flight_ease_long_way(float t);

class TargetFlight : public PartsThenRemoval<TargetFlight, 5> {
public:
    // Waits `lead` seconds, flies for `seconds` along `path` (in the parent's space) scaling to
    // `scale`, calls `arrived`, lingers `linger` seconds and removes its target. Autoreleased.
    static TargetFlight* create(float lead, float seconds, const eng::BezierConfig& path,
                                float scale, std::function<void()> arrived, float linger);

    TargetFlight* clone() const override;
    TargetFlight* reverse() const override { return nullptr; }
    std::string type_name() const override { return "TargetFlight"; }

private:
    friend class PartsThenRemoval<TargetFlight, 5>;
    TargetFlight() = default;
    // The Sequence's parts in their order; the call and the removal take no time.
    enum Part : size_t { kLead, kFlight, kCall, kLinger, kRemove, kParts };
    static_assert(kParts == 5, "the walk's part count");

    void start_part(size_t part);
    void end_part(size_t part);
    // Only the flight changes anything while under way, and nothing after its end.
    static bool shows_under_way(size_t part) { return part == kFlight; }
    void update_part(size_t part, float t) {
        if (shows_under_way(part) && !flight_ended_) fly(t);
    }
    // The Spawn's step at its progress t inside the flight: both its parts take the flight's
    // time, so they end together. A frame that reaches their end takes end_flight().
    void fly(float t);
    // The Spawn's last update: the curve and the scale at their ends, once.
    [[gnu::noinline]] void end_flight();

    eng::BezierConfig path_;  // as given
    float scale_ = 1;
    std::function<void()> arrived_;
    // What the curve and the scale noted when the flight started, in the forms the frames use:
    // the path relative to the start as the curve's doubles (a float widens exactly) and the
    // scale's (end - start), the same floats the ScaleTo would work out every frame.
    struct Curve {
        double x1, x2, x3;  // the control points and the end, relative to the start
        double y1, y2, y3;
    };
    Curve relative_;
    eng::Vec2 start_;
    eng::Vec2 carried_;   // moves made by others since the start
    eng::Vec2 previous_;  // the position this flight set last
    float scale_start_x_ = 1;
    float scale_start_y_ = 1;
    float scale_delta_x_ = 0;
    float scale_delta_y_ = 0;
    bool flight_ended_ = false;
};
