// The pictures of a cell: every cell of the bundled levels shows what its model names, and a
// rebuild replaces the pictures in step with the cell's clear effect.

#include "play/PanelGame.h"

#include "board/BoardText.h"
#include "board/TiloCell.h"
#include "engine/AssetPolicy.h"
#include "engine/BitmapText.h"
#include "engine/ProgressTimer.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "foundation/PUI.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"
#include "play/SpriteTilo.h"
#include "support/LevelStage.h"
#include "testkit/Stage.h"

#include <string>
#include <vector>

namespace {

using board_text::sec;

// Slot of colour 0 in target->goal and target->progress. The other colours follow by symbol, so a
// tile of symbol 1 is counted in slot 4.
constexpr int kGoalColour0 = 3;
// Slot of target->goal that chooses the picture of a plain stone: above 0 it is stone1.png,
// otherwise stone1_none.png.
constexpr int kGoalPlainStone = 23;

// The frame of a cell's tile as the model names it.
std::string frame_named_by(const TiloCell& cell) {
    std::string name = cell.of_get_tex_file_symbol(g->use_line_movie);
    // A name of two characters or fewer counts as no picture, and a tile with a skeleton face has
    // that face drawn over the backing frame; both get the backing. The stone's swap compares the
    // final name, so it comes after this.
    if (name.size() <= 2 || !cell.of_get_spine_symbol_face().empty()) name = "batch_back_128.png";
    if (name == "stone1.png" && g->target->goal[kGoalPlainStone] <= 0) name = "stone1_none.png";
    return name;
}

// The first direct child sprite of a node showing that frame, or null.
eng::Sprite* child_frame(eng::Node* node, const std::string& frame) {
    for (eng::Node* child : node->children())
        if (auto* s = dynamic_cast<eng::Sprite*>(child))
            if (s->sprite_frame_name() == frame) return s;
    return nullptr;
}

// A node taken off the stage has no parent. Asking this after a removal needs a node that the test
// has retained, otherwise the pointer may be dead.
bool on_stage(eng::Node* node) { return node != nullptr && node->parent() != nullptr; }

// The tests change a cell in the model, call of_init_symbol_single to rebuild its pictures, and
// compare the sprite matrices of the game with the model. The call takes its timing from
// rebuild_delay, which is shared state: a test sets it just before the call and clears it just
// after. Old pictures outlive the rebuild for a few frames, so they are retained first and
// followed by ticking, 60 frames to the second.
class PanelGameLayersTest : public tk::LevelStage {
protected:
    // The returned game lives under layer, so the reference is good only until the test removes
    // that layer; the looping tests then open another one.
    PanelGame& open() {
        layer = open_scene();
        EXPECT_NE(layer, nullptr);
        return board(layer);
    }
    // A 5 x 5 board of the test's own: colours everywhere, then the test's changes.
    PanelGame& open_board(const std::string& screen = "", const std::string& header = "") {
        use_board(header + board_text::level(5, 5, screen));
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (g->screen->of_cell(r, c)->symbol < 0)
                    g->screen->of_cell(r, c)->symbol = (r + c) % 3;
        return open();
    }
    TiloCell& cell(int r, int c) { return *g->screen->of_cell(r, c); }
    LayerGame* layer = nullptr;
};

TEST_F(PanelGameLayersTest, EveryCellOfTheBundledLevelsShowsWhatItsModelNames) {
    for (int level = 1; level <= 8; ++level) {
        ASSERT_TRUE(start_level(level));
        PanelGame& game = open();
        const TiloScreen& screen = *g->screen;
        for (int r = 0; r < screen.row_count; ++r) {
            for (int c = 0; c < screen.column_count; ++c) {
                const TiloCell& k = *screen.of_cell(r, c);
                const std::string at = "level " + std::to_string(level) + " cell " +
                                       std::to_string(r) + "," + std::to_string(c);
                SpriteTilo* tile = game.sp_symbol_matrix[r][c];
                // Cells that are not of kind 1 and cells without a symbol must have a null entry
                // in the matrix, not a hidden tile.
                if (k.kind != 1 || k.symbol < 0) {
                    EXPECT_EQ(tile, nullptr) << at;
                    continue;
                }
                ASSERT_NE(tile, nullptr) << at;
                EXPECT_EQ(tile->frame_name, frame_named_by(k)) << at;
                // The stored name alone could be right with the wrong picture behind it, so the
                // frame really shown and the placeholder flag are checked as well.
                EXPECT_EQ(tile->sprite_frame_name(), tile->frame_name) << at;
                EXPECT_FALSE(tile->placeholder()) << at << " " << tile->frame_name;
                EXPECT_EQ(tile->symbol, k.symbol) << at;
                EXPECT_EQ(tile->symbol_sub, k.subtype) << at;
                EXPECT_EQ(tile->tool, k.tool) << at;
                // Stones hang under another parent than the remaining tiles, so code that moves or
                // searches tiles has to look under both.
                EXPECT_EQ(tile->parent(), k.symbol == 9 ? game.sp_effect_back : game.sp_clip_back)
                    << at;
                EXPECT_EQ(tile->position().x, game.of_cell_centre(r, c).x) << at;
                EXPECT_TRUE(tile->visible()) << at;

                // The three covers follow one rule, so they share one check: the level is the
                // number in the frame name, jelly 2 showing jelly2.png, and a level below 1 means
                // no sprite at all.
                const struct {
                    const char* layer;
                    eng::Sprite* sprite;
                    int level;
                    std::string frame;
                } covers[] = {
                    {"jelly", game.sp_jelly_matrix[r][c], k.jelly,
                     "jelly" + std::to_string(k.jelly) + ".png"},
                    {"lock", game.sp_lock_matrix[r][c], k.lock,
                     "lock" + std::to_string(k.lock) + ".png"},
                    {"oil", game.sp_oil_matrix[r][c], k.oil,
                     "oil" + std::to_string(k.oil) + ".png"},
                };
                for (const auto& cover : covers) {
                    if (cover.level < 1) {
                        EXPECT_EQ(cover.sprite, nullptr) << at << " " << cover.layer;
                        continue;
                    }
                    ASSERT_NE(cover.sprite, nullptr) << at << " " << cover.layer;
                    EXPECT_EQ(cover.sprite->sprite_frame_name(), cover.frame) << at;
                }
                EXPECT_EQ(game.sp_bear_matrix[r][c] != nullptr, k.bear == 1) << at;
                // A covering spans several cells but has one node, kept in the matrix at its
                // anchor cell; its other cells must be null. The big stone below works the same
                // way.
                EXPECT_EQ(game.node_covering_matrix[r][c] != nullptr,
                          k.covering == 1 && k.covering_anchor == 1)
                    << at;
                EXPECT_EQ(game.node_bigstone_matrix[r][c] != nullptr,
                          k.is_bigstone() && k.bigstone_anchor == 1)
                    << at;
                const std::string label = k.of_get_tex_file_tool();
                if (!label.empty()) {
                    eng::Sprite* mark = child_frame(tile, label);
                    ASSERT_NE(mark, nullptr) << at << " " << label;
                    // The timer bomb's count has a place of its own in the tile, while the labels
                    // of the other tools sit at 80, 80.
                    const eng::Vec2 spot = k.tool == 10 ? game.timer_bomb_pos : eng::Vec2(80, 80);
                    EXPECT_EQ(mark->position().x, spot.x) << at;
                }
                // The mark of a second colour is asked only of symbols up to 7, which leaves out
                // the colour bomb (8) and the stones (9).
                if (k.color2 >= 0 && k.symbol <= 7) {
                    EXPECT_NE(child_frame(tile, "change.png"), nullptr) << at;
                }
            }
        }
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(eng::AssetPolicy::missing().empty())
            << "level " << level << " misses " << eng::AssetPolicy::missing().front();
        // The scene is removed and one frame run before the next level opens, so that two boards
        // do not stand on the stage together.
        layer->remove_from_parent();
        tk::tick(1);
    }
}

TEST_F(PanelGameLayersTest, WithoutDelayTheNewPicturesShowAtOnceAndTheOldOnesLeaveSoonAfter) {
    // The lines of a section run from the top of the board down, so the last one is row 0. The
    // fourth line therefore puts jelly and lock at 1,1, and the fifth puts oil at 0,0.
    PanelGame& game = open_board(sec("jelly", "00000\n00000\n00000\n01000\n00000") +
                                 sec("lock", "00000\n00000\n00000\n01000\n00000") +
                                 sec("oil", "00000\n00000\n00000\n00000\n10000"));
    eng::Sprite* jelly = game.sp_jelly_matrix[1][1];
    eng::Sprite* lock = game.sp_lock_matrix[1][1];
    eng::Sprite* oil = game.sp_oil_matrix[0][0];
    SpriteTilo* tile = game.sp_symbol_matrix[1][1];
    ASSERT_TRUE(jelly && lock && oil && tile);
    // The rebuild drops these sprites from the matrices and later from the stage. Without the
    // extra reference the checks after the ticks would read freed nodes.
    for (eng::Node* n : {static_cast<eng::Node*>(jelly), static_cast<eng::Node*>(lock),
                         static_cast<eng::Node*>(oil)})
        n->retain();
    cell(1, 1).jelly = 0;
    cell(1, 1).lock = 0;
    cell(0, 0).oil = 0;
    game.of_init_symbol_single(1, 1);
    game.of_init_symbol_single(0, 0);
    // The matrices let go of the old covers within the call, although those are still on the
    // stage; from here on only the local pointers reach them.
    EXPECT_EQ(game.sp_jelly_matrix[1][1], nullptr);
    EXPECT_EQ(game.sp_lock_matrix[1][1], nullptr);
    EXPECT_EQ(game.sp_oil_matrix[0][0], nullptr);
    ASSERT_NE(game.sp_symbol_matrix[1][1], nullptr);
    EXPECT_NE(game.sp_symbol_matrix[1][1], tile) << "the tile is made anew";
    EXPECT_TRUE(game.sp_symbol_matrix[1][1]->visible());
    EXPECT_EQ(jelly->local_z_order(), 1);
    EXPECT_EQ(lock->local_z_order(), 4);
    EXPECT_EQ(oil->local_z_order(), 3);
    // Five frames are 0.083 s, short of the 0.1 s, and two more make 0.117 s. The exact sixth
    // frame is avoided, where rounding could decide either way.
    tk::tick(5);
    EXPECT_TRUE(on_stage(jelly) && on_stage(lock) && on_stage(oil));
    tk::tick(2);
    EXPECT_FALSE(on_stage(jelly) || on_stage(lock) || on_stage(oil)) << "gone 0.1 s later";
    // Each retain is paired with a release once the last check is done; otherwise the sprites
    // would never be freed.
    for (eng::Node* n : {static_cast<eng::Node*>(jelly), static_cast<eng::Node*>(lock),
                         static_cast<eng::Node*>(oil)})
        n->release();
}

TEST_F(PanelGameLayersTest, ABearLeavesAfterAFixedWhile) {
    PanelGame& game = open_board();
    cell(1, 0).bear = 1;
    cell(1, 0).bear_height = 2;
    cell(1, 0).bear_width = 3;
    game.of_init_symbol_single(1, 0);
    eng::Sprite* bear = game.sp_bear_matrix[1][0];
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->sprite_frame_name(), "jellybear.png");
    EXPECT_EQ(bear->local_z_order(), -1);
    // Three columns by two rows: centred on its area, turned to lie across.
    EXPECT_FLOAT_EQ(bear->position_x(), 1.5f * game.cell_width);
    // The area starts at row 1 and is two rows high, so its middle is at 1 + 2 / 2 = 2 cell
    // heights. In the same way three columns from column 0 have their middle at 1.5 cell widths.
    EXPECT_FLOAT_EQ(bear->position_y(), 2 * game.cell_height);
    EXPECT_FLOAT_EQ(bear->rotation(), 90);
    // After the quarter turn the sprite's own x axis runs along the board's height. That is why
    // scale_x carries the two rows and scale_y the three columns.
    EXPECT_FLOAT_EQ(bear->scale_x(), 2 * game.cell_width / 128);
    EXPECT_FLOAT_EQ(bear->scale_y(), 3 * game.cell_width / 128);
    bear->retain();
    cell(1, 0).bear = 0;
    game.rebuild_delay = 1;  // the bear does not wait for the effect
    game.of_init_symbol_single(1, 0);
    // The delay is taken up during the call, so clearing it here does not shorten this rebuild;
    // left set, it would hold back later ones.
    game.rebuild_delay = 0;
    // The bear is still there after 17 frames (0.28 s) and gone after 19 (0.32 s). Had it waited
    // for the delay of 1 s, it would stay for more than 60.
    tk::tick(17);
    EXPECT_TRUE(on_stage(bear));
    tk::tick(2);
    EXPECT_FALSE(on_stage(bear));
    bear->release();
}

TEST_F(PanelGameLayersTest, ADelayedRebuildKeepsTheOldPicturesForTheEffect) {
    PanelGame& game = open_board(sec("lock", "00000\n00000\n00000\n00000\n02000"));
    eng::Sprite* old_lock = game.sp_lock_matrix[0][1];
    ASSERT_NE(old_lock, nullptr);
    old_lock->retain();
    cell(0, 1).lock = 1;
    game.rebuild_delay = 0.5f;
    game.of_init_symbol_single(0, 1);
    game.rebuild_delay = 0;
    eng::Sprite* new_lock = game.sp_lock_matrix[0][1];
    ASSERT_NE(new_lock, nullptr);
    EXPECT_EQ(new_lock->sprite_frame_name(), "lock1.png");
    // The new lock is in the matrix at once but hidden, as is the new tile, so the model and the
    // matrices agree while the player still sees the old picture.
    EXPECT_FALSE(new_lock->visible());
    EXPECT_FALSE(game.sp_symbol_matrix[0][1]->visible());
    // 30 frames are the 0.5 s of the delay. The old lock is still on the stage when the new one
    // appears, so the cell is not bare for a moment in between.
    tk::tick(30);
    EXPECT_TRUE(new_lock->visible());
    EXPECT_TRUE(game.sp_symbol_matrix[0][1]->visible());
    EXPECT_TRUE(on_stage(old_lock));
    tk::tick(7);
    EXPECT_FALSE(on_stage(old_lock)) << "gone 0.1 s after the delay";
    old_lock->release();

    // A negative delay counts as none.
    game.rebuild_delay = -2;
    game.of_init_symbol_single(0, 1);
    // The call writes the corrected value back into the field, so the negative number does not
    // reach a later rebuild either.
    EXPECT_FLOAT_EQ(game.rebuild_delay, 0);
    EXPECT_TRUE(game.sp_symbol_matrix[0][1]->visible());
}

TEST_F(PanelGameLayersTest, AClearedTileLeavesByWhatItWasAndWhereItGoes) {
    // The goal decides first: with 2 of 5 collected the colour is still wanted and the board tile
    // goes at once, while 5 of 5 or no goal lets it pop. The pop takes 14 frames after the 12 of
    // the delay, 26 in all. A merging tile ignores the delay and slides for 6 frames.
    struct Case {
        const char* name;
        int goal, progress;  // of the tile's colour
        bool merges;         // into a tool made at (2, 4)
        int tool;            // of the old tile
        int gone_after;      // frames until it leaves its parent (with the delay of 0.2 s)
        bool slides;
    } cases[] = {
        {"open colour goal: at once", 5, 2, false, 0, 0, false},
        {"met colour goal: pops after the delay", 5, 5, false, 0, 12 + 14, false},
        {"no goal: pops after the delay", 0, 0, false, 0, 12 + 14, false},
        {"merging into a new tool: slides", 0, 0, true, 0, 6, true},
        {"a line tool: at once", 0, 0, false, 1, 0, false},
    };
    for (const Case& c : cases) {
        PanelGame& game = open_board();
        cell(2, 2).symbol = 1;
        cell(2, 2).tool = c.tool;
        // This first rebuild gives the tile on the board the colour and tool of the case, since
        // the way it leaves depends on the old tile and not on the emptied cell.
        game.of_init_symbol_single(2, 2);
        SpriteTilo* old = game.sp_symbol_matrix[2][2];
        ASSERT_NE(old, nullptr) << c.name;
        old->retain();
        // Goal and progress are set before the second rebuild, which is the one that judges
        // whether the colour is still wanted.
        g->target->goal[kGoalColour0 + 1] = c.goal;
        g->target->progress[kGoalColour0 + 1] = c.progress;
        // The entry at a cell names the cell its tile merges into; here the tile of column 2 is to
        // travel to column 4 of the same row.
        if (c.merges) g->screen->tool_source[2][2] = CellPoint(2, 4);
        cell(2, 2).symbol = -1;
        cell(2, 2).tool = 0;
        game.rebuild_delay = 0.2f;
        game.of_init_symbol_single(2, 2);
        game.rebuild_delay = 0;
        // The default point stands for no merge, as in the other cases.
        g->screen->tool_source[2][2] = CellPoint();
        EXPECT_EQ(game.sp_symbol_matrix[2][2], nullptr) << c.name;
        if (c.gone_after == 0) {
            EXPECT_FALSE(on_stage(old)) << c.name;
        } else {
            // The checks stand on both sides of the expected frame: for 26, the tile is still
            // there after 24 frames and gone after 27.
            tk::tick(c.gone_after - 2);
            EXPECT_TRUE(on_stage(old)) << c.name;
            if (c.slides) {
                EXPECT_NE(old->position().x, game.of_cell_centre(2, 2).x) << c.name;
            }
            tk::tick(3);
            EXPECT_FALSE(on_stage(old)) << c.name;
            if (c.slides) {
                // The retained tile keeps its last position after the removal, which shows that
                // the slide was finished and not cut short.
                EXPECT_FLOAT_EQ(old->position().x, game.of_cell_centre(2, 4).x) << c.name;
            }
        }
        old->release();
        layer->remove_from_parent();
        tk::tick(1);
    }
}

TEST_F(PanelGameLayersTest, SecondColourChangeShrinksTheOldTileAndGrowsTheNewOne) {
    PanelGame& game = open_board();
    tk::tick(60);  // the start's first pass settles, and the second-colour rule of that turn
    SpriteTilo* old = game.sp_symbol_matrix[3][3];
    old->retain();
    cell(3, 3).symbol = 2;
    cell(3, 3).color2 = 0;
    // Like the delay, this flag is shared state that matters only during the call. Left on, it
    // would make later rebuilds play the colour change too.
    game.color2_changing = true;
    game.of_init_symbol_single(3, 3);
    game.color2_changing = false;
    SpriteTilo* fresh = game.sp_symbol_matrix[3][3];
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(child_frame(fresh, "change.png"), nullptr);
    // The new tile is already in the matrix but has no size, so the old one is seen alone while it
    // shrinks.
    EXPECT_FLOAT_EQ(fresh->scale_x(), 0);
    tk::tick(12);  // 0.2 s: the old one starts to shrink
    EXPECT_FLOAT_EQ(old->scale_x(), game.tile_scale_x);
    // 18 frames in all, 0.3 s, the middle of the shrinking that runs from 0.2 to 0.4 s.
    tk::tick(6);
    EXPECT_LT(old->scale_x(), game.tile_scale_x);
    tk::tick(7);  // past 0.4 s: gone, and the new one grows
    EXPECT_FALSE(on_stage(old));
    EXPECT_GT(fresh->scale_x(), 0);
    EXPECT_LT(fresh->scale_x(), game.tile_scale_x);
    // 37 frames in all are just past the 0.6 s. The full size is tile_scale_x and not 1, so growth
    // must end at that value.
    tk::tick(12);  // 0.6 s
    EXPECT_FLOAT_EQ(fresh->scale_x(), game.tile_scale_x);
    old->release();
}

TEST_F(PanelGameLayersTest, ATimerBombShowsAtOnceWithItsCount) {
    PanelGame& game = open_board();
    cell(1, 2).tool = 10;
    cell(1, 2).timer = 7;
    // The delay is set to show that a timer bomb ignores it: another tile would stay hidden for 24
    // frames.
    game.rebuild_delay = 0.4f;
    game.of_init_symbol_single(1, 2);
    game.rebuild_delay = 0;
    SpriteTilo* tile = game.sp_symbol_matrix[1][2];
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->visible());
    // The count is a sprite whose frame name carries the number, so a timer of 7 needs num7.png
    // and is not written as text.
    eng::Sprite* count = child_frame(tile, "num7.png");
    ASSERT_NE(count, nullptr);
    EXPECT_FLOAT_EQ(count->position_x(), 86);
    EXPECT_FLOAT_EQ(count->position_y(), 40);
}

TEST_F(PanelGameLayersTest, APlainStoneShowsItsGoalMark) {
    struct Case {
        int goal;
        const char* frame;
    } cases[] = {{0, "stone1_none.png"}, {3, "stone1.png"}};
    for (const Case& c : cases) {
        PanelGame& game = open_board();
        // The goal is set after the board has opened and before the rebuild, because the picture
        // is chosen while the tile is made.
        g->target->goal[kGoalPlainStone] = c.goal;
        TiloCell& k = cell(2, 1);
        k.symbol = 9;
        k.subtype = 0;
        k.hits = 1;
        k.stone_color = -1;
        game.of_init_symbol_single(2, 1);
        ASSERT_NE(game.sp_symbol_matrix[2][1], nullptr);
        EXPECT_EQ(game.sp_symbol_matrix[2][1]->frame_name, c.frame) << "goal " << c.goal;
        // Both pictures belong to symbol 9, so the stone hangs under the stones' parent with or
        // without a goal.
        EXPECT_EQ(game.sp_symbol_matrix[2][1]->parent(), game.sp_effect_back);
        layer->remove_from_parent();
        tk::tick(1);
    }
}

TEST_F(PanelGameLayersTest, ToolTilesShowTheirSkeletonFaceAndMarks) {
    PanelGame& game = open_board();
    cell(0, 0).tool = 1;  // a row line
    // The colour bomb is a symbol of its own and not a tool on a coloured tile, so its skin
    // carries no colour number.
    cell(0, 1).symbol = 8;
    cell(0, 1).tool = 5;  // a colour bomb
    cell(0, 2).tool = 2;  // a column line
    cell(0, 3).tool = 4;  // a bomb
    for (int c = 0; c < 4; ++c) game.of_init_symbol_single(0, c);
    // The other skins end in the colour of the cell: the column line at 0,2 stands on colour 2 and
    // wears col2. Reading the symbol here keeps the names right if the fill of the board changes.
    struct Case {
        int col;
        std::string skin;
    } cases[] = {{0, "row" + std::to_string(cell(0, 0).symbol)},
                 {1, "same"},
                 {2, "col" + std::to_string(cell(0, 2).symbol)},
                 {3, "bomb" + std::to_string(cell(0, 3).symbol)}};
    for (const Case& c : cases) {
        SpriteTilo* tile = game.sp_symbol_matrix[0][c.col];
        ASSERT_NE(tile, nullptr);
        // The tile itself keeps only the backing frame, since the skeleton child draws the face.
        EXPECT_EQ(tile->frame_name, "batch_back_128.png") << c.skin;
        auto* face = dynamic_cast<eng::SkeletonNode*>(tile->child_by_name("spine_symbol"));
        ASSERT_NE(face, nullptr) << c.skin;
        EXPECT_EQ(face->skin(), c.skin);
        EXPECT_EQ(face->current_animation(0), "normal");
        EXPECT_TRUE(face->current_loop(0));
        // An empty list means that the skeleton knew each skin and animation it was asked for; a
        // misspelt one would otherwise just not show.
        EXPECT_TRUE(face->unknown_names().empty()) << c.skin;
    }
    // The line tools also run the line animation, turned for a column.
    eng::Sprite* row_line = child_frame(game.sp_symbol_matrix[0][0], "symbol_line0.png");
    eng::Sprite* col_line = child_frame(game.sp_symbol_matrix[0][2], "symbol_line0.png");
    ASSERT_TRUE(row_line && col_line);
    // Both directions use the same frames, so only the rotation tells a row line from a column
    // line.
    EXPECT_FLOAT_EQ(row_line->rotation(), 0);
    EXPECT_FLOAT_EQ(col_line->rotation(), 90);
    // The colour bomb's glow shows after 1 s; the bomb wears its fuse.
    eng::Node* glow = PUI::of_find_by_name(game.sp_symbol_matrix[0][1], "effect_same_daiji");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->visible());
    // 61 frames are one more than the second that the glow waits.
    tk::tick(61);
    EXPECT_TRUE(glow->visible());
    EXPECT_NE(PUI::of_find_by_name(game.sp_symbol_matrix[0][3], "node_symbol_bomb_daiji"), nullptr);
}

TEST_F(PanelGameLayersTest, StoneGroupQuartersFollowTheHitsOfTheirParts) {
    PanelGame& game = open_board();
    // A 2x2 pie group with its anchor at (1, 1): parts 11 above, 12 above right, 13 right.
    const int subtypes[4] = {10, 11, 12, 13};
    // The order of the parts is also the number of their quarter: part 0 at the anchor is drawn in
    // node_angle0, and part 2, above right, in node_angle2. The three arrays must therefore keep
    // the same order.
    const CellPoint parts[4] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    const int hits[4] = {3, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        TiloCell& k = cell(parts[i].row, parts[i].col);
        k.symbol = 9;
        k.subtype = subtypes[i];
        k.hits = hits[i];
    }
    // The anchor comes first because its tile carries the movie in which the quarters of the other
    // parts are drawn.
    for (const CellPoint& p : parts) game.of_init_symbol_single(p.row, p.col);
    SpriteTilo* anchor = game.sp_symbol_matrix[1][1];
    ASSERT_NE(anchor, nullptr);
    size_t movies = 0;
    // The comparison adds 1 for each child of that name, so a movie added by every part would give
    // 4.
    for (eng::Node* child : anchor->children())
        movies += child->name() == "node_symbol_cakebomb_showing";
    EXPECT_EQ(movies, 1u) << "the parts reuse the anchor's movie";
    eng::Node* movie = anchor->child_by_name("node_symbol_cakebomb_showing");
    ASSERT_NE(movie, nullptr);
    EXPECT_FLOAT_EQ(movie->position_x(), 128);
    for (int i = 0; i < 4; ++i)
        for (int j = 1; j <= 3; ++j) {
            eng::Node* quarter = PUI::of_find_by_name(movie, "node_angle" + std::to_string(i));
            ASSERT_NE(quarter, nullptr);
            eng::Node* l = PUI::of_find_by_name(quarter, "sp_layer" + std::to_string(j));
            ASSERT_NE(l, nullptr);
            // A quarter shows exactly one layer, the one numbered like the hits: with 2 hits
            // sp_layer2 is visible while layers 1 and 3 are hidden.
            EXPECT_EQ(l->visible(), j == hits[i]) << "part " << i << " layer " << j;
        }
    // A part hit later redraws the anchor's quarters.
    cell(2, 2).hits = 1;
    // Only the part's own tile is rebuilt, so the anchor and the movie pointer taken above stay
    // valid.
    game.of_init_symbol_single(2, 2);
    eng::Node* q2 = PUI::of_find_by_name(movie, "node_angle2");
    EXPECT_TRUE(PUI::of_find_by_name(q2, "sp_layer1")->visible());
    EXPECT_FALSE(PUI::of_find_by_name(q2, "sp_layer2")->visible());

    // The layers are the ones a search by name finds, depth first: a namesake nested under an
    // earlier layer is the one redrawn, and the later one is left as it was.
    eng::Node* first = PUI::of_find_by_name(q2, "sp_layer1");
    eng::Node* nested = eng::Node::create();
    nested->set_name("sp_layer3");
    nested->set_visible(false);
    first->add_child(nested);
    eng::Node* later = PUI::of_find_by_name(q2, "sp_layer3");
    // This settles beforehand that the search reaches the nested node first; the checks at the end
    // mean something only if it does.
    ASSERT_EQ(later, nested);
    eng::Node* own = nullptr;
    for (eng::Node* child : q2->children())
        if (child != first && child->name() == "sp_layer3") own = child;
    ASSERT_NE(own, nullptr);
    own->set_visible(false);
    // Both namesakes are hidden at this point, so whichever is visible after the rebuild is the
    // one that the game found.
    cell(2, 2).hits = 3;
    game.of_init_symbol_single(2, 2);
    // This is the node's own flag: it reads true although its parent, sp_layer1, is hidden by the
    // same redraw.
    EXPECT_TRUE(nested->visible());
    EXPECT_FALSE(own->visible()) << "not searched";
    EXPECT_FALSE(first->visible());
}

TEST_F(PanelGameLayersTest, FireflyFactoryAndChargeStoneMovies) {
    PanelGame& game = open_board();
    TiloCell& fly = cell(3, 0);
    fly.symbol = 9;
    fly.subtype = 50;
    fly.hits = 3;
    TiloCell& pot = cell(3, 1);
    pot.symbol = 9;
    pot.subtype = 30;
    pot.hits = 3;
    pot.stone_color = 2;
    TiloCell& charge = cell(3, 2);
    charge.symbol = 9;
    charge.subtype = 40;
    charge.hits = 1;
    charge.stone_color = 4;
    charge.charge_tool = 5;
    // With nothing needed, the share of the charge cannot be got by dividing, so this value has a
    // rule of its own. It is set before the rebuild, in which the ring is drawn.
    g->screen->charge_screen_tool_need = 0;
    for (int c = 0; c < 3; ++c) game.of_init_symbol_single(3, c);

    eng::Node* flies = game.sp_symbol_matrix[3][0]->child_by_name("node_firfly_gaming");
    ASSERT_NE(flies, nullptr);
    int shown = 0;
    // The nine flies are numbered from 1 and all are present in the movie; the hits only decide
    // how many of them are visible, which is what the sum counts.
    for (int i = 1; i <= 9; ++i)
        shown += PUI::of_find_by_name(flies, "sp_firfly" + std::to_string(i))->visible();
    EXPECT_EQ(shown, 3) << "as many fireflies as hits";

    eng::Node* factory = game.sp_symbol_matrix[3][1]->child_by_name("node_color_factory");
    ASSERT_NE(factory, nullptr);
    EXPECT_NE(child_frame(factory, "factory2.png"), nullptr) << "three hits: the second pot";
    // 12 frames fall in the middle of the squash, and after 25 the pot is back at full height. A
    // squash that did not return would leave the pot flat.
    tk::tick(12);
    EXPECT_LT(factory->scale_y(), 1) << "the squash";
    tk::tick(13);
    EXPECT_FLOAT_EQ(factory->scale_y(), 1);

    eng::Node* frame = game.sp_symbol_matrix[3][2]->child_by_name("node_charge_gaming");
    ASSERT_NE(frame, nullptr);
    auto* ring =
        dynamic_cast<eng::ProgressTimer*>(PUI::of_find_by_name(frame, "bar_charge_circle_gaming"));
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->percentage(), 100) << "a charge need of 0 shows a full ring";
    auto* tool = dynamic_cast<eng::Sprite*>(PUI::of_find_by_name(frame, "charge_tool_gaming"));
    ASSERT_NE(tool, nullptr);
    // The number in the frame name is the cell's charge_tool, not the tool on the tile.
    EXPECT_EQ(tool->sprite_frame_name(), "charge_tool_5.png");
}

TEST_F(PanelGameLayersTest, ACoveringLabelCountsDownOnePerUpdate) {
    // As the checks below show, the entry puts the anchor at row 1 and column 1, makes the area
    // three columns wide and ends with the need of 8.
    PanelGame& game = open_board(sec("covering", "1,1,2,3,4,8"));
    eng::Node* panel = game.node_covering_matrix[1][1];
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), game.layer_effect);
    EXPECT_EQ(panel->local_z_order(), -1);
    EXPECT_FLOAT_EQ(panel->position_x(), game.cell_width);
    EXPECT_FLOAT_EQ(PUI::of_find_by_name(panel, "sp_convering_frame")->content_size().width,
                    3 * game.cell_width);
    auto* label = dynamic_cast<eng::BitmapText*>(PUI::of_find_by_name(panel, "label_real"));
    eng::Node* tick = PUI::of_find_by_name(panel, "sp_right");
    ASSERT_TRUE(label && tick);
    EXPECT_EQ(label->string(), "8");
    EXPECT_FALSE(tick->visible());
    cell(1, 1).covering_need = 5;
    // The model jumps from 8 to 5 in one go, but the label steps by one with each call and then
    // stays: 7, 6, 5, 5. The number shown may thus be behind the model until enough updates have
    // run.
    const char* expected[] = {"7", "6", "5", "5"};
    for (const char* e : expected) {
        game.of_covering_ui_refresh(1, 1, true);
        EXPECT_EQ(label->string(), e);
    }
    cell(1, 1).covering_need = 0;
    // Five updates take the label from 5 down to 0. Only when it arrives there does the number
    // give way to the tick.
    for (int i = 0; i < 5; ++i) game.of_covering_ui_refresh(1, 1, true);
    EXPECT_EQ(label->string(), "0");
    EXPECT_FALSE(label->visible());
    EXPECT_TRUE(tick->visible());
    EXPECT_EQ(game.node_covering_matrix[1][1], panel) << "updates keep the one panel";
}

// Adds a fake platform to the board fixture, so that the error reports sent over the bridge can be
// read back from the list of calls.
class PanelGameErrorTest : public PanelGameLayersTest {
protected:
    plat::FakeOrvelPub platform;
};

TEST_F(PanelGameErrorTest, ATileWithoutAPictureIsReportedOncePerAttempt) {
    platform.install();
    PanelGame& game = open_board();
    // Calls made while the board opened are dropped, so only reports caused by the two rebuilds
    // below are counted.
    plat::Registry::clear_calls();
    // Two tiles fail one after the other, since a single one could not show that the second report
    // is held back.
    for (int c = 0; c < 2; ++c) {
        TiloCell& k = cell(4, c);
        k.symbol = 11;
        k.move_type = 1;
        k.move_hits = 3;  // a bug has no picture but with one hit
        game.of_init_symbol_single(4, c);
        ASSERT_NE(game.sp_symbol_matrix[4][c], nullptr);
        // A tile is still made for the cell, with the backing frame in place of the lacking
        // picture, so the matrix has no gap.
        EXPECT_EQ(game.sp_symbol_matrix[4][c]->frame_name, "batch_back_128.png");
    }
    // The flag stays set after the first failure and keeps the second tile from reporting again.
    EXPECT_TRUE(game.error_tracked);
    int reports = 0;
    for (const eng::BridgeCall& call : plat::Registry::calls())
        for (const eng::BridgeArg& arg : call.args)
            reports += arg.text.find("ErrorLevel1") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

}  // namespace
