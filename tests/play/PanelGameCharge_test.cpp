// Charge stones fill with cleared tiles of their colour and fire, factories throw their pieces,
// the charge bar gains by a tool's charge value and drops its gift, and the video gift box comes
// out at most once in an attempt.

#include "play/PanelGame.h"

#include "board/BoardText.h"
#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "foundation/PRandom.h"
#include "level/PanelDown.h"
#include "manager/TiloMagic.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"
#include "play/BoardObstacleRules.h"
#include "support/LevelStage.h"

#include <algorithm>
#include <string>

namespace {

// The order in a test is make_board, then edits to single cells, then open, then direct calls to
// the steps of a pass. The cells belong to the screen in g, so cell() works only once make_board
// has set a board up.
class PanelGameChargeTest : public tk::LevelStage {
protected:
    void make_board() {
        use_board(board_text::level(5, 5, ""));
        // Neighbours in a row or column always differ by one modulo 3, so the board starts without
        // any run and a match exists only where a test lays one.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) cell(r, c).symbol = (r + c) % 3;
        // The steps are called by hand here; the scene's first pass would already run them.
        manager().doclear_first = false;
    }
    PanelGame& open() {
        // The layer is kept because tests reach the bottom panel through it and close the scene
        // with it before opening another.
        layer = open_scene();
        EXPECT_NE(layer, nullptr);
        return board(layer);
    }
    // Symbol 9 with subtype 40 is a charge stone. Its hits count down as tiles of its colour are
    // cleared, and at 1 it is full and can fire; the tool picks the blast: 1 a row, 2 a column, 4
    // a bomb.
    void stone(int r, int c, int colour, int hits, int tool) {
        TiloCell& k = cell(r, c);
        k.symbol = 9;
        k.subtype = 40;
        k.stone_color = colour;
        k.hits = hits;
        k.charge_tool = tool;
    }
    // A factory shares symbol 9 with the stones and is told apart by subtype 30. It is ready at
    // one hit, and throwing sets it back to 4.
    void factory(int r, int c, int colour, int hits) {
        TiloCell& k = cell(r, c);
        k.symbol = 9;
        k.subtype = 30;
        k.stone_color = colour;
        k.hits = hits;
    }
    // A stand-in bottom panel holding the nodes the charge and the gift box use.
    eng::Node* bottom_panel_with_box() {
        eng::Node* root = eng::Node::create();
        layer->add_child(root);
        for (const char* name : {"node_effect", "node_charge_down", "charge_tool_pub_down"}) {
            eng::Node* n = eng::Node::create();
            n->set_name(name);
            root->add_child(n);
        }
        eng::Node* button = eng::Node::create();
        button->set_name("button_video_box_gaming");
        eng::Node* spot = eng::Node::create();
        spot->set_name("node_spine_parent");
        button->add_child(spot);
        root->add_child(button);
        // From here the game finds its nodes by name under this root, which takes the place of the
        // panel the scene came with.
        layer->panel_down->node_root = root;
        return root;
    }
    static TiloCell tile(int colour) {
        TiloCell k;
        k.symbol = colour;
        return k;
    }
    TiloCell& cell(int r, int c) { return *g->screen->of_cell(r, c); }
    LayerGame* layer = nullptr;
};

TEST_F(PanelGameChargeTest, EachClearedTileOfTheColourChargesTheFirstStoneOnce) {
    make_board();
    stone(3, 3, 1, 10, 1);
    stone(4, 4, 1, 10, 1);  // later in row order
    stone(4, 0, 2, 10, 1);  // another colour
    PanelGame& game = open();
    // Pieces are counted against what the effect layer already holds, so its other children do not
    // matter.
    const size_t flights = game.layer_effect->child_count();
    // The arguments are the cell before the clear, the cell after it, and its row and column. An
    // empty cell after a coloured one means a cleared tile, so three calls take the stone from 10
    // to 7.
    for (int i = 0; i < 3; ++i) game.do_clear_symbol_add_charge(tile(1), TiloCell(), 0, i);
    EXPECT_EQ(cell(3, 3).hits, 7);
    EXPECT_EQ(cell(4, 4).hits, 10);
    EXPECT_EQ(cell(4, 0).hits, 10);
    EXPECT_EQ(game.layer_effect->child_count(), flights + 3);
    // A tile that stayed, a tile of no colour, a cell off the board: no charge.
    game.do_clear_symbol_add_charge(tile(1), tile(1), 0, 0);
    game.do_clear_symbol_add_charge(tile(9), TiloCell(), 0, 0);
    // Row 7 lies outside the 5 x 5 board.
    game.do_clear_symbol_add_charge(tile(1), TiloCell(), 7, 0);
    EXPECT_EQ(cell(3, 3).hits, 7);
    plat::tick(120);
    EXPECT_EQ(game.layer_effect->child_count(), flights) << "the pieces land and go";
}

// Both stones are full, but a pass fires just the first in row order. Its cell empties at once,
// while the blast marks the other cells only between 2.33 and 2.67 s later.
TEST_F(PanelGameChargeTest, AFullStoneFiresOnceAndItsBlastComesLater) {
    struct Case {
        const char* name;
        int tool;
        // One cell the blast must mark and one just outside its shape: for the bomb at (2, 2), (1,
        // 1) is inside the square and (0, 2) is two rows above the centre.
        CellPoint hit, spared;
    };
    const Case cases[] = {
        {"row line", 1, {2, 0}, {1, 2}},
        {"column line", 2, {0, 2}, {2, 1}},
        {"bomb: the 3 x 3 square", 4, {1, 1}, {0, 2}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        make_board();
        stone(2, 2, 0, 1, t.tool);
        stone(4, 4, 0, 1, t.tool);
        PanelGame& game = open();
        ASSERT_TRUE(game.do_clear_charge_screen());
        EXPECT_EQ(cell(2, 2).symbol, -1);
        EXPECT_EQ(cell(4, 4).hits, 1) << "one stone per pass";
        // Clear reasons are read instead of symbols because the blast first marks its cells, and a
        // later pass empties them.
        auto& records = g->screen->cell_clears;
        plat::tick(140);  // 2.33 s
        EXPECT_TRUE(records[t.hit.row][t.hit.col].reasons.empty()) << "not yet";
        plat::tick(20);
        EXPECT_FALSE(records[t.hit.row][t.hit.col].reasons.empty());
        EXPECT_TRUE(records[t.spared.row][t.spared.col].reasons.empty());
        // The scene is closed before the next case sets up its own board and layer.
        layer->do_close_deal();
    }
    make_board();
    // Two hits left is one short of full.
    stone(2, 2, 0, 2, 1);
    EXPECT_FALSE(open().do_clear_charge_screen()) << "a stone still charging";
}

TEST_F(PanelGameChargeTest, AStoneThatFiresHoldsBackTheRestOfThePassUntilTheBlastHasCleared) {
    make_board();
    stone(2, 2, 0, 1, 1);  // a full row-line stone
    // Outside the row the blast cannot touch the factory, so a change in its hits can only come
    // from a pass running it.
    factory(4, 0, 1, 1);   // a ready factory outside the stone's row
    PanelGame& game = open();
    game.do_clear(1);
    EXPECT_EQ(cell(2, 2).symbol, -1) << "the stone fires at the end of the pass";
    EXPECT_EQ(cell(4, 0).hits, 1) << "and the pass runs no factory";
    plat::tick(150);  // 2.5 s
    EXPECT_FALSE(game.can_downing) << "nor does it hand over to falling";
    EXPECT_EQ(cell(4, 0).hits, 1);
    plat::tick(20);  // 2.83 s: the pass after the blast
    EXPECT_EQ(cell(2, 0).symbol, -1) << "the blast's row is cleared";
    EXPECT_EQ(cell(4, 0).hits, 4) << "that pass runs the factory";
    // Each flying piece holds back the fall, so the pass that ran the factory cannot hand over
    // yet.
    EXPECT_GT(game.flight_hold, 0);
    plat::tick(180);
    EXPECT_EQ(game.flight_hold, 0);
    EXPECT_TRUE(game.can_downing) << "and hands over once the pieces have landed";
}

// The gain goes by the size of the match that earned the tool, squared: a run of four gives 4 * 4
// = 16 points, added when its flight lands and not during the pass.
TEST_F(PanelGameChargeTest, AToolMadeInAPassFeedsTheChargeBarByTheSquareOfItsMatch) {
    make_board();
    for (int c = 0; c < 4; ++c) cell(0, c).symbol = 1;  // four in a row earn a line
    // The pattern puts colour 1 here too (4 % 3), which would make the run five long.
    cell(0, 4).symbol = 0;
    PanelGame& game = open();
    TiloMagic& magic = *g->magic;
    magic.magic_charge_use = true;
    // A need of 100 puts the cap at 400 and keeps the bar below full, so the 16 points show
    // neither clipped nor spent on a gift.
    magic.magic_charge_need = 100;
    magic.magic_charge_points = 0;
    // This call finds the matches, marks their cells and notes the area size that do_clear then
    // works from, so it has to come first.
    ASSERT_GT(g->screen->screen_clear->do_clear_auto(), 0);
    int area = 0;
    for (int c = 0; c < 4; ++c) area = std::max(area, g->screen->tool_area_size[0][c]);
    ASSERT_EQ(area, 4);
    game.do_clear(1);
    int tools = 0;
    for (int c = 0; c < 4; ++c) tools += cell(0, c).tool > 0 ? 1 : 0;
    EXPECT_EQ(tools, 1);
    plat::tick(70);
    EXPECT_EQ(magic.magic_charge_points, 16);

    // During the success run the new tool is armed instead and the bar gains nothing.
    layer->do_close_deal();
    make_board();
    for (int c = 0; c < 4; ++c) cell(0, c).symbol = 1;
    cell(0, 4).symbol = 0;
    PanelGame& won = open();
    won.succ_running = true;
    // The bar starts from zero again, so the 0 expected below means that this pass added nothing.
    magic.magic_charge_points = 0;
    ASSERT_GT(g->screen->screen_clear->do_clear_auto(), 0);
    won.do_clear(1);
    plat::tick(70);
    EXPECT_EQ(magic.magic_charge_points, 0);
    bool armed = false;
    for (int c = 0; c < 4; ++c) armed = armed || (cell(0, c).tool > 0 && cell(0, c).activated);
    EXPECT_TRUE(armed);
}

// One hit left makes a factory ready and three does not. Each of the four pieces adds one to
// flight_hold and takes it off on landing, and the delay, passed by reference, comes back raised
// so that the pass waits.
TEST_F(PanelGameChargeTest, AReadyFactoryThrowsUpToFourPiecesAndHoldsTheFall) {
    make_board();
    factory(2, 2, 1, 1);
    factory(0, 0, 1, 3);  // not ready
    PanelGame& game = open();
    float delay = 0.2f;
    ASSERT_TRUE(game.do_clear_factory_create(delay));
    EXPECT_EQ(cell(2, 2).hits, 4);
    EXPECT_EQ(cell(0, 0).hits, 3);
    EXPECT_EQ(game.flight_hold, 4);
    EXPECT_GT(delay, 0.8f);
    int thrown = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) thrown += cell(r, c).symbol == 1 ? 1 : 0;
    EXPECT_GE(thrown, 4);
    plat::tick(180);
    EXPECT_EQ(game.flight_hold, 0);
    delay = 0;
    // The factories now stand at 4 and 3 hits, so nothing is thrown and the delay keeps the value
    // it came in with.
    EXPECT_FALSE(game.do_clear_factory_create(delay));
    EXPECT_EQ(delay, 0);
}

TEST_F(PanelGameChargeTest, AFactoryWithoutFreeCellsStillResetsToFour) {
    make_board();
    // Every tile already has the factory's colour, so no cell can take a piece. The factory still
    // counts as run: it resets and asks for its 0.8 s, but nothing flies and nothing holds the
    // fall.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) cell(r, c).symbol = 3;
    factory(2, 2, 3, 1);
    PanelGame& game = open();
    float delay = 0;
    EXPECT_TRUE(game.do_clear_factory_create(delay));
    EXPECT_EQ(cell(2, 2).hits, 4);
    EXPECT_EQ(game.flight_hold, 0);
    EXPECT_FLOAT_EQ(delay, 0.8f);
}

// The cap for a need of 150 is 600: 590 + 9 = 599 passes untouched, 595 + 9 = 604 is cut to 600,
// and a bar already at 600 stays there.
TEST(ChargeGain, ValueSquaredCappedAtFourTimesTheNeed) {
    struct Case {
        int current, value, need, expected;
    };
    const Case cases[] = {
        {0, 3, 150, 9},     {10, 1, 150, 11},   {590, 3, 150, 599},
        {595, 3, 150, 600}, {600, 5, 150, 600},
    };
    for (const Case& t : cases)
        EXPECT_EQ(charge_after_gain(t.current, t.value, t.need), t.expected)
            << t.current << " + " << t.value << "^2";
}

TEST_F(PanelGameChargeTest, TheGainLandsOnTheBarAndAFullBarDropsItsGiftWhereACellCanTakeIt) {
    make_board();
    PanelGame& game = open();
    TiloMagic& magic = *g->magic;
    magic.magic_charge_use = true;
    magic.magic_charge_need = 20;
    magic.magic_charge_points = 10;
    magic.magic_charge_tool = 4;
    magic.magic_charge_color = 2;
    game.touch_lock = true;
    // A value of 3 at cell (1, 1) is worth 9 points, which takes the bar from 10 to 19, one short
    // of the need of 20.
    game.do_clear_combine_charge_magic(1, 1, 3);
    EXPECT_EQ(magic.magic_charge_points, 10) << "the gain lands with its flight";
    plat::tick(70);
    EXPECT_EQ(magic.magic_charge_points, 19);

    float delay = 0;
    EXPECT_FALSE(game.do_clear_charge_magic(delay)) << "below the need";
    magic.magic_charge_points = 25;
    ASSERT_TRUE(game.do_clear_charge_magic(delay));
    // The gift costs the need and the rest stays on the bar: 25 - 20 = 5.
    EXPECT_EQ(magic.magic_charge_points, 5);
    EXPECT_FLOAT_EQ(delay, 1.6f);
    EXPECT_EQ(game.flight_hold, 1);
    int gifts = 0;
    // The gift is written into its cell at once, with the bar's tool and colour, while its flight
    // is still on the way and counted in flight_hold.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (cell(r, c).tool == 4) {
                ++gifts;
                EXPECT_EQ(cell(r, c).symbol, 2);
                EXPECT_EQ(cell(r, c).bomb_state, 1);
            }
    EXPECT_EQ(gifts, 1);
    plat::tick(120);
    EXPECT_EQ(game.flight_hold, 0);
}

// The charge is spent only when a cell takes the gift. With none available the call returns false
// and leaves the 30 points for a later pass, even though they exceed the need of 20.
TEST_F(PanelGameChargeTest, AFullBarKeepsItsChargeWhileNoCellCanTakeTheGift) {
    make_board();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) cell(r, c).symbol = 10;  // chocolate everywhere
    PanelGame& game = open();
    g->magic->magic_charge_need = 20;
    g->magic->magic_charge_points = 30;
    float delay = 0;
    EXPECT_FALSE(game.do_clear_charge_magic(delay));
    EXPECT_EQ(g->magic->magic_charge_points, 30);
    EXPECT_EQ(game.flight_hold, 0);
}

TEST_F(PanelGameChargeTest, TheVideoGiftBoxComesOutAtMostOnceInAnAttempt) {
    plat::FakeOrvelPub platform;
    platform.install();
    make_board();
    PanelGame& game = open();
    eng::Node* real_panel = layer->panel_down->node_root;
    layer->panel_down->node_root = eng::Node::create();  // a bottom panel without the box button
    game.do_video_active_begin(1, 1);
    EXPECT_FALSE(game.video_box_shown) << "no button on the bottom panel: nothing";
    layer->panel_down->node_root = real_panel;
    bottom_panel_with_box();
    // The count of log records before the release is the base for the check that the box logs
    // exactly one more.
    const size_t records = plat::Registry::calls_of("of_SarvoAnalysis_more_log").size();
    int released = 0;
    for (int i = 0; i < 30; ++i) {
        const bool before = game.video_box_shown;
        game.do_video_active_begin(1, 1);
        // Counts the change from hidden to shown, so thirty calls must give one release.
        released += !before && game.video_box_shown ? 1 : 0;
    }
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(game.video_box_ready);
    plat::tick(120);
    EXPECT_TRUE(game.video_box_ready) << "the box reached its button";
    EXPECT_EQ(plat::Registry::calls_of("of_SarvoAnalysis_more_log").size(), records + 1);
}

}  // namespace
