#pragma once
// Driving the engine from outside, as the phone and its player do: frames of the director's
// interval, touches, key releases and a click on a button, and the depth-first look-up by name
// that finds what to click. The test kit and the host program both drive the engine through
// these. Touch points are world points (origin lower left, y up), as the listeners get them.

#include "engine/Geometry.h"
#include "engine/KeyCode.h"

#include <string>

namespace eng {
class Node;
}  // namespace eng

namespace plat {

// Runs n frames of the director's frame interval (1/60 s unless changed).
void tick(int n = 1);
// Runs frames until the engine is idle (no scene switch, no main-thread work, no action or
// callback that ends by itself); returns the frames run, or -1 when it was still busy after
// max_frames.
int run_until_idle(int max_frames = 60 * 600);

// A touch that goes down and up at one point.
void tap(float x, float y);
// A touch that goes down at `from`, moves in `steps` equal steps to `to` and ends there, with
// `frames_per_step` frames run after the touch went down and after each step.
void drag(const eng::Vec2& from, const eng::Vec2& to, int steps = 5, int frames_per_step = 0);
// The release of a key (press then release).
void key_release(eng::KeyCode code);

// Depth-first search by exact name, children in insertion order, the root included (null root:
// the running scene). The first match, or null.
eng::Node* find(const std::string& name, const eng::Node* root = nullptr);

// Why a player could not click the node now, as the end of "<node> is ...": "not there",
// "off stage", "hidden", "disabled", "not touchable" (a widget with touch off), or "not a
// button" (neither a widget nor a menu item); "" when they could.
std::string click_refusal(const eng::Node* node);
// Clicks a widget or a menu item as a player would: a tap at the centre of its content. Refuses
// (false, no touch at all) what click_refusal refuses; otherwise true when the node took the
// click (nothing above it caught the tap).
bool click(eng::Node* node);
// The same for the first node with this name under the running scene.
bool click(const std::string& name);

}  // namespace plat
