#pragma once
// Reads the sections of a level's board text into a TiloScreen: the grids (one value per cell), the
// coordinate lists (generators, portals, exits, walls, roads, coverings, tutorial points), the
// objects spread over several cells (jelly bears, big stones, 2x2 groups) and the drop schedules.
// Short-lived: the board creates one for its board section and one for its help section, calls the
// operations in a fixed order and deletes it. Every text arrives cleaned by PF::key_format.
//
// Grids are written top row first: the last non-empty line is row 0. Character grids take one cell
// per character, comma grids one per field. Every number is the leading decimal number of its
// text, clamped (0 when there is none); every position a text names is checked against the board.

#include <string>
#include <vector>

class TiloScreen;
class TiloCell;

class TiloScreenLoader {
public:
    int row_count = 0;
    int column_count = 0;
    TiloScreen* board = nullptr;  // not owned

    // Bounds of the drop-schedule expansion: a REPEAT count above kMaxRepeat counts as kMaxRepeat,
    // and a line never grows past kMaxScheduleLine characters (further repetitions are dropped).
    static constexpr int kMaxRepeat = 100;
    static constexpr size_t kMaxScheduleLine = 4096;

    TiloScreenLoader(int rows, int columns, TiloScreen* screen);

    // ---- place grids and lists ----
    void load_s_map(std::string text);
    void load_s_map_top_half(std::string text);
    void load_s_jelly(std::string text);
    void load_s_new(std::string text);
    void load_s_from(std::string text);
    void load_s_exit(std::string text);
    void load_s_bar(std::string text);
    void load_s_road(std::string text);
    // Runs after every cell has been formatted: moves the covered content into cells_under and
    // turns the covered places into covering stones.
    void load_s_covering(std::string text);
    void load_s_lotus(std::string text);

    // ---- tile grids ----
    void load_d_symbol(std::string text);
    void load_d_tool(std::string text);
    void load_d_bomb_timer(std::string text);
    void load_d_color2(std::string text);
    void load_d_lock(std::string text);
    void load_d_oil(std::string text);
    void load_d_coin(std::string text);
    void load_d_wind(std::string text);
    void load_d_moveoil(std::string text);
    void load_d_havechocolate(std::string text);
    void load_d_havetool(std::string text);
    void load_d_haveobstacle(std::string text);
    void load_d_collect(std::string text);
    void load_d_footcloth(std::string text);
    void load_d_bigstone(std::string text);

    // ---- placing grids ----
    void load_d_jelly_bear(std::string text, std::string auto_move);
    void load_d_factory_symbol(std::string text);
    void load_d_charge_need_color(std::string text, std::string tool_text);
    void load_d_stone_0_color(std::string text);
    void load_d_firefly(std::string text);
    void load_d_mushroom(std::string text);
    void load_d_hardstone(std::string text);
    void load_d_move_static_stone(std::string text);
    void load_d_hard_move_stone(std::string text);
    // Every place under a jelly bear learns the bear's anchor.
    void of_d_jelly_bear_set_pos();

    // ---- tutorial ----
    void load_help_screen(std::string text);
    void load_help_points(std::string text);

    // ---- drop schedules ----
    // Reads one schedule section into one stage matrix (rows x columns lists of new-cell codes).
    void of_load_data_new(std::string text, std::vector<std::vector<std::vector<int>>>& stage);
    // Expands every REPEAT(n:body) of one line in place into n copies of "body,".
    static void of_load_data_new_replace_repeat(std::string& line);

private:
    bool on_board(int row, int col) const;
    TiloCell* cell(int row, int col) const;
    // Applies fn(cell, value) to every cell of a character grid of integers (fill 0), unless the
    // text is shorter than min_length.
    template <typename Fn>
    void each_char_int(const std::string& text, size_t min_length, Fn fn);
    // The schedule code of one token (draws the random colour first, and more for TA, TB, TC).
    int schedule_code(const std::string& token) const;
};
