/*
 * Adds to the shared driver a tap on a named node and text listings of a node tree and of a node's
 * actions, and prepares a running scene for tests. Stage::SetUp lets the base fixture reset the
 * engine first, runs one frame so the director takes the scene over, and then restarts clock and
 * journal, so that frame leaves no trace in a test's measurements.
 */
#include "testkit/Stage.h"

#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace tk {
namespace {
eng::Director& director() { return *eng::Director::instance(); }
}  // namespace

bool tap_node(const std::string& name) {
    const eng::Node* node = find(name);
    if (!node) return false;
    const eng::Rect box = node->world_bounding_box();
    tap(box.mid_x(), box.mid_y());
    return true;
}

std::vector<std::string> walk_names(const eng::Node* root) {
    std::vector<std::string> out;
    if (!root) return out;
    out.push_back(root->name());
    for (const eng::Node* child : root->children()) {
        // Parents come before their children: a root a with children b and d, where b holds c,
        // gives a, b, c, d.
        const std::vector<std::string> below = walk_names(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

std::vector<std::string> action_names(const eng::Node* node) {
    std::vector<std::string> out;
    for (const eng::Action* a : node->running_actions()) {
        std::string text = a->type_name();
        if (a->tag() != eng::Action::kInvalidTag) text += "#" + std::to_string(a->tag());
        out.push_back(text);
    }
    return out;
}

void Stage::SetUp() {
    Fresh::SetUp();
    scene_ = eng::Scene::create();
    ASSERT_NE(scene_, nullptr);
    scene_->set_name("stage");
    director().run_with_scene(scene_);
    director().tick();
    ASSERT_EQ(director().running_scene(), scene_);
    eng::Clock::reset();
    eng::Journal::clear();
}

}  // namespace tk
