#pragma once
// Driving the engine from a test: frames, touches, keys, node look-up and the running actions of a
// node. Touch points are world points (origin lower left, y up), as the engine's listeners get
// them.

#include "engine/Geometry.h"
#include "engine/KeyCode.h"
#include "testkit/TestKit.h"

#include <string>
#include <vector>

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace tk {

// Runs n frames of the director's frame interval (1/60 s unless changed).
void tick(int n = 1);
// Runs frames until the engine is idle (no scene switch, no main-thread work, no action or
// callback that ends by itself); returns the frames run, or -1 when it was still busy after
// max_frames.
int run_until_idle(int max_frames = 60 * 600);

// A touch that goes down and up at one point.
void tap(float x, float y);
// A touch that goes down at `from`, moves in `steps` equal steps to `to` and ends there, with
// `frames_per_step` frames run after each step.
void drag(const eng::Vec2& from, const eng::Vec2& to, int steps = 5, int frames_per_step = 0);
// Taps the centre of the first node with this name under the running scene (depth first); false
// when there is none.
bool tap_node(const std::string& name);
// The release of a key (press then release).
void key_release(eng::KeyCode code);
// Clicks a widget as a player would: a tap at the centre of its content. Refuses (false, no
// touch at all) a node that is not a widget, or one that is disabled, hidden, off stage or with
// touch off; otherwise true when the widget took the click (nothing above it caught the tap).
bool click(eng::Node* node);
// The same for the first node with this name under the running scene.
bool click(const std::string& name);

// Depth-first search by exact name, children in insertion order, the root included (null root:
// the running scene). The first match, or null.
eng::Node* find(const std::string& name, const eng::Node* root = nullptr);
// find, as a node class; null when the first node of that name is of another class.
template <class T>
T* find_as(const std::string& name, const eng::Node* root = nullptr) {
    return dynamic_cast<T*>(find(name, root));
}
// Every node of the subtree in the order find walks it, by name ("" for unnamed ones).
std::vector<std::string> walk_names(const eng::Node* root);
// The running actions of a node as "Type" or "Type#tag", in the order they were run.
std::vector<std::string> action_names(const eng::Node* node);

// A fresh engine with a running, empty scene named "stage" (one frame in; the clock and the
// journal start fresh after that frame).
class Stage : public Fresh {
protected:
    void SetUp() override;
    eng::Scene* scene() const { return scene_; }

private:
    eng::Scene* scene_ = nullptr;
};

}  // namespace tk
