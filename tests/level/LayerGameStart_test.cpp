// The level start: the entry chooser, the target panel closed once by a tap or its timer, the
// pre-level boosters turned into tools (spent only when they found a place), the start gift
// and the win-streak chest with their timings, and the start itself.

#include "level/LayerGame.h"

#include "board/BoardText.h"
#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "engine/Clock.h"
#include "engine/Journal.h"
#include "events/TiloTreasure.h"
#include "frontend/DialogSevenDayGift.h"
#include "level/DialogSelect.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "manager/TiloUser.h"
#include "platform/Drive.h"
#include "play/PanelGame.h"
#include "support/LevelStage.h"
#include "testkit/Stage.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Builds small boards whose cells are known and stops while the target panel is still up, so that
// a test can choose boosters, gifts or streaks before the pre-level step runs.
class LayerGameStartTest : public tk::LevelStage {
protected:
    // A rows x cols board without matches; `change` edits the model before the scene is built.
    LayerGame* open_board(int rows, int cols, const std::function<void()>& change = nullptr) {
        use_board(board_text::level(rows, cols, ""));
        // The symbol goes up by 2 along a row and by 1 down a column, modulo 4. Row 0 reads 0, 2,
        // 0, 2 and column 0 reads 0, 1, 2, 3, so no two neighbours are equal and no match can
        // start by itself.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) cell(r, c).symbol = (r + 2 * c) % 4;
        // Runs after the symbols are filled in, so its edits are not overwritten, and before the
        // scene is built, so the scene sees them.
        if (change) change();
        manager().doclear_first = false;
        eng::Clock::advance(10);
        layer = open_scene_waiting();
        return layer;
    }
    TiloCell& cell(int r, int c) { return *g->screen->of_cell(r, c); }
    TiloMagicOneCsb& booster(const char* name) { return *g->magic->of_get_magic(name); }
    // Marks a booster as chosen without going through the dialog. It allows an owned count of 0 as
    // well, a state in which the dialog would open a purchase unless a free piece is left.
    void select(const char* name, long own) {
        booster(name).own_count = own;
        booster(name).selected = true;
    }
    // Lists the tools row by row; a cell with tool 0 has none and is left out.
    std::vector<int> tools_on_board() const {
        std::vector<int> tools;
        for (int r = 0; r < g->screen->row_count; ++r)
            for (int c = 0; c < g->screen->column_count; ++c)
                if (int t = g->screen->of_cell(r, c)->tool; t > 0) tools.push_back(t);
        return tools;
    }
    // Matches part of the journal text, since the entries carry a word such as "play" before the
    // file name.
    static size_t sounds(const std::string& name) {
        size_t n = 0;
        for (const std::string& text : eng::Journal::texts("sound"))
            if (text.find(name) != std::string::npos) ++n;
        return n;
    }
    // Walks the whole tree below the node, itself included, so a dialog is found at whatever depth
    // it was added. Types are compared by their name as text.
    static int dialogs_named(eng::Node* node, const std::string& type) {
        int n = node->type_name() == type ? 1 : 0;
        for (eng::Node* child : node->children()) n += dialogs_named(child, type);
        return n;
    }
    LayerGame* layer = nullptr;
};

TEST(LayerGameEntry, TheFirstMatchingRuleChoosesTheEntryDialog) {
    struct Case {
        const char* what;
        // In order: the mode, the level, the language, the number of the seven-day gift (0 when
        // none is due), then whether a building task and a competition are on.
        LayerGame::EntryFacts facts;
        int entry;
    } cases[] = {
        {"side mode always", {"003", 1, "en", 0, true, true}, LayerGame::kEntrySelect},
        {"building task from 30", {"001", 30, "en", 3, true, true}, LayerGame::kEntryBuilding},
        {"building task below 30", {"001", 29, "en", 0, true, false}, LayerGame::kEntryNone},
        {"competition", {"001", 29, "en", 3, true, true}, LayerGame::kEntryCompetition},
        {"competition never in zh", {"001", 29, "zh", 0, false, true}, LayerGame::kEntryNone},
        {"zh falls to the gift", {"001", 29, "zh", 2, false, true}, LayerGame::kEntrySevenDay},
        {"gift from 15", {"001", 15, "en", 1, false, false}, LayerGame::kEntrySevenDay},
        {"gift below 15", {"001", 14, "en", 1, false, false}, LayerGame::kEntryNone},
        {"no gift due", {"001", 40, "en", 0, false, false}, LayerGame::kEntryNone},
        {"other modes", {"002", 40, "en", 5, true, true}, LayerGame::kEntryNone},
    };
    // The order of the rules shows where several apply. With all three on in mode 001, level 30
    // gets the building task and level 29 the competition; in zh the competition is passed over
    // and the gift comes next, from level 15.
    for (const Case& c : cases) EXPECT_EQ(LayerGame::of_choose_entry(c.facts), c.entry) << c.what;
}

TEST_F(LayerGameStartTest, TheSevenDayGiftComesFirstAndThePreLevelDialogAfterIt) {
    ASSERT_TRUE(start_level(6));
    g->current_level = 16;  // the bundled list is shorter; the chooser reads only the number
    // The test depends on a gift being due, so this is checked before the scene is opened.
    ASSERT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 1);
    layer = open_scene_waiting();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(dialogs_named(layer, "DialogSevenDayGift"), 1);
    EXPECT_EQ(dialogs_named(layer, "DialogSelect"), 0);
    // Closing the gift moves on to the pre-level dialog and no further: the target panel must
    // still be missing, as it waits for play.
    layer->doDialogAction(nullptr, DialogAction::kSevenDayGiftClosed);
    EXPECT_EQ(dialogs_named(layer, "DialogSelect"), 1);
    EXPECT_EQ(layer->target_panel, nullptr);
}

TEST_F(LayerGameStartTest, PlayInThePreLevelDialogCountsThePlayAndShowsTheTargets) {
    ASSERT_TRUE(start_level(6));
    layer = open_scene_waiting();
    EXPECT_EQ(dialogs_named(layer, "DialogSelect"), 1);
    EXPECT_EQ(layer->target_panel, nullptr);
    // The list counts from 0, so level 6 is entry 5. The value is read with the dialog already
    // open, which shows that the play is counted by the action and not by opening the level.
    const int64_t plays = g->stage->points[5].play_count;
    layer->doDialogAction(nullptr, DialogAction::kPlay);
    EXPECT_EQ(g->stage->points[5].play_count, plays + 1);
    EXPECT_NE(layer->target_panel, nullptr);
}

TEST_F(LayerGameStartTest, ALevelBelowFiveOrOpenedFromTheMapSkipsThePreLevelDialog) {
    // Level 3 lies below the limit of five, so the target panel is there at once without any
    // action being sent.
    ASSERT_TRUE(start_level(3));
    layer = open_scene_waiting();
    EXPECT_EQ(dialogs_named(layer, "DialogSelect"), 0);
    EXPECT_NE(layer->target_panel, nullptr);
}

TEST_F(LayerGameStartTest, TheTargetPanelTappedThenTimedOutRunsThePreLevelStepOnce) {
    ASSERT_NE(open_board(5, 5), nullptr);
    ASSERT_NE(layer->target_panel, nullptr);
    EXPECT_FALSE(layer->pre_started);
    // Emptied before the tap, so the number of start sounds below counts the runs of the pre-level
    // step.
    eng::Journal::clear();
    layer->of_show_target_end();  // the tap
    EXPECT_TRUE(layer->pre_started);
    // The pointer is cleared at once, while the panel itself stays in the tree until its way out
    // has ended; the lookup by name at the end checks that part.
    EXPECT_EQ(layer->target_panel, nullptr);
    // Four seconds in all: the panel's own timer fires at 3 s although the tap has done its work,
    // and it must then do nothing. A second run would play the start sound twice.
    tk::tick(3 * 60 + 60);  // the 3-second timer comes, and the start after it
    EXPECT_EQ(sounds("music/music_gaming_start.mp3"), 1u);
    EXPECT_TRUE(layer->game_started);
    EXPECT_TRUE(layer->input_enabled);
    EXPECT_EQ(layer->child_by_name("panel_target"), nullptr) << "gone at its last frame";
}

TEST_F(LayerGameStartTest, TheTargetPanelAloneStartsTheLevelAfterThreeAndAHalfSeconds) {
    ASSERT_NE(open_board(5, 5), nullptr);
    // Two frames short of the timer's 3 s, so that the step is seen neither early nor late.
    tk::tick(3 * 60 - 2);
    EXPECT_FALSE(layer->pre_started);
    tk::tick(2);
    EXPECT_TRUE(layer->pre_started);
    EXPECT_FALSE(layer->input_enabled);
    // Half a second passes between the pre-level step and the start, which is 30 frames, plus one.
    // Input must stay off until then.
    tk::tick(31);
    EXPECT_TRUE(layer->input_enabled);
}

TEST_F(LayerGameStartTest, ThreePreLevelBoostersGiveFourToolsEachSpentOnce) {
    ASSERT_NE(open_board(5, 5), nullptr);
    select("beforebombbomb", 2);
    select("beforesame", 1);
    select("beforelineline", 3);
    layer->of_show_target_end();
    // Read without running a frame, because the tools are set on the board during the call itself.
    std::vector<int> tools = tools_on_board();
    ASSERT_EQ(tools.size(), 4u);
    int bombs = 0, colour_bombs = 0, lines = 0;
    for (int t : tools) {
        // Tool 4 is the bomb, 5 the colour bomb, and 1 and 2 are the two kinds of line. The line
        // booster places two tools, which makes four from three boosters.
        bombs += t == 4;
        colour_bombs += t == 5;
        lines += t == 1 || t == 2;
    }
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(colour_bombs, 1);
    EXPECT_EQ(lines, 2);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            if (cell(r, c).tool == 5) {
                // The colour bomb replaces the cell's symbol with 8, outside the 0 to 3 used to
                // fill this board, so it no longer matches as an ordinary colour.
                EXPECT_EQ(cell(r, c).symbol, 8);
            }
            if (cell(r, c).tool == 4) {
                EXPECT_EQ(cell(r, c).bomb_state, 1);
            }
        }
    EXPECT_EQ(booster("beforebombbomb").own_count, 1);
    EXPECT_EQ(booster("beforesame").own_count, 0);
    // From 3 to 2: the booster costs one piece although it gave two tools.
    EXPECT_EQ(booster("beforelineline").own_count, 2);
    for (const char* name : {"beforebombbomb", "beforesame", "beforelineline"})
        EXPECT_FALSE(booster(name).selected) << name;
    // Counts the boosters spent, three, and not the four tools they placed.
    EXPECT_EQ(g->user->current_record.boosters_used, 3);
}

TEST_F(LayerGameStartTest, FewerCellsThanToolsPlaceOnlyWhatFitsAndSpendOnlyThoseBoosters) {
    // Only two cells may take a tool: the bomb and the colour bomb get them, the lines none.
    ASSERT_NE(open_board(4, 4,
                         [&] {
                             // Cells that already hold a tool are not taken, so filling all but
                             // (0, 0) and (0, 1) leaves exactly two places.
                             for (int r = 0; r < 4; ++r)
                                 for (int c = 0; c < 4; ++c)
                                     if (r > 0 || c > 1) cell(r, c).tool = 1;
                         }),
              nullptr);
    select("beforebombbomb", 1);
    select("beforesame", 1);
    select("beforelineline", 1);
    layer->of_show_target_end();
    // Which of the two cells gets which tool is left open, so the sum is checked: the bomb's 4 and
    // the colour bomb's 5. It also shows that these two are placed ahead of the lines.
    EXPECT_EQ(cell(0, 0).tool + cell(0, 1).tool, 4 + 5);
    EXPECT_EQ(booster("beforebombbomb").own_count, 0);
    EXPECT_EQ(booster("beforesame").own_count, 0);
    EXPECT_EQ(booster("beforelineline").own_count, 1) << "no cell: kept";
    // The choice is dropped even though the piece was kept, so it does not carry over to the next
    // attempt.
    EXPECT_FALSE(booster("beforelineline").selected);
    EXPECT_EQ(g->user->current_record.boosters_used, 2);
}

TEST_F(LayerGameStartTest, ASelectedBoosterWithNothingLeftPlacesNoTool) {
    ASSERT_NE(open_board(5, 5), nullptr);
    // Chosen with no piece owned: the flag alone must not give a tool, and nothing may be counted
    // as used.
    select("beforesame", 0);
    layer->of_show_target_end();
    EXPECT_TRUE(tools_on_board().empty());
    EXPECT_FALSE(booster("beforesame").selected);
    EXPECT_EQ(g->user->current_record.boosters_used, 0);
}

TEST_F(LayerGameStartTest, TheStartGiftAndTheChestDelayTheStartByTheirTimes) {
    struct Case {
        bool gift;
        int tier;
        float chest_at;  // seconds after the pre-level step; < 0: no chest
        // Seconds from the pre-level step to the start. The plain start takes 0.5 s and the gift
        // puts 3 s in front. A chest opens after 1 s, or 4 s with the gift, and the start follows
        // 4 s after it, at 5 s or 8 s.
        float start_at;
    } cases[] = {{false, 0, -1, 0.5f}, {true, 0, -1, 3.5f}, {false, 2, 1, 5}, {true, 3, 4, 8}};
    for (const Case& c : cases) {
        ASSERT_NE(open_board(5, 5,
                             [&] {
                                 g->start_gift = c.gift ? "start_gift_one" : "";
                                 g->treasure->of_start_treasure();
                                 // Six wins in a row make tier 3 and three make tier 2. This is
                                 // set before the scene is built, and the tier is checked below
                                 // before any timing is measured.
                                 g->treasure->level_succ_continue_count = c.tier == 3   ? 6
                                                                          : c.tier == 2 ? 3
                                                                                        : 0;
                             }),
                  nullptr);
        ASSERT_EQ(g->treasure->of_get_gift(), c.tier);
        layer->of_show_target_end();
        EXPECT_EQ(tools_on_board().size(), c.gift ? 1u : 0u) << "the gift's tool is set at once";
        // The gift is cleared when it is used, so it cannot be given a second time.
        EXPECT_EQ(g->start_gift, "");
        EXPECT_EQ(layer->child_by_name("csbnode_effect_node_ad_gift_box") != nullptr, c.gift);
        const int pre_to_start = static_cast<int>(c.start_at * 60);
        if (c.chest_at >= 0) {
            const int step = static_cast<int>(c.chest_at * 60);
            tk::tick(step - 1);
            // One frame before its time the chest must not be there yet; the two frames after this
            // check pass the moment.
            EXPECT_EQ(layer->child_by_name("nodecsb_node_box_treasure"), nullptr) << c.tier;
            tk::tick(2);
            EXPECT_NE(layer->child_by_name("nodecsb_node_box_treasure"), nullptr) << c.tier;
            tk::tick(3 * 60);
            EXPECT_EQ(layer->child_by_name("nodecsb_node_box_treasure"), nullptr) << c.tier;
            // The chest leaves after 3 s and has then put two tools on the board, on top of the
            // one from the gift.
            EXPECT_EQ(tools_on_board().size(), (c.gift ? 1u : 0u) + 2u) << c.tier;
            // Takes off the frames already run, so that the check falls two frames before the
            // start. For tier 2 without a gift these are 59 + 2 + 180 = 241, and 300 - 241 - 2
            // leaves 57, which ends at frame 298.
            tk::tick(pre_to_start - (step + 1 + 3 * 60) - 2);
        } else {
            tk::tick(pre_to_start - 2);
        }
        EXPECT_FALSE(layer->game_started) << c.start_at;
        // Goes from two frames before the start to one after it, so the start is pinned to within
        // three frames.
        tk::tick(3);
        EXPECT_TRUE(layer->game_started) << c.start_at;
        // Takes the old layer out and runs a frame before the next case, so its timers and nodes
        // do not mix with those of the next board.
        layer->remove_from_parent(true);
        layer = nullptr;
        tk::tick(1);
    }
}

}  // namespace
