// The top panel's targets row and character on a running level scene: the row chosen by the
// number of targets, the counts (the score target shows its goal, the others count down per
// landed flight), the flights and who receives them, the progress bottle, the finish delay, and
// the character's throttled moods, skins and the coin counter.

#include "level/PanelUp.h"

#include "board/TiloTarget.h"
#include "engine/BitmapText.h"
#include "engine/Clock.h"
#include "engine/Journal.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "events/TiloCompetition.h"
#include "foundation/PUI.h"
#include "manager/TiloStage.h"
#include "support/LevelStage.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace {

// Two things raise the level: the share of all goals collected, with steps above 30 % and 60 %,
// and the number of finished targets. In the row of 5, 5 and 9 the progress is 11 of 19, just
// under 60 % (11.4), so its level 2 comes from the two finished targets. Level 3 needs every
// target finished, which an empty list meets too.
TEST(PanelUpRules, BottleRisesByDoneTargetsAndShares) {
    const struct {
        std::vector<std::pair<int64_t, int64_t>> goals;  // goal, progress
        int level;
    } cases[] = {
        {{{10, 0}, {10, 0}}, 0},   {{{10, 7}, {10, 0}}, 1},  // 7 > 6, not > 12
        {{{10, 6}, {10, 0}}, 0},                             // strictly above 30 %
        {{{10, 10}, {10, 3}}, 2},                            // one done and 13 > 12
        {{{10, 10}, {10, 0}}, 1},  {{{10, 9}, {10, 4}}, 2},  // none done, 13 > 12
        {{{10, 10}, {10, 10}}, 3}, {{{5, 5}, {5, 5}, {9, 1}}, 2}, {{}, 3},
    };
    for (const auto& c : cases) {
        std::string label;
        // Spells out the progress and goals, so that a failing row can be told from the others.
        for (const auto& [goal, got] : c.goals)
            label += std::to_string(got) + "/" + std::to_string(goal) + " ";
        EXPECT_EQ(panel_up_bottle_level(c.goals), c.level) << label;
    }
}

class PanelUpTargetsTest : public tk::LevelStage {
protected:
    void SetUp() override {
        LevelStage::SetUp();
        ASSERT_TRUE(start_level(2));
    }
    // Replaces the level's target list with these icons, goals and progress (kept here).
    void use_targets(const std::vector<std::string>& icons, const std::vector<int64_t>& goals_in,
                     const std::vector<int64_t>& progress_in) {
        // The records point into these two containers, so they are filled first and must not
        // change size while a panel uses the list. Both input lists need at least as many entries
        // as `icons`.
        goals.assign(goals_in.begin(), goals_in.end());
        progress.assign(progress_in.begin(), progress_in.end());
        TiloTargetList& list = manager().target->target_list;
        list.clear();
        for (size_t i = 0; i < icons.size(); ++i) {
            auto single = std::make_unique<TiloTargetSingle>();
            single->icon = icons[i];
            single->goal = &goals[i];
            single->progress = &progress[i];
            list.push_back(std::move(single));
        }
    }
    // Builds a new scene from the manager's present state, so targets, moves and skins have to be
    // set before this call. The reference lasts as long as the layer; loops remove the layer at
    // the end of each round and open another.
    PanelUp& open() {
        layer = open_scene();
        EXPECT_NE(layer, nullptr);
        return *layer->panel_up;
    }
    eng::Node* node(const std::string& name) { return PUI::of_find_by_name(layer, name); }
    // Reads a slot as the player sees it: a visible check mark wins over the number, which may
    // still hold an old count underneath.
    static std::string shown(const TargetItem& item) {
        if (item.sp_right != nullptr && item.sp_right->visible()) return "done";
        return item.label_count != nullptr ? item.label_count->string() : "<none>";
    }
    // Counts flights still in the air. They are recognised among the effect layer's children by
    // their draw order of 999.
    size_t flights() const {
        size_t n = 0;
        for (eng::Node* child : layer->panel_game->layer_effect->children())
            if (child->local_z_order() == 999) ++n;
        return n;
    }
    // Counts journal entries whose text matches exactly, within what was logged since the last
    // clear.
    static size_t count(const std::string& kind, const std::string& text) {
        const std::vector<std::string> all = eng::Journal::texts(kind);
        return static_cast<size_t>(std::count(all.begin(), all.end(), text));
    }
    // Runs frames for about this many seconds.
    static void run(double seconds) { plat::tick(static_cast<int>(seconds * 60 + 0.5)); }

    std::deque<int64_t> goals, progress;  // stable addresses for the target records
    LayerGame* layer = nullptr;
};

TEST_F(PanelUpTargetsTest, TheRowFollowsTheNumberOfTargets) {
    // The largest row has five slots and serves four targets or more. With four, one slot stays
    // hidden; with six, the last target gets no slot.
    const struct {
        size_t targets;
        const char* row;
        int slots_shown;
    } cases[] = {{1, "node_one_targets", 1},   {2, "node_two_targets", 2},
                 {3, "node_three_targets", 3}, {4, "node_four_targets", 4},
                 {5, "node_four_targets", 5},  {6, "node_four_targets", 5}};
    for (const auto& c : cases) {
        std::vector<std::string> icons(c.targets, "f1.png");
        use_targets(icons, std::vector<int64_t>(c.targets, 10), std::vector<int64_t>(c.targets, 0));
        PanelUp& up = open();
        EXPECT_EQ(up.node_targets, node(c.row)) << c.targets;
        EXPECT_TRUE(up.node_targets->visible()) << c.targets;
        int shown_slots = 0;
        // Smaller rows lack the higher slot names, so a missing node is skipped and only visible
        // ones count.
        for (int k = 0; k < 5; ++k)
            if (eng::Node* slot =
                    PUI::of_find_by_name(up.node_targets, "sp_target_single_" + std::to_string(k)))
                shown_slots += slot->visible() ? 1 : 0;
        EXPECT_EQ(shown_slots, c.slots_shown) << c.targets;
        // Targets beyond the slots still get an item, so the items keep the same indexes as the
        // target list.
        EXPECT_EQ(up.target_items.size(), c.targets);
        for (const char* other :
             {"node_one_targets", "node_two_targets", "node_three_targets", "node_four_targets"})
            if (std::string(other) != c.row) {
                EXPECT_FALSE(node(other)->visible()) << c.targets;
            }
        layer->remove_from_parent();
    }
}

TEST_F(PanelUpTargetsTest, CountsShowTheGoalForTheScoreAndWhatIsLeftForTheOthers) {
    // At the start the score shows its goal of 3000, and the others show goal minus progress: 5 -
    // 2 = 3 and 8 - 1 = 7.
    use_targets({"target_score.png", "jelly1.png", "footcloth.png"}, {3000, 5, 8}, {0, 2, 1});
    PanelUp& up = open();
    EXPECT_EQ(shown(up.target_items[0]), "3000");
    EXPECT_EQ(shown(up.target_items[1]), "3");
    EXPECT_EQ(shown(up.target_items[2]), "7");

    // A landing takes one off the shown count, whatever the model says; the carpet recounts.
    progress[1] = 5;
    progress[2] = 6;
    // The model already says 5 of 5, yet the label goes only from 3 to 2, because each landing
    // stands for one piece. The carpet is worked out anew instead, as 8 - 6 = 2.
    up.of_refresh_target(true, "jelly1.png");
    EXPECT_EQ(shown(up.target_items[1]), "2");
    up.of_refresh_target(true, "footcloth.png");
    EXPECT_EQ(shown(up.target_items[2]), "2");
    up.of_refresh_target(false, "jelly1.png");
    EXPECT_EQ(shown(up.target_items[1]), "2") << "no recount, no change";

    // The score target's mark shows as soon as it is reached, also without a recount.
    progress[0] = 3000;
    up.of_refresh_target(false, "");
    EXPECT_EQ(shown(up.target_items[0]), "done");

    // Drops the sound of the score's mark just above, so that the count below belongs to this
    // target alone.
    eng::Journal::clear();
    // The label stands at 2, so two landings bring it to zero and show the mark. The third finds
    // the mark already there and must not play the sound again.
    up.of_refresh_target(true, "jelly1.png");
    up.of_refresh_target(true, "jelly1.png");
    EXPECT_EQ(shown(up.target_items[1]), "done");
    up.of_refresh_target(true, "jelly1.png");
    EXPECT_EQ(shown(up.target_items[1]), "done");
    EXPECT_EQ(count("sound", "play music/sound_target_full.mp3"), 1u) << "only when first shown";

    // A refresh puts the count back on a label whose text was changed behind its back.
    up.target_items[0].label_count->set_string("x");
    up.target_items[2].label_count->set_string("x");
    up.of_refresh_target(true, "");
    EXPECT_EQ(up.target_items[0].label_count->string(), "3000");
    EXPECT_EQ(up.target_items[2].label_count->string(), "2");
}

TEST_F(PanelUpTargetsTest, AFlightGoesToTheFirstOpenTargetWithItsIconAndCountsOnLanding) {
    // The progress of 4 against a goal of 3 matters here: a target already past its goal is passed
    // over just like one that is exactly full.
    use_targets({"f1.png", "f1.png", "f2.png"}, {3, 4, 2}, {4, 0, 3});
    PanelUp& up = open();
    EXPECT_EQ(shown(up.target_items[1]), "4");

    // f1: the first target is past its goal, so the second receives it; f2's only target is
    // past its goal; f5 is no target at all.
    const std::vector<std::string> flown =
        up.of_play_target_add({"f1.png", "f2.png", "f5.png"}, 2, 3, nullptr);
    // The returned list names only the icons that took off, so a caller can tell which entries had
    // no open target.
    EXPECT_EQ(flown, std::vector<std::string>{"f1.png"});
    EXPECT_EQ(flights(), 1u);
    EXPECT_EQ(shown(up.target_items[1]), "4") << "the count drops on landing";
    run(3);
    EXPECT_EQ(shown(up.target_items[1]), "3");
    EXPECT_EQ(flights(), 0u) << "the flight removes itself";
}

TEST_F(PanelUpTargetsTest, AnEntryFliesByTheIconBeforeItsFirstSemicolon) {
    // The icon has to match as a whole: "f1.pngx" does not pass for "f1.png", and an entry that
    // starts with the semicolon has an empty icon. An icon after the first semicolon is never
    // looked at.
    const struct {
        const char* entry;
        const char* flown;  // "" when nothing flies
    } cases[] = {{"f1.png", "f1.png"},     {"f1.png;3", "f1.png"},
                 {"f1.png;3;9", "f1.png"}, {"f1.png;", "f1.png"},
                 {";f1.png", ""},          {"f1.pngx;1", ""},
                 {"f1.pn;g", ""},          {"f2.png;f1.png", "f2.png"}};
    for (const auto& c : cases) {
        use_targets({"f1.png", "f2.png"}, {5, 5}, {0, 0});
        PanelUp& up = open();
        const std::vector<std::string> flown = up.of_play_target_add({c.entry}, 1, 1, nullptr);
        const std::vector<std::string> expected =
            *c.flown != 0 ? std::vector<std::string>{c.flown} : std::vector<std::string>{};
        EXPECT_EQ(flown, expected) << c.entry;
        EXPECT_EQ(flights(), expected.size()) << c.entry;
        // The landing counts on the target the icon named.
        run(3);
        // When nothing flies this falls to index 1, which does no harm because both counts are
        // then expected to stay at 5.
        const size_t landed = std::string(c.flown) == "f1.png" ? 0 : 1;
        EXPECT_EQ(shown(up.target_items[landed]), *c.flown != 0 ? "4" : "5") << c.entry;
        EXPECT_EQ(shown(up.target_items[1 - landed]), "5") << c.entry;
        layer->remove_from_parent();
    }
}

TEST_F(PanelUpTargetsTest, ALineTargetScoresForARunningCompetitionEvenWithoutAFlight) {
    use_targets({"f1.png"}, {3}, {0});
    TiloCompetition& competition = *manager().competition;
    competition.competition_state = 1;
    // A window from ten seconds ago to well ahead keeps the competition running for the whole
    // test.
    competition.time_begin = eng::Clock::epoch_seconds() - 10;
    competition.time_end = eng::Clock::epoch_seconds() + 1000;
    competition.lines_pending = 0;
    const struct {
        bool never_passed;
        int pending;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        manager().level_never_passed = c.never_passed;
        PanelUp& up = open();
        // Cleared after opening, so that only the call below can add to it.
        competition.lines_pending = 0;
        // The list is empty because the level has no line target; the competition's count goes up
        // regardless, but only on a level not passed before.
        EXPECT_TRUE(up.of_play_target_add({"target_line.png"}, 0, 0, nullptr).empty());
        EXPECT_EQ(competition.lines_pending, c.pending) << c.never_passed;
        layer->remove_from_parent();
    }
}

TEST_F(PanelUpTargetsTest, TheFinishDelayWaitsForTheFirstTargetStillCounting) {
    const struct {
        std::vector<std::string> icons;
        std::vector<int64_t> progress;
        float delay;
    } cases[] = {{{"target_firefly.png", "f1.png"}, {0, 0}, 2.0f},
                 {{"target_bear.png", "f1.png"}, {0, 0}, 1.6f},
                 {{"f1.png", "target_firefly.png"}, {0, 0}, 0.8f},
                 {{"target_firefly.png", "target_bear.png"}, {5, 0}, 1.6f},
                 {{"f1.png", "f2.png"}, {5, 5}, 0.0f},
                 {{"target_score.png"}, {0}, 0.0f}};
    for (const auto& c : cases) {
        use_targets(c.icons, std::vector<int64_t>(c.icons.size(), 5), c.progress);
        PanelUp& up = open();
        EXPECT_FLOAT_EQ(up.of_get_finish_last_target_dual(), c.delay) << c.icons.front();
        layer->remove_from_parent();
    }
}

TEST_F(PanelUpTargetsTest, TheBottleOnlyRises) {
    use_targets({"f1.png", "f2.png"}, {10, 10}, {7, 0});
    PanelUp& up = open();
    EXPECT_EQ(up.bottle_level, 1);
    // Recomputed from nothing collected, the level would be 0, so the 1 that stays shows that the
    // panel keeps the highest level reached.
    progress[0] = 0;
    up.of_refresh_node_progress();
    EXPECT_EQ(up.bottle_level, 1);
    progress[0] = 10;
    progress[1] = 10;
    up.of_refresh_node_progress();
    // Goes from 1 straight to 3: one refresh may rise by more than a step.
    EXPECT_EQ(up.bottle_level, 3);
}

class PanelUpGirlTest : public PanelUpTargetsTest {
protected:
    // Looked up on each call, because every opened scene brings its own skeleton.
    eng::SkeletonNode* girl() { return layer->panel_up->sp_girl; }
    // The animation playing and the ones queued after it.
    std::vector<std::string> track() {
        // Playing and queued names in one list let a test check both the mood and what it falls
        // back to.
        std::vector<std::string> out = {girl()->current_animation()};
        for (const std::string& name : girl()->queued_animations()) out.push_back(name);
        return out;
    }
};

TEST_F(PanelUpGirlTest, MoodsAreThrottledToOneInTwoSecondsAndEndInTheIdleLoop) {
    // Half the moves are left, so the character is not nervous and each mood returns to the idle
    // loop.
    manager().moves_total = 20;
    manager().moves_left = 10;
    PanelUp& up = open();
    ASSERT_NE(girl(), nullptr);
    EXPECT_EQ(girl()->current_animation(), "normal1");

    up.of_play_girl_collect();
    EXPECT_EQ(track(), (std::vector<std::string>{"kaixin2", "normal1"}));
    // Only the clock moves and no frames run, so the tracks stay as the last mood set them. The
    // throttle reads this clock, and exactly 2.0 s is already enough.
    eng::Clock::advance(1.9);
    up.of_play_girl_tool();
    EXPECT_EQ(track(), (std::vector<std::string>{"kaixin2", "normal1"})) << "dropped";
    eng::Clock::advance(0.1);
    up.of_play_girl_tool();
    EXPECT_EQ(track(), (std::vector<std::string>{"kaixin1", "normal1"})) << "2.0 s later plays";

    // During the success run a mood is dropped but still restarts the window.
    eng::Clock::advance(2.0);
    layer->panel_game->succ_running = true;
    up.of_play_girl_xingfen();
    EXPECT_EQ(track(), (std::vector<std::string>{"kaixin1", "normal1"}));
    layer->panel_game->succ_running = false;
    // Three seconds have passed since the last mood that played, but only one since the dropped
    // one, so this one is dropped as well.
    eng::Clock::advance(1.0);
    up.of_play_girl_xingfen();
    EXPECT_EQ(track(), (std::vector<std::string>{"kaixin1", "normal1"}));
}

TEST_F(PanelUpGirlTest, NearlyLostLevelsTurnNervousAfterAMood) {
    // The switch lies between 4 and 5 moves of 20, and between 10 and 11 seconds of 60. A total of
    // zero means that limit is not in use: the last two rows have no moves left, yet only the time
    // decides.
    const struct {
        int64_t moves_total, moves_left, time_total, time_left;
        bool nervous;
    } cases[] = {
        {20, 4, 0, 0, true}, {20, 5, 0, 0, false}, {0, 0, 60, 10, true}, {0, 0, 60, 11, false}};
    for (const auto& c : cases) {
        manager().moves_total = c.moves_total;
        manager().moves_left = c.moves_left;
        manager().time_total = c.time_total;
        manager().time_left = c.time_left;
        PanelUp& up = open();
        up.of_play_girl_collect();
        const std::vector<std::string> expected =
            c.nervous ? std::vector<std::string>{"kaixin2", "jinzhang1", "jinzhang2"}
                      : std::vector<std::string>{"kaixin2", "normal1"};
        EXPECT_EQ(track(), expected) << c.moves_left << " moves, " << c.time_left << " s";
        layer->remove_from_parent();
    }
}

TEST_F(PanelUpGirlTest, TheWinPlaysOnceAndTheFailAlways) {
    PanelUp& up = open();
    up.of_play_girl_succ();
    EXPECT_EQ(track(), (std::vector<std::string>{"shengli", "normal1"}));
    // Puts a different animation on the track as a marker, so that a second win animation would be
    // noticed.
    girl()->set_animation(0, "normal2", true);
    up.of_play_girl_succ();
    EXPECT_EQ(girl()->current_animation(), "normal2") << "once per attempt";
    // Well past the two-second window, so the mood is held back by the win and not by the
    // throttle.
    eng::Clock::advance(5);
    up.of_play_girl_collect();
    EXPECT_EQ(girl()->current_animation(), "normal2") << "no mood after a win";
    // The fail ignores the earlier win and has its own animation to end in, not the idle one.
    up.of_play_girl_fail();
    EXPECT_EQ(track(), (std::vector<std::string>{"shibai1", "shibai2"}));
}

TEST_F(PanelUpGirlTest, BossLevelsWearTheirSkin) {
    // The level is looked up together with its commas. The list ",112," contains the digits 12 but
    // not ",12,", so level 12 keeps the ordinary skin there.
    const struct {
        const char* boss;
        int64_t level;
        const char* skin;
    } cases[] = {{",5,12,30,", 12, "skin2"},
                 {",5,12,30,", 5, "skin2"},
                 {",5,12,30,", 2, "skin1"},
                 {",112,", 12, "skin1"}};
    for (const auto& c : cases) {
        manager().stage->boss_list = c.boss;
        manager().current_level = c.level;
        open();
        EXPECT_EQ(girl()->skin(), c.skin) << c.boss << " level " << c.level;
        layer->remove_from_parent();
    }
}

TEST_F(PanelUpGirlTest, AFirstWinCountsItsCoinsOnTopOfTen) {
    manager().level_never_passed = true;
    PanelUp& up = open();
    // Swaps the targets row for the coin display and starts the count of a first win at 10.
    up.of_succ_ui_reset();
    EXPECT_TRUE(node("node_coin")->visible());
    EXPECT_FALSE(node("node_target")->visible());
    EXPECT_EQ(up.label_coin_award->string(), "10");
    up.of_play_coin_add(3, 2, 4);
    up.of_play_coin_add(1, 1, 3);
    // Coins count when they land, so both flights need time to arrive. Together they add 7 to the
    // opening 10, and the label has to agree with the counter the award is taken from.
    run(4);
    EXPECT_EQ(up.coin_counter, 17);
    EXPECT_EQ(up.label_coin_award->string(), "17");
}

}  // namespace
