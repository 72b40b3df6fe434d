/*
 * Builds the root node of a screen, sized to the director's visible area as it is when init runs.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

#include <new>

namespace eng {

Scene* Scene::create() {
    auto* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    // Reached before any autorelease, so the scene is deleted directly; after a failed allocation
    // this deletes null, which does nothing.
    delete scene;
    return nullptr;
}

bool Scene::init() {
    if (!Node::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    set_ignore_anchor_point_for_position(true);
    set_content_size(Director::instance()->visible_size());
    return true;
}

std::string Scene::journal_name() const { return name().empty() ? "(unnamed)" : name(); }

}  // namespace eng
