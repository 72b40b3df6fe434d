// The background map follows the board's outline: a checkerboard, outer and inner corners,
// half-edges, walls, exit marks, cannons and roads; and the position file lands in the app's
// external folder, never beside the working directory.

#include "play/PanelGame.h"

#include "board/BoardText.h"
#include "board/TiloCell.h"
#include "board/TiloTarget.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "foundation/PF.h"
#include "support/LevelStage.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Pieces of the map by frame name, counted over a container's direct children.
std::map<std::string, int> pieces(eng::Node* container) {
    std::map<std::string, int> out;
    if (container == nullptr) return out;
    // Goes one level deep only: a sprite attached to another piece, such as the icon on a cannon,
    // is not counted. Nodes that are not sprites fail the cast and are skipped.
    for (eng::Node* child : container->children())
        if (auto* s = dynamic_cast<eng::Sprite*>(child))
            if (s->sprite_frame_name().rfind("map_", 0) == 0) ++out[s->sprite_frame_name()];
    return out;
}

// Unlike pieces(), this needs a container that is not null. The result keeps the order of the
// children, which the road tests rely on when they compare rotations by index.
std::vector<eng::Sprite*> with_frame(eng::Node* container, const std::string& frame) {
    std::vector<eng::Sprite*> out;
    for (eng::Node* child : container->children())
        if (auto* s = dynamic_cast<eng::Sprite*>(child))
            if (s->sprite_frame_name() == frame) out.push_back(s);
    return out;
}

class PanelGameMapTest : public tk::LevelStage {
protected:
    // A 4 x 3 board whose kinds are given bottom row first ("111" per row); every playable
    // cell holds a colour.
    void make_board(const std::vector<std::string>& kinds) {
        use_board(board_text::level(4, 3, ""));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) {
                TiloCell& k = cell(r, c);
                // Turns a digit character into its number, so '2' gives kind 2. Nothing checks the
                // sizes: the caller must pass four strings of at least three digits.
                k.kind = kinds[static_cast<size_t>(r)][static_cast<size_t>(c)] - '0';
                // Neighbours never share a colour: row 0 reads 0 1 2 and row 1 reads 1 2 0. So the
                // board opens without a match. Cells of any other kind stay empty.
                k.symbol = k.kind == 1 ? (r + c) % 3 : -1;
            }
    }
    PanelGame& open() {
        layer = open_scene();
        // A fatal assertion cannot be used here, because the function returns a value.
        EXPECT_NE(layer, nullptr);
        return board(layer);
    }
    // Dereferences without a check, so the position must lie on the board.
    TiloCell& cell(int r, int c) { return *g->screen->of_cell(r, c); }
    LayerGame* layer = nullptr;
};

// The whole maps are compared, so a piece that is missing from the table fails the test just as a
// wrong count does. Cells with an even row plus column get map_cell_2, the others map_cell_1; the
// single cell (1, 1) therefore shows map_cell_2.
TEST_F(PanelGameMapTest, TheFrameFollowsTheOutline) {
    struct Case {
        const char* name;
        std::vector<std::string> kinds;
        std::map<std::string, int> expected;
    };
    // Straight edges come in halves, two at each joint between neighbouring border cells. A side
    // of four cells has three joints and so 6 halves; a side of three has two joints and 4 halves.
    // The notch removes (0, 2): map_cell_2 drops to 5, the right side keeps two joints, the bottom
    // keeps one, and a second lower right corner appears beside the inner one. A cell of kind 2
    // changes none of the outline counts and only adds its cannon.
    const Case cases[] = {
        {"one cell",
         {"000", "010", "000", "000"},
         {{"map_cell_2.png", 1},
          {"map_bar_outer_0.png", 1},
          {"map_bar_outer_1.png", 1},
          {"map_bar_outer_2.png", 1},
          {"map_bar_outer_3.png", 1}}},
        {"a full 4 x 3 board",
         {"111", "111", "111", "111"},
         {{"map_cell_1.png", 6},
          {"map_cell_2.png", 6},
          {"map_bar_outer_0.png", 1},
          {"map_bar_outer_1.png", 1},
          {"map_bar_outer_2.png", 1},
          {"map_bar_outer_3.png", 1},
          {"map_bar_line_0.png", 6},
          {"map_bar_line_2.png", 6},
          {"map_bar_line_1.png", 4},
          {"map_bar_line_3.png", 4}}},
        {"a notch at the lower right: one inner corner, up-left",
         {"110", "111", "111", "111"},
         {{"map_cell_1.png", 6},
          {"map_cell_2.png", 5},
          {"map_bar_outer_0.png", 1},
          {"map_bar_outer_1.png", 1},
          {"map_bar_outer_2.png", 2},
          {"map_bar_outer_3.png", 1},
          {"map_bar_line_0.png", 6},
          {"map_bar_line_2.png", 4},
          {"map_bar_line_1.png", 4},
          {"map_bar_line_3.png", 2},
          {"map_bar_inner_0.png", 1}}},
        {"other board cells belong to the outline",
         {"121", "111", "111", "111"},
         {{"map_cell_1.png", 6},
          {"map_cell_2.png", 6},
          {"map_bar_outer_0.png", 1},
          {"map_bar_outer_1.png", 1},
          {"map_bar_outer_2.png", 1},
          {"map_bar_outer_3.png", 1},
          {"map_bar_line_0.png", 6},
          {"map_bar_line_2.png", 6},
          {"map_bar_line_1.png", 4},
          {"map_bar_line_3.png", 4},
          {"map_canon.png", 1}}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        make_board(t.kinds);
        PanelGame& game = open();
        EXPECT_EQ(pieces(game.sp_map_back), t.expected);
        // Closes this case's scene before the next case sets up its board.
        layer->do_close_deal();
    }
}

TEST_F(PanelGameMapTest, AStraightLeftBorderGetsItsHalvesWhereTheCellsGoOn) {
    make_board({"111", "111", "111", "111"});
    PanelGame& game = open();
    const float w = game.map_cell_width;
    // The left edge's halves of each row, by anchor: (1, 0) reaches up, (1, 1) down.
    std::map<int, std::string> halves;
    for (eng::Sprite* s : with_frame(game.sp_map_back, "map_bar_line_0.png")) {
        EXPECT_FLOAT_EQ(s->position_x(), 0);
        // Any height from r * w up to, but not including, (r + 1) * w gives row r.
        const int row = static_cast<int>(std::floor(s->position_y() / w));
        // The words are joined in child order, so "updown" also requires the upper half to be
        // added before the lower one.
        halves[row] += s->anchor_point().y == 0 ? "up" : "down";
    }
    // The end rows have one half each, since a corner takes the other end: 1 + 2 + 2 + 1 gives the
    // 6 pieces counted in the outline test.
    EXPECT_EQ(halves,
              (std::map<int, std::string>{{0, "up"}, {1, "updown"}, {2, "updown"}, {3, "down"}}));
}

TEST_F(PanelGameMapTest, WallsShowOnceBetweenPlayableCells) {
    make_board({"111", "111", "111", "121"});
    cell(0, 0).wall_right = true;  // toward a playable cell: drawn
    cell(0, 1).wall_up = true;     // toward a playable cell: drawn
    cell(3, 0).wall_right = true;  // toward a cell of kind 2: not drawn
    cell(2, 2).wall_up = true;     // toward a playable cell: drawn
    PanelGame& game = open();
    // A right wall uses map_bar_d0 and an upper wall map_bar_d1. Two right walls are set but only
    // one is drawn, because (3, 1) is of kind 2.
    EXPECT_EQ(with_frame(game.sp_clip_back, "map_bar_d0.png").size(), 1u);
    EXPECT_EQ(with_frame(game.sp_clip_back, "map_bar_d1.png").size(), 2u);
}

TEST_F(PanelGameMapTest, ExitMarksShowOnlyOnAFruitLevel) {
    for (const bool fruit : {true, false}) {
        SCOPED_TRACE(fruit ? "fruit goal" : "no fruit goal");
        make_board({"111", "111", "111", "111"});
        // Clears the exits first, so that exactly the two set below can produce marks.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) cell(r, c).exit = false;
        cell(0, 1).exit = true;
        cell(0, 2).exit = true;
        // The exits are the same in both runs; only the goal count decides whether they are shown.
        g->target->goal[13] = fruit ? 2 : 0;
        PanelGame& game = open();
        const auto marks = with_frame(game.sp_map_back, "map_exit.png");
        EXPECT_EQ(marks.size(), fruit ? 2u : 0u);
        // The size check above does not stop the test, so an empty list must be kept away from
        // marks[0].
        if (!marks.empty()) {
            EXPECT_EQ(marks[0]->opacity(), 180);
            EXPECT_GE(marks[0]->number_of_running_actions(), 2u) << "it fades and bobs";
        }
        layer->do_close_deal();
    }
}

// The cannon sits at (3, 1) and reads the cell under it, (2, 1). Item 2 shows map_fruit12, 3
// map_bomb and 4 map_move_stone, and a second kind of 0 adds no icon. With the kinds 1 and 3 the
// unknown first one leads to the single default icon, and the bomb is not shown.
TEST_F(PanelGameMapTest, ACannonShowsTheItemsOfTheGeneratorBelowIt) {
    struct Case {
        const char* name;
        bool generator;
        int k1, k2;
        std::vector<std::string> icons;
    };
    const Case cases[] = {
        {"no generator: the cell's own kind", false, 0, 0, {"map_fruit12.png"}},
        {"one item kind", true, 3, 0, {"map_bomb.png"}},
        {"two item kinds", true, 4, 2, {"map_move_stone.png", "map_fruit12.png"}},
        {"an item kind outside 2 to 4", true, 1, 3, {"map_fruit12.png"}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        make_board({"111", "111", "111", "121"});
        TiloCell& source = cell(2, 1);
        source.generator = t.generator;
        source.new_type = t.k1;
        source.new_type2 = t.k2;
        PanelGame& game = open();
        const auto cannons = with_frame(game.sp_map_back, "map_canon.png");
        ASSERT_EQ(cannons.size(), 1u);
        std::vector<std::string> icons;
        // The icons are children of the cannon sprite, in the order of the item kinds: 4 and 2
        // give the stone first, then the fruit.
        for (eng::Node* child : cannons[0]->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(child))
                icons.push_back(s->sprite_frame_name());
        EXPECT_EQ(icons, t.icons);
        layer->do_close_deal();
    }
}

// A road is closed when its last point lies next to its first, without repeating it: the square's
// four points give four angles and no bars. An open road also gets bars at its two ends, so three
// points in line give three. A single point has no neighbour to give it a direction.
TEST_F(PanelGameMapTest, RoadsTurnTheirPiecesAndOpenEndsLieStraight) {
    struct Case {
        const char* name;
        std::vector<CellPoint> road;
        int bars, angles;
        std::vector<float> turns;
    };
    const Case cases[] = {
        {"closed square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0, 4, {}},
        {"open straight row", {{1, 0}, {1, 1}, {1, 2}}, 3, 0, {180, 180, 180}},
        {"open straight column, upward", {{0, 1}, {1, 1}, {2, 1}}, 3, 0, {90, 90, 90}},
        {"a single point draws nothing", {{2, 2}}, 0, 0, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        make_board({"111", "111", "111", "111"});
        // The road is set before open(), as the pieces are read straight after the scene has
        // opened.
        g->screen->roads = {t.road};
        PanelGame& game = open();
        const auto bars = with_frame(game.sp_road_back, "map_road_bar.png");
        EXPECT_EQ(bars.size(), static_cast<size_t>(t.bars));
        EXPECT_EQ(with_frame(game.sp_road_back, "map_road_angle.png").size(),
                  static_cast<size_t>(t.angles));
        // Bounded by both sizes, because a wrong number of bars is reported above without stopping
        // the test.
        for (size_t i = 0; i < bars.size() && i < t.turns.size(); ++i)
            EXPECT_FLOAT_EQ(bars[i]->rotation(), t.turns[i]) << i;
        layer->do_close_deal();
    }
    // The table only counts the square's angles, so the square is opened once more to check how
    // each one is turned.
    make_board({"111", "111", "111", "111"});
    g->screen->roads = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    PanelGame& game = open();
    std::vector<float> turns;
    for (eng::Sprite* s : with_frame(game.sp_road_back, "map_road_angle.png"))
        turns.push_back(s->rotation());
    // (0,0) joins right and up, (0,1) left and up, (1,1) left and down, (1,0) right and down.
    EXPECT_EQ(turns, (std::vector<float>{90, 0, -90, 180}));
}

TEST_F(PanelGameMapTest, ThePositionFileGoesToTheExternalFolderOnly) {
    const std::string folder = eng::FileUtils::external_root() + "velmora_tilo";
    // The folder has to exist before the board opens; without it no file is written, as the next
    // test shows.
    std::filesystem::create_directories(folder);
    make_board({"111", "111", "111", "111"});
    PanelGame& game = open();
    // Reads through the same "sdcard/" path, which leads to the external root and not to a
    // relative directory, as the checks below confirm.
    const std::string text = PF::read_string("sdcard/velmora_tilo", "map_postion");
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(std::filesystem::exists(folder + "/map_postion"));
    EXPECT_FALSE(std::filesystem::exists("sdcard")) << "nothing beside the working directory";
    std::vector<std::string> lines;
    size_t start = 0;
    // Collects only lines that end with a break. For "a\nb\n" it stores a and b and leaves start
    // at 4, the text's size; an unfinished last line would leave start short of it.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    EXPECT_EQ(start, text.size()) << "the text ends with a line break";
    // Four lines of named values and one for each of the four rows. Fatal, because the lines are
    // indexed below.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "map_cell_width = " + PF::tostring<float>(game.map_cell_width));
    EXPECT_EQ(lines[3], "scale_map_y = " + PF::tostring<float>(game.scale_map_y));
    const std::string w = PF::tostring<float>(game.map_cell_width * 0.5f);
    // The first pair is the centre of cell (0, 0), half a cell width in both directions. The
    // length covers two numbers and two tabs.
    EXPECT_EQ(lines[4].substr(0, 2 * w.size() + 2), w + "\t" + w + "\t");
    // Three cells with two coordinates each, and a tab after every number, make six tabs.
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), 6) << lines[i];
}

// The folder must be absent when this test starts. The board still has to open, and opening it
// must not create the folder.
TEST_F(PanelGameMapTest, WithoutItsFolderThePositionFileIsSkipped) {
    make_board({"111", "111", "111", "111"});
    open();
    EXPECT_TRUE(PF::read_string("sdcard/velmora_tilo", "map_postion").empty());
    EXPECT_FALSE(std::filesystem::exists(eng::FileUtils::external_root() + "velmora_tilo"));
    EXPECT_FALSE(std::filesystem::exists("sdcard"));
}

}  // namespace
