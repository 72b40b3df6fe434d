#pragma once
// Driving the engine from a test: frames, touches, keys, clicks and node look-up come from the
// platform side's driver (platform/Drive.h), which the host program uses too; the test kit adds
// a tap on a node, the names of a subtree and the running actions of a node. Touch points are
// world points (origin lower left, y up), as the engine's listeners get them.

#include "engine/Geometry.h"
#include "engine/KeyCode.h"
#include "platform/Drive.h"
#include "testkit/TestKit.h"

#include <string>
#include <vector>

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace tk {

using plat::click;
using plat::drag;
using plat::find;
using plat::key_release;
using plat::run_until_idle;
using plat::tap;
using plat::tick;

// Taps the centre of the box of the first node with this name under the running scene (depth
// first), whatever the node is; false when there is none.
bool tap_node(const std::string& name);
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
