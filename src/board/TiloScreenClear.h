#pragma once
// The match and clear engine of one board: it marks what clears (queues reasons in the board's
// clear records and fills the board's tool matrices) and never removes anything itself; the play
// controller applies the records afterwards. Created and owned by its TiloScreen.
//
// A clear phase: the rules mark (the marking pass, a swap's combination, pending activations),
// each marking ending with the neighbour blows (do_exp_around); the controller applies every
// record (TiloCell::do_clear), reports each changed cell to the targets, creates the tools of
// TiloScreen::tool_create and resets everything with do_remove_clear_and_combine_status.
//
// Colour matrices are rows x cols, [row][col], holding the colour 0..7 of every playable cell
// and -1 elsewhere (falling cells count as -1 for matching). The tool-creation operations write
// -1 into the matrix for every cell they use. Every operation treats a position off the board as
// nothing (false, an empty list, no effect).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/CellPoint.h"
#include "board/TiloCellClear.h"
#include "board/ToolNeeding.h"

class TiloScreen;

using ColorMatrix = std::vector<std::vector<int>>;

// What a swap or double tap does: 0 refused (the tiles swap back); 1 plain move (a match, a moved
// double-tap tool or a double tap on one); 2 line and line; 3 bomb and bomb; 4 bomb and line;
// 5 colour bomb and a coloured cell; 6 colour bomb and line; 7 colour bomb and bomb; 8 two colour
// bombs; 9 fish and colour bomb; 10 fish and line; 11 fish and bomb; 12 fish and fish; 13 wheel
// and a coloured cell; 14 wheel and line; 15 wheel and bomb; 16 wheel and colour bomb; 17 wheel
// and fish; 18 two wheels. A line is a row or a column line alike.
using ClearAction = std::uint8_t;

class TiloScreenClear {
public:
    int rows = 0;                         // board rows
    int cols = 0;                         // board columns
    TiloScreen* screen = nullptr;         // the board it works on (not owned)
    std::vector<CellPoint> swap_history;  // every swapped or double-tapped cell, oldest first

    TiloScreenClear(int row_count, int column_count, TiloScreen* board,
                    std::vector<CellPoint> swaps = {});

    // ---- marking pass ----
    // When the automatic clear is on: the marking pass, then the neighbour blows; returns the
    // number of cells whose record holds a reason (0, marking nothing, when it is off).
    int do_clear_auto();
    // The same; `falling` is true while tiles still fall (activated tools then wait).
    int do_clear_auto(bool falling);
    // Marks matches, activated tools (at most three per pass, a colour bomb after the others),
    // pending second blasts and fruit on exits; spreads carpet along the matches; places the tools
    // the matches make (five in a line, crossing runs, squares, four in a line, in that order).
    // Returns the number of cells whose record holds at least one reason.
    int do_clear_by_status(bool falling);
    int do_clear_by_status();

    // ---- matches ----
    // A line of three through the cell, or a 2x2 square holding it, on M. Always false while the
    // manager's match switch is off.
    bool of_match(const ColorMatrix& M, int row, int col) const;
    // The first 2x2 square of the cell's colour holding the cell (tried with the cell as
    // bottom-left, bottom-right, top-left, top-right corner), listed bottom-left, top-left,
    // top-right, bottom-right; empty when there is none.
    std::vector<CellPoint> of_match_box4(const ColorMatrix& M, int row, int col) const;
    // The square whose bottom-left cell is (row, col) when all four cells hold color.
    std::vector<CellPoint> of_match_box4_left_down(const ColorMatrix& M, int row, int col,
                                                   int color) const;
    // A run of 5 or more (need 5: colour bomb) or of 4 or more (need 1: a horizontal run makes a
    // column line, a vertical run a row line) starting at the cell.
    bool of_match_combine_same_line(ColorMatrix& M, int row, int col, int need);
    // A horizontal run of three or more crossed by a vertical one: a bomb on the crossing cell.
    bool of_match_combine_bomb(ColorMatrix& M, int row, int col);
    // A 2x2 square: a fish.
    bool of_match_combine_fish(ColorMatrix& M, int row, int col);
    // Whether the marking pass would find anything to clear by matching: a match, or a fruit on
    // an exit that a blow can reach (not under moving oil). Marks nothing.
    bool of_have_matched();
    // The placement rule for one more run cell: candidate replaces current unless it holds a tool
    // or current was swapped more recently.
    void of_set_combine_position(CellPoint& current, CellPoint& candidate) const;
    // Writes target into tool_source of every listed cell on the board.
    void of_match_combine_set_source_pos(const std::vector<CellPoint>& cells, CellPoint& target);
    // Whether a walk from the cell along its own colour in colours reaches a carpet (carpets 1);
    // the cell's own carpet does not count.
    bool of_footcolth_by_match(const ColorMatrix& carpets, const ColorMatrix& colours, int row,
                               int col) const;

    // ---- neighbour blows and resets ----
    // Every cleared tile passes blows on to the obstacles beside it: stones and moving obstacles
    // (when matched or hit directly), chocolate and oil (also from lines and bombs). The sources
    // are the tiles whose records held a reason when the call began, and each passes each kind
    // of blow once per clear phase (its record remembers). Always true.
    bool do_exp_around();
    // One kind of blow from the cell with that record to its neighbours. sides, bit k for the
    // neighbour k of right, left, up, down: the neighbours that may hold what the blow reaches
    // (the others are passed over; all four by default).
    bool do_exp_around_stone(int row, int col, TiloCellClear& record, unsigned sides = 0xFu);
    bool do_exp_around_move_stone(int row, int col, TiloCellClear& record, unsigned sides = 0xFu);
    bool do_exp_around_chocolate(int row, int col, TiloCellClear& record, unsigned sides = 0xFu);
    bool do_exp_around_oil(int row, int col, TiloCellClear& record, unsigned sides = 0xFu);
    bool do_exp_around_cake(int row, int col, TiloCellClear& record);
    // Winds blown off during the move stand again. Always true.
    bool do_clear_wind();
    // Queues one booster hit on a cell: reason 2 on a live stone-group part when group_part is
    // set, else reason 1; a fruit is spared unless with_fruit is set.
    void do_clear_cell_by_magic(int row, int col, bool group_part, bool with_fruit);
    // Resets every record and the three tool matrices.
    void do_remove_clear_and_combine_status();

    // ---- moves: classification, combination clears and the hint (TiloScreenClearSwap.cpp) ----
    // What the move of (row1, col1) with (row2, col2) does, as a touch asks it: a double tap when
    // both are the same cell, else the swap on the board's colours without the swappability and
    // wall tests (the touch handler asks of_exists_bar itself).
    ClearAction of_get_action(int row1, int col1, int row2, int col2);
    // The swap of two side-by-side cells on the colour matrix M (restored before returning); with
    // strict also refuses cells that cannot be swapped and swaps across a wall. Tool pairs first,
    // then a colour bomb or wheel with a coloured cell, then a match or a moved double-tap tool.
    ClearAction of_get_action(int row1, int col1, int row2, int col2, ColorMatrix& M, bool strict);
    // A wall between the two cells; also true off the board or for cells not side by side.
    bool of_exists_bar(int row1, int col1, int row2, int col2) const;
    // Marks an accepted move, after the controller has exchanged the two cells' contents (p1 the
    // touched cell, p2 its neighbour; the same cell twice for a double tap): resets the flags,
    // records and pending lists of the board, runs the move's clear, the combination carpet rule
    // and the neighbour blows. Returns the number of cells to clear (0 for action 0 or a position
    // off the board).
    int do_clear(CellPoint p1, CellPoint p2, ClearAction action);
    // The combination clears; each is false, marking nothing, when a position is off the board.
    bool do_clear_line_line(CellPoint p1, CellPoint p2);
    bool do_clear_bomb_bomb(CellPoint p1, CellPoint p2);
    bool do_clear_bomb_line(CellPoint p1, CellPoint p2);
    bool do_clear_same(CellPoint p1, CellPoint p2);
    bool do_clear_same_line(CellPoint p1, CellPoint p2);
    bool do_clear_same_bomb(CellPoint p1, CellPoint p2);   // same_bomb_type 1: a second colour bomb
    bool do_clear_same_bomb2(CellPoint p1, CellPoint p2);  // same_bomb_type 2, 3: bombs
    bool do_clear_same_same(CellPoint p1, CellPoint p2);
    bool do_clear_fish_same(CellPoint p1, CellPoint p2);
    bool do_clear_fish_line(CellPoint p1, CellPoint p2);
    bool do_clear_fish_bomb(CellPoint p1, CellPoint p2);
    bool do_clear_fish_fish(CellPoint p1, CellPoint p2);
    // A wheel with a coloured cell, line, bomb, colour bomb or fish (actions 13 to 17): the wheel
    // takes the partner's tool and the direction towards it.
    bool do_clear_wheel_pub(CellPoint p1, CellPoint p2, ClearAction action);
    bool do_clear_wheel(CellPoint p1, CellPoint p2);
    bool do_clear_wheel_line(CellPoint p1, CellPoint p2);
    bool do_clear_wheel_bomb(CellPoint p1, CellPoint p2);
    bool do_clear_wheel_same(CellPoint p1, CellPoint p2);
    bool do_clear_wheel_fish(CellPoint p1, CellPoint p2);
    bool do_clear_wheel_wheel(CellPoint p1, CellPoint p2);
    // A tool combination made on carpet carpets both places and every cell marked so far.
    void of_footcloth_by_exchange_tool(ClearAction action, CellPoint p1, CellPoint p2);
    // Every cell clearable again with no pass flags; every record and tool mark reset.
    void do_remove_clear_status_all();
    // The hint: the tutorial's cells, or the guided booster's cells, or the lowest, leftmost
    // possible move (two cells to swap, or one to double-tap); empty when no move exists.
    std::vector<CellPoint> of_get_help_points();

    // ---- tool blasts (TiloScreenClearTools.cpp) ----
    // Marks what one pending activation hits, then the neighbour blows; false for kind 0.
    bool do_need_tool_clearing(ToolNeeding& need);
    bool do_need_tool_ending(ToolNeeding& need);  // nothing to do: true
    // Reason 3 on the rest of p's row (column), nearest first on each side, p itself when own is
    // set; false when p is off the board.
    bool do_tool_line_row(CellPoint p, bool own);
    bool do_tool_line_col(CellPoint p, bool own);
    // Reason 4 on the 3 x 3 (big: 5 x 5) square around p, p itself spared.
    bool do_tool_bomb(CellPoint p, bool big);
    // Reason 4 on the four side neighbours of p.
    bool do_tool_bomb_little(CellPoint p);
    // Colour-bomb kinds 9, 10, 11 and 17: hit or convert every tile of the colour.
    bool do_tool_same(ToolNeeding& need);
    // Fish kinds 13 to 16: reason 6 on the fish's targets.
    bool do_tool_fish(ToolNeeding& need);
    // Bomb and line, kinds 7 (three rows) and 8 (three columns).
    bool do_tool_bomb_line(ToolNeeding& need);

private:
    // Queues reason on the record at (row, col) and passes on the source record's delay.
    void blow(int row, int col, ClearReason reason, const TiloCellClear& source);
    // The snapshot of what the marking pass and its blows read of every cell (see around_);
    // also clears the tool marks of the pass.
    void take_snapshot(bool& other_tool_active, bool& any_carpet, bool& any_special);
    // The carpets of the snapshot into carpets_ (1 on playable places with carpet).
    void take_carpets();
    // The part of the snapshot the neighbour blows read: around_ and the blow sources.
    void map_around();
    // The marking pass (do_clear_by_status). When its scan has listed the sources of the
    // neighbour blows on the way (sources_), it says so in sources_listed.
    int mark(bool falling, bool& sources_listed);
    // The sources of the next step of neighbour blows into sources_, rows from 0 up.
    void list_blow_sources();
    // The neighbour blows of one step from the listed sources, over the board as last mapped.
    void blow_from_listed_sources();
    // The marking scan of a board with no activated tools, second blasts or fruit on an exit:
    // every cell takes the match test alone, rows from 0 up, listing the marked cells still in
    // the pool (pool_rows_; any_in_pool: whether there is one) and the sources of the neighbour
    // blows on the way. Returns the cells whose record holds a reason. Out of line: inside the
    // marking pass its loop has too few registers.
    int scan_by_runs(bool matching, bool& any_in_pool);
    // The marking scan in its rule order, for a board with activated tools, second blasts or
    // fruit on an exit; returns the cells whose record holds a reason.
    int scan_in_order(bool falling, bool matching, bool other_tool_active);
    // The marked cells still in the pool, a word per row into pool_rows_; returns all the rows'
    // words ORed (0 when there is none).
    std::uint32_t list_pool_rows();

    // Scratch of the marking pass, row-major with a border of one cell around the board, sized
    // once so that a pass allocates nothing.
    // Colours are -1..7, so the scratch holds them in bytes: the run measure reads the pool eight
    // places at a time (and it has room after its end for that).
    std::vector<signed char> pool_;     // M: colours still free to make tools
    std::vector<signed char> cleared_;  // A: colours of the cells to be cleared, -1 elsewhere
    std::vector<signed char> carpets_;  // C: 1 on playable places with carpet (when there is any)
    std::vector<unsigned> reached_;  // cells of the area around a new tool: the stamp of its walk
    unsigned stamp_ = 0;             // the stamp of the last walk
    // The lines and squares of the pool as the pass began: per row, bit c of a word for column c
    // (boards are at most 20 wide and 20 high).
    struct RunRow {
        std::uint32_t match;    // the match test holds
        std::uint32_t kind[4];  // a line of five, a cross of lines, a square, a line of four
        std::uint32_t shaped;   // any of those: a cell a tool may come of
    };
    std::vector<RunRow> run_rows_;
    // The colour matrix a swap's classification and the hint search read, refilled by each
    // (neither calls the other), so that a turn's questions allocate no rows.
    ColorMatrix colours_;
    std::uint32_t kind_rows_[4] = {};  // bit r: row r holds a cell that may make a tool of kind k
    // The run measure's scratch, a word per row: bit c where a place has the colour of its right
    // (upper) neighbour; the words start kRunPad rows in, so that lines up read rows off the
    // board as none.
    static constexpr int kRunPad = 4;
    std::vector<std::uint32_t> same_across_, same_up_;
    std::vector<unsigned char> same_stream_;  // the same for the rows as one stream (two halves)
    // The lines and squares of the pool as the snapshot took it into run_rows_.
    void measure_runs();
    // Whether the pool holds a line of three either way or a square: some cell of the pool
    // passes the match test (of_have_matched: the same measure as measure_runs' first step, on
    // the rows as one stream of words).
    bool pool_holds_a_match();
    std::vector<std::uint64_t> match_words_;  // its two streams, each with a zero word after
    // Per row, bit c: the marked cell (row, c) is still in the pool (list_pool_rows).
    std::vector<std::uint32_t> pool_rows_;
    std::vector<int> area_;  // the places of one area walk, as scratch indices (room for all)
    std::vector<CellPoint> sources_;  // the sources of one step of neighbour blows
    // The marking pass and its blows ask a few fields of every cell, in several sweeps; a cell is
    // some 300 bytes, read through many tests each time. So a pass takes what they ask once, one
    // byte per place (bordered like the scratch), and the sweeps run over these bytes instead:
    // the colours go into the pool, and here what each place holds that a blow may reach.
    std::vector<unsigned char> around_;
    // The same as the snapshot took it, a word per row (bit c: around_ is not 0), with a row of
    // none below and above the board.
    std::vector<std::uint32_t> holds_rows_;
    // As the snapshot took it, a word per row: bit c where the place's content passes no blows
    // on (is_blow_source is false). A plain colour tile always passes them on, so only the
    // snapshot's long way sets bits.
    std::vector<std::uint32_t> mute_rows_;
    int newly_marked_ = 0;  // cells whose first reason came from a blow
    // Bit r: row r's tool marks (tool_create, tool_area_size) may be set. The snapshot clears
    // only those rows; placing a tool sets its row's bit (its area lies on the same cell), a
    // full reset clears them all. Every row to begin with: the board may come with marks.
    std::uint32_t tool_mark_rows_ = ~0u;
};
