// The background map under the board: the checkerboard of cell tiles, the frame around the
// board's outline, the walls between cells, portal doors, exit marks, the cannons over the item
// generators and the roads. Built once when the board view is set up; it never changes during
// play. Also writes the position file, a small text of the cell geometry nothing reads back.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/FadeTo.h"
#include "engine/MoveBy.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "play/BoardObstacleRules.h"

#include <cstdlib>
#include <string>

namespace {

constexpr char kPositionFolder[] = "sdcard/velmora_tilo";
constexpr char kPositionFile[] = "map_postion";
// The two goal numbers that of_create_map_cell looks up in the target's goal list. One of them
// above zero is enough for exit cells to get their mark.
constexpr int kFruit12Goal = 12;
constexpr int kFruit13Goal = 13;

// A neighbour is present when it lies on the board and is a board cell of any kind.
bool present(const TiloScreen& screen, int row, int col) {
    // Callers probe row - 1 or col + 1 without a range check and rely on a null here for a
    // position off the board, which then counts as absent.
    const TiloCell* k = screen.of_cell(row, col);
    return k != nullptr && k->kind > 0;
}

// Narrower than present(): the cannon kinds 2 to 4 are part of the outline, but no wall is drawn
// against them.
bool playable(const TiloScreen& screen, int row, int col) {
    const TiloCell* k = screen.of_cell(row, col);
    return k != nullptr && k->kind == 1;
}

// One map picture: anchored, placed, scaled to the map's cell and added to its container.
eng::Sprite* map_piece(eng::Node* parent, const std::string& frame, eng::Vec2 anchor,
                       eng::Vec2 position, int z, float sx, float sy) {
    // A missing container or picture gives null instead of a piece, so callers that go on to
    // animate or turn the result test it first.
    if (parent == nullptr) return nullptr;
    eng::Sprite* piece = eng::Sprite::create_with_sprite_frame_name(frame);
    if (piece == nullptr) return nullptr;
    piece->set_anchor_point(anchor);
    piece->set_position(position);
    piece->setScale(sx, sy);
    parent->add_child(piece, z);
    return piece;
}

// Kind 2 has no case of its own and takes the default picture, as does a number outside 3 and 4.
const char* cannon_icon(int kind) {
    switch (kind) {
        case 3:
            return "map_bomb.png";
        case 4:
            return "map_move_stone.png";
        default:
            return "map_fruit12.png";
    }
}

// The same range is used for a cell's kind, for an entry of map_top_half and for a generator's
// new_type values.
bool is_cannon_kind(int kind) { return kind >= 2 && kind <= 4; }

// The side of `point` that `other` lies on: 1 left, 2 right, 3 below, 4 above; 0 elsewhere.
int side_of(CellPoint point, CellPoint other) {
    // Row 0 is the bottom row, so row - 1 means below. For point (2,3), the cell (2,2) gives 1 and
    // (3,3) gives 4; a diagonal cell, a distant one or the point itself gives 0.
    if (other.row == point.row && other.col == point.col - 1) return 1;
    if (other.row == point.row && other.col == point.col + 1) return 2;
    if (other.col == point.col && other.row == point.row - 1) return 3;
    if (other.col == point.col && other.row == point.row + 1) return 4;
    return 0;
}

// An open road's end takes the mirror image of its only neighbour, so it lies straight.
CellPoint mirrored_if_apart(CellPoint point, CellPoint neighbour, CellPoint other) {
    // A real neighbour is kept. The mirror is only for the far end that the wrap-around in
    // of_create_map_road hands to the first and last point of an open road.
    if (side_of(point, neighbour) != 0) return neighbour;
    // Without a shared row or column the mirror image would not be a side neighbour, so the point
    // is left as it is and side_of later gives 0 for it.
    if (other.row != point.row && other.col != point.col) return neighbour;
    // Reflects other through point. On the open road (0,0), (0,1), (0,2) the first point has (0,2)
    // as previous; mirroring (0,1) gives (0,-1), which side_of reads as left, so the end becomes a
    // straight piece.
    return CellPoint(2 * point.row - other.row, 2 * point.col - other.col);
}

}  // namespace

// Sizes and scales are set before anything is drawn, because each of_create_map_ method reads them
// for its positions and passes the scale on to its pictures.
void PanelGame::of_init_map() {
    map_cell_width = cell_width;
    map_cell_height = cell_height;
    // A cell 96 wide gives a scale of 0.75. The axes are scaled separately, so cells that are not
    // square stretch their pictures to fit.
    scale_map_x = map_cell_width / 128;
    scale_map_y = map_cell_height / 128;
    // Neighbouring pieces must meet without blurred seams.
    if (const eng::SpriteFrame* frame = eng::SpriteFrameCache::get("map_cell_1.png"))
        if (eng::Texture* texture = eng::TextureCache::texture_for_key(frame->texture))
            texture->set_antialias(false);

    TiloScreen* screen = of_screen();
    // The sizes above are already set at this point; without a screen there is just nothing to
    // draw and no position file.
    if (screen == nullptr) return;
    for (int r = 0; r < screen->row_count; ++r) {
        for (int c = 0; c < screen->column_count; ++c) {
            const TiloCell cell = *screen->of_cell(r, c);
            // Centres count from the lower left corner: with cells 100 wide and high, row 0 and
            // column 2 lie at (250, 50).
            const eng::Vec2 centre((c + 0.5f) * map_cell_width, (r + 0.5f) * map_cell_height);
            // A hole in the board gets no tile, wall or door. It only draws the rounded corners
            // where the cells around it meet.
            if (cell.kind == 0) {
                of_create_map_inner(r, c, centre.x, centre.y, cell);
                continue;
            }
            of_create_map_cell(r, c, centre.x, centre.y, cell);
            of_create_map_outer(r, c, centre.x, centre.y, cell);
            of_create_map_bar(r, c, centre.x, centre.y, cell);
            of_create_map_fence(r, c, centre.x, centre.y, cell);
            of_create_map_from(r, c, centre.x, centre.y, cell);
        }
    }
    // Roads run across cells and come from their own lists, so they are laid once after the grid
    // and not per cell.
    of_create_map_road();
    of_write_map_position_file();
}

void PanelGame::of_create_map_cell(int row, int col, float x, float y, const TiloCell& cell) {
    // Equal parity of row and column picks map_cell_2: (0,0) and (1,1) get it, (0,1) and (1,0) get
    // map_cell_1, so side neighbours always differ.
    const bool dark = (row % 2 == 0) == (col % 2 == 0);
    map_piece(sp_map_back, dark ? "map_cell_2.png" : "map_cell_1.png", {0.5f, 0.5f}, {x, y}, 1,
              scale_map_x, scale_map_y);

    const TiloScreen* screen = of_screen();
    const TiloTarget* target = screen != nullptr ? screen->target : nullptr;
    const bool fruit_goal =
        target != nullptr && (target->goal[kFruit12Goal] > 0 || target->goal[kFruit13Goal] > 0);
    if (cell.kind == 1 && cell.exit && fruit_goal) {
        // The mark sits just past the lower edge: with a height of 90 it is 50 below the centre,
        // while the edge is at 45.
        if (eng::Sprite* mark =
                map_piece(sp_map_back, "map_exit.png", {0.5f, 0.5f},
                          {x, y - map_cell_height / 1.8f}, 2, scale_map_x, scale_map_y)) {
            // Starting at the lower end of the fade keeps the loop free of a jump: the first
            // second holds 180, then the mark pulses between 180 and 250.
            mark->set_opacity(180);
            mark->run_action(eng::RepeatForever::create(
                eng::Sequence::create(eng::FadeTo::create(1, 180), eng::FadeTo::create(1, 250))));
            // Runs beside the fade. The two moves cancel out, so the mark is back at its place
            // after each two-second round and does not drift however long the level lasts.
            mark->run_action(eng::RepeatForever::create(
                eng::Sequence::create(eng::MoveBy::create(1, eng::Vec2(0, -5 * scale_map_y)),
                                      eng::MoveBy::create(1, eng::Vec2(0, 5 * scale_map_y)))));
        }
    }
    // Two calls for two places: the first draws a cannon on this cell itself, the second one above
    // the board when this cell is in the top row.
    of_create_map_cell_canon(row, col, x, y, cell, false);
    of_create_map_cell_canon(row, col, x, y, cell, true);
}

// With top false the cell must be a cannon, and the generator it feeds is the cell below. With top
// true the cannon stands one cell above the top row and the cell itself is the generator. The
// generator's new_type values then choose the icons.
void PanelGame::of_create_map_cell_canon(int row, int col, float x, float y, const TiloCell& cell,
                                         bool top) {
    const TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    const TiloCell* source = nullptr;
    eng::Vec2 at(x, y);
    if (!top) {
        if (!is_cannon_kind(cell.kind)) return;
        source = screen->of_cell(row - 1, col);
    } else {
        // The list may be shorter than the board is wide; a column past its end reads as 0, which
        // is no cannon kind.
        const int half = col < static_cast<int>(screen->map_top_half.size())
                             ? screen->map_top_half[static_cast<size_t>(col)]
                             : 0;
        if (row != screen->row_count - 1 || !is_cannon_kind(half)) return;
        at.y += map_cell_height;
        source = &cell;
    }
    // A cell that generates nothing must not lend its types. Both then read as 0 and the icon
    // falls back to the kind of the cell passed in.
    if (source != nullptr && !source->generator) source = nullptr;
    const int k1 = source != nullptr ? source->new_type : 0;
    const int k2 = source != nullptr ? source->new_type2 : 0;

    eng::Sprite* cannon =
        map_piece(sp_map_back, "map_canon.png", {0.5f, 0.5f}, at, 2, scale_map_x, scale_map_y);
    if (cannon == nullptr) return;
    const eng::Size size = cannon->content_size();
    // The icons keep the numbering the cannon cells use (see the closing note on item kinds).
    if (is_cannon_kind(k1) && is_cannon_kind(k2)) {
        // Two types share the cannon, set to 40 and 60 percent of its width. Positions are in the
        // cannon's own unscaled size, since the icons are its children.
        PUI::of_create_sprite_by_position_frame(cannon, 0.4f * size.width, 0.5f * size.height,
                                                cannon_icon(k1), -1);
        PUI::of_create_sprite_by_position_frame(cannon, 0.6f * size.width, 0.5f * size.height,
                                                cannon_icon(k2), -2);
    } else {
        // One icon in the middle: new_type 3 shows the bomb whatever the cell's kind is, while
        // new_type 0 on a cell of kind 4 shows the stone.
        PUI::of_create_sprite_by_position_frame(cannon, 0.5f * size.width, 0.5f * size.height,
                                                cannon_icon(is_cannon_kind(k1) ? k1 : cell.kind),
                                                -1);
    }
}

// Draws the outline's convex corners. A corner needs both its sides and the diagonal cell to be
// absent, so a lone cell gets all four and a cell inside the board gets none.
void PanelGame::of_create_map_outer(int row, int col, float x, float y, const TiloCell&) {
    // of_init_map has returned already when there is no screen, so the reference is taken without
    // a test. The bar, inner and fence methods lean on the same order.
    const TiloScreen& s = *of_screen();
    const bool left = present(s, row, col - 1), right = present(s, row, col + 1);
    const bool up = present(s, row + 1, col), down = present(s, row - 1, col);
    const eng::Vec2 at(x, y);
    // The anchor picks the quarter: {1, 0} puts the picture's lower right corner on the cell's
    // centre, so it covers the upper left part.
    if (!left && !up && !present(s, row + 1, col - 1))
        map_piece(sp_map_back, "map_bar_outer_0.png", {1, 0}, at, 1, scale_map_x, scale_map_y);
    if (!left && !down && !present(s, row - 1, col - 1))
        map_piece(sp_map_back, "map_bar_outer_3.png", {1, 1}, at, 1, scale_map_x, scale_map_y);
    if (!right && !down && !present(s, row - 1, col + 1))
        map_piece(sp_map_back, "map_bar_outer_2.png", {0, 1}, at, 1, scale_map_x, scale_map_y);
    if (!right && !up && !present(s, row + 1, col + 1))
        map_piece(sp_map_back, "map_bar_outer_1.png", {0, 0}, at, 1, scale_map_x, scale_map_y);
}

// Draws the straight parts of the outline in half-cell pieces, because each end of an edge may
// continue differently. A half is drawn where its side is open, the cell along the edge is present
// and the diagonal is absent. Where that cell is absent too, the outer corner fills the half;
// where the diagonal is present, the hole's inner corner does.
void PanelGame::of_create_map_bar(int row, int col, float x, float y, const TiloCell&) {
    const TiloScreen& s = *of_screen();
    const bool left = present(s, row, col - 1), right = present(s, row, col + 1);
    const bool up = present(s, row + 1, col), down = present(s, row - 1, col);
    const bool up_left = present(s, row + 1, col - 1), up_right = present(s, row + 1, col + 1);
    const bool down_left = present(s, row - 1, col - 1);
    const bool down_right = present(s, row - 1, col + 1);
    const float w = map_cell_width, h = map_cell_height;
    // One half edge: whether it is needed, its picture, and the anchor and point that place it on
    // the cell's border.
    struct Half {
        bool drawn;
        const char* frame;
        eng::Vec2 anchor, at;
    };
    // Two rows per side, in the order left, below, right, above. The middle cell of a single row
    // of three has neighbours only left and right, so it draws both lower and both upper halves
    // and nothing at its sides.
    const Half halves[] = {
        {!left && up && !up_left, "map_bar_line_0.png", {1, 0}, {x - w / 2, y}},
        {!left && down && !down_left, "map_bar_line_0.png", {1, 1}, {x - w / 2, y}},
        {!down && left && !down_left, "map_bar_line_3.png", {1, 1}, {x, y - h / 2}},
        {!down && right && !down_right, "map_bar_line_3.png", {0, 1}, {x, y - h / 2}},
        {!right && down && !down_right, "map_bar_line_2.png", {0, 1}, {x + w / 2, y}},
        {!right && up && !up_right, "map_bar_line_2.png", {0, 0}, {x + w / 2, y}},
        {!up && right && !up_right, "map_bar_line_1.png", {0, 0}, {x, y + h / 2}},
        {!up && left && !up_left, "map_bar_line_1.png", {1, 0}, {x, y + h / 2}},
    };
    for (const Half& half : halves)
        if (half.drawn)
            map_piece(sp_map_back, half.frame, half.anchor, half.at, 1, scale_map_x, scale_map_y);
}

// Called for holes only. Two present cells on adjoining sides make a concave corner, whatever the
// diagonal holds; a hole enclosed on all four sides gets all four corners.
void PanelGame::of_create_map_inner(int row, int col, float x, float y, const TiloCell&) {
    const TiloScreen& s = *of_screen();
    const bool left = present(s, row, col - 1), right = present(s, row, col + 1);
    const bool up = present(s, row + 1, col), down = present(s, row - 1, col);
    const eng::Vec2 at(x, y);
    if (left && up)
        map_piece(sp_map_back, "map_bar_inner_0.png", {1, 0}, at, 1, scale_map_x, scale_map_y);
    if (left && down)
        map_piece(sp_map_back, "map_bar_inner_3.png", {1, 1}, at, 1, scale_map_x, scale_map_y);
    if (right && down)
        map_piece(sp_map_back, "map_bar_inner_2.png", {0, 1}, at, 1, scale_map_x, scale_map_y);
    if (right && up)
        map_piece(sp_map_back, "map_bar_inner_1.png", {0, 0}, at, 1, scale_map_x, scale_map_y);
}

void PanelGame::of_create_map_fence(int row, int col, float x, float y, const TiloCell& cell) {
    const TiloScreen& s = *of_screen();
    // A wall stands between two cells of kind 1 only; one flagged toward a hole, a cannon or the
    // board's edge is not drawn.
    if (cell.kind != 1) return;
    // Walls toward the left and below are drawn by the neighbour on that side.
    if (cell.wall_right && playable(s, row, col + 1))
        map_piece(sp_clip_back, "map_bar_d0.png", {0.5f, 0.5f}, {x + map_cell_width / 2, y}, 2,
                  scale_map_x, scale_map_y);
    if (cell.wall_up && playable(s, row + 1, col))
        map_piece(sp_clip_back, "map_bar_d1.png", {0.5f, 0.5f}, {x, y + map_cell_height / 2}, 2,
                  scale_map_x, scale_map_y);
}

void PanelGame::of_create_map_from(int, int, float x, float y, const TiloCell& cell) {
    // A door is two looping movies at one spot, one in layer_effect and one in sp_effect_back, so
    // that they can lie on different layers. Either may be null, and the other is still turned.
    auto doors = [&](float door_y, float turn) {
        eng::Node* front = PUI::of_create_movie_by_csb_repeatforever(
            layer_effect, "csb_effect1/effect_door.csb", x, door_y, -1, scale_map_x);
        eng::Node* behind = PUI::of_create_movie_by_csb_repeatforever(
            sp_effect_back, "csb_effect1/effect_door_behind.csb", x, door_y, -1, scale_map_x);
        if (front != nullptr) front->set_rotation(turn);
        if (behind != nullptr) behind->set_rotation(turn);
    };
    // The target's door is near the cell's top edge and the source's near its bottom edge, turned
    // half round. A cell that is both gets both.
    if (cell.portal_target) doors(y + 0.45f * map_cell_height, 0);
    if (cell.portal_source) doors(y - 0.43f * map_cell_height, 180);
}

void PanelGame::of_create_map_road() {
    const TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    for (const std::vector<CellPoint>& road : screen->roads) {
        const size_t n = road.size();
        // A single point has no neighbour to take a direction from.
        if (n < 2) continue;
        // Each road is treated as a ring: with four points, point 0 has point 3 as previous.
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero.
        for (size_t i = 0; i < n; ++i)
            of_create_map_road_cell_new(road[(i + n - 1) % n], road[i], road[(i + 1) % n]);
    }
}

void PanelGame::of_create_map_road_cell_new(CellPoint previous, CellPoint point, CellPoint next) {
    // Previous is settled first against the next point as given, then next against the settled
    // previous. At the last point (0,2) of a road from (0,0), previous (0,1) stays and next,
    // wrapped to (0,0), becomes (0,3).
    previous = mirrored_if_apart(point, previous, next);
    next = mirrored_if_apart(point, next, previous);
    const int from = side_of(point, previous), to = side_of(point, next);
    const eng::Vec2 at((point.col + 0.5f) * map_cell_width, (point.row + 0.5f) * map_cell_height);
    const bool straight = (from == 1 && to == 2) || (from == 2 && to == 1) ||
                          (from == 3 && to == 4) || (from == 4 && to == 3);
    float turn = 0;
    const char* frame = "map_road_angle.png";
    if (straight) {
        frame = "map_road_bar.png";
        // The turn follows the direction of travel, not just the axis: a road entering from the
        // left is turned 180, one entering from the right 0.
        turn = from == 1 ? 180.0f : from == 2 ? 0.0f : from == 3 ? 90.0f : -90.0f;
    } else {
        const bool joins_left = from == 1 || to == 1, joins_right = from == 2 || to == 2;
        const bool joins_down = from == 3 || to == 3, joins_up = from == 4 || to == 4;
        // A bend ignores direction, so only the pair of sides counts. Left with up is the
        // picture's own position and needs no turn.
        if (joins_left && joins_down) turn = -90;
        if (joins_right && joins_up) turn = 90;
        if (joins_right && joins_down) turn = 180;
    }
    if (eng::Sprite* piece =
            map_piece(sp_road_back, frame, {0.5f, 0.5f}, at, 2, scale_map_x, scale_map_y))
        piece->set_rotation(turn);
}

void PanelGame::of_map_play_through(int, int, int) {}

void PanelGame::of_write_map_position_file() {
    const TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    std::string text = "map_cell_width = " + PF::tostring<float>(map_cell_width) + "\n" +
                       "map_cell_height = " + PF::tostring<float>(map_cell_height) + "\n" +
                       "scale_map_x = " + PF::tostring<float>(scale_map_x) + "\n" +
                       "scale_map_y = " + PF::tostring<float>(scale_map_y) + "\n";
    // One text line per row, bottom row first, with x and y of each centre followed by tabs. Cells
    // of 100 by 100 start the file's grid with 50, 50, 150, 50.
    for (int r = 0; r < screen->row_count; ++r) {
        for (int c = 0; c < screen->column_count; ++c)
            text += PF::tostring<float>((c + 0.5f) * map_cell_width) + "\t" +
                    PF::tostring<float>((r + 0.5f) * map_cell_height) + "\t";
        text += "\n";
    }
    // The directory form puts "sdcard/..." in the engine's external folder, never beside the
    // working directory; a missing folder means no file, and nothing is reported.
    PF::save_string(kPositionFolder, kPositionFile, text);
}
