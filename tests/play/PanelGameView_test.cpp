// The board view: its node tree in drawing order, the geometry of each bundled level, the
// centring of boards with empty edges, the clipping stencil and the level-start record.

#include "play/PanelGame.h"

#include "board/BoardText.h"
#include "board/TiloCell.h"
#include "engine/ClippingNode.h"
#include "engine/ParticleBatchNode.h"
#include "engine/Sprite.h"
#include "events/TiloThirdModel.h"
#include "manager/TiloMagic.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"
#include "play/BoardViewRules.h"
#include "support/LevelStage.h"
#include "testkit/Stage.h"

#include <string>
#include <vector>

namespace {

using board_text::sec;

// Cell sizes expected below derive from it: a board whose longer side has 9 cells gets 450 / 9 =
// 50 per cell, and a 5 by 5 board gets 90.
constexpr float kPanelWidth = 450;  // "panel_game" of the bundled top layout

// Each case prepares a level or a board text first and then calls open(), because the controller
// takes its geometry from the board while the scene is built.
class PanelGameViewTest : public tk::LevelStage {
protected:
    // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns a reference.
    PanelGame& open() {
        layer = open_scene();
        EXPECT_NE(layer, nullptr);
        return board(layer);
    }
    // Kept from the last open() so that cases looping over several boards can take one scene down
    // before opening the next.
    LayerGame* layer = nullptr;
};

TEST_F(PanelGameViewTest, LayersHangUnderTheBoardInTheirDrawingOrder) {
    ASSERT_TRUE(start_level(3));
    PanelGame& game = open();
    eng::Node* panel = tk::find("panel_game");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(game.node_grid->parent(), panel);
    EXPECT_EQ(game.node_grid->type_name(), "GridNode");
    EXPECT_EQ(game.node_grid->local_z_order(), 0);
    EXPECT_EQ(game.node_board->parent(), game.node_grid);

    // Rows stand in creation order, not in z order: the effect layer (8) comes before the particle
    // batch (7). Map and carpet share z 1, so the z check cannot tell them apart and only their
    // index in the child list pins their order.
    struct Layer {
        const char* name;
        eng::Node* node;
        int z;
        const char* texture;  // "" for nodes that are no container
    } layers[] = {
        {"map", game.sp_map_back, 1, "tex/map_tex.png"},
        {"carpet", game.sp_footcloth_back, 1, "tex/map_tex.png"},
        {"jelly", game.sp_jelly_back, 2, "tex/symbol_tex.png"},
        {"road", game.sp_road_back, 3, "tex/map_tex.png"},
        {"effect back", game.sp_effect_back, 4, "tex/effect_tex.png"},
        {"cell clipping", game.symbol_clipper, 6, ""},
        {"effect layer", game.layer_effect, 8, "tex/effect_tex.png"},
        {"particle batch", game.particle_batch, 7, ""},
    };
    const std::vector<eng::Node*> children = game.node_board->children();
    // Must stop the test on a mismatch, since the loop below indexes the children by table row.
    ASSERT_EQ(children.size(), std::size(layers));
    for (size_t i = 0; i < std::size(layers); ++i) {
        const Layer& l = layers[i];
        EXPECT_EQ(children[i], l.node) << l.name << " is created in its place";
        EXPECT_EQ(l.node->local_z_order(), l.z) << l.name;
        // Every layer carries the same origin, so a cell has the same local coordinates in each of
        // them. Shifting one layer alone would part its pictures from the tiles.
        EXPECT_FLOAT_EQ(l.node->position_x(), game.board_origin.x) << l.name;
        EXPECT_FLOAT_EQ(l.node->position_y(), game.board_origin.y) << l.name;
        // The clipper and the particle batch leave here; what follows applies to sprites that
        // serve as containers.
        if (*l.texture == '\0') continue;
        auto* container = dynamic_cast<eng::Sprite*>(l.node);
        ASSERT_NE(container, nullptr) << l.name;
        EXPECT_EQ(container->sprite_frame_name(), "batch_back_128.png") << l.name;
        EXPECT_EQ(container->texture_name(), l.texture) << l.name;
        // With the anchor at (0, 0) the layer's position is its lower left corner, so children
        // placed in cell coordinates line up with the board origin.
        EXPECT_FLOAT_EQ(container->anchor_point().x, 0) << l.name;
        EXPECT_FLOAT_EQ(container->anchor_point().y, 0) << l.name;
    }
    EXPECT_EQ(game.particle_batch->capacity(), 500);
    ASSERT_NE(game.particle_batch->texture(), nullptr);
    EXPECT_EQ(game.sp_clip_back->parent(), game.symbol_clipper);
    EXPECT_EQ(game.sp_clip_back->local_z_order(), 1);
    // The clipper above it already stands at the board origin. An offset here as well would shift
    // the tiles twice.
    EXPECT_FLOAT_EQ(game.sp_clip_back->position_x(), 0);
    EXPECT_EQ(game.help_black_clip, nullptr);
    EXPECT_EQ(game.sp_help_back, nullptr);
}

// The longer side of the board sets the cell size, so cells stay square and the shorter side is
// centred. Level 7 has 9 rows and 7 columns: cells are 50, the board is 350 wide, and its origin
// is at x = (450 - 350) / 2 = 50.
TEST_F(PanelGameViewTest, EveryBundledLevelGetsSquareCellsCentredInThePanel) {
    struct Case {
        int level;
        int rows, cols;
    } cases[] = {{1, 7, 7}, {2, 8, 8}, {3, 8, 8}, {4, 9, 9},
                 {5, 8, 7}, {6, 8, 8}, {7, 9, 7}, {8, 9, 9}};
    for (const Case& c : cases) {
        ASSERT_TRUE(start_level(c.level)) << c.level;
        PanelGame& game = open();
        const float s = kPanelWidth / static_cast<float>(std::max(c.rows, c.cols));
        EXPECT_FLOAT_EQ(game.cell_width, s) << "level " << c.level;
        EXPECT_FLOAT_EQ(game.cell_height, s) << "level " << c.level;
        // For level 7 this is 50 / 128 = 0.390625, the same on both axes because the cells are
        // square.
        EXPECT_FLOAT_EQ(game.tile_scale_x, s / 128) << "level " << c.level;
        EXPECT_FLOAT_EQ(game.tile_scale_y, s / 128) << "level " << c.level;
        EXPECT_FLOAT_EQ(game.board_origin.x, (kPanelWidth - s * static_cast<float>(c.cols)) / 2)
            << "level " << c.level;
        // None of these levels has more columns than rows, so the rows fill the full 450 and no
        // vertical margin is left.
        EXPECT_FLOAT_EQ(game.board_origin.y, 0) << "level " << c.level;
        // The clipped area is the board, not the panel: 350 by 450 for level 7.
        EXPECT_FLOAT_EQ(game.symbol_clipper->content_size().width, s * static_cast<float>(c.cols));
        EXPECT_FLOAT_EQ(game.symbol_clipper->content_size().height, s * static_cast<float>(c.rows));
        for (const auto* m :
             {&game.sp_jelly_matrix, &game.sp_lock_matrix, &game.sp_oil_matrix,
              &game.sp_bear_matrix, &game.sp_wind_matrix, &game.sp_wind_fan_matrix}) {
            // Matrices are indexed row first. The row count is asserted before row 0 is read for
            // its column count.
            ASSERT_EQ(m->size(), static_cast<size_t>(c.rows)) << "level " << c.level;
            EXPECT_EQ((*m)[0].size(), static_cast<size_t>(c.cols)) << "level " << c.level;
        }
        EXPECT_EQ(game.sp_symbol_matrix.size(), static_cast<size_t>(c.rows));
        EXPECT_EQ(game.node_covering_matrix.size(), static_cast<size_t>(c.rows));
        // Takes this scene down so the next round does not open beside it. The reference `game`
        // belongs to the removed scene and is not used after this.
        layer->remove_from_parent();
    }
}

// The grid moves by half the difference between the empty cells on opposite edges. Two empty
// columns on the right and none on the left give (2 - 0) / 2 = 1 cell, 90 to the right; one on
// each side cancels out. Empty rows at the top move the board up, as y grows upwards.
TEST_F(PanelGameViewTest, EmptyEdgesMoveTheGridOverTheRestOfThePanel) {
    struct Case {
        const char* name;
        std::string map;  // top row first
        float dx, dy;     // in cells, from the uncentred origin
    } cases[] = {
        {"two empty columns on the right", "11100\n11100\n11100\n11100\n11100", 1, 0},
        {"one empty column on each side", "01110\n01110\n01110\n01110\n01110", 0, 0},
        {"two empty rows at the top", "00000\n00000\n11111\n11111\n11111", 0, 1},
    };
    for (const Case& c : cases) {
        // The map must have as many lines and digits per line as the two counts say, here 5 and 5.
        // A square board has its uncentred origin at (0, 0), so the whole offset found below comes
        // from the empty edges.
        use_board(
            "[row_count]5[row_count]\n[column_count]5[column_count]\n[color_count]4[color_count]"
            "\n" +
            sec("screen", sec("map", c.map)));
        PanelGame& game = open();
        const float s = kPanelWidth / 5;
        EXPECT_FLOAT_EQ(game.board_origin.x, c.dx * s) << c.name;
        EXPECT_FLOAT_EQ(game.board_origin.y, c.dy * s) << c.name;
        layer->remove_from_parent();
    }
}

TEST_F(PanelGameViewTest, StencilCoversTheMaskedCellsAtTheirCentres) {
    ASSERT_TRUE(start_level(7));  // nine rows with an empty row between two portal rows
    PanelGame& game = open();
    // The mask comes from the rule function itself, so the case checks that the stencil follows
    // it. The marked cells are counted first and compared with the number of pieces.
    const auto mask = board_clip_mask(*g->screen);
    eng::Node* stencil = game.symbol_clipper->stencil();
    ASSERT_NE(stencil, nullptr);
    size_t marked = 0;
    for (const auto& row : mask)
        for (int v : row) marked += v == 1;
    ASSERT_EQ(stencil->child_count(), marked);
    // A check that does not lean on the mask's own count: with all 63 cells marked, the comparison
    // above could pass while nothing was hidden.
    EXPECT_LT(marked, 9u * 7u) << "the portal rows keep the empty row hidden";
    for (eng::Node* piece : stencil->children()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(piece);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sprite_frame_name(), "effect_white_128.png");
        EXPECT_FALSE(sprite->placeholder());
        EXPECT_FLOAT_EQ(sprite->scale_x(), game.tile_scale_x);
        // Turns a centre back into an index by truncation. With cells 50 wide, a piece at x = 125
        // gives 2.5 and so column 2; the half cell keeps float rounding away from the next index.
        const int col = static_cast<int>(sprite->position_x() / game.cell_width);
        const int row = static_cast<int>(sprite->position_y() / game.cell_height);
        EXPECT_EQ(mask[row][col], 1) << row << "," << col;
        EXPECT_FLOAT_EQ(sprite->position_x(), game.of_cell_centre(row, col).x);
    }
}

// The level is started with the platform already installed, and the call list is emptied last, so
// the cases see just the calls made from open() on.
class PanelGameRecordTest : public PanelGameViewTest {
protected:
    void SetUp() override {
        PanelGameViewTest::SetUp();
        platform.install();
        ASSERT_TRUE(start_level(2));
        g->magic->pub_money1 = 345;
        plat::Registry::clear_calls();
    }
    // Gives the payload of the first T08 record. The fallback text makes a missing record fail the
    // comparison with a readable value.
    std::string payload_of_t08() {
        for (const eng::BridgeCall& call : plat::Registry::calls_of("of_SarvoAnalysis_more_log"))
            if (!call.args.empty() && call.args[0].text == "T08") return call.args[1].text;
        return "(none)";
    }
    plat::FakeOrvelPub platform;
};

// G is the level started in SetUp and A the coins set there.
TEST_F(PanelGameRecordTest, LevelStartRecordCarriesPlayerLevelAndCoins) {
    open();
    EXPECT_EQ(payload_of_t08(), "U:tilo-player-1;M:0;G:2;A:345;I:1");
    const auto starts = plat::Registry::calls_of("of_firebase_level_start_log");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args[0].text, "2");
}

// In a side mode M turns from 0 to 1 and G takes the position in the set, 3, in place of level 2.
TEST_F(PanelGameRecordTest, SideModeRecordNamesThePositionInTheSet) {
    g->mode_id = "003";
    g->third_model->current_index = 3;
    open();
    EXPECT_EQ(payload_of_t08(), "U:tilo-player-1;M:1;G:3;A:345;I:1");
    const auto starts = plat::Registry::calls_of("of_firebase_level_start_log");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args[0].text, "2") << "the start log keeps the level number";
}

// The methods are removed before open(), since the records are sent while the scene opens. Without
// the player id the U field holds a single space, and the rest of the record is unchanged.
TEST_F(PanelGameRecordTest, MissingMethodsLeaveABlankPlayerAndSkipTheStartLog) {
    platform.remove("of_get_guid_current");
    platform.remove("of_firebase_level_start_log");
    open();
    EXPECT_EQ(payload_of_t08(), "U: ;M:0;G:2;A:345;I:1");
    // Holds both when no call is made and when one is made but finds no method.
    for (const eng::BridgeCall& call : plat::Registry::calls_of("of_firebase_level_start_log"))
        EXPECT_FALSE(call.found);
}

}  // namespace
