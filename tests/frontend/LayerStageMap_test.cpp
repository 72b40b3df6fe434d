/*
 * Tests the stage map from its pure rules for positions, pictures, marker, scrolling and
 * decoration up to the full map on stage. A stage test writes its level list or progress before
 * open_map(), because the map reads them while it is built, and then steps time for the marker's
 * walk, the leaves and the video award. Level numbers count from 1, while g->stage->points and
 * map->buttons count from 0. g->pending_string hands a word from one screen to the next, and the
 * screen that takes it clears it.
 */
#include "frontend/LayerStageMap.h"

#include "engine/Audio.h"
#include "engine/LayoutLoader.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemImage.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "foundation/DialogPub.h"
#include "foundation/PF.h"
#include "foundation/VideoPoll.h"
#include "frontend/FrontendFixture.h"
#include "frontend/PanelCoinPub.h"
#include "level/DialogSelect.h"
#include "manager/TiloMagic.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tk::FrontendOwnAssets;

// ---- Rules -------------------------------------------------------------------------------------

TEST(MapRules, LevelPositionsRepeatEveryHundredAndThirtyLevels) {
    // Entry k is (k, 10k), so a result shows which entry it came from.
    std::vector<eng::Vec2> stored;
    for (int k = 0; k < 143; ++k) stored.emplace_back(static_cast<float>(k), 10.0f * k);
    struct Case {
        // Indices 0 to 142 are read as stored. Beyond them the entries 13 to 142 repeat, each
        // round 8636 higher: 143 gives entry 13 at 130 + 8636, 144 gives entry 14 at 140 + 8636 =
        // 8776, and 273 gives entry 13 again at 130 + 2 x 8636. The first 13 entries are used
        // once.
        int index;
        eng::Vec2 position;
    } cases[] = {
        {0, {0, 0}},        {12, {12, 120}},         {13, {13, 130}},
        {142, {142, 1420}}, {143, {13, 130 + 8636}}, {273, {13, 130 + 17272}},
        {144, {14, 8776}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map_rules::level_position(stored, c.index), c.position) << "index " << c.index;
}

// The floor of 1000 also covers a list without buttons, and 999.5 is still raised to it.
TEST(MapRules, TheContentTopIsTheHighestButtonButAtLeastAThousand) {
    EXPECT_EQ(map_rules::content_top({}), 1000);
    EXPECT_EQ(map_rules::content_top({120, 999.5f, 0}), 1000);
    EXPECT_EQ(map_rules::content_top({120, 1200.5f, 30}), 1200.5f);
}

// One star or more gives the same picture, so the cases for 1, 2 and 3 are equal. A closed level
// shows the lock whatever its stars, and a boss level uses the name with "_boss" before the
// ending. The disabled picture is the lock in each case.
TEST(MapRules, ButtonImagesByOpenedStarsAndBoss) {
    struct Case {
        bool opened;
        int64_t stars;
        bool boss;
        const char* normal;
        const char* pressed;
        const char* disabled;
    } cases[] = {
        {true, 0, false, "m_button_star0_0.png", "m_button_star0_1.png", "m_button_lock.png"},
        {true, 1, false, "m_button_star1_0.png", "m_button_star1_1.png", "m_button_lock.png"},
        {true, 2, false, "m_button_star1_0.png", "m_button_star1_1.png", "m_button_lock.png"},
        {true, 3, false, "m_button_star1_0.png", "m_button_star1_1.png", "m_button_lock.png"},
        {false, 0, false, "m_button_lock.png", "m_button_lock.png", "m_button_lock.png"},
        {false, 2, true, "m_button_lock_boss.png", "m_button_lock_boss.png",
         "m_button_lock_boss.png"},
        {true, 3, true, "m_button_star1_0_boss.png", "m_button_star1_1_boss.png",
         "m_button_lock_boss.png"},
    };
    for (const Case& c : cases) {
        const map_rules::ButtonImages images = map_rules::button_images(c.opened, c.stars, c.boss);
        const std::string name = std::string(c.opened ? "opened" : "closed") + ", " +
                                 std::to_string(c.stars) + " stars" + (c.boss ? ", boss" : "");
        EXPECT_EQ(images.normal, c.normal) << name;
        EXPECT_EQ(images.pressed, c.pressed) << name;
        EXPECT_EQ(images.disabled, c.disabled) << name;
    }
}

// The number is matched together with the commas around it, so 2 isn't found inside 12, nor 12
// inside 112. This needs the list to begin and end with a comma, or its first and last level would
// be missed.
TEST(MapRules, BossLevelsAreFoundWholeInTheList) {
    EXPECT_TRUE(map_rules::is_boss_level(",5,12,30,", 12));
    EXPECT_TRUE(map_rules::is_boss_level(",5,12,30,", 5));
    EXPECT_FALSE(map_rules::is_boss_level(",5,12,30,", 2));
    EXPECT_FALSE(map_rules::is_boss_level(",112,", 12));
    EXPECT_FALSE(map_rules::is_boss_level(",,", 1));
}

// The marker is the smaller of passed + 1 and opened, as indices from 0. With 7 opened and 7
// passed it stays on 7, with 9 and 2 it goes to 3, and with -1 for both it stays -1, no level at
// all.
TEST(MapRules, TheMarkerStandsAfterTheLastPassedLevelWithinTheOpenedOnes) {
    struct Case {
        int opened, passed, marker;
    } cases[] = {{0, -1, 0}, {5, 4, 5}, {7, 7, 7}, {9, 2, 3}, {-1, -1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(map_rules::marker_index(c.opened, c.passed), c.marker)
            << "opened " << c.opened << ", passed " << c.passed;
}

// The position is half the view minus the button, held between view minus content and 0. For y =
// 452 it is 400 - 452 = -52. For y = 1300 it would be -900, but 800 - 1400 = -600 is the limit,
// and for y = 100 the 300 is cut to 0. The x axis works in the same way.
TEST(MapRules, CentringKeepsTheContentWithinItsEdges) {
    const eng::Size view(480, 800);
    struct Case {
        eng::Size content;
        eng::Vec2 button;
        eng::Vec2 position;
    } cases[] = {
        {{480, 1400}, {240, 100}, {0, 0}},       // near the bottom: the bottom edge stays
        {{480, 1400}, {93, 452}, {0, -52}},      // centred
        {{480, 1400}, {240, 1300}, {0, -600}},   // near the top: the top edge stays
        {{960, 1400}, {900, 452}, {-480, -52}},  // a wide content keeps its right edge
        {{960, 1400}, {300, 452}, {-60, -52}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map_rules::centred_content_position(view, c.content, c.button), c.position)
            << c.button.x << ", " << c.button.y;
}

// A content position of -52 in a view of 800 shows the heights 52 to 852. With 50 more on either
// side the band is 2 to 902, and a button exactly on an end isn't built.
TEST(MapRules, ButtonsAreBuiltWithinFiftyOfTheVisibleBandEndsExcluded) {
    struct Case {
        float y;
        bool built;
    } cases[] = {{2, false}, {2.5f, true}, {500, true}, {901, true}, {902, false}, {-100, false}};
    for (const Case& c : cases)
        EXPECT_EQ(map_rules::in_build_band(c.y, -52, 800), c.built) << "y " << c.y;
}

// Each base is 853 plus whole periods of 8636: 9489 is one period up and 18125 two. At 800 the
// decoration is 53 away from its base and counts as standing there already, so small differences
// cause no jump.
TEST(MapRules, TheDecorationLeapfrogsByWholePeriods) {
    struct Case {
        const char* name;
        float r0, bottom, top;
        bool moves;
        int base;
    } cases[] = {
        {"the band below the first step", 853, 0, 800, false, 0},
        {"the band inside the first period", 853, 1000, 1800, false, 0},
        {"the band across two periods, base unchanged", 853, 9000, 9800, false, 0},
        {"one period up", 853, 10000, 10800, true, 9489},
        {"two periods up", 853, 18200, 19000, true, 18125},
        {"back down", 9489, 5000, 5800, true, 853},
        {"within the tolerance", 800, 9000, 9800, false, 0},
    };
    for (const Case& c : cases) {
        int base = 0;
        ASSERT_EQ(map_rules::leapfrog_base(c.r0, c.bottom, c.top, base), c.moves) << c.name;
        // The base is compared only after a reported move; without one there is no new base to
        // apply.
        if (c.moves) {
            EXPECT_EQ(base, c.base) << c.name;
        }
    }
}

// ---- The map on stage --------------------------------------------------------------------------

class Map : public FrontendOwnAssets {
protected:
    // A stage list of n levels, all on the first bundled level file, with level 4 a boss.
    void put_stage_list(int n) {
        // The list must be written before open_map(), and the group line has to grow with n so
        // that it covers the same levels.
        std::string text = "[boss]4[boss]\n[stage]\n";
        for (int i = 0; i < n; ++i)
            text += (i == 0 ? "true" : "false") + std::string(",level/level_001\n");
        text += "[stage]\n[group]\ntrue,1," + std::to_string(n) + "\n[group]\n";
        put("screen/stages_001", text);
    }
    static eng::MenuItem* button(int level) {
        return tk::find_as<eng::MenuItem>("button_level_" + std::to_string(level));
    }
    // The list has a slot for every level, null until its button is built. The comparison adds 1
    // or 0.
    static int buttons_built(const LayerStageMap& map) {
        int n = 0;
        for (const eng::MenuItem* b : map.buttons) n += b != nullptr;
        return n;
    }
    // A closed dialog remains a child of the map until its last frames have played, so one that is
    // closing doesn't count as open.
    static DialogSelect* open_dialog(LayerStageMap* map) {
        for (eng::Node* child : map->children())
            if (auto* dialog = dynamic_cast<DialogSelect*>(child))
                if (!dialog->closing()) return dialog;
        return nullptr;
    }
    // Read from the same layout as the map uses. The order of the children is the order of the
    // levels, so entry 0 belongs to level 1.
    static std::vector<eng::Vec2> stored_positions() {
        std::vector<eng::Vec2> out;
        eng::Node* layout = eng::LayoutLoader::create_node(LayerStageMap::kPositionLayout);
        for (const eng::Node* p :
             PUI::of_find_by_name(layout, "node_level_buttons_position")->children())
            out.push_back(p->position());
        return out;
    }
};

TEST_F(Map, EveryLevelGetsItsStoredPositionAndTheContentFitsThem) {
    LayerStageMap* map = open_map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(running()->name(), "SCENE_NAME_HALL");
    const std::vector<eng::Vec2> stored = stored_positions();
    // Needed before the loop, which reads the stored positions by index.
    ASSERT_GE(stored.size(), 143u);
    const size_t count = g->stage->points.size();
    ASSERT_EQ(count, 30u);  // the bundled main list
    float top = 1000;       // the content's top: the highest button, at least 1000
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(eng::Vec2(g->stage->points[i].x, g->stage->points[i].y), stored[i]) << i;
        EXPECT_EQ(map->buttons_y[i], stored[i].y) << i;
        top = std::max(top, stored[i].y);
    }
    // The sign stands 100 above the highest button and the content ends 300 above the sign. With
    // the floor of 1000 the content is at least 1400 high.
    EXPECT_EQ(tk::find("sp_coming_soon")->position_y(), top + 100);
    EXPECT_EQ(map->scrollview_map->inner_container_size().height, top + 400);
    EXPECT_EQ(map->scrollview_map->content_size(), eng::Size(480, 800));
    // The top bar: built, named, at z 99, never counted as an open dialog.
    auto* bar = dynamic_cast<PanelCoinPub*>(map->child_by_name("panel_pub_coin"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->local_z_order(), 99);
    EXPECT_EQ(bar->layer_owner, map);
    EXPECT_EQ(bar->listener_outer, nullptr);
    EXPECT_EQ(g->open_dialog_count, 0);
    // The wait lets the steps that come after the build run too, so that files they ask for are in
    // the check.
    run_for(2.5);
    EXPECT_TRUE(eng::AssetPolicy::missing().empty()) << eng::AssetPolicy::missing().front();
}

// One position short of 143 and the whole set is refused. The points keep their (100, 100), the
// button heights stay 0 and the content isn't resized.
TEST_F(Map, WithFewerThan143StoredPositionsNoneIsAssigned) {
    std::string layout =
        "{\"name\": \"p\", \"children\": [{\"name\": \"node_level_buttons_position\", "
        "\"children\": [";
    // The comma goes before each entry but the first, so the list stays valid JSON.
    for (int i = 0; i < 142; ++i) layout += std::string(i ? "," : "") + "{\"pos\": [1, 2]}";
    put(LayerStageMap::kPositionLayout, layout + "]}]}");
    LayerStageMap* map = open_map();
    ASSERT_NE(map, nullptr);
    for (const TiloStagePoint& p : g->stage->points)
        EXPECT_EQ(eng::Vec2(p.x, p.y), eng::Vec2(100, 100));
    for (float y : map->buttons_y) EXPECT_EQ(y, 0);
    EXPECT_EQ(map->scrollview_map->inner_container_size().height, 1400);  // as laid out
}

// The marker follows what has been passed, not what is open: with 2 passed and level 6 opened by
// hand it stands on 3. With all 30 passed there is no next level, so it stays on the last.
TEST_F(Map, TheMarkerStandsOnTheLevelToPlayNext) {
    struct Case {
        const char* name;
        int passed;
        int also_opened;  // a level number opened beyond the next one, 0 for none
        int marker;       // level number under the marker
    } cases[] = {
        {"three passed", 3, 0, 4},
        {"all passed", 30, 0, 30},
        {"a later level opened by hand", 2, 6, 3},
        {"none passed", 0, 0, 1},
    };
    for (const Case& c : cases) {
        PF::save_string("vexo_tilo_save2_001", "");  // each case from a fresh progress
        pass_levels(c.passed);
        if (c.also_opened > 0) {
            // The level number minus one is the index. The change is saved at once, so it is there
            // when the map reads the progress.
            g->stage->points[static_cast<size_t>(c.also_opened - 1)].opened = true;
            g->stage->of_save_stage();
        }
        LayerStageMap* map = open_map();
        ASSERT_NE(map, nullptr) << c.name;
        ASSERT_NE(map->girl, nullptr) << c.name;
        ASSERT_NE(button(c.marker), nullptr) << c.name;
        // (-2, 30) from the button is where the marker rests. With the anchor at its bottom middle
        // this places its foot, whatever the height of the picture.
        EXPECT_EQ(map->girl->position(), button(c.marker)->position() + eng::Vec2(-2, 30))
            << c.name;
        EXPECT_EQ(map->girl->anchor_point(), eng::Vec2(0.5f, 0)) << c.name;
        EXPECT_FALSE(map->moving) << c.name;
        // Drops the loaded stage, so the next case doesn't go on with this one's levels in memory.
        g->stage.reset();
    }
}

// Passing three levels opens the fourth, which gives one map with a starred level, an opened boss
// without stars and a closed level. Index 1 is level 2.
TEST_F(Map, ButtonsShowTheirLevelStarsAndLock) {
    pass_levels(3);
    g->stage->points[1].stars = 3;
    g->stage->of_save_stage();
    ASSERT_NE(open_map(), nullptr);
    auto* level2 = dynamic_cast<eng::MenuItemImage*>(button(2));
    auto* level4 = dynamic_cast<eng::MenuItemImage*>(button(4));  // a boss level, opened
    auto* level5 = dynamic_cast<eng::MenuItemImage*>(button(5));  // closed
    ASSERT_TRUE(level2 && level4 && level5);
    EXPECT_EQ(level2->normal_image()->sprite_frame_name(), "m_button_star1_0.png");
    EXPECT_EQ(level4->normal_image()->sprite_frame_name(), "m_button_star0_0_boss.png");
    EXPECT_EQ(level5->disabled_image()->sprite_frame_name(), "m_button_lock.png");
    EXPECT_TRUE(level2->enabled());
    EXPECT_FALSE(level5->enabled());
    // The number stands on both pictures of a plain level; a boss level has none.
    ASSERT_EQ(level2->normal_image()->child_count(), 1u);
    EXPECT_EQ(PUI::of_get_string(level2->selected_image()->children()[0]), "2");
    EXPECT_EQ(level4->normal_image()->child_count(), 0u);
    // Each button pops in: from 0.1 to 1 in 0.4 s.
    EXPECT_LT(level5->scale(), 1.2f);
    run_for(0.45);
    EXPECT_FLOAT_EQ(level5->scale(), 1.0f);
}

// The map takes the flag and clears it, so the walk isn't repeated on the next visit. move_target
// is an index, so 3 is level 4. The marker starts on level 3, at 15 above the button and not at
// its resting 30, and level 4 stays disabled although it is already open.
TEST_F(Map, ANewlyOpenedLevelWaitsForTheMarkerToArrive) {
    pass_levels(3);
    g->stage->new_open = true;  // the win that opened level 4
    LayerStageMap* map = open_map();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(g->stage->new_open);
    EXPECT_TRUE(map->moving);
    EXPECT_EQ(map->move_target, 3);
    EXPECT_EQ(map->girl->position(), button(3)->position() + eng::Vec2(-2, 15));
    EXPECT_FALSE(button(4)->enabled());

    // Taps are ignored, on a level and on the marker.
    EXPECT_TRUE(tk::click(button(2)));
    EXPECT_TRUE(tk::click(map->girl));
    EXPECT_EQ(open_dialog(map), nullptr);

    // From of_init: 1.5 s wait, 1 s move, the button enabled, 0.6 s more.
    run_for(2.4);
    EXPECT_NE(map->girl->position(), button(4)->position() + eng::Vec2(-2, 30));
    EXPECT_FALSE(button(4)->enabled());
    run_for(0.1);
    EXPECT_EQ(map->girl->position(), button(4)->position() + eng::Vec2(-2, 30));
    EXPECT_TRUE(button(4)->enabled());
    run_for(0.5);
    EXPECT_TRUE(map->moving);
    EXPECT_TRUE(tk::click(button(4)));
    EXPECT_EQ(open_dialog(map), nullptr);
    run_for(0.1);
    EXPECT_FALSE(map->moving);
    EXPECT_TRUE(tk::click(button(4)));
    EXPECT_NE(open_dialog(map), nullptr);
    EXPECT_EQ(g->current_level, 4);
}

TEST_F(Map, ALevelTapStartsTheLevelAndOpensThePreLevelDialog) {
    pass_levels(3);
    LayerStageMap* map = open_map();
    ASSERT_NE(map, nullptr);
    run_for(0.5);
    // Noted after the map has settled, so that the check counts the click of this tap.
    const int clicks = sounds_played(LayerStageMap::kClickSound);
    ASSERT_TRUE(tk::click(button(2)));
    // The tap sets the current level, sends the record and puts the dialog above the top bar, with
    // the map as its listener.
    DialogSelect* dialog = open_dialog(map);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->local_z_order(), 999);
    EXPECT_EQ(dialog->listener, map);
    EXPECT_EQ(g->current_level, 2);
    EXPECT_EQ(g->open_dialog_count, 1);
    EXPECT_EQ(sounds_played(LayerStageMap::kClickSound), clicks + 1);
    EXPECT_EQ(records("T06"), (std::vector<std::string>{"U:tilo-player-1;I:4"}));

    // The back key does nothing while the dialog is open; close it and it exits.
    tk::key_release(eng::KeyCode::kBack);
    EXPECT_EQ(calls("of_exit"), 0u);
    // The open-dialog count falls at once, while the dialog is still playing its way out, so the
    // back key works again without a wait.
    dialog->on_button_close();
    EXPECT_EQ(open_dialog(map), nullptr);
    EXPECT_EQ(g->open_dialog_count, 0);
    tk::key_release(eng::KeyCode::kBackspace);
    EXPECT_EQ(calls("of_exit"), 1u);

    // The marker starts its own level, as its button does, once the dialog has played its way out.
    tk::tick(40);
    ASSERT_TRUE(tk::click(map->girl));
    // Three levels are passed, so the marker stands on level 4.
    EXPECT_EQ(g->current_level, 4);
    ASSERT_NE(open_dialog(map), nullptr);
}

TEST_F(Map, PlayFromThePreLevelDialogReplacesTheMapWithTheLevel) {
    pass_levels(1);
    LayerStageMap* map = open_map();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(tk::click(button(2)));
    DialogSelect* dialog = open_dialog(map);
    ASSERT_NE(dialog, nullptr);
    // The map listens to its dialogs through action codes. One that it has no use for must leave
    // the open dialog as it is.
    map->doDialogAction(nullptr, DialogAction::kCoinShopClosed);  // any other code: nothing
    EXPECT_EQ(open_dialog(map), dialog);
    dialog->on_button_play();
    tk::tick();
    // The level scene took the hand-over: it starts without opening the pre-level dialog again.
    EXPECT_EQ(g->pending_string, "");
    EXPECT_EQ(running()->name(), "SCENE_NAME_GAME");
    // The count stays at 1 because the level takes the place of the map and isn't pushed on top of
    // it.
    EXPECT_EQ(eng::Director::instance()->scene_count(), 1u);
}

// The listed level file doesn't exist. The button still takes the tap, but the dialog and the
// record come after a successful start, so neither appears.
TEST_F(Map, ALevelThatCannotStartOpensNoDialog) {
    put("screen/stages_001",
        "[stage]\ntrue,level/no_such_level\n[stage]\n[group]\ntrue,1,1\n[group]\n");
    LayerStageMap* map = open_map();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(tk::click(button(1)));
    EXPECT_EQ(open_dialog(map), nullptr);
    EXPECT_TRUE(records("T06").empty());
}

// Buttons are built on demand: the scroll itself brings the new ones, without a tick in between.
TEST_F(Map, ButtonsAreBuiltAsTheyScrollIntoView) {
    put_stage_list(40);
    LayerStageMap* map = open_map();
    ASSERT_NE(map, nullptr);
    // The marker on level 1 at the bottom: the band 0..800 and its margin.
    const int at_build = buttons_built(*map);
    // The content stands at position 0, so the band with its margin runs from -50 to 850. Counting
    // with the map's own rule keeps the test right if the layout moves.
    int expected = 0;
    for (float y : map->buttons_y) expected += map_rules::in_build_band(y, 0, 800);
    EXPECT_EQ(at_build, expected);
    EXPECT_LT(at_build, 40);
    EXPECT_EQ(button(40), nullptr);

    map->scrollview_map->jump_to_top();
    EXPECT_NE(button(40), nullptr);
    EXPECT_NE(button(1), nullptr);  // built buttons stay
    // The jump passes over the levels in between. They were never within the band, so their slots
    // are still empty.
    EXPECT_LT(buttons_built(*map), 40);
}

// With 160 levels the positions have started to repeat, so the content is more than one period
// high. The two decoration nodes stand one period of 8636 apart and move together: at the top both
// are one period higher, and down at 2000 to 2800 they are back at their first places.
TEST_F(Map, TheRepeatingDecorationFollowsTheViewUpAndDown) {
    put_stage_list(160);
    LayerStageMap* map = open_map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->node_effect_repeat0->position_y(), 853);
    EXPECT_EQ(map->node_effect_repeat1->position_y(), 853 + 8636);
    map->scrollview_map->jump_to_top();  // the band now lies above 10000
    EXPECT_EQ(map->node_effect_repeat0->position_y(), 853 + 8636);
    EXPECT_EQ(map->node_effect_repeat1->position_y(), 853 + 2 * 8636);
    // Back down into the first period (a band whose top is 853 or lower moves nothing).
    map->scrollview_map->set_inner_container_position(eng::Vec2(0, -2000));
    EXPECT_EQ(map->node_effect_repeat0->position_y(), 853);
    EXPECT_EQ(map->node_effect_repeat1->position_y(), 853 + 8636);
}

// The cover lies at 2000, above the dialogs at 999 and the top bar at 99. By 0.14 s the leaves
// have started with their sound, at 2.04 s the cover is still there, and by 2.19 s it has been
// removed.
TEST_F(Map, TheLeavesOpenAfterTheBuildAndGo) {
    LayerStageMap* map = open_map();  // 0.04 s in
    ASSERT_NE(map, nullptr);
    eng::Node* cover = map->child_by_name("csb_panel_loading");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->local_z_order(), 2000);
    EXPECT_EQ(sounds_played(LayerStageMap::kLeafSound), 0);
    run_for(0.1);
    EXPECT_EQ(sounds_played(LayerStageMap::kLeafSound), 1);
    EXPECT_TRUE(eng::Journal::contains(
        "timeline", "csb_symbol_spine1/spine_loading/csb_leaves_loading.csb play 25-50 once"));
    run_for(1.9);
    EXPECT_NE(map->child_by_name("csb_panel_loading"), nullptr);
    run_for(0.15);
    EXPECT_EQ(map->child_by_name("csb_panel_loading"), nullptr);
}

// Of the three words, the one from the home screen keeps its music playing. The string is cleared
// in each case, so it can't affect a later visit.
TEST_F(Map, TheMenuMusicRestartsUnlessComingFromTheHomeScreen) {
    struct Case {
        const char* pending;
        bool music;
    } cases[] = {{"from_layermenu", false}, {"open_group_from_gaming", true}, {"", true}};
    for (const Case& c : cases) {
        // Without this the music entry of an earlier case would count for the next one.
        eng::Journal::clear();
        g->pending_string = c.pending;
        ASSERT_NE(open_map(), nullptr);
        EXPECT_EQ(g->pending_string, "") << c.pending;
        EXPECT_EQ(!music().empty(), c.music) << c.pending;
    }
}

// One timeline serves both ways: frames 0-15 open the panel and 30-45 close it, with setting_open
// telling which is due.
TEST_F(Map, TheSettingsPanelOpensAndClosesAndHoldsTheSwitches) {
    LayerStageMap* map = open_map();
    ASSERT_NE(map, nullptr);
    // By this time the leaves cover has gone.
    run_for(2.2);
    ASSERT_TRUE(tk::click("button_setting"));
    EXPECT_TRUE(map->setting_open);
    EXPECT_TRUE(eng::Journal::contains("timeline", "csb_map1/panel_setting.csb play 0-15 once"));
    EXPECT_EQ(records("T06"), (std::vector<std::string>{"U:tilo-player-1;I:3"}));
    run_for(0.3);
    // A switch changes the flag in g, the saved word and the pair of buttons together; button 1
    // stands for on and button 2 for off.
    ASSERT_TRUE(tk::click("button_music1"));
    EXPECT_FALSE(g->music_on);
    EXPECT_EQ(PF::read_string("ib_music"), "false");
    EXPECT_FALSE(map->button_music1->visible());
    EXPECT_TRUE(map->button_music2->visible());
    ASSERT_TRUE(tk::click("button_sound1"));
    EXPECT_EQ(PF::read_string("ib_sound"), "false");
    EXPECT_TRUE(map->button_sound2->visible());
    ASSERT_TRUE(tk::click("button_setting"));
    EXPECT_FALSE(map->setting_open);
    EXPECT_TRUE(eng::Journal::contains("timeline", "csb_map1/panel_setting.csb play 30-45 once"));
}

// ---- Free coins for a video --------------------------------------------------------------------

TEST_F(Map, AWatchedVideoAddsThirtyCoinsOnce) {
    LayerStageMap* map = open_map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(records("T0R"), (std::vector<std::string>{"I:freeCoins;R:1;E:1;S:1"}));
    ASSERT_TRUE(tk::click("button_free_coin"));
    EXPECT_EQ(records("T0O"), (std::vector<std::string>{"I:freeCoins;R:1;S:1"}));
    // The award comes with a later frame and not with the tap, so time has to run before the coins
    // are read.
    run_for(0.2);
    // The player starts with 100 coins, and the 30 of the video make 130. The record carries both
    // numbers, 30 and 130.
    EXPECT_EQ(g->magic->pub_money1, 130);
    EXPECT_EQ(g->magic->video_state, 0);
    EXPECT_EQ(records("T0G"),
              (std::vector<std::string>{"U:tilo-player-1;M:0;G:0;E:3;I:1;C:30;A:130;O:0"}));
    EXPECT_TRUE(eng::Journal::contains("layout", LayerStageMap::kAddCoinEffect));
    // Another second shows that the finished video isn't paid a second time.
    run_for(1);
    EXPECT_EQ(g->magic->pub_money1, 130);
    EXPECT_EQ(records("T0R").size(), 2u);  // the button was refreshed
}

// A failed video also ends the wait, with video_state back at 0, but adds no coins and sends no
// award record.
TEST_F(Map, ACancelledVideoLeavesTheCoins) {
    platform.state.video = plat::Outcome::Fail;
    ASSERT_NE(open_map(), nullptr);
    ASSERT_TRUE(tk::click("button_free_coin"));
    run_for(0.5);
    EXPECT_EQ(g->magic->pub_money1, 100);
    EXPECT_EQ(g->magic->video_state, 0);
    EXPECT_TRUE(records("T0G").empty());
}

// The platform gives no answer here, and the poll has to outlast it: after 30 s it is still
// pending. The second tap is taken but doesn't reach the platform, so the play call and the start
// record stay at one.
TEST_F(Map, AVideoStillPlayingKeepsItsPollAndRefusesASecondOne) {
    platform.state.video = plat::Outcome::Wait;
    // Saved before the map opens; it comes back as G:7 in the award record, which has G:0 when
    // nothing is saved.
    PF::save_string("last_finish_gamelevel", "7");
    ASSERT_NE(open_map(), nullptr);
    ASSERT_TRUE(tk::click("button_free_coin"));
    run_for(30);
    EXPECT_EQ(g->magic->video_state, 1);
    EXPECT_TRUE(VideoPoll::is_pending());
    ASSERT_TRUE(tk::click("button_free_coin"));  // taken by the button, starts nothing
    EXPECT_EQ(calls("of_vedio_play"), 1u);
    EXPECT_EQ(records("T0O").size(), 1u);
    // The answer is picked up by the poll that the first tap started, so the late video still pays
    // its 30 coins, and the poll then ends.
    ASSERT_TRUE(platform.finish_video(true));
    run_for(0.3);
    EXPECT_EQ(g->magic->pub_money1, 130);
    EXPECT_EQ(records("T0G"),
              (std::vector<std::string>{"U:tilo-player-1;M:0;G:7;E:3;I:1;C:30;A:130;O:0"}));
    EXPECT_FALSE(VideoPoll::is_pending());
}

// The button is built but hidden, which is why it is first checked to exist. The record sent when
// it is offered isn't sent either.
TEST_F(Map, WithoutAReadyVideoTheFreeCoinButtonHides) {
    platform.state.video_ready = 0;
    ASSERT_NE(open_map(), nullptr);
    eng::Node* button = tk::find("button_free_coin");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->visible());
    EXPECT_TRUE(records("T0R").empty());
}

}  // namespace
