// The level scene: what building it makes, the hand-over from the level map, the board area on
// wide screens, and the three close paths, which stop the board at once and delete the panels in
// a later frame, once.

#include "level/LayerGame.h"

#include "board/BoardText.h"
#include "engine/Button.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/EventDispatcher.h"
#include "engine/Journal.h"
#include "engine/Panel.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "events/LayerThirdModel.h"
#include "foundation/PUI.h"
#include "level/PanelDown.h"
#include "level/PanelFinish.h"
#include "level/PanelUp.h"
#include "manager/TiloRavikTrack.h"
#include "manager/TiloStage.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"
#include "play/SpriteTilo.h"
#include "support/LevelStage.h"
#include "testkit/Stage.h"

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

eng::Director& director() { return *eng::Director::instance(); }

// A result panel that counts its deletions and can ask for a close from inside itself.
class CountedFinish : public PanelFinish {
public:
    // The counter belongs to the test and is written by the destructor, so it has to outlive the
    // panel.
    CountedFinish(LayerGame* game, int* deleted) : PanelFinish(game), deleted_(deleted) {}
    ~CountedFinish() override { ++*deleted_; }
    // A button of the panel that leads to a retry: the close is asked for inside the panel's
    // own call, which goes on afterwards.
    void on_retry() {
        // The two lines after this call still use the panel's own members. If do_close deleted the
        // panel at once, they would work on freed memory.
        layer_game->do_close(true);
        clicks += 1;
        if (node_result != nullptr) node_result->set_tag(clicks);
    }
    int clicks = 0;

private:
    int* deleted_;
};

class LayerGameTest : public tk::LevelStage {
protected:
    void SetUp() override {
        LevelStage::SetUp();
        platform.install();
        // Level 2 is below 5, so the scene opens its target panel without the pre-level dialog;
        // the timing in the building test depends on that.
        ASSERT_TRUE(start_level(2));
    }
    // The level scene as the running scene, as the game runs it.
    LayerGame* run_scene() {
        eng::Scene* scene = LayerGame::createScene();
        if (scene == nullptr) return nullptr;
        director().replace_scene(scene);
        // One frame lets the director finish the change of scenes, so that a test asking for the
        // running scene gets this one.
        tk::tick(1);
        return dynamic_cast<LayerGame*>(scene->child_by_name(LayerGame::kLayerName));
    }
    plat::FakeOrvelPub platform;
};

TEST_F(LayerGameTest, BuildingMakesTheSceneAndStartsTheLevel) {
    // Calls recorded during the set-up would spoil the count of "of_resume_game" checked further
    // down.
    plat::Registry::clear_calls();
    // A leftover value, so that the 0 expected at the end proves a reset and not just an untouched
    // field.
    g->ravik_track->track_time_used = 9;
    LayerGame* layer = run_scene();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(director().running_scene()->name(), "SCENE_NAME_GAME");

    // The background is the first child because its z order of -1 puts it below the layout at 0.
    // Its x of 240 is the middle of a 480 wide screen.
    auto* back = dynamic_cast<eng::Sprite*>(layer->children()[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->texture_name(), "background/back_game0.jpg");
    EXPECT_EQ(back->local_z_order(), -1);
    EXPECT_FLOAT_EQ(back->position_x(), 240);
    eng::Node* top = layer->child_by_name("panel_up_node_gaming");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->local_z_order(), 0);
    EXPECT_FLOAT_EQ(top->scale_x(), 1);
    ASSERT_NE(layer->corner_picture, nullptr);
    EXPECT_EQ(layer->corner_picture->local_z_order(), 6);
    EXPECT_EQ(layer->corner_picture->texture_name(), "pic/pic_128.png");

    for (const char* name : {"panel_game", "panel_up", "panel_down"}) {
        auto* panel = dynamic_cast<eng::Panel*>(PUI::of_find_by_name(top, name));
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_EQ(panel->background_color_type(), eng::Panel::BackgroundColorType::kNone) << name;
    }
    EXPECT_FALSE(PUI::of_find_by_name(top, "button_tap_continue")->visible());
    eng::Node* corner = PUI::of_find_by_name(top, "node_game_top");
    // The node's own origin, taken to world space, has to land in the top left corner of the 480 x
    // 800 screen, whatever nodes lie between it and the scene.
    const eng::Vec2 world = corner->convert_to_world_space(eng::Vec2());
    EXPECT_NEAR(world.x, 0, 1e-3);
    EXPECT_NEAR(world.y, 800, 1e-3);

    // The panels exist, the board lies in "panel_game", and a level below 5 goes straight to
    // its target panel, which starts the level 3 s later.
    EXPECT_NE(layer->panel_game, nullptr);
    EXPECT_NE(layer->panel_up, nullptr);
    EXPECT_NE(layer->panel_down, nullptr);
    EXPECT_EQ(layer->panel_finish, nullptr);
    EXPECT_NE(layer->target_panel, nullptr);
    EXPECT_FALSE(layer->input_enabled);
    // 180 frames are the 3 s of the target panel; the other 31 leave it time to go and the level
    // time to start.
    tk::tick(3 * 60 + 31);
    EXPECT_EQ(layer->target_panel, nullptr);
    EXPECT_TRUE(layer->input_enabled);
    EXPECT_TRUE(layer->game_started);
    EXPECT_TRUE(layer->update_scheduled());
    EXPECT_TRUE(PUI::of_find_by_name(top, "panel_game")->visible());
    EXPECT_EQ(director().event_dispatcher()->listeners_for(layer).size(), 2u);

    EXPECT_EQ(g->ravik_track->track_time_used, 0);
    EXPECT_EQ(g->ravik_track->page, "gaming");
    // Once as the scene is built, once more in the hub's first steps as the level starts.
    EXPECT_EQ(plat::Registry::count("of_resume_game"), 2u);
    const eng::BridgeCall* page = plat::Registry::last("of_satcic_track_new_set_page");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->args[0].text, "LayerGame_gaming");
}

TEST_F(LayerGameTest, ALevelOpenedFromTheMapShowsNoSecondPreLevelDialog) {
    struct Case {
        std::string pending;
        // The match is exact. The name with a trailing space is not recognised: the dialog is
        // still shown and the string stays for whoever it is meant for. Only the exact name is
        // taken and cleared.
        bool show_select;
        std::string left;
    } cases[] = {{"LayerStageMap_open_LayerGame", false, ""},
                 {"LayerStageMap_open_LayerGame ", true, "LayerStageMap_open_LayerGame "},
                 {"main_coin", true, "main_coin"},
                 {"", true, ""}};
    for (const Case& c : cases) {
        // The string has to be set before the scene is opened, because the scene reads it while it
        // is being built.
        g->pending_string = c.pending;
        LayerGame* layer = open_scene();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->show_select_dialog, c.show_select) << "'" << c.pending << "'";
        EXPECT_EQ(g->pending_string, c.left) << "'" << c.pending << "'";
        layer->remove_from_parent();
    }
}

TEST_F(LayerGameTest, WideScreensStretchTheLayoutButKeepTheCellsSquare) {
    struct Case {
        float width, height;
        // A screen wider than 480 : 800 scales each axis by itself: 600 x 800 gives 600 / 480 =
        // 1.25 and 800 / 800 = 1, so the board area takes 1 / 1.25 = 0.8 across. For 960 x 1280
        // that is 1.6 / 2 = 0.8 again. The narrower 400 x 800 uses the width's 400 / 480 on both
        // axes, and its board needs no correction.
        float top_x, top_y;  // the layout's scale
        float board_x;       // the board area's x scale
    } cases[] = {
        {480, 800, 1, 1, 1},
        {600, 800, 1.25f, 1, 0.8f},
        {960, 1280, 2, 1.6f, 0.8f},
        {400, 800, 400.0f / 480, 400.0f / 480, 1},
    };
    for (const Case& c : cases) {
        // The screen size is set first because the layout takes its scales from it when the scene
        // is built.
        set_screen(c.width, c.height);
        LayerGame* layer = open_scene();
        ASSERT_NE(layer, nullptr);
        eng::Node* top = layer->child_by_name("panel_up_node_gaming");
        EXPECT_FLOAT_EQ(top->scale_x(), c.top_x) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(top->scale_y(), c.top_y) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(layer->board_scale_x, c.board_x) << c.width << " x " << c.height;
        eng::Node* area = PUI::of_find_by_name(top, "panel_game");
        EXPECT_FLOAT_EQ(area->scale_x(), c.board_x);
        EXPECT_FLOAT_EQ(area->scale_y(), 1);
        // Square on screen: the area's two sides scale alike.
        EXPECT_NEAR(top->scale_x() * area->scale_x(), top->scale_y() * area->scale_y(), 1e-5);
        layer->remove_from_parent();
        tk::tick(1);
    }
}

// Where a close path leads.
struct ClosePath {
    const char* name;
    std::string mode;
    // The side mode's result as it stands at the close: -1 while it is still being played, 0 lost,
    // 1 won. It matters only in the cases with mode "003".
    int side_result;
    bool retry;
    // An upper limit, not an exact time: the wait ends as soon as the scene has changed. The map
    // path needs 70 because the leaves alone take 60 frames.
    int frames;         // to wait for the new scene
    std::string scene;  // the new scene's name ("" for the side-mode screen)
    int side_enter;     // the side-mode screen's enter type
};

// The test framework finds this function through the type's namespace and prints the path's name
// in failures, in place of the raw bytes of the struct.
void PrintTo(const ClosePath& path, std::ostream* out) { *out << path.name; }

class LayerGameCloseTest : public LayerGameTest, public ::testing::WithParamInterface<ClosePath> {};

TEST_P(LayerGameCloseTest, EachClosePathStopsTheBoardAndDeletesThePanelsOnce) {
    const ClosePath& c = GetParam();
    g->mode_id = c.mode;
    g->third_model_result = c.side_result;
    LayerGame* layer = run_scene();
    ASSERT_NE(layer, nullptr);
    eng::Scene* old_scene = director().running_scene();
    // Replacing the scene would free it together with its layer, while the checks below still read
    // the layer's panel pointers. Both references are given back at the end of the test.
    old_scene->retain();
    layer->retain();

    int deleted = 0;
    layer->panel_finish = std::make_unique<CountedFinish>(layer, &deleted);
    eng::Node* result = eng::Node::create();
    layer->add_child(result, 50);
    layer->panel_finish->node_result = result;
    // From here on work is left pending in each place the close has to reach: an action on the
    // result node, two steps of the board, one step of the layer and an action on a tile. The
    // latest is due after 0.5 s, so on the map path, which waits a second, all of it would run if
    // the close missed it.
    int result_steps = 0;
    result->run_action(eng::Sequence::create(eng::DelayTime::create(0.1f),
                                             eng::CallFunc::create([&] { ++result_steps; })));
    // This reference and the tile below are good only until the panels are deleted, so nothing
    // after the first frame following the close may use them.
    PanelGame& game = board(layer);
    int board_steps = 0;
    game.of_run_step(0, [&] { ++board_steps; });  // due in the very next frame
    game.of_run_step(0.5f, [&] { ++board_steps; });
    int clock_ticks = 0;
    layer->of_run_step(0.2f, [&] { ++clock_ticks; });
    eng::Node* tile = game.sp_symbol_matrix[3][3];
    ASSERT_NE(tile, nullptr);
    tile->run_action(eng::Sequence::create(eng::DelayTime::create(0.1f),
                                           eng::CallFunc::create([&] { ++board_steps; })));
    eng::Journal::clear();

    // The checks up to the second close run without a frame in between: everything must already be
    // stopped and hidden here, while the panels themselves still exist.
    layer->do_close(c.retry);
    EXPECT_EQ(layer->touch_listener, nullptr) << c.name;
    EXPECT_FALSE(layer->update_scheduled()) << c.name;
    EXPECT_EQ(game.node_board->number_of_running_actions(), 0u) << c.name;
    EXPECT_EQ(tile->number_of_running_actions(), 0u) << c.name;
    EXPECT_EQ(result->number_of_running_actions(), 0u) << c.name;
    EXPECT_FALSE(result->visible()) << c.name;
    EXPECT_EQ(deleted, 0) << c.name << ": nothing is deleted inside the caller";
    EXPECT_NE(layer->panel_game, nullptr) << c.name;
    // The opposite argument would lead to another scene on the paths where retry matters, so a
    // second close that was obeyed would show up in the scene checks below.
    layer->do_close(!c.retry);  // a second close does nothing

    for (int i = 0; i < c.frames && director().running_scene() == old_scene; ++i) tk::tick(1);
    // One frame more than the change of scenes needs, so that the postponed deletion has surely
    // happened before it is counted.
    tk::tick(1);
    eng::Scene* now = director().running_scene();
    ASSERT_NE(now, old_scene) << c.name;
    EXPECT_EQ(deleted, 1) << c.name;
    EXPECT_EQ(layer->panel_game, nullptr) << c.name;
    EXPECT_EQ(layer->panel_up, nullptr) << c.name;
    EXPECT_EQ(layer->panel_down, nullptr) << c.name;
    EXPECT_EQ(layer->panel_finish, nullptr) << c.name;
    EXPECT_EQ(board_steps, 0) << c.name;
    EXPECT_EQ(result_steps, 0) << c.name;
    EXPECT_EQ(clock_ticks, 0) << c.name;
    // The side-mode screen is recognised by the type of its scene's single child, and its enter
    // type tells which result it was opened with: 2 playing, 1 lost, 0 won.
    if (c.scene.empty()) {
        ASSERT_EQ(now->child_count(), 1u) << c.name;
        auto* side = dynamic_cast<LayerThirdModel*>(now->children()[0]);
        ASSERT_NE(side, nullptr) << c.name;
        EXPECT_EQ(side->enter, c.side_enter) << c.name;
    } else {
        EXPECT_EQ(now->name(), c.scene) << c.name;
    }
    // Nothing of the old scene is left to run.
    tk::tick(60);
    EXPECT_EQ(board_steps, 0) << c.name;
    EXPECT_EQ(deleted, 1) << c.name;
    layer->release();
    old_scene->release();
}

// In side mode the results -1, 0 and 1 lead to the side-mode screen whatever the retry flag says;
// playing and won are closed here with retry set and still go there. Any other result, here 7,
// falls back to the normal paths, where the flag decides.
INSTANTIATE_TEST_SUITE_P(
    ClosePaths, LayerGameCloseTest,
    ::testing::Values(ClosePath{"retry", "001", -1, true, 5, "SCENE_NAME_GAME", 0},
                      ClosePath{"map", "001", -1, false, 70, "SCENE_NAME_HALL", 0},
                      ClosePath{"side mode, playing", "003", -1, true, 5, "", 2},
                      ClosePath{"side mode, lost", "003", 0, false, 5, "", 1},
                      ClosePath{"side mode, won", "003", 1, true, 5, "", 0},
                      ClosePath{"side mode, other result: retry", "003", 7, true, 5,
                                "SCENE_NAME_GAME", 0}),
    [](const ::testing::TestParamInfo<ClosePath>& info) {
        // Test names may hold only letters, digits and underscores, so blanks and punctuation are
        // dropped: "side mode, won" becomes "sidemodewon". The names have to stay different after
        // that.
        std::string name;
        for (char ch : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

TEST_F(LayerGameTest, TheMapPathShowsTheLeavesForOneSecond) {
    LayerGame* layer = run_scene();
    ASSERT_NE(layer, nullptr);
    eng::Journal::clear();
    layer->do_close(false);
    eng::Node* leaves = layer->child_by_name("csb_leaves_loading_gaming");
    ASSERT_NE(leaves, nullptr);
    EXPECT_EQ(leaves->local_z_order(), 2000);
    bool sound = false;
    // Only the start of the journal line is compared, so whatever follows the file name doesn't
    // matter.
    for (const std::string& text : eng::Journal::texts("sound"))
        sound = sound || text.rfind("play music/sound_ui_leaf_open.mp3", 0) == 0;
    EXPECT_TRUE(sound);
    eng::Scene* old_scene = director().running_scene();
    // 59 frames are just short of the second, so the old scene must still be running; the three
    // frames after that cover the change.
    tk::tick(59);
    EXPECT_EQ(director().running_scene(), old_scene);
    EXPECT_NE(layer->panel_game, nullptr) << "the board stays on screen under the leaves";
    tk::tick(3);
    EXPECT_EQ(director().running_scene()->name(), "SCENE_NAME_HALL");
    // The map took the hand-over "open_group_from_gaming" as it was built.
    EXPECT_EQ(g->pending_string, "");
    EXPECT_FALSE(g->stage->from_menu);
}

TEST_F(LayerGameTest, APanelThatAsksForTheCloseOutlivesItsOwnCall) {
    LayerGame* layer = run_scene();
    ASSERT_NE(layer, nullptr);
    int deleted = 0;
    layer->panel_finish = std::make_unique<CountedFinish>(layer, &deleted);
    eng::Node* result = eng::Node::create();
    layer->add_child(result);
    layer->panel_finish->node_result = result;
    // A plain pointer to a panel the layer owns. It stays good through on_retry and the two checks
    // after it, but not past the frames that follow.
    auto* finish = static_cast<CountedFinish*>(layer->panel_finish.get());
    finish->on_retry();  // runs on after the close: it must still be there
    EXPECT_EQ(finish->clicks, 1);
    EXPECT_EQ(deleted, 0);
    tk::tick(3);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(director().running_scene()->name(), "SCENE_NAME_GAME");
}

}  // namespace
