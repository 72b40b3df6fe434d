// Coverings and big stones: the blocks of several cells that the clear pass and the turn end
// treat as one piece, and the refilling of emptied cells from what lay hidden under them.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloCellClear.h"
#include "board/TiloScreen.h"
#include "engine/ActionEase.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/JumpTo.h"
#include "engine/MoveBy.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleBy.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

#include <cmath>
#include <string>

namespace {

// Name of the node looked for under a covering's panel. A collected piece flies to it, or to the
// centre of the anchor cell when there is no panel or no such node.
constexpr char kCoveringTarget[] = "sp_target_single_demo";
constexpr char kCoveringOpenSound[] = "music/sound_clear_bear.mp3";
constexpr int kBigStonePart = 100;
// The most reasons an anchor's record may keep after the parts have handed theirs over; a larger
// count is cut back to this.
constexpr int kMostGatheredReasons = 4;

// Empties a cell's content the way a removed block leaves it: no symbol, no stone kind.
void empty_cell(TiloCell& cell) {
    cell.symbol = -1;
    cell.subtype = 0;
}

// Fills a cell from its obstacle letter; false when the letter names nothing.
bool restore_from_letter(TiloCell& cell) {
    const std::string& letter = cell.haveobstacle;
    // An empty letter and "0" both mean that nothing lies hidden, and false sends the caller on to
    // its next source.
    if (letter.empty() || letter == "0") return false;
    const char ch = letter[0];
    const std::string plain = "ABCDE", moving = "JKOPQ", hard = "RSTUV";
    if (plain.find(ch) != std::string::npos) {
        cell.symbol = 9;
        cell.subtype = 0;
        // The place in the string sets the strength, counted from one: 'A' gives 1 hit, 'C' gives
        // 3, 'E' gives 5.
        cell.hits = static_cast<int>(plain.find(ch)) + 1;
        cell.stone_color = -1;
    } else if (ch == 'H' || ch == 'I') {
        cell.symbol = 10;
        cell.chocolate = ch == 'H' ? 1 : 2;
    } else if (moving.find(ch) != std::string::npos) {
        cell.symbol = 11;
        cell.move_type = 0;
        // The place in the string counts, not the distance in the alphabet: 'O' is third in
        // "JKOPQ", so it gives 3. Reordering or extending these strings changes the strength of
        // existing letters.
        cell.move_hits = static_cast<int>(moving.find(ch)) + 1;
    } else if (hard.find(ch) != std::string::npos) {
        cell.symbol = 11;
        cell.move_type = 3;
        cell.move_hits = static_cast<int>(hard.find(ch)) + 1;
    } else if (ch == 'X') {
        cell.symbol = 12;
    } else if (ch == 'Y') {
        cell.symbol = 13;
    }
    // An unknown letter is used up like a known one, so it cannot block the later sources.
    cell.haveobstacle = "0";
    // True for an unknown letter too: the cell stays at symbol -1 and no further source is tried
    // in this walk, but the letter is now "0", so the next walk gets past it.
    return true;
}

// Brings out the tool kept in havetool on a tile of random colour, or colour 0 when the board has
// no colours. The tool number is moved, not copied, so it is handed out once.
bool restore_from_hidden_tool(TiloCell& cell, int colour_count) {
    if (cell.havetool < 1) return false;
    const int tool = cell.havetool;
    cell.symbol = colour_count > 0 ? PRandom::below(colour_count) : 0;
    cell.tool = tool;
    cell.havetool = 0;
    if (tool == 4) cell.bomb_state = 1;
    // These two tools carry symbol 8 in place of a colour, so this must come after the random
    // colour has been set.
    if (tool == 5 || tool == 7) cell.symbol = 8;
    return true;
}

// Moves the content of a hidden cell onto the play cell and empties it there.
bool restore_from(TiloCell* source, TiloCell& cell) {
    // A symbol below 0 means the source has nothing to give. The null test also takes in the
    // answer of hidden_board_cell when that board cannot be used.
    if (source == nullptr || source->symbol < 0) return false;
    TiloCell::of_copy_dynamic(source, &cell);
    source->do_clear_symbol_for_down();
    return true;
}

// The hidden board is used only where it matches the play board cell for cell.
TiloCell* hidden_board_cell(const TiloScreen& screen, int row, int col) {
    const TiloScreen* hide = g != nullptr ? g->screen_hide.get() : nullptr;
    // With other dimensions the same row and column would not mean the same place, so the whole
    // hidden board is passed over.
    if (hide == nullptr || hide->row_count != screen.row_count ||
        hide->column_count != screen.column_count)
        return nullptr;
    TiloCell* source = hide->of_cell(row, col);
    if (source == nullptr || source->is_stone_10_13() || source->is_stone_20_23()) return nullptr;
    // Subtypes 10 to 23, both ends included, are held back as well; such content stays on the
    // hidden board and the play cell gets nothing from here.
    if (source->symbol == 9 && source->subtype >= 10 && source->subtype <= 23) return nullptr;
    return source;
}

// A clear record as a new pass finds it.
void reset_record(TiloCellClear& record) {
    record.reset();
    record.follow_tool = 0;
}

}  // namespace

// Removes the covering anchored at this cell once its count has reached 0, and returns true only
// then. Any other cell, a part of the covering included, gives false and changes nothing. The
// cells are left empty with symbol -1; filling them is a separate step.
bool PanelGame::of_covering_check_and_clear_single(int row, int col) {
    TiloCell* anchor = of_cell(row, col);
    if (anchor == nullptr || anchor->covering != 1 || anchor->covering_anchor != 1 ||
        anchor->covering_need > 0)
        return false;
    // The block reaches from the anchor towards higher rows and columns: an anchor at (2, 3) with
    // height 2 and width 3 takes rows 2 to 3 and columns 3 to 5.
    for (int r = row; r < row + anchor->covering_height; ++r) {
        for (int c = col; c < col + anchor->covering_width; ++c) {
            // The anchor comes last, because both loop conditions keep reading the height and
            // width from it.
            if (r == row && c == col) continue;
            TiloCell* part = of_cell(r, c);
            if (part == nullptr) continue;
            empty_cell(*part);
            part->covering = 0;
            of_init_symbol_single(r, c);
        }
    }
    empty_cell(*anchor);
    anchor->covering = 0;
    if (row < static_cast<int>(node_covering_matrix.size()) &&
        col < static_cast<int>(node_covering_matrix[row].size())) {
        // A reference to the slot, so that setting it to null below empties the matrix entry
        // itself. The panel then plays out its 1.5 seconds and removes itself, while the matrix
        // holds no pointer to a node about to go.
        eng::Node*& panel = node_covering_matrix[row][col];
        if (panel != nullptr) {
            panel->run_action(eng::Sequence::create(
                eng::DelayTime::create(0.3f),
                eng::ActionEase::sine_out(eng::MoveBy::create(1.2f, eng::Vec2(0, -500))),
                eng::RemoveSelf::create()));
            panel = nullptr;
            if (g != nullptr) g->play_sound(kCoveringOpenSound);
        }
    }
    of_init_symbol_single(row, col);
    return true;
}

// Gives each empty play cell the first content found, in this order: letter, chocolate, tool, the
// cell under it, the hidden board. One source is used per call and the others wait. A cell with
// letter "B" and a hidden tool first becomes symbol 9 with 2 hits; the tool comes out in a later
// call, once the cell is empty again.
void PanelGame::do_clear_restore_symbol() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    for (int r = 0; r < screen->row_count; ++r) {
        for (int c = 0; c < screen->column_count; ++c) {
            TiloCell& cell = *screen->of_cell(r, c);
            if (cell.kind != 1 || cell.symbol != -1) continue;
            bool restored = restore_from_letter(cell);
            if (!restored && cell.havechocolate >= 1) {
                cell.symbol = 10;
                cell.chocolate = cell.havechocolate;
                cell.havechocolate = 0;
                restored = true;
            }
            if (!restored) restored = restore_from_hidden_tool(cell, screen->color_count);
            if (!restored) restored = restore_from(screen->of_cell_under(r, c), cell);
            if (!restored) restored = restore_from(hidden_board_cell(*screen, r, c), cell);
            if (!restored) continue;
            // Reached only by cells that used up a source, so untouched cells are not redrawn.
            cell.of_format();
            of_init_symbol_single(r, c);
        }
    }
}

// Counts one removed tile towards at most one covering of its colour and sends a piece flying
// there. A cell that still holds a symbol afterwards does not count, nor does a symbol outside 0
// to 7.
void PanelGame::of_covering_collect(const TiloCell& before, const TiloCell& after, int row,
                                    int col) {
    const int colour = before.symbol;
    if (colour < 0 || colour > 7 || after.symbol >= 0) return;
    TiloScreen* screen = of_screen();
    if (screen == nullptr || !is_on_board(row, col)) return;
    // Row by row from the bottom, as of_cell would hand them out: this runs for every tile a
    // pass clears, so the board's cells are walked in their own order.
    const size_t columns = static_cast<size_t>(screen->column_count);
    const size_t count = static_cast<size_t>(screen->row_count) * columns;
    for (size_t i = 0; i < count; ++i) {
        TiloCell& k = screen->cells[i];
        // A covering whose count is already at 0 is passed, so further tiles go to the next one of
        // that colour. With counts of 1 and 4, the second tile lowers the 4 to 3.
        if (k.covering != 1 || k.covering_kind != colour || k.covering_need <= 0) continue;
        // The cells lie row after row: with 9 columns, index 21 is row 2, column 3.
        const int r = static_cast<int>(i / columns), c = static_cast<int>(i % columns);
        // Only a covering's anchor carries its colour and count: the rows are scanned from
        // the bottom, so the lower covering is served first.
        const int ar = r, ac = c;
        // The count drops at once, before any drawing. The returns below for a missing layer or
        // sprite skip only the flight, and the panel's display is refreshed when the piece lands.
        k.covering_need -= 1;
        if (layer_effect == nullptr) return;
        const eng::Vec2 start = of_cell_centre(row, col);
        eng::Vec2 target = of_cell_centre(ar, ac);
        if (ar < static_cast<int>(node_covering_matrix.size()) &&
            ac < static_cast<int>(node_covering_matrix[ar].size()))
            if (eng::Node* panel = node_covering_matrix[ar][ac])
                if (eng::Node* spot = PUI::of_find_by_name(panel, kCoveringTarget))
                    target = layer_effect->convert_to_node_space(
                        spot->convert_to_world_space(eng::Vec2()));
        eng::Sprite* piece = PUI::of_create_sprite_by_position_frame(
            layer_effect, start.x, start.y, "f" + std::to_string(colour) + ".png", 1);
        if (piece == nullptr) return;
        piece->setScale(tile_scale_x);
        // Flight time grows with distance: 400 units take 400 * 1.2 / 480 = 1 second.
        const float distance = std::hypot(target.x - start.x, target.y - start.y);
        piece->run_action(eng::Sequence::create(
            eng::JumpTo::create(distance * 1.2f / 480.0f, target, 2 * cell_width, 1),
            eng::DelayTime::create(0.05f),
            eng::CallFunc::create([this, ar, ac] { of_covering_ui_refresh(ar, ac, true); }),
            eng::RemoveSelf::create()));
        return;
    }
}

// Removes every big stone whose anchor has no hits left, then refills the board once for all of
// them. Returns whether any stone went.
bool PanelGame::of_bigstone_check_and_clear() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return false;
    bool removed = false;
    for (int r = 0; r < screen->row_count; ++r) {
        for (int c = 0; c < screen->column_count; ++c) {
            TiloCell& anchor = *screen->of_cell(r, c);
            if (!anchor.is_bigstone() || anchor.bigstone_anchor != 1 || anchor.bigstone_hits > 0)
                continue;
            // Copied before the loops, since the first cell they visit is the anchor itself, whose
            // height and width are then set to 0. Read from the anchor, the bounds would end the
            // walk after one cell.
            const int h = anchor.bigstone_height, w = anchor.bigstone_width;
            for (int pr = r; pr < r + h; ++pr) {
                for (int pc = c; pc < c + w; ++pc) {
                    TiloCell* part = of_cell(pr, pc);
                    if (part == nullptr) continue;
                    empty_cell(*part);
                    part->hits = 0;
                    part->bigstone_type = 0;
                    part->bigstone_height = 0;
                    part->bigstone_width = 0;
                    part->bigstone_row = -1;
                    part->bigstone_col = -1;
                    // The block's own cells keep no anchor flag once it is gone.
                    part->bigstone_anchor = 0;
                    of_init_symbol_single(pr, pc);
                }
            }
            if (r < static_cast<int>(node_bigstone_matrix.size()) &&
                c < static_cast<int>(node_bigstone_matrix[r].size())) {
                eng::Node*& movie = node_bigstone_matrix[r][c];
                if (movie != nullptr) {
                    movie->set_local_z_order(1000);
                    // The two scalings cancel out, 1.25 * 0.8 = 1, so the stone swells and returns
                    // to its size while it moves off.
                    movie->run_action(eng::Sequence::create(
                        eng::Spawn::create(eng::MoveBy::create(0.2f, eng::Vec2(0, -cell_height)),
                                           eng::ScaleBy::create(0.2f, 1.25f)),
                        eng::Spawn::create(
                            eng::MoveBy::create(0.8f,
                                                eng::Vec2(10 * cell_width, -0.2f * cell_height)),
                            eng::ScaleBy::create(0.3f, 0.8f)),
                        eng::RemoveSelf::create()));
                    movie = nullptr;
                }
            }
            removed = true;
        }
    }
    // Only after the scan, so that the scan does not meet cells already refilled.
    if (removed) do_clear_restore_symbol();
    return removed;
}

// Gathers the hits on a big stone's parts into its anchor's record, so that the stone is hit as
// one piece. The first walk moves them, the second limits the total.
void PanelGame::of_bigstone_reset_clearing_reason() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    auto& records = screen->cell_clears;
    auto record_at = [&](int r, int c) -> TiloCellClear* {
        if (r < 0 || c < 0 || r >= static_cast<int>(records.size()) ||
            c >= static_cast<int>(records[r].size()))
            return nullptr;
        return &records[r][c];
    };
    for (int r = 0; r < screen->row_count; ++r) {
        for (int c = 0; c < screen->column_count; ++c) {
            // The cell first, its record only for a big stone's part: every pass asks this of
            // every cell.
            const TiloCell& k = *screen->of_cell(r, c);
            if (k.symbol != 9 || k.subtype != kBigStonePart || k.bigstone_type < 1 ||
                k.bigstone_anchor == 1)
                continue;
            TiloCellClear* record = record_at(r, c);
            if (record == nullptr || record->reasons.empty()) continue;
            if (is_on_board(k.bigstone_row, k.bigstone_col)) {
                if (TiloCellClear* anchor = record_at(k.bigstone_row, k.bigstone_col)) {
                    // One reason per part hit, however many the part's own record held.
                    anchor->of_add_reason(1);
                    // Each part overwrites this, so with several parts hit the last in scan order
                    // decides: the highest row, then the highest column.
                    anchor->follow_tool = record->follow_tool;
                    anchor->follow_point = record->follow_point;
                }
            }
            // Done even when the anchor's position is off the board, so a part does not keep a
            // record of its own.
            reset_record(*record);
        }
    }
    // A walk of its own, because an anchor can be scanned before its parts and its total is known
    // only when the first walk is complete.
    for (int r = 0; r < screen->row_count; ++r) {
        for (int c = 0; c < screen->column_count; ++c) {
            const TiloCell& k = *screen->of_cell(r, c);
            if (k.bigstone_anchor != 1 || k.bigstone_type < 1) continue;
            TiloCellClear* record = record_at(r, c);
            if (record == nullptr) continue;
            // Four reasons or fewer stay as they are. An anchor with eight is reset and given
            // exactly four, which also puts its follow_tool back to 0.
            if (static_cast<int>(record->reasons.size()) <= kMostGatheredReasons) continue;
            reset_record(*record);
            for (int i = 0; i < kMostGatheredReasons; ++i) record->of_add_reason(1);
        }
    }
}
