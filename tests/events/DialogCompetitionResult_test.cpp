/*
 * Checks the result dialog of a competition, first the plain rules for texts, badges and scroll
 * positions, then the dialog over a model filled by hand. Opening it credits the waiting lines to
 * the player's score. The rows start in the old order while their scores and badges already show
 * the new one, and the player's row and the list move 1.8 seconds later. Once the window is over,
 * collecting grants the prize, resets the competition state and hands over to a gift display that
 * reports back to the dialog.
 */
#include "events/DialogCompetitionResult.h"

#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/ScrollView.h"
#include "events/DialogCompetitionStart.h"
#include "events/TiloCompetition.h"
#include "foundation/PUI.h"
#include "frontend/DialogGiftShow.h"
#include "frontend/FrontendFixture.h"
#include "manager/TiloMagic.h"
#include "support/DialogOwner.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using tk::FrontendStage;

// Hours appear from 3600 seconds on, and 3599 still reads 59:59. Days are not split off, so 259200
// seconds give 72:00:00, and a negative rest is shown as 0:00.
TEST(CompetitionRules, TimeLeftTexts) {
    const std::pair<long long, const char*> cases[] = {
        {60, "1:00"}, {3599, "59:59"}, {3600, "1:00:00"},
        {0, "0:00"},  {-30, "0:00"},   {259200, "72:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(competition_rules::time_left_text(c.first), c.second) << c.first;
}

// Places count from 0, so place 0 has badge 1. Places from 3 on share badge 4 and add a number,
// and boxes end after place 9, where the value 0 stands for no box.
TEST(CompetitionRules, BadgesBoxesAndNumbersByPlace) {
    struct Case {
        long place;
        int badge, box;
        bool number;
    } cases[] = {{0, 1, 1, false}, {1, 2, 2, false}, {2, 3, 3, false}, {3, 4, 4, true},
                 {9, 4, 4, true},  {10, 4, 0, true}, {48, 4, 0, true}};
    for (const Case& c : cases) {
        const competition_rules::RowMarks marks = competition_rules::row_marks(c.place);
        EXPECT_EQ(marks.rank_badge, c.badge) << c.place;
        EXPECT_EQ(marks.box, c.box) << c.place;
        EXPECT_EQ(marks.number, c.number) << c.place;
    }
}

TEST(CompetitionRules, TheListScrollsTheRowNearTheMiddleWithinItsEnds) {
    // A view of 420 over a list of 3000: the middle is 180 (three whole rows of 60). The list's
    // top shows with the container at its lowest (420 - 3000), its bottom at 0.
    EXPECT_FLOAT_EQ(competition_rules::scroll_y_for_place(420, 3000, 0), -2580);
    // Place 10 starts 600 below the list's top: -2580 + 600 - 180 = -2160. Place 0 would give
    // -2760 and place 49 would give 180, so both are held at the ends, -2580 and 0.
    EXPECT_FLOAT_EQ(competition_rules::scroll_y_for_place(420, 3000, 10), -2160);
    EXPECT_FLOAT_EQ(competition_rules::scroll_y_for_place(420, 3000, 49), 0);
    // Rivals are numbered without the player. With the player at place 1, rival 0 keeps place 0
    // and rival 1 moves on to place 2.
    EXPECT_EQ(competition_rules::rival_place(0, 1), 0);
    EXPECT_EQ(competition_rules::rival_place(1, 1), 2);
}

// Gives every test a running competition that began an hour ago and ends in 60 seconds, with no
// rivals and a layer to open the dialog on. Tests change the model before they call open, since
// opening already works with it.
class CompetitionResult : public FrontendStage {
protected:
    void SetUp() override {
        FrontendStage::SetUp();
        layer = eng::Layer::create();
        scene()->add_child(layer);
        TiloCompetition& c = model();
        c.competition_state = 1;
        c.time_begin = now() - 3600;
        c.time_end = now() + 60;
        c.level_count = 1000;  // well ahead of the pace: no re-placing of the rivals
        c.rows.clear();
    }
    TiloCompetition& model() { return *g->competition; }
    static int64_t now() { return static_cast<int64_t>(eng::Clock::epoch_seconds()); }
    void rival(const std::string& name, int score) {
        TiloCompetitionRow row;
        row.name = name;
        row.score = score;
        row.chance = 0;  // never advances
        // A fresh time stamp goes with the zero chance, so no time has built up in which the rival
        // could gain points.
        row.last = now();
        model().rows.push_back(row);
    }
    DialogCompetitionResult* open(const std::string& pending = "from_panel_finish") {
        // The pending string has to be set before the dialog is made, as it is passed through the
        // global state and not as an argument.
        g->pending_string = pending;
        return DialogCompetitionResult::make(layer, 999, &owner);
    }
    static std::string row_text(eng::Node* row, const std::string& name) {
        return PUI::of_get_string(PUI::of_find_by_name(row, name));
    }
    static bool row_shows(eng::Node* row, const std::string& name) {
        eng::Node* node = PUI::of_find_by_name(row, name);
        return node != nullptr && node->visible();
    }

    eng::Layer* layer = nullptr;
    tk::DialogOwner owner;
};

// The player goes from 35 to 45 and so from place 2 to place 1, past the rival with 40. The rows
// are still stacked A, B, YOU, C at first, which is why the second row carries badge 3 and the
// third badge 2.
TEST_F(CompetitionResult, CreditedLinesShowTheFinalPlacesAndMoveThePlayersRowOnce) {
    rival("A", 50);
    rival("B", 40);
    rival("C", 30);
    model().score_self = 35;
    model().lines_pending = 10;
    DialogCompetitionResult* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(model().score_self, 45);
    EXPECT_EQ(model().lines_pending, 0);
    ASSERT_EQ(dialog->rows.size(), 4u);
    struct Expect {
        const char* name;
        const char* score;
        bool self;
        const char* badge;
    } expected[] = {{"A", "50", false, "sp_rank1"},
                    {"B", "40", false, "sp_rank3"},
                    {"YOU", "45", true, "sp_rank2"},
                    {"C", "30", false, "sp_rank4"}};
    std::vector<float> ys;
    for (size_t k = 0; k < 4; ++k) {
        eng::Node* row = dialog->rows[k];
        const Expect& e = expected[k];
        // The player's name sits in a text node of its own, so the row is read from a different
        // node depending on whose it is.
        EXPECT_EQ(row_text(row, e.self ? "text_name_self" : "text_name"), e.name) << k;
        EXPECT_EQ(row_shows(row, "text_name_self"), e.self) << k;
        EXPECT_EQ(row_text(row, "label_count"), e.score) << k;
        EXPECT_TRUE(row_shows(row, e.badge)) << k;
        ys.push_back(row->position_y());
    }
    EXPECT_EQ(row_text(dialog->rows[3], "label_rank_number"), "4");
    // Positions grow upward and a row is 60 high, so the first row lies 60 below the top of the
    // list and the fourth 180 below the first.
    const float top = dialog->scroll_view->inner_container_size().height - 60;
    EXPECT_FLOAT_EQ(ys[0], top);
    EXPECT_FLOAT_EQ(ys[3], top - 180);

    // Nothing moves before 1.8 s; then the player's row and the row of 40 change places in 0.1 s.
    run_for(1.75);
    EXPECT_FLOAT_EQ(dialog->rows[2]->position_y(), ys[2]);
    // Both rows are kept by pointer before the move, because the move also swaps their entries in
    // the list: afterwards index 1 holds the player's row.
    eng::Node* self_row = dialog->rows[2];
    eng::Node* passed_row = dialog->rows[1];
    run_for(0.25);
    EXPECT_FLOAT_EQ(self_row->position_y(), ys[1]);
    EXPECT_FLOAT_EQ(passed_row->position_y(), ys[2]);
    EXPECT_EQ(dialog->rows[1], self_row);
    run_for(1.0);
    EXPECT_FLOAT_EQ(self_row->position_y(), ys[1]);  // once
    EXPECT_EQ(sounds_played("music/sound_competiton_row_move.mp3"), 1);
    EXPECT_EQ(sounds_played("music/sound_gift_get.mp3"), 1);
}

// With nobody to pass there is no move, so neither the scrolling nor the sound of a moving row may
// start.
TEST_F(CompetitionResult, WithoutRivalsOnlyThePlayersRowShowsAtTheTop) {
    model().score_self = 5;
    DialogCompetitionResult* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->rows.size(), 1u);
    EXPECT_TRUE(row_shows(dialog->rows[0], "sp_rank1"));
    EXPECT_TRUE(row_shows(dialog->rows[0], "sp_box1"));
    run_for(2.5);
    EXPECT_FALSE(dialog->scroll_on);
    EXPECT_EQ(sounds_played("music/sound_competiton_row_move.mp3"), 0);
}

TEST_F(CompetitionResult, TheListScrollsTowardTheNewPlaceAt448PointsASecond) {
    // The rivals hold 1000 down to 710 in steps of 10, so a player with 0 starts below all thirty,
    // at place 30.
    for (int i = 0; i < 30; ++i) rival("R" + std::to_string(i), 1000 - 10 * i);
    model().score_self = 0;
    model().lines_pending = 1000;  // from the bottom to the top
    DialogCompetitionResult* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const float start = dialog->scroll_view->inner_container_position().y;
    // Place 30 gives -2580 + 1800 - 180 = -960, well inside both ends of the list.
    EXPECT_FLOAT_EQ(start, -960);                     // place 30
    EXPECT_FLOAT_EQ(dialog->scroll_target_y, -2580);  // place 0, the list's top
    run_for(1.7);  // the scrolling starts with the row move at 1.8 s
    EXPECT_FLOAT_EQ(dialog->scroll_view->inner_container_position().y, start);
    run_for(0.6);
    const float moved = start - dialog->scroll_view->inner_container_position().y;
    // The clock stands at 2.3 s, half a second after the start at 1.8 s, which makes 224 points.
    // The tolerance of two frames, about 15 points, covers a start that falls between frames.
    EXPECT_NEAR(moved, 448 * 0.5f, 448 / 60.0f * 2);
    // The whole way is 1620 points and takes about 3.6 s, so after ten more seconds the list has
    // to rest exactly on its target and not run past it.
    run_for(10);
    EXPECT_FLOAT_EQ(dialog->scroll_view->inner_container_position().y, dialog->scroll_target_y);
}

TEST_F(CompetitionResult, TheTimerCountsDownAndTheEndOffersThePrize) {
    DialogCompetitionResult* dialog = open();
    ASSERT_NE(dialog, nullptr);
    auto shows = [dialog](const std::string& name) {
        eng::Node* node = PUI::of_find_by_name(dialog, name);
        return node != nullptr && node->visible();
    };
    EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(dialog, "label_time_left")), "1:00");
    EXPECT_TRUE(shows("sp_time_frame"));
    EXPECT_FALSE(shows("button_collect"));
    // The clock jumps to one second past the end, and a quarter of a second is then enough for the
    // dialog's timer to notice it. The frame around the time gives way to the collect button.
    eng::Clock::set(static_cast<double>(model().time_end + 1));
    run_for(0.25);
    EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(dialog, "label_time_left")), "0:00");
    EXPECT_FALSE(shows("sp_time_frame"));
    EXPECT_TRUE(shows("button_collect"));
}

TEST_F(CompetitionResult, TheFirstPlacesPrizeIsGrantedThroughTheGiftDisplayOnce) {
    rival("A", 10);
    model().score_self = 50;
    // The end is moved into the past before opening, so the dialog finds the window already over.
    // With 50 points against 10 the player holds the first place.
    model().time_end = now() - 1;  // the window is over
    TiloMagic& wallet = *g->magic;
    const long coins = wallet.pub_money1;
    const long lines = wallet.of_get_own_count("beforelineline");
    DialogCompetitionResult* dialog = open("from_panel_finish");
    ASSERT_NE(dialog, nullptr);
    // The handler is called without waiting for the timer to show the button. The coins, lines and
    // free life time are in the wallet at once, before the gift display is closed.
    dialog->on_collect();
    DialogGiftShow* gifts = nullptr;
    for (eng::Node* child : dialog->children())
        if (auto* hit = dynamic_cast<DialogGiftShow*>(child)) gifts = hit;
    ASSERT_NE(gifts, nullptr);
    EXPECT_EQ(gifts->listener, dialog);
    EXPECT_EQ(wallet.pub_money1, coins + 300);
    EXPECT_EQ(wallet.of_get_own_count("beforelineline"), lines + 2);
    EXPECT_TRUE(wallet.is_life_free_time());
    // The state goes back to 0 in the same call as the grant, and it is still 0 when the second
    // call comes.
    EXPECT_EQ(model().competition_state, 0);
    // A second tap before the timer hides the button grants nothing.
    dialog->on_collect();
    EXPECT_EQ(wallet.pub_money1, coins + 300);
    // The display reports to the dialog that opened it, and that dialog has to close it in turn.
    dialog->doDialogAction(gifts, DialogAction::kGiftClosed);
    EXPECT_TRUE(gifts->closing());
}

TEST_F(CompetitionResult, CloseReportsTwentyWithTheDialog) {
    DialogCompetitionResult* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->on_close();
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, dialog);
    EXPECT_EQ(owner.received[0].second, DialogAction::kNextLevel);
}

TEST_F(CompetitionResult, TheStartDialogStartsTheCompetitionAndReports21) {
    // The fixture sets up a running competition, so the state goes back to 0 here for the start
    // dialog to have one to begin.
    model().competition_state = 0;
    g->current_level = 60;
    auto* start = DialogPub::make_dialog<DialogCompetitionStart>(layer, 1999, &owner);
    ASSERT_NE(start, nullptr);
    start->on_continue();
    EXPECT_EQ(model().competition_state, 1);
    ASSERT_EQ(owner.received.size(), 1u);
    // Unlike the result dialog, this one passes null as the sender and closes itself, so the owner
    // gets no dialog to close.
    EXPECT_EQ(owner.received[0].first, nullptr);
    EXPECT_EQ(owner.received[0].second, DialogAction::kCompetitionContinue);
    EXPECT_TRUE(start->closing());
}

}  // namespace
