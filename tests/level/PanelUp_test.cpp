// The level scene's top panel: the clock text and the score bar as tables, then the panel on a
// running level scene: moves and time levels, the star markers, the side-mode level number and
// the moves alert's rest scale.

#include "level/PanelUp.h"

#include "board/TiloTarget.h"
#include "engine/BitmapText.h"
#include "engine/Journal.h"
#include "engine/LoadingBar.h"
#include "events/TiloThirdModel.h"
#include "foundation/PUI.h"
#include "support/LevelStage.h"

#include <string>

namespace {

// The leading field is unpadded and the later ones take two digits, so 61 gives "1:01" and 3661
// gives "1:01:01". Hours have no upper wrap: 3599 + 3600 * 100 still reads "100:59:59". Negative
// time shows as zero.
TEST(PanelUpRules, ClockTextShowsHoursOnlyAboveAnHour) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {{0, "0:00"},         {9, "0:09"},
                 {61, "1:01"},        {3599, "59:59"},
                 {3600, "1:00:00"},   {3661, "1:01:01"},
                 {36000, "10:00:00"}, {-5, "0:00"},
                 {600, "10:00"},      {3599 + 3600 * 100, "100:59:59"}};
    for (const auto& c : cases) EXPECT_EQ(panel_up_clock_text(c.seconds), c.text) << c.seconds;
}

// The percent is 0.1 + 90 * score / third, capped at 100: 500 of 1000 gives 45.1, and 1110 of 1000
// gives 99.9 + 0.1, just reaching the cap. A third-star score of 0 has no share to compute and
// answers -1.
TEST(PanelUpRules, BarFillsPastTheThirdStarUpToAHundred) {
    const struct {
        int64_t score, third;
        float percent;
    } cases[] = {{0, 1000, 0.1f},   {500, 1000, 45.1f}, {1000, 1000, 90.1f},
                 {1110, 1000, 100}, {5000, 1000, 100},  {100, 0, -1}};
    for (const auto& c : cases)
        EXPECT_NEAR(panel_up_bar_percent(c.score, c.third, 0.1f, 90), c.percent, 1e-3)
            << c.score << " of " << c.third;
}

// SetUp starts the level but builds no panel, so a test can change manager() first and then call
// open() to see how the panel draws those values.
class PanelUpTest : public tk::LevelStage {
protected:
    void SetUp() override {
        LevelStage::SetUp();
        ASSERT_TRUE(start_level(2));
    }
    // Must run before node(), which searches under the layer stored here. The check is an EXPECT
    // because an ASSERT returns without a value and cannot stand in a function that returns a
    // reference.
    PanelUp& open() {
        layer = open_scene();
        EXPECT_NE(layer, nullptr);
        return *layer->panel_up;
    }
    eng::Node* node(const char* name) { return PUI::of_find_by_name(layer, name); }
    static std::string text(eng::BitmapText* label) {
        return label != nullptr ? label->string() : "<none>";
    }
    LayerGame* layer = nullptr;
};

TEST_F(PanelUpTest, AMovesLevelShowsItsMovesAndHidesTheClock) {
    manager().moves_total = 20;
    manager().moves_left = 17;
    manager().moves_added = 3;
    PanelUp& up = open();
    EXPECT_EQ(text(up.label_moves_left_added), "0") << "the pre-level step resets the added moves";
    // Set again because opening the scene cleared the 3 given above; the label follows only at the
    // refresh.
    manager().moves_added = 3;
    up.of_refresh_base();
    EXPECT_EQ(text(up.label_moves), "17");
    EXPECT_EQ(text(up.label_moves_left_added), "3");
    EXPECT_EQ(text(up.label_level), std::to_string(manager().current_level));
    EXPECT_TRUE(up.label_moves->visible());
    EXPECT_FALSE(up.label_time->visible());
    EXPECT_TRUE(node("sp_move_title")->visible());
    EXPECT_FALSE(node("sp_time_title")->visible());
    EXPECT_TRUE(node("node_moves_left_added")->visible());
    EXPECT_FALSE(node("node_coin")->visible());

    // Clears the manager's count and the label together, with no refresh in between.
    up.of_reset_moves_added();
    EXPECT_EQ(manager().moves_added, 0);
    EXPECT_EQ(text(up.label_moves_left_added), "0");
}

TEST_F(PanelUpTest, EveryRefreshShowsTheCurrentValuesWithTheSizesOfTheirTexts) {
    manager().moves_left = 17;
    PanelUp& up = open();
    up.of_refresh_base();
    // Changed behind the panel's back: the next refresh puts back what the values say.
    up.label_moves->set_string("x");
    // Unlike the moves, the score itself stays the same before the next refresh, so a refresh that
    // skipped unchanged values would leave "12345" standing.
    up.label_score->set_string("12345");
    manager().moves_left = 16;
    up.of_refresh_base();
    EXPECT_EQ(text(up.label_moves), "16");
    EXPECT_EQ(text(up.label_score), std::to_string(manager().target->progress[1]));
    // Refreshed again with nothing changed: each label keeps its text and the size it gives.
    up.of_refresh_base();
    for (eng::BitmapText* label : {up.label_moves, up.label_score, up.label_moves_left_added}) {
        // A fresh label with the same text serves as the measure: a size left over from "x" or
        // "12345" would differ from it.
        eng::BitmapText* same = eng::BitmapText::create();
        ASSERT_NE(same, nullptr);
        same->set_string(label->string());
        EXPECT_EQ(label->content_size().width, same->content_size().width) << label->string();
        EXPECT_EQ(label->content_size().height, same->content_size().height) << label->string();
    }
}

TEST_F(PanelUpTest, ATimeLevelShowsTheClockAndHidesTheMoves) {
    // Zero total moves is what makes this a time level, and it has to be in place before the panel
    // opens.
    manager().moves_total = 0;
    manager().time_left = 3600;
    PanelUp& up = open();
    EXPECT_EQ(text(up.label_time), "1:00:00");
    EXPECT_TRUE(up.label_time->visible());
    EXPECT_FALSE(up.label_moves->visible());
    EXPECT_FALSE(node("node_moves_left_added")->visible());
    EXPECT_FALSE(node("sp_move_title")->visible());
    EXPECT_TRUE(node("sp_time_title")->visible());
    manager().time_left = 3599;
    up.of_refresh_base();
    EXPECT_EQ(text(up.label_time), "59:59");
}

TEST_F(PanelUpTest, StarMarkersSitAtTheirSharesOfTheBar) {
    TiloTarget& t = *manager().target;
    // The third star's score is the whole: 1000 of 4000 puts the first marker at 0.1 + 90 * 0.25 =
    // 22.6 percent of the bar's width, and the third always lands at 90.1.
    t.star_score[1] = 1000;
    t.star_score[2] = 2000;
    t.star_score[3] = 4000;
    t.progress[1] = 2000;
    PanelUp& up = open();
    ASSERT_NE(up.progress_score, nullptr);
    const float w = up.progress_score->content_size().width;
    EXPECT_NEAR(up.sp_star1->position_x(), w / 100 * (0.1f + 90 * 0.25f), 1e-3);
    EXPECT_NEAR(up.sp_star2->position_x(), w / 100 * (0.1f + 90 * 0.5f), 1e-3);
    EXPECT_NEAR(up.sp_star3->position_x(), w / 100 * 90.1f, 1e-3);
    EXPECT_NEAR(up.progress_score->percent(), 45.1f, 1e-3);
    EXPECT_EQ(text(up.label_score), "2000");
}

TEST_F(PanelUpTest, NoThirdStarScoreLeavesBarAndMarkersAsDrawnButLabelsUpdate) {
    TiloTarget& t = *manager().target;
    // With no third-star score there is nothing to divide by, so a refresh leaves bar and markers
    // untouched; hence the exact comparisons below.
    t.star_score[3] = 0;
    PanelUp& up = open();
    const float star1 = up.sp_star1->position_x();
    const float percent = up.progress_score->percent();
    t.progress[1] = 700;
    up.of_refresh_base();
    EXPECT_EQ(up.sp_star1->position_x(), star1);
    EXPECT_EQ(up.progress_score->percent(), percent);
    EXPECT_EQ(text(up.label_score), "700");
}

TEST_F(PanelUpTest, TheSideModeShowsThePlaceInItsSetPlusOne) {
    manager().mode_id = "003";
    // The index counts from zero, so 4 is shown as "5" in place of the current level's number.
    manager().third_model->current_index = 4;
    PanelUp& up = open();
    EXPECT_EQ(text(up.label_level), "5");
}

TEST_F(PanelUpTest, TheCoinCounterStartsAtTenOnALevelNeverPassed) {
    manager().level_never_passed = true;
    EXPECT_EQ(open().coin_counter, 10);
    manager().level_never_passed = false;
    // A second panel is built on the same layer because the counter takes its start from the flag
    // during construction.
    PanelUp again(layer);
    EXPECT_EQ(again.coin_counter, 0);
}

TEST_F(PanelUpTest, TwoAlertsPulseFromTheRestScaleThatNeverDrifts) {
    PanelUp& up = open();
    up.label_moves->setScale(0.8f);
    // The panel keeps the rest scale apart from the label's own, so both are set to agree before
    // the first alert.
    up.moves_scale_x = up.moves_scale_y = 0.8f;
    up.of_play_moves_left_alert();
    plat::tick(9);  // 0.15 s into the pulse
    // The label is mid-pulse here. Taking its current scale as the rest scale would make the
    // second pulse settle away from 0.8.
    up.of_play_moves_left_alert();
    plat::tick(18);  // the whole second pulse
    plat::tick(18);
    EXPECT_NEAR(up.label_moves->scale_x(), 0.8f, 1e-4);
    // Compared exactly, since an alert may read the stored rest scale but must not write a changed
    // one back.
    EXPECT_EQ(up.moves_scale_x, 0.8f);
    EXPECT_TRUE(eng::Journal::contains("sound", "play music/sound_warn_move.mp3"));
}

}  // namespace
