// The tutorial overlay: the page above the highest lit row, the hand's gesture by the hint
// points, the end of a stage, and the guided booster's two stages that spend the lit cells.

#include "play/PanelGame.h"

#include "board/TiloScreen.h"
#include "engine/ClippingNode.h"
#include "engine/Clock.h"
#include "engine/DrawNode.h"
#include "engine/Sprite.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"
#include "support/PlayBoard.h"

#include <string>
#include <vector>

namespace {

// The tutorial is written into the screen model while the board opens, and the overlay is then
// read back from the node tree: the page and the hand hang under sp_help_back, the lit holes are
// shapes in the stencil of help_black_clip. Stages are ended by calling of_help_end, between whose
// calls the guided test changes the booster's state.
class PanelGameHelpTest : public tk::PlayBoard {
protected:
    // A 5 x 5 board with a tutorial lighting `lit` and pointing at `points`.
    void open_tutorial(const std::vector<CellPoint>& lit, const std::vector<CellPoint>& points,
                       const std::string& guided = "") {
        open_board(5, 5, [&] {
            TiloScreen& s = *g->screen;
            s.has_help = true;
            s.help_png_begin = "help_swap_01.png";
            // The matrix has the size of the board and is indexed by row first, so the points in
            // lit must stay within 0 to 4.
            s.help_screen.assign(5, std::vector<int>(5, 0));
            for (const CellPoint& p : lit) s.help_screen[p.row][p.col] = 1;
            s.help_points = points;
            s.helping_magic_gaming = guided;
            // A guided booster gets two fixed cells of its own, apart from lit; they are the two
            // holes counted in its second stage.
            s.helping_magic_gaming_points =
                guided.empty() ? std::vector<CellPoint>{} : std::vector<CellPoint>{{0, 0}, {0, 1}};
        });
    }
    // The search is depth first and begins with the node itself. Null is accepted, so a missing
    // overlay ends in a failed assertion of the caller and not in a crash.
    eng::Node* find_named(eng::Node* node, const std::string& name) {
        if (node == nullptr) return nullptr;
        if (node->name() == name) return node;
        for (eng::Node* child : node->children())
            if (eng::Node* found = find_named(child, name)) return found;
        return nullptr;
    }
    eng::Sprite* page() {
        for (eng::Node* child : game->sp_help_back->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(child))
                if (s->sprite_frame_name() == "help_page_frame.png") return s;
        return nullptr;
    }
    // A missing clip or stencil counts as 0, so this can also be asked after the overlay is torn
    // down. Shapes are summed over the draw nodes, which makes the result independent of how the
    // cells are spread among them.
    size_t holes() const {
        auto* clip = dynamic_cast<eng::ClippingNode*>(game->help_black_clip);
        if (clip == nullptr || clip->stencil() == nullptr) return 0;
        size_t n = 0;
        for (eng::Node* child : clip->stencil()->children())
            if (auto* draw = dynamic_cast<eng::DrawNode*>(child)) n += draw->shapes().size();
        return n;
    }
};

TEST_F(PanelGameHelpTest, ThePageSitsOnTheHighestLitRowCentredOnTheScreen) {
    open_tutorial({{2, 1}, {3, 1}, {3, 2}}, {{3, 1}, {3, 2}});
    ASSERT_NE(game->help_black_clip, nullptr);
    ASSERT_NE(game->sp_help_back, nullptr);
    EXPECT_EQ(holes(), 3u);
    eng::Sprite* frame = page();
    ASSERT_NE(frame, nullptr);
    // Rows count upwards from 0, so the top edge of row 3, the highest lit one, is at (3 + 1) cell
    // heights.
    EXPECT_FLOAT_EQ(frame->position_y(), 4 * game->cell_height);
    // The frame's position is relative to sp_help_back, which moves with the board, so it is
    // turned into world coordinates before the comparison with the middle of the screen.
    const eng::Vec2 world = game->sp_help_back->convert_to_world_space(frame->position());
    EXPECT_NEAR(world.x, 240, 1e-3);
}

TEST_F(PanelGameHelpTest, TheHandShowsTheGestureOfTheFirstTwoPoints) {
    // Two points in one row give the sideways hand, two in one column the upright hand, and a
    // single point the click. In both pairs the hand stands on the second point.
    struct Case {
        std::vector<CellPoint> points;
        const char* hand;
        CellPoint at;
    } cases[] = {{{{1, 2}, {1, 1}}, "hand_left_right", {1, 1}},
                 {{{1, 2}, {3, 2}}, "hand_up_down", {3, 2}},
                 {{{2, 2}}, "hand_click", {2, 2}}};
    for (const Case& c : cases) {
        open_tutorial({{1, 1}}, c.points);
        eng::Node* hand = find_named(game->sp_help_back, c.hand);
        ASSERT_NE(hand, nullptr) << c.hand;
        EXPECT_FLOAT_EQ(hand->position_x(), (c.at.col + 0.5f) * game->cell_width) << c.hand;
        EXPECT_FLOAT_EQ(hand->position_y(), (c.at.row + 0.5f) * game->cell_height) << c.hand;
        layer->remove_from_parent(true);
    }
}

TEST_F(PanelGameHelpTest, AStageEndTearsTheOverlayDown) {
    open_tutorial({{1, 1}}, {{1, 1}, {1, 2}});
    game->of_help_end();
    EXPECT_FALSE(g->screen->has_help);
    EXPECT_EQ(game->help_black_clip, nullptr);
    EXPECT_EQ(game->sp_help_back, nullptr);
}

TEST_F(PanelGameHelpTest, AGuidedBoosterOpensItsButtonThenItsCellsOnce) {
    open_tutorial({{3, 3}}, {}, "hammer");
    EXPECT_EQ(holes(), 0u) << "only the button: the lit cells wait for the booster";
    ASSERT_NE(page(), nullptr);
    EXPECT_FLOAT_EQ(page()->position_y(), 0) << "no lit row: the page sits at the board's bottom";
    // The flag is set directly in place of a tap on the booster's button; of_help_end then goes on
    // to the guided cells instead of closing the tutorial.
    g->magic->of_get_magic("hammer")->selected = true;
    game->of_help_end();
    EXPECT_EQ(holes(), 2u) << "the guided points are lit once the booster is selected";
    g->screen->helping_magic_gaming.clear();  // the booster was used
    game->of_help_end();
    EXPECT_EQ(game->help_black_clip, nullptr);
    // Cell 3,3 was lit when the tutorial opened, yet nothing is left to light now, which the -1
    // reports.
    EXPECT_EQ(game->of_create_help_black_cell(), -1);
    EXPECT_EQ(holes(), 0u) << "the guided stages spent their lit cells";
}

}  // namespace

namespace {

TEST_F(PanelGameHelpTest, ATouchOutsideTheLitCellsIsRefused) {
    open_tutorial({{1, 1}, {1, 2}}, {{1, 1}, {1, 2}});
    tap_cell(3, 3);
    EXPECT_TRUE(game->selected_cells.empty());
    EXPECT_TRUE(g->screen->has_help) << "the tutorial stays";
    eng::Clock::advance(1);  // no double tap
    // Only the press is sent, so the selection is read while the finger is still down.
    down(at(1, 1));
    EXPECT_EQ(game->selected_cells.size(), 1u);
}

}  // namespace
