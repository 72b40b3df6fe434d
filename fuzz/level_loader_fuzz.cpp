// Feeds arbitrary bytes to the level loader as a level's main text and hidden text (split at the
// first NUL byte), then asks every board query and every cell name and runs a first clear pass and
// the move search, so a level text from external storage can never crash the game or read outside
// a board.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/TiloBoardSettings.h"
#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "foundation/PRandom.h"

namespace {

void exercise(const std::string& text) {
    TiloScreen s(text);
    const int rows = s.row_count, cols = s.column_count;
    auto matrix = s.of_get_color_matrix();
    if (static_cast<int>(matrix.size()) != rows) __builtin_trap();

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const TiloCell* k = s.of_cell(r, c);
            if (k == nullptr || s.of_cell_under(r, c) == nullptr) __builtin_trap();
            // A loaded cell holds a symbol of the board's table and, under a covering, its anchor
            // lies on the board.
            if (k->symbol < -1 || k->symbol > 13) __builtin_trap();
            if (k->covering != 0 && !s.is_on_board(k->covering_row, k->covering_col)) {
                __builtin_trap();
            }
            if (k->haveobstacle.size() != 1 ||
                std::string(TiloCell::kObstacleLetters).find(k->haveobstacle[0]) ==
                    std::string::npos) {
                __builtin_trap();
            }
            if (k->bear_row != -1 && !s.is_on_board(k->bear_row, k->bear_col)) __builtin_trap();
            if (k->bigstone_row != -1 && !s.is_on_board(k->bigstone_row, k->bigstone_col)) {
                __builtin_trap();
            }
            (void)k->of_get_tex_file_symbol(r % 2 == 0);
            (void)k->of_get_spine_symbol_face();
            (void)k->of_get_tex_file_tool();
            (void)s.of_get_rand_symbol(r, c);
            (void)s.is_bear_can_clear(r, c);
            for (const CellPoint& p : k->portal_to) {
                if (!s.is_on_board(p.row, p.col)) __builtin_trap();
            }
            for (int stage : {0, 5, 10, 15, 20, 25, 30}) {
                for (int code : (*s.of_get_new_cell_data(stage))[r][c]) {
                    (void)TiloCell::of_create_by_code(code);
                }
            }
        }
    }
    for (const auto& road : s.roads) (void)s.can_move_path(road);
    for (const CellPoint& p : s.help_points) {
        if (!s.is_on_board(p.row, p.col)) __builtin_trap();
    }
    (void)s.of_count_symbol(12);
    (void)s.of_count_clearing();
    (void)s.of_get_finish_succ_tool_active();
    (void)s.of_get_finish_succ_tool_create(5);
    (void)s.of_get_start_game_tool_create(3);
    auto marks = std::vector<std::vector<int>>(static_cast<size_t>(rows),
                                               std::vector<int>(static_cast<size_t>(cols), 0));
    (void)s.of_get_pos_create_symbol_or_tool(4, 2, marks);

    // What play does first with any loaded board: the quick match test, one marking pass with
    // its records applied, the move search, and the turn-end queries.
    TiloScreenClear& clear = *s.screen_clear;
    (void)clear.of_have_matched();
    (void)clear.do_clear_auto();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            TiloCellClear& record = s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (!record.reasons.empty()) (void)s.of_cell(r, c)->do_clear(record);
        }
    }
    clear.do_remove_clear_and_combine_status();
    (void)clear.of_get_help_points();
    (void)s.of_get_wind_to_positions(static_cast<int>(s.of_get_wind_from_positions().size()));
    (void)s.of_reset_mushroom_state();
    (void)s.of_reset_pie_bomb_state();
    (void)s.of_get_adjust_arrays_random();
    for (const CellPoint& p : s.of_get_bug_up_failing()) (void)s.of_get_bug_up_to(p.row, p.col);
    (void)s.of_get_chocolate_position(true);
    (void)s.of_get_bomb_timer_zero_position();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PRandom::seed(1);
    // Every other picture name counts as a loaded frame, so both tutorial paths are taken.
    TiloBoardSettings::shared().has_sprite_frame = [](const std::string& name) {
        return name.size() % 2 == 0;
    };
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    exercise(input.substr(0, split));
    exercise(split == std::string::npos ? std::string() : input.substr(split + 1));
    return 0;
}
