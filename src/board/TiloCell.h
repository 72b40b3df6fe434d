#pragma once
// One position of the board and what lies on it. The board (TiloScreen) owns one TiloCell per
// position of its cell grid and one per position of the grid kept under coverings; every rule reads
// and writes these public fields directly.
//
// Fields come in two kinds. Place fields stay with the position (kind, jelly, carpet, bears,
// generator settings, walls, portals, exit, road, coverings, the falling flag). Tile fields travel
// with the content when tiles fall or are swapped (of_copy_dynamic, do_exchange). Ranges below are
// the ones of_format enforces: a value outside is set to the nearest bound.
//
// Symbol codes: -1 empty; 0..5 colours (6 and 7 become a random colour 0..5 in of_format); 8 a
// colourless tile carrying a colour bomb (tool 5) or a wheel (tool 7); 9 stone, kind in `subtype`;
// 10 chocolate; 11 moving obstacle, kind in `move_type`; 12, 13 fruit (no colour, leave the board
// on exit places).
//
// Stone kinds (`subtype` with symbol 9): 0 plain stone (1..5 hits, optional colour), 1 oil stone,
// 10..13 the parts of a 2x2 pie group, 20..23 the parts of a 2x2 stone group, 30 factory, 40 charge
// stone, 50 firefly, 60 hard stone, 70 mushroom, 80 covering part, 90 lotus, 100 big-stone part.
//
// Moving obstacles (`move_type` with symbol 11): 0 moving stone, 1 bug, 2 static moving stone
// (cannot be swapped), 3 hard moving stone, 4 bottle (move_hits 2 empty, 1 filled).
//
// Tool codes: 0 none, 1 row line, 2 column line, 4 bomb, 5 colour bomb (on symbol 8), 6 fish,
// 7 wheel (on symbol 8), 8 five extra seconds, 9 five extra moves, 10 timer bomb, 11 egg, 12 luck;
// 3 is no tool and becomes 1 (5 on symbol 8). Tools 1, 2, 4 and 6 also go off on a double tap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "board/CellPoint.h"
#include "board/TiloCellClear.h"

// The cell's plain-value fields: all but its two portal lists and its obstacle letter, kept apart
// so that a cell copies them as one block (a clear pass copies every cell it changes). The rules
// read and write them through the cell.
struct TiloCellFields {
    // ---- read by every clear pass ----
    // The fields the marking snapshot, the common case of applying a record and of counting a
    // changed cell read, side by side at the front so that those read one or two cache lines
    // of a cell instead of five. (moving, footcloth and covering are place fields, the others of
    // the second and third groups tile fields.)
    int kind = 1;   // 0..5; 1 = playable position, anything else holds nothing
    int jelly = 0;  // 0..5 jelly layers
    int bear = 0;   // 0..1: bottom-left anchor of a jelly bear

    int symbol = -1;  // -1..13, see the symbol codes above
    int tool = 0;     // 0..12 tool code
    int lock = 0;     // 0..3 lock layers
    int moveoil = 0;  // 0..2 moving-oil layers: each absorbs one hit, forbid swapping
    int collect = 0;  // 0..9 kind of collectable item; 0 none
    // Four fields that are all 0 on a plain tile, in a row: the marking snapshot reads them as
    // two words.
    int footcloth = 0;  // 0..1 carpet
    int covering = 0;   // 0..1 the place lies under a covering
    int oil = 0;        // 0..2 oil layers
    int wind = 0;       // 0..2: 0 none, 2 wind, 1 blown off by a blast until reset to 0
    int color2 = -1;    // -1..7 second colour of a two-colour tile
    // The first three flags are false on a plain tile, side by side for the same reason.
    bool activated = false;     // the tool was set off in this pass
    bool second_blast = false;  // a bomb's second blast is pending
    bool moving = false;  // the content is falling (set by the fall code); skipped by matching
    bool can_clear = true;  // false while a hit bomb waits for its blast

    // ---- place ----
    int bear_height = 0;  // 0..9 rows of the bear anchored here, upward from the anchor
    int bear_width = 0;   // 0..9 columns of that bear, rightward from the anchor
    int bear_row = -1;    // anchor of the jelly bear that covers this place
    int bear_col = -1;
    int new_type = 0;    // 0..4 special drop: 0 none, 1 fruit, 2 timer bomb, 3 moving stone,
                         // 4 chocolate
    int new_type2 = -1;  // -1..4 second special drop; -1 whenever new_type is 0
    int new_n1 = 1;      // 1..10000: random mode odds 1 in n1 for new_type; counting mode: moves
                         // between drops
    int new_n2 = -1;     // 1..10000 after format: odds 1 in n2 for new_type2
    int new_burst = 0;   // drops per trigger in counting mode (no level key sets it)
    int new_moves = 0;   // moves counted since the last special drop
    int new_burst_done = 0;  // special drops made in the current burst
    // (The flags of each group stand together, so that the cell has no gaps to copy.)
    bool generator = false;     // new cells drop in here
    bool new_by_moves = false;  // the generator works in counting mode
    bool wall_up = false;       // a bar on that side of the place
    bool wall_left = false;
    bool wall_right = false;
    bool wall_down = false;
    // portal_to, portal_from (TiloCell)
    bool exit = false;           // fruit leave the board here
    bool road = false;           // on a road; a road place keeps no jelly
    bool portal_source = false;  // entry of a portal
    bool portal_target = false;  // exit of a portal

    // ---- tile ----
    int subtype = 0;          // stone kind when symbol is 9, else 0
    int lotus_touched = 0;    // a lotus was touched by the current move
    int hits = 0;             // hits a stone still takes (range by subtype); 0 unless symbol 9
    int stone_color = -1;     // -1..7 colour of a plain, factory or charge stone; -1 otherwise
    int charge_tool = 0;      // 0..7 tool a charge stone creates
    int move_hits = 0;        // 0..5 hits a moving obstacle still takes
    int move_type = 0;        // kind of moving obstacle
    int bottle_color = -1;    // -1..5 colour held by a bottle; -1 empty
    int chocolate = 0;        // 0..2 chocolate layers (symbol 10)
    int bomb_state = 0;       // 0..4 blast stage of a bomb; 1 when fresh
    int wheel_tool = 0;       // tool a wheel carries after a wheel combination
    int wheel_dir = -1;       // direction code of that wheel
    int timer = 0;            // 0..30 count of a timer bomb
    int coin = 0;             // 0..2 coin on the tile
    int havechocolate = 0;    // 0..2 chocolate that comes out when the stone/obstacle is gone
    int havetool = 0;         // 0..7 (never 3) tool that comes out when the stone/obstacle is gone
    bool final_blow = false;  // a pie-group part or a mushroom armed for its last blow
    bool timer_fresh = true;  // a timer bomb that has not yet lived through a turn end
    bool combined = false;    // the tool was used in a combination
    // haveobstacle (TiloCell)

    // ---- place ----
    int new_last_color = -1;  // colour the generator dropped last (ease rule)
    int covering_kind = 0;    // 0..7 colour the covering collects
    int covering_need = 0;    // 0..300 items the covering still needs
    int covering_height = 0;  // 0..20 size of the covering
    int covering_width = 0;   // 0..20
    int covering_row = -1;    // -1..20 the covering's anchor (bottom-left place)
    int covering_col = -1;    // -1..20
    int covering_anchor = 0;  // 0..1 this place is the covering's anchor

    // ---- tile ----
    int bigstone_type = 0;    // 0..8: 1..4 are 2x2, 5..8 are 3x3
    int bigstone_hits = 0;    // 0..16 hits the whole big stone still takes (on its anchor)
    int bigstone_height = 0;  // 0..20 size of the big stone
    int bigstone_width = 0;   // 0..20
    int bigstone_row = -1;    // -1..20 the big stone's anchor (bottom-left place)
    int bigstone_col = -1;    // -1..20
    int bigstone_anchor = 0;  // 0..1 this place is the big stone's anchor
};

static_assert(std::is_trivially_copyable<TiloCellFields>::value,
              "a cell's plain fields copy as one block");
static_assert(offsetof(TiloCellFields, wind) == offsetof(TiloCellFields, footcloth) + 12 &&
                  offsetof(TiloCellFields, moving) == offsetof(TiloCellFields, activated) + 2,
              "the fields a plain tile holds 0 in stand in a row");

class TiloCell : public TiloCellFields {
public:
    // ---- place ----
    std::vector<CellPoint> portal_to;    // where content leaving through a portal reappears
    std::vector<CellPoint> portal_from;  // whose content comes in here through a portal

    // ---- tile ----
    std::string haveobstacle = "0";  // one letter of "0ABCDEHIJKOPQRSTUVXY"; "0" none

    // The letters haveobstacle may hold; "0" means none.
    static constexpr const char* kObstacleLetters = "0ABCDEHIJKOPQRSTUVXY";

    TiloCell() = default;
    TiloCell(const TiloCell&) = default;
    // The plain fields as one block; the lists and the letter only when there is something to
    // copy or to drop, since almost every cell has no portal and a one-letter obstacle code.
    TiloCell& operator=(const TiloCell& o) {
        TiloCellFields::operator=(o);
        // One test for the four lists, which on almost every cell have never held a point and so
        // have no storage at all: four pointers ORed. A list that has storage but is empty takes
        // the long way, which copies nothing either.
        if ((reinterpret_cast<std::uintptr_t>(portal_to.data()) |
             reinterpret_cast<std::uintptr_t>(o.portal_to.data()) |
             reinterpret_cast<std::uintptr_t>(portal_from.data()) |
             reinterpret_cast<std::uintptr_t>(o.portal_from.data())) != 0) {
            copy_points(portal_to, o.portal_to);
            copy_points(portal_from, o.portal_from);
        }
        if (haveobstacle.size() == 1 && o.haveobstacle.size() == 1) {
            haveobstacle[0] = o.haveobstacle[0];
        } else {
            haveobstacle = o.haveobstacle;
        }
        return *this;
    }
    ~TiloCell() = default;

    // A new default cell onto which of_copy_all copies this one: no covering fields, no portal
    // lists, not falling.
    std::unique_ptr<TiloCell> of_clone() const;
    // Copies the tile fields from one cell to the other; nothing when either is null.
    static void of_copy_dynamic(const TiloCell* from, TiloCell* to);
    // Copies every field but portal_to, portal_from, the eight covering fields and moving.
    static void of_copy_all(const TiloCell* from, TiloCell* to);
    // Exchanges the tile fields of two cells (place fields stay); false when either is null.
    static bool do_exchange(TiloCell* a, TiloCell* b);
    // Brings every field into its legal range and resolves the combinations that cannot stand
    // (tool carriers, two-colour ties, wind over a tile, ...). May draw one random colour.
    void of_format();

    // ---- queries ----
    // The content may fall: playable, not locked or oiled, a movable symbol, no wind, not walled
    // in. (This and is_space / can_move_except_bar are defined inline at the end of this file:
    // the fall asks them of every cell in every frame.)
    bool can_move() const;
    // The content may be swapped (a walled-in cell only when it carries a double-tap tool).
    bool can_move_exchange() const;
    // A colour 0..7 carrying tool 1, 2, 4 or 6 (no kind test).
    bool is_can_double_tool() const;
    // Asked on the destination: content may fall from source in direction 1 (straight above),
    // 2 (above left) or any other value (above right).
    bool can_down_from(const TiloCell* source, int direction) const;
    bool can_clear_by_same_same() const;
    bool is_goods() const;  // fruit on a playable place (inline: the fall asks every cell)
    bool is_stone_10_13() const;
    bool is_stone_20_23() const;
    bool is_firefly() const;
    bool is_mushroom() const;
    bool is_lotus() const;
    bool is_bigstone() const;
    bool is_factory_color(int color) const;
    bool is_ghost() const;  // a bug
    bool is_bottle() const;
    bool is_space() const;  // playable, no wind, empty
    bool can_create_tool() const;
    bool can_create_symbol_or_tool() const;
    bool can_move_except_bar() const;
    bool is_static_to_down() const;

    // ---- values ----
    // Symbol 0..7 on a playable place, else -1. Inline, as the next one: the marking pass asks
    // every cell.
    int of_get_color() const { return kind == 1 && symbol >= 0 && symbol <= 7 ? symbol : -1; }
    // Tool on a playable place with symbol 0..8, else 0.
    int of_get_tool() const { return kind == 1 && symbol >= 0 && symbol <= 8 ? tool : 0; }
    int of_get_tool_award_finish() const;  // finish bonus of the tool, else 0

    // ---- makers ----
    // Puts a tool on this cell (symbol 8 for tools 5 and 7, else the colour); false when the colour
    // is not 0..8, the tool below 1 or the place not playable. Callers ask can_create_tool first.
    bool of_create_tool(int color, int tool_code);
    // Called on a generator: fills `out` with this step's special drop, or returns false.
    bool of_create_by_new_type(int color_count, int timer_value, bool want_fruit_12,
                               bool want_fruit_13, bool force_fruit_12, bool force_fruit_13,
                               TiloCell* out);
    // A new formatted cell for a drop-schedule code (colours, fruit, obstacles, tools, timer
    // bombs); null for a code that makes no cell.
    static std::unique_ptr<TiloCell> of_create_by_code(int code);

    // ---- damage ----
    // Applies a clear record: the queued reasons strike one after another, layer by layer, until
    // one takes effect (all of them on an activated cell; at most four effective hits on a big
    // stone; one reason on a lotus). Stops at once when a bomb is armed or a wind is blown off.
    // False, changing nothing, for a place that is not playable, a blown-off wind, an empty record
    // or a cell that cannot be cleared now; a bug is never cleared here.
    bool do_clear(TiloCellClear& record);
    // One blow. True when it took effect; some blows change the cell and still give false (a hit
    // taken by a multi-hit stone, jelly lost on an empty place).
    bool do_clear_by_reason(const ClearReason& reason);
    // The reason of the record that reaches the symbol once lock and oil have absorbed theirs,
    // or 0.
    ClearReason of_get_clear_symbol_reason(const TiloCellClear& record) const;
    // The reason of the record that strikes the lock, or 0.
    ClearReason of_get_clear_lock_reason(const TiloCellClear& record) const;
    // A two-colour tile swaps its colour and its second colour; false when it is none.
    bool do_color2();
    // Empties a place whose content has fallen away; the place's own layers stay. Always true.
    bool do_clear_symbol_for_down();

    // ---- appearance names ----
    // Sprite-frame name of the symbol, or "".
    std::string of_get_tex_file_symbol(bool use_line_movie) const;
    // Skin of the skeleton animation played on tool symbols, or "".
    std::string of_get_spine_symbol_face() const;
    // Overlay frame of the time, move and timer tools, or "".
    std::string of_get_tex_file_tool() const;

private:
    // do_clear for every record but one that empties a plain tile: the blows one by one. Apart
    // from it, so that do_clear's common case is a short function with no registers to save.
    bool do_clear_layered(const TiloCellClear& record);
    static void copy_points(std::vector<CellPoint>& to, const std::vector<CellPoint>& from) {
        if (!to.empty() || !from.empty()) to = from;
    }
};

inline bool TiloCell::can_move_except_bar() const {
    return kind == 1 && lock <= 0 && oil <= 0 && symbol >= 0 && symbol != 9 && symbol != 10 &&
           wind <= 0;
}

inline bool TiloCell::can_move() const {
    return can_move_except_bar() && !(wall_up && wall_left && wall_right && wall_down);
}

inline bool TiloCell::is_space() const { return kind == 1 && wind <= 0 && symbol == -1; }

inline bool TiloCell::is_goods() const { return kind == 1 && (symbol == 12 || symbol == 13); }

// Inline: the controller applies a record to every cell a clear pass marks, most of them plain
// tiles.
inline bool TiloCell::do_clear(TiloCellClear& record) {
    if (kind != 1 || wind == 1 || record.reasons.empty() || !can_clear) return false;
    // Most records strike a plain tile: no wind, covering, moving oil, lock or oil, not activated
    // and not a bomb. Its first hit (any but 0 and 12) empties it and takes one jelly layer, and
    // that ends the record; the steps below would come to the same, blow by blow. The fields
    // that must be 0 are ORed and asked once (stricter than needed for a negative layer count,
    // which the steps below take the same way).
    const ClearReason first = record.reasons.front();
    const int layers = wind | covering | moveoil | lock | oil | int{activated};
    if (layers == 0 && static_cast<unsigned>(symbol) <= 8u && tool != 4 && first != 0 &&
        first != 12) {
        symbol = -1;
        if (jelly > 0) --jelly;
        color2 = -1;
        second_blast = false;
        collect = 0;
        return true;
    }
    return do_clear_layered(record);
}
