// A wheel rolls once per settle along its row or column, its own cell first, and leaves a tool in
// every coloured cell it passes; the clear pass follows its last step.

#include "play/PanelGame.h"

#include "board/BoardText.h"
#include "board/TiloCell.h"
#include "engine/Sprite.h"
#include "platform/Registry.h"
#include "play/BoardObstacleRules.h"
#include "support/LevelStage.h"

#include <string>
#include <vector>

namespace {

std::string text(const std::vector<CellPoint>& path) {
    std::string out;
    for (const CellPoint& p : path)
        out += (out.empty() ? "" : " ") + std::to_string(p.row) + "," + std::to_string(p.col);
    return out;
}

TEST(WheelPath, ShortWheelsStopAtTheEdgeAndLongOnesWrapAround) {
    struct Case {
        const char* name;
        int rows, cols;
        CellPoint start;
        ToolDoingType kind;
        int direction;
        const char* path;
    };
    const Case cases[] = {
        {"short, left", 5, 5, {2, 2}, 18, 1, "2,2 2,1 2,0"},
        {"short, up", 5, 5, {2, 2}, 18, 2, "2,2 3,2 4,2"},
        {"short, right at the edge", 5, 5, {2, 4}, 18, 3, "2,4"},
        {"short, down one from the edge", 5, 5, {1, 3}, 18, 4, "1,3 0,3"},
        {"long, left wraps", 4, 5, {1, 2}, 19, 1, "1,2 1,1 1,0 1,4 1,3"},
        {"long, up wraps", 4, 5, {1, 2}, 20, 2, "1,2 2,2 3,2 0,2"},
        {"long, right wraps", 4, 5, {1, 2}, 22, 3, "1,2 1,3 1,4 1,0 1,1"},
        {"long, down wraps", 4, 5, {1, 2}, 23, 4, "1,2 0,2 3,2 2,2"},
        {"long, right from the last column", 3, 3, {0, 2}, 21, 3, "0,2 0,0 0,1"},
    };
    for (const Case& t : cases)
        EXPECT_EQ(text(wheel_path(t.rows, t.cols, t.start, t.kind, t.direction)), t.path) << t.name;
}

TEST(WheelPath, HorizontalWheelsLeaveColumnLinesVerticalOnesRowLines) {
    struct Case {
        ToolDoingType kind;
        int direction, tool;
    };
    const Case cases[] = {{18, 1, 2}, {19, 3, 2}, {21, 2, 1}, {23, 4, 1},
                          {20, 1, 4}, {20, 2, 4}, {22, 3, 6}, {17, 1, 0}};
    for (const Case& t : cases)
        EXPECT_EQ(wheel_tool_left(t.kind, t.direction), t.tool) << t.kind << " dir " << t.direction;
}

class PanelGameWheelTest : public tk::LevelStage {
protected:
    PanelGame& open_board() {
        use_board(board_text::level(5, 5, ""));
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) cell(r, c).symbol = (r + c) % 3;
        // The wheels are started by hand here; the scene's first pass would settle while they
        // roll and start a pass of its own on the marks they leave.
        manager().doclear_first = false;
        layer = open_scene();
        EXPECT_NE(layer, nullptr);
        return board(layer);
    }
    void push_wheel(PanelGame& game, CellPoint at, ToolDoingType kind, int direction) {
        ToolNeeding need(kind);
        need.point = at;
        need.wheel_dir = direction;
        eng::Sprite* sprite = eng::Sprite::create();
        game.layer_effect->add_child(sprite);
        need.wheel_node = sprite;
        g->screen->tool_needs_wheel.push_back(need);
    }
    TiloCell& cell(int r, int c) { return *g->screen->of_cell(r, c); }
    LayerGame* layer = nullptr;
};

TEST_F(PanelGameWheelTest, OneWheelRollsPerSettleAndFreeColouredCellsTakeItsTool) {
    PanelGame& game = open_board();
    EXPECT_EQ(game.do_tool_need_ending(), 0);
    cell(2, 1).tool = 4;    // already a tool
    cell(2, 3).lock = 1;    // locked
    cell(2, 4).oil = 1;     // oiled
    cell(2, 0).symbol = 9;  // a stone
    cell(2, 0).hits = 1;
    push_wheel(game, {2, 2}, 19, 3);
    push_wheel(game, {0, 0}, 18, 2);
    ASSERT_EQ(game.do_tool_need_ending(), 1);
    EXPECT_EQ(g->screen->tool_needs_wheel.size(), 1u);
    EXPECT_EQ(game.wheel_ending_count, 5);
    plat::tick(8);
    EXPECT_EQ(cell(2, 2).tool, 2) << "its own cell first";
    EXPECT_EQ(game.wheel_ending_count, 4);
    plat::tick(122);  // 2.17 s: the last step has run (2.1 s), the pass not yet (2.3 s)
    EXPECT_EQ(game.wheel_ending_count, 0);
    EXPECT_EQ(cell(2, 1).tool, 4);
    EXPECT_EQ(cell(2, 3).tool, 0);
    EXPECT_EQ(cell(2, 4).tool, 0);
    EXPECT_EQ(cell(2, 0).tool, 0);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g->screen->cell_clears[2][c].of_has_reason(1), c == 2) << c;
    plat::tick(12);  // 2.37 s
    EXPECT_EQ(cell(2, 2).symbol, -1) << "the pass after the last step sets the new tool off";
    plat::tick(120);  // the chain that tool started ends
    // The second wheel waits for the next settle.
    EXPECT_EQ(cell(1, 0).tool, 0);
    ASSERT_EQ(game.do_tool_need_ending(), 1);
    plat::tick(72);  // 1.2 s: after its last step (1.1 s), before its pass (1.3 s)
    EXPECT_EQ(cell(1, 0).tool, 1);
    EXPECT_EQ(cell(2, 0).tool, 0);
    EXPECT_EQ(game.do_tool_need_ending(), 0);
}

TEST_F(PanelGameWheelTest, AWheelAtTheEdgeStillEndsAndABombWheelArmsItsBombs) {
    PanelGame& game = open_board();
    push_wheel(game, {4, 4}, 18, 2);
    ASSERT_EQ(game.do_tool_need_ending(), 1);
    EXPECT_EQ(game.wheel_ending_count, 1);
    plat::tick(10);
    EXPECT_EQ(game.wheel_ending_count, 0);
    EXPECT_EQ(cell(4, 4).tool, 1);
    plat::tick(11);  // 0.35 s
    EXPECT_EQ(cell(4, 4).symbol, -1) << "the clear pass follows 0.2 s after the only step";
    plat::tick(120);  // the chain that tool started ends

    push_wheel(game, {0, 0}, 20, 3);
    ASSERT_EQ(game.do_tool_need_ending(), 1);
    plat::tick(130);  // 2.17 s: after the last step, before the pass
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(cell(0, c).tool, 4) << c;
        EXPECT_EQ(cell(0, c).bomb_state, 1) << c;
    }
    plat::tick(11);  // 2.35 s
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(cell(0, c).bomb_state, 2) << c << ": the pass sets every bomb off once";
}

TEST_F(PanelGameWheelTest, AWheelOnCarpetSpreadsCarpetWhereItLeavesATool) {
    PanelGame& game = open_board();
    cell(3, 1).footcloth = 1;
    cell(3, 2).tool = 1;
    push_wheel(game, {3, 1}, 22, 3);
    ASSERT_EQ(game.do_tool_need_ending(), 1);
    plat::tick(130);  // 2.17 s: after the last step, before the pass
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g->screen->cell_clears[3][c].footcloth, c == 2 ? 0 : 1) << c;
    EXPECT_EQ(cell(3, 0).tool, 6);
    plat::tick(11);  // 2.35 s: the pass clears the fish and lays carpet where they stood
    for (int c : {0, 1, 3, 4}) {
        EXPECT_EQ(cell(3, c).symbol, -1) << c;
        EXPECT_EQ(cell(3, c).footcloth, 1) << c;
    }
}

}  // namespace
