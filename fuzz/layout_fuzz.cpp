// Feeds arbitrary bytes to the layout reader as two layout files, the second of which the first
// may include ("csb/inner.csb") or name as a skeleton's data ("csb/inner.json", beside an atlas
// "csb/inner.atlas"), each as the game loads a screen: the node tree, its timeline run
// on the tree, a few frames on stage, and the tree's dump; once leniently (what the game does)
// and once strictly. Layouts, the pictures they name and the timelines are assets a damaged
// install or an update may bring, so none may crash the engine or read outside a node.
//   files: "csb/outer.csb", "csb/inner.csb" (also "csb/inner.json")

#include "FuzzWorld.h"

#include "engine/AssetPolicy.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Timeline.h"

namespace {

void load_and_play(bool loop) {
    eng::Node* root = eng::LayoutLoader::create_node("csb/outer.csb");
    // Lenient loading always gives a tree; strict loading may refuse it.
    FUZZ_CHECK(root != nullptr || eng::AssetPolicy::strict());
    eng::Timeline* timeline = eng::LayoutLoader::create_timeline("csb/outer.csb");
    FUZZ_CHECK(timeline != nullptr || eng::AssetPolicy::strict());
    if (root == nullptr || timeline == nullptr) return;

    eng::Scene* scene = eng::Scene::create();
    scene->add_child(root);
    root->run_action(timeline);
    timeline->play(0, loop);
    eng::Director* director = eng::Director::instance();
    director->run_with_scene(scene);
    for (int frame = 0; frame < 4; ++frame) director->tick();
    timeline->play(2, 1, !loop);
    timeline->pause_at(1);
    director->tick();
    (void)root->dump();
    director->reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in = fuzz::split_input(data, size, 2);
    fuzz::fresh(0);
    fuzz::write_asset("csb/outer.csb", in.file(0));
    fuzz::write_asset("csb/inner.csb", in.file(1));
    fuzz::write_asset("csb/inner.json", in.file(1));
    fuzz::write_asset("csb/inner.atlas", "");
    load_and_play(in.selector % 2 == 1);
    eng::AssetPolicy::set_strict(true);
    load_and_play(in.selector % 2 == 0);
    eng::AssetPolicy::set_strict(false);
    fuzz::settle();
    return 0;
}
