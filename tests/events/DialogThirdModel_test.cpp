/*
 * Checks how the side-mode map applies a level's result to its set of five, which level it lets
 * start, what the fifth win pays and where closing leads. A test usually writes the index into the
 * shared model and saves it, then enters a new scene with an enter type that says whether a win, a
 * loss or nothing is to be applied. The map is then found by walking the running scene, and its
 * buttons are read as a row of looks. The model and the wallet hang on g and not on the scene, so
 * their state carries over from one entry to the next.
 */
#include "events/DialogThirdModel.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Widget.h"
#include "events/LayerThirdModel.h"
#include "events/TiloThirdModel.h"
#include "foundation/PF.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/FrontendFixture.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"

#include <string>
#include <vector>

namespace {

using tk::FrontendStage;

// What one level button shows: enabled, bright, its marker shown.
struct LevelLook {
    bool enabled, bright, marker;
    bool operator==(const LevelLook& o) const {
        return enabled == o.enabled && bright == o.bright && marker == o.marker;
    }
};

class SideModeMap : public FrontendStage {
protected:
    TiloThirdModel& model() { return *g->third_model; }

    // A new side-mode scene entered that way, running one frame past its entry.
    DialogThirdModel* enter(int enter_type) {
        eng::Scene* scene = LayerThirdModel::createScene(enter_type);
        if (scene == nullptr) return nullptr;
        eng::Director::instance()->replace_scene(scene);
        // The tick has to come before map(), which searches the running scene and so needs the
        // replacement to have taken place.
        tk::tick();
        return map();
    }
    static DialogThirdModel* map() {
        return dynamic_cast<DialogThirdModel*>(first_of_type(running(), "DialogThirdModel"));
    }
    // Searches depth first and tests a node before its children, so the match nearest the root on
    // the first matching branch wins. The type name must be equal, and a null node gives null,
    // which lets callers pass running() unchecked.
    static eng::Node* first_of_type(eng::Node* node, const std::string& type) {
        if (node == nullptr) return nullptr;
        if (node->type_name() == type) return node;
        for (eng::Node* child : node->children())
            if (eng::Node* hit = first_of_type(child, type)) return hit;
        return nullptr;
    }
    static std::vector<LevelLook> looks() {
        std::vector<LevelLook> out;
        for (int i = 0; i < 5; ++i) {
            auto* button =
                dynamic_cast<eng::Widget*>(tk::find("button_start_" + std::to_string(i)));
            eng::Node* marker = tk::find("sp_start_" + std::to_string(i));
            // A node that is not found counts as false in its fields, so the row has five entries
            // whatever the scene holds.
            out.push_back({button != nullptr && button->enabled(),
                           button != nullptr && button->bright(),
                           marker != nullptr && marker->visible()});
        }
        return out;
    }
    static DialogAwardBox* award_box() {
        return dynamic_cast<DialogAwardBox*>(first_of_type(running(), "DialogAwardBox"));
    }
};

// The fields are enabled, bright and marker, in that order. These three looks apply once a win or
// loss has been applied: the level to play, those before it and those after it.
constexpr LevelLook kPlayable{true, true, true};
constexpr LevelLook kPlayed{false, true, false};
constexpr LevelLook kAhead{false, false, false};
// Before a result is applied the buttons differ: earlier levels are still enabled, and later ones
// are off but still bright. An enabled button is therefore no proof that its level may start;
// on_play_level decides that.
constexpr LevelLook kEarlierAtBuild{true, true, false};
constexpr LevelLook kAheadAtBuild{false, true, false};
constexpr LevelLook kDone{false, true, false};

TEST_F(SideModeMap, EachEntryShowsTheSetAsTheResultLeftIt) {
    model().current_index = 2;
    model().of_save_data();
    // Each case starts from index 2: entering from the map keeps 2, a win moves on to 3, and a
    // loss goes back to 0.
    struct Case {
        const char* name;
        int enter;
        int index_after;
        std::vector<LevelLook> looks;
    } cases[] = {
        // From the map nothing is applied: the buttons show the saved state as built.
        {"from the map",
         kThirdModelEnterFromMap,
         2,
         {kEarlierAtBuild, kEarlierAtBuild, kPlayable, kAheadAtBuild, kAheadAtBuild}},
        {"after a win",
         kThirdModelEnterAfterWin,
         3,
         {kPlayed, kPlayed, kPlayed, kPlayable, kAhead}},
        {"after a loss", kThirdModelEnterAfterLoss, 0, {kPlayable, kAhead, kAhead, kAhead, kAhead}},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the case before may have moved the index, as the win
        // does when it leaves 3.
        model().current_index = 2;
        model().of_save_data();
        ASSERT_NE(enter(c.enter), nullptr) << c.name;
        EXPECT_EQ(model().current_index, c.index_after) << c.name;
        EXPECT_EQ(looks(), c.looks) << c.name;
        // The listener must be the map of the new scene, not the one the previous case left
        // behind.
        EXPECT_EQ(model().listener, map()) << c.name;
    }
}

TEST_F(SideModeMap, AResultIsAppliedOnceThoughTheMapEntersAgain) {
    model().current_index = 1;
    ASSERT_NE(enter(kThirdModelEnterAfterWin), nullptr);
    EXPECT_EQ(model().current_index, 2);
    // A win at index 1 is not the last of the set, so no set reward is pending.
    EXPECT_EQ(g->pending_string, "");
    // The map leaves the stage and comes back (and a second map is opened) with no new result.
    eng::Node* layer = map()->parent;
    DialogThirdModel* first = map();
    // The extra reference keeps the map alive while it has no parent. It is given back only after
    // add_child has made the layer its owner again.
    first->retain();
    first->remove_from_parent(false);
    layer->add_child(first, 999);
    first->release();
    DialogThirdModel::make(layer, 1000, nullptr);
    tk::tick();
    // The single win took the index from 1 to 2; applying it again on either entry would give 3 or
    // more.
    EXPECT_EQ(model().current_index, 2);
}

TEST_F(SideModeMap, OnlyTheCurrentLevelStartsAndItOpensInTheSideMode) {
    model().current_index = 1;
    model().of_save_data();
    DialogThirdModel* dialog = enter(kThirdModelEnterFromMap);
    ASSERT_NE(dialog, nullptr);
    eng::Scene* side_scene = running();
    dialog->on_play_level(0);  // enabled at build, but not the level to play
    // The frames give a scene change time to happen, so an unchanged scene shows that the call was
    // refused.
    tk::tick(2);
    EXPECT_EQ(running(), side_scene);
    dialog->on_play_level(1);
    tk::tick(2);
    ASSERT_NE(running(), side_scene);
    EXPECT_EQ(first_of_type(running(), "LayerGame") != nullptr, true);
    EXPECT_EQ(g->mode_id, "003");
    EXPECT_EQ(g->third_model_result, -1);
}

TEST_F(SideModeMap, WithoutALevelToStartTheMapStays) {
    DialogThirdModel* dialog = enter(kThirdModelEnterFromMap);
    ASSERT_NE(dialog, nullptr);
    eng::Scene* side_scene = running();
    // With both pool lists empty, even the current index, which may normally start, has no level
    // to open.
    model().pool.clear();
    model().pool_stage_index.clear();
    dialog->on_play_level(model().current_index);
    tk::tick(2);
    EXPECT_EQ(running(), side_scene);
}

TEST_F(SideModeMap, ADamagedSaveOpensAWholeSetAtItsFirstLevel) {
    // The saved set names one level instead of five, and its index 7 lies outside 0 to 4. Loading
    // has to replace both, giving five levels with the first one playable.
    PF::save_string("third_model_save_file",
                    "[last_open_time]0[last_open_time]\n\n[level_filename_set]\nlevel/x\n"
                    "[level_filename_set]\n\n[current_level_index]7[current_level_index]\n\n");
    model().of_load();
    ASSERT_NE(enter(kThirdModelEnterFromMap), nullptr);
    EXPECT_EQ(model().current_set.size(), 5u);
    EXPECT_EQ(looks(), (std::vector<LevelLook>{kPlayable, kAheadAtBuild, kAheadAtBuild,
                                               kAheadAtBuild, kAheadAtBuild}));
    EXPECT_GE(model().of_get_start_index(), 0);
}

TEST_F(SideModeMap, TheFifthWinPaysTheSetRewardOnceAndEndsTheSet) {
    TiloMagic& wallet = *g->magic;
    const long coins = wallet.pub_money1;
    const char* boosters[] = {"hammer", "beforesame", "beforelineline", "beforebombbomb"};
    std::vector<long> owned;
    // Kept in the order of the booster names, so that one index serves both lists in the
    // comparison below.
    for (const char* name : boosters) owned.push_back(wallet.of_get_own_count(name));
    // Indexes count from 0, so 4 is the fifth level and a win there completes the set.
    model().current_index = 4;
    model().of_save_data();

    ASSERT_NE(enter(kThirdModelEnterAfterWin), nullptr);
    // The reward is in the wallet while its box is still open; closing the box must not pay it
    // again, which the last check confirms.
    EXPECT_EQ(wallet.pub_money1, coins + 3000);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(wallet.of_get_own_count(boosters[i]), owned[i] + 2) << boosters[i];
    EXPECT_TRUE(wallet.is_life_free_time());
    EXPECT_EQ(model().sets_completed, 1);
    DialogAwardBox* box = award_box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(g->pending_string, DialogThirdModel::kSetReward);

    box->on_close();
    tk::tick(3);
    EXPECT_EQ(looks(), (std::vector<LevelLook>{kDone, kDone, kDone, kDone, kDone}));
    // The wallet holds what it was paid, once.
    EXPECT_EQ(wallet.pub_money1, coins + 3000);
}

TEST_F(SideModeMap, ClosingReturnsToTheMainMap) {
    DialogThirdModel* dialog = enter(kThirdModelEnterFromMap);
    ASSERT_NE(dialog, nullptr);
    // Puts the game in the side mode first, so that the 001 checked after closing is a real
    // change.
    g->of_init_model("003");
    dialog->on_close();
    tk::tick(2);
    EXPECT_EQ(g->mode_id, "001");
    EXPECT_NE(running()->child_by_name("LAYER_NAME_STAGE_MAP"), nullptr);
}

}  // namespace
