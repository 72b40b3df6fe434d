#pragma once
// The board of one level as data: the cell grid, the grid of contents kept under coverings, the
// level header, the tutorial data, the drop schedules and the working areas of the clear engine.
// Built in one step from the text of a level file (the play board, and a second one from the
// level's ".hide" text); owned by the game manager until the next level starts.
//
// Every matrix is indexed [row][column] with row 0 at the bottom, sized row_count x column_count.
// Positions a caller passes are checked with is_on_board / of_cell.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/CellPoint.h"
#include "board/TiloCell.h"
#include "board/TiloCellClear.h"
#include "board/TiloScreenClear.h"
#include "board/ToolNeeding.h"

class TiloTarget;

// One drop-schedule stage: for every position the list of new-cell codes still to come, used
// from the front.
using DropSchedule = std::vector<std::vector<std::vector<int>>>;

class TiloScreen {
public:
    // Largest board a level text can ask for. Cell fields that hold positions reach 20, and level
    // texts may come from external storage, so larger sizes are cut to this.
    static constexpr int kMaxRows = 20;
    static constexpr int kMaxColumns = 20;

    int same_bomb_type = 0;        // colour-bomb-and-bomb rule (1..3), set on the play board by the
                                   // level start; 0 on the hidden board
    TiloTarget* target = nullptr;  // the level's targets (not owned); set on the play board only
    int row_count = 4;             // 4..kMaxRows
    int column_count = 3;          // 3..kMaxColumns
    int color_count = 3;           // colours dealt, 3..6
    int top_row = 3;               // row_count - 1, lowered by the map over empty top rows
    int charge_screen_tool_need = 100;         // charge that fills the board's charge meter, >= 1
    bool has_fruit_generator = false;          // some generator can drop fruit
    std::string jelly_bear_png_type = "bear";  // picture family of the jelly bears: bear or apple

    std::unique_ptr<TiloScreenClear> screen_clear;  // the match and clear engine of this board
    // The board's cells, one per position, holes included, and for every position the content
    // kept under a covering. Both are one contiguous block, row-major: the cell at (row, col) is
    // [row * column_count + col] (of_cell and of_cell_under look them up). The rules sweep the
    // whole board several times a pass, and neighbours one row apart lie a fixed stride apart.
    std::vector<TiloCell> cells;
    std::vector<TiloCell> cells_under;
    std::vector<int> map_top_half;              // the level's "map_top_half" row, per column
    std::vector<std::vector<CellPoint>> roads;  // road paths, in path order

    // Drop schedules: stage 0 and the stages that start after 5, 10, ... 30 moves used.
    DropSchedule new_cell_data;
    DropSchedule new_cell_data_step_5;
    DropSchedule new_cell_data_step_10;
    DropSchedule new_cell_data_step_15;
    DropSchedule new_cell_data_step_20;
    DropSchedule new_cell_data_step_25;
    DropSchedule new_cell_data_step_30;

    bool has_help = false;                      // the level starts with a tutorial picture
    std::string help_png_begin;                 // sprite-frame name of the first tutorial picture
    std::vector<std::vector<int>> help_screen;  // 1 marks the tutorial's touchable region
    std::vector<CellPoint> help_points;         // the tutorial's swap steps
    std::string helping_magic_gaming;           // booster the tutorial teaches: hammer, bomb or ""
    std::vector<CellPoint> helping_magic_gaming_points;  // cells that tutorial points at

    std::vector<std::vector<TiloCellClear>> cell_clears;  // clear record per position
    std::vector<std::vector<int>> tool_create;        // tool to create per position in this pass
    std::vector<std::vector<int>> tool_area_size;     // size of the area measured around a new tool
    std::vector<std::vector<CellPoint>> tool_source;  // for a cleared position, its new tool
    std::unique_ptr<ToolNeeding> tool_need_same_same;  // pending colour-bomb pair
    std::vector<ToolNeeding> tool_needs;               // pending tool activations
    std::vector<ToolNeeding> tool_needs_wheel;         // pending wheel activations
    std::vector<int> wind_counts;                      // moves counted per wind blown off the board
    std::vector<CellPoint> tool_activate_now;          // tools of this pass that go off at once

    // Builds the whole board from the text of a level file. Never fails: absent keys take their
    // defaults and limits, out-of-range values are clamped, positions off the board are skipped.
    explicit TiloScreen(const std::string& level_text);
    ~TiloScreen();
    TiloScreen(const TiloScreen&) = delete;
    TiloScreen& operator=(const TiloScreen&) = delete;

    // Hands the sections of the "screen" section to the loader in their fixed order.
    void of_load(const std::string& screen_text);
    // Reads the "help" section (tutorial picture, region, steps and booster points).
    void of_load_help(const std::string& help_text);
    // of_format on every cell.
    void of_format_all();

    // ---- positions ----
    bool is_on_board(int row, int col) const {
        return row >= 0 && row < row_count && col >= 0 && col < column_count;
    }
    // The cell at a position, or null off the board. Inline: every rule asks it for every cell
    // it looks at, the move search hundreds of times per call. Like every rule's view of the
    // board it hands out a writable cell, also from a const board.
    TiloCell* of_cell(int row, int col) const {
        return is_on_board(row, col) ? const_cast<TiloCell*>(&cells[cell_index(row, col)])
                                     : nullptr;
    }
    // What lies under a covering at a position, or null off the board.
    TiloCell* of_cell_under(int row, int col) const {
        return is_on_board(row, col) ? const_cast<TiloCell*>(&cells_under[cell_index(row, col)])
                                     : nullptr;
    }
    // Where the position on the board lies in cells and cells_under.
    size_t cell_index(int row, int col) const {
        return static_cast<size_t>(row) * static_cast<size_t>(column_count) +
               static_cast<size_t>(col);
    }
    // The stage matrix of a drop-schedule stage (0, 5, 10, ... 30), or null for any other number.
    DropSchedule* of_get_new_cell_data(int stage);

    // ---- queries for the level start and finish ----
    // A colour 0..color_count-1 that makes no line of three and no 2x2 square with the symbols
    // around (row, col); when every colour is struck, a random one.
    int of_get_rand_symbol(int row, int col) const;
    // [r][c] = the playable cell's colour 0..7, else -1.
    std::vector<std::vector<int>> of_get_color_matrix() const;
    // The same written into `out`, whatever it held: its rows keep their storage, so a caller
    // that asks every clear pass allocates nothing once the board's size is reached.
    void of_get_color_matrix(std::vector<std::vector<int>>& out) const;
    // Cells whose clear record holds at least one reason.
    int of_count_clearing() const;
    // Playable cells holding the symbol; a covered place counts what lies under the covering.
    int of_count_symbol(int symbol) const;
    // The jelly bear anchored here has no jelly left over its area.
    bool is_bear_can_clear(int row, int col) const;
    // A road of at least two cells, every one on the board and able to move.
    bool can_move_path(const std::vector<CellPoint>& road) const;
    // Tools still on the board at a win, row-major.
    std::vector<CellPoint> of_get_finish_succ_tool_active() const;
    // At most n distinct random cells that can take a tool (outside an active tutorial region).
    std::vector<CellPoint> of_get_finish_succ_tool_create(int n) const;
    // At most n distinct random cells for the pre-level boosters.
    std::vector<CellPoint> of_get_start_game_tool_create(int n) const;
    // At most n distinct random cells that may receive something new and do not already hold
    // symbol; each pick is marked 1 in marks (rows x columns), and cells marked 1 are skipped.
    std::vector<CellPoint> of_get_pos_create_symbol_or_tool(
        int n, int symbol, std::vector<std::vector<int>>& marks) const;

    // ---- target counts at level start (playable places only) ----
    int of_cal_jelly() const;  // places with jelly
    int of_cal_bear() const;   // jelly-bear anchors
    // The number of playable places when some playable place has carpet 1, else 0.
    int of_cal_target_footcloth() const;
    int of_cal_footcolth_real() const;  // places with any carpet
    // Collectables of kind k (under a covering, what it covers); always stored into goal.
    int of_cal_target_collect(int k, std::int64_t& goal) const;
    // The counts a level text asks for with its "[target_..._auto]" tag. Each looks what lies
    // under a covering; with the tag present it stores the count into goal and returns it, else
    // it returns 0 and leaves goal alone.
    int of_cal_target_stone_0(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_stone_1(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_stone_10(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_stone_20(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_movestone(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_chocolate(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_lock(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_oil(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_firefly(const std::string& level_text, std::int64_t& goal) const;  // hits
    int of_cal_target_move_static_stone(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_hard_move_stone(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_hardstone1(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_bottle(const std::string& level_text, std::int64_t& goal) const;

    // ---- tool targets (TiloScreenToolAims.cpp) ----
    // Up to n fish targets, never p1 or p2 nor a cell a pending fish already aims at: cells that
    // advance an open goal first (those holding something before empty ones), else any clearable
    // cell, picked at random.
    std::vector<CellPoint> of_get_fish_positions(CellPoint p1, CellPoint p2, int n,
                                                 ToolDoingType kind);
    std::vector<CellPoint> of_get_fish_positions(CellPoint p1, CellPoint p2);  // n 1, kind 0
    // Whether hitting the cell at (row, col) helps an open goal of the level's targets; carpet
    // tells that the blast spreads carpet. Always false on a board without targets.
    bool of_is_target_area(int row, int col, const TiloCell& cell, ToolDoingType kind,
                           bool carpet) const;
    // Whether a pending fish activation already aims at the cell.
    bool is_at_fish_aims(int row, int col) const;
    // The colour a lone colour bomb clears: one of its neighbours' colours, else any colour.
    int of_get_same_color_random(int row, int col) const;
    // Every playable cell holding the colour, row-major, but p1 and p2.
    std::vector<CellPoint> of_get_same_aims(int color, CellPoint p1, CellPoint p2) const;

    // ---- turn-end queries (TiloScreenTurnEnd.cpp) ----
    // The play controller asks these once the tiles have landed; they pick cells, draw chance and
    // arm cells, and leave the animation and the changes that follow to the controller.

    // First one (-1, -1) per blown-off wind whose count reached 5 (those entries leave
    // wind_counts: that wind comes back), then every playable cell whose wind is 2, row-major.
    std::vector<CellPoint> of_get_wind_from_positions();
    // At most n distinct free cells for the winds, in random order: playable, no wind, not part of
    // a 2x2 pie group.
    std::vector<CellPoint> of_get_wind_to_positions(int n) const;
    // Arms the first 2x2 pie or stone group (row-major by its bottom-left part) whose four parts
    // have one hit left; true when one was armed.
    bool of_reset_pie_bomb_state();
    // When there are mushrooms and every one is at its last hit: arms them all, queues their last
    // blow and returns true.
    bool of_reset_mushroom_state();
    // One move counted for every generator in counting mode.
    void of_add_no_new_moves_count();
    // Every movable plain or tool tile of the board, in random order: a reshuffle exchanges them
    // pairwise in list order.
    std::vector<CellPoint> of_get_adjust_arrays_random() const;
    // Bugs that escape (a non-empty list ends the level), scanned from top_row down.
    std::vector<CellPoint> of_get_bug_up_failing() const;
    // Where the bug at (row, col) climbs this turn: one row up, or two over a blocked cell; else
    // (-1, -1).
    CellPoint of_get_bug_up_to(int row, int col) const;
    // The cell chocolate grows into, preferring cells without a tool; (-1, -1) when none. With
    // with_sources, every place of kind 5 grows chocolate as well.
    CellPoint of_get_chocolate_position(bool with_sources) const;
    // Timer bombs whose count is down to 0, row-major.
    std::vector<CellPoint> of_get_bomb_timer_zero_position() const;
    // Every live lotus learns that a move was made.
    void of_lotus_set_do_touch();
    // Whether a touch on the cell is allowed by the running tutorial.
    bool of_check_help_region_can_clicked(int row, int col) const;
    // Whether a pending activation of that kind and stage is in the list.
    bool is_have_tool_need_doing(const std::vector<ToolNeeding>& needs, ToolDoingType type,
                                 int stage) const;
    // Whether carpet lies on any playable cell of the region.
    bool of_get_footcolth_by_region(const std::vector<CellPoint>& region) const;

private:
    int symbol_at(int row, int col) const;  // -1 off the board
    // Takes up to n distinct candidates in random order (none for n below 1): each pick the
    // candidate at rand() modulo the number left, removed from the list. Callers list the
    // candidates row-major, so a fixed seed gives fixed picks.
    static std::vector<CellPoint> pick_random(std::vector<CellPoint> candidates, int n);
};
