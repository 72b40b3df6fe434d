// The home screen's developer export: one line per level of the main map with its limits, its
// targets and the features its board and its refill odds use, written to "ls_level_string". No
// screen calls it; it is kept for checking a set of level files by hand.

#include "frontend/LayerMenu.h"

#include "board/TiloCell.h"
#include "board/TiloRadio.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "foundation/PF.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

namespace {

// Stone kinds of symbol 9, by subtype.
constexpr int kPlainStone = 0;
// Subtypes 10 to 13 all count as a pie, so the range is tested by its two ends, both included.
constexpr int kPieFirst = 10;
constexpr int kPieLast = 13;
constexpr int kFactory = 30;
constexpr int kChargeStone = 40;
constexpr int kFirefly = 50;
constexpr int kHardStone = 60;
// Movable goods of symbol 11, by type.
constexpr int kMovingStone = 0;
constexpr int kBug = 1;
constexpr int kStaticMovingStone = 2;

// Appends one word per feature found in a cell. A number joined to a word is the cell's own layer
// or hit count, so a cell with jelly 2 and lock 1 adds "jelly2" and "lock1".
void add_cell_words(std::string& text, const TiloCell& cell) {
    const auto add = [&text](const std::string& word) {
        LayerMenu::of_get_data_add_string(text, word);
    };
    if (cell.oil > 0) add("oil" + PF::tostring(cell.oil));
    if (cell.jelly > 0) add("jelly" + PF::tostring(cell.jelly));
    if (cell.lock > 0) add("lock" + PF::tostring(cell.lock));
    if (cell.moveoil > 0) add("moveoil" + PF::tostring(cell.moveoil));
    if (cell.havechocolate > 0) add("havechocolate");
    if (cell.havetool > 0) add("havetool");
    // This field is text, not a number: whatever differs from "0" counts, an empty string
    // included.
    if (cell.haveobstacle != "0") add("haveobstacle");
    if (cell.wind > 0) add("wind");
    // Zero is a valid value here, so the test is >= 0, unlike the > 0 tests above.
    if (cell.color2 >= 0) add("color2");
    // The subtypes exclude one another, so a stone cell adds at most one word: subtype 12 with 3
    // hits gives "pie3", subtype 30 gives "factory" with no count.
    if (cell.symbol == 9) {
        if (cell.subtype == kPlainStone) add("stone" + PF::tostring(cell.hits));
        if (cell.subtype >= kPieFirst && cell.subtype <= kPieLast)
            add("pie" + PF::tostring(cell.hits));
        if (cell.subtype == kFactory) add("factory");
        if (cell.subtype == kChargeStone) add("chargetool");
        if (cell.subtype == kFirefly) add("firefly");
        if (cell.subtype == kHardStone) add("hardstone" + PF::tostring(cell.hits));
    }
    if (cell.symbol == 10) add("chocolate" + PF::tostring(cell.chocolate));
    if (cell.symbol == 11) {
        if (cell.move_type == kMovingStone) add("movestone" + PF::tostring(cell.move_hits));
        if (cell.move_type == kBug) add("ghost");
        if (cell.move_type == kStaticMovingStone)
            add("staticmovestone" + PF::tostring(cell.move_hits));
    }
    if (cell.road) add("road");
    if (!cell.portal_from.empty()) add("from");
    // Walls on several sides of a cell still add the word once.
    if (cell.wall_up || cell.wall_left || cell.wall_right || cell.wall_down) add("bar");
    if (cell.tool == 6) add("butterfly");
    if (cell.tool == 7) add("wheel");
    if (cell.tool == 9) add("add5move");
    if (cell.tool == 10) add("timerbomb");
    if (cell.tool == 11) add("egg");
    if (cell.tool == 12) add("luck");
}

// Adds the words for what refills can drop, a weight above zero meaning it can. The spellings
// match those of add_cell_words, so "oil2" reads the same whether it lies on the board or falls in
// later.
void add_odds_words(std::string& text, const TiloRadio& odds) {
    const auto add_when = [&text](bool can_drop, const std::string& word) {
        if (can_drop) LayerMenu::of_get_data_add_string(text, word);
    };
    add_when(odds.radio_chocolate_1 > 0, "chocolate1");
    add_when(odds.radio_chocolate_2 > 0, "chocolate2");
    // Seven timer lengths fold into one word; the length is not exported.
    add_when(odds.radio_bomb_timer_5 > 0 || odds.radio_bomb_timer_7 > 0 ||
                 odds.radio_bomb_timer_9 > 0 || odds.radio_bomb_timer_12 > 0 ||
                 odds.radio_bomb_timer_15 > 0 || odds.radio_bomb_timer_20 > 0 ||
                 odds.radio_bomb_timer_30 > 0,
             "timerbomb");
    add_when(odds.radio_lock_1 > 0, "lock1");
    add_when(odds.radio_lock_2 > 0, "lock2");
    add_when(odds.radio_oil_1 > 0, "oil1");
    add_when(odds.radio_oil_2 > 0, "oil2");
    add_when(odds.radio_move_stone_1 > 0, "movestone1");
    add_when(odds.radio_move_stone_2 > 0, "movestone2");
    // Listed in hit order so the loop can build the word from the index: stones[2] > 0 gives
    // "stone3".
    const int stones[] = {odds.radio_stone_1, odds.radio_stone_2, odds.radio_stone_3,
                          odds.radio_stone_4, odds.radio_stone_5};
    for (int hits = 1; hits <= 5; ++hits)
        add_when(stones[hits - 1] > 0, "stone" + PF::tostring(hits));
    add_when(odds.radio_tool_6 > 0, "butterfly");
    add_when(odds.radio_tool_7 > 0, "wheel");
    add_when(odds.radio_tool_8 > 0, "add5second");
    add_when(odds.radio_tool_9 > 0, "add5move");
    add_when(odds.radio_tool_11 > 0, "egg");
    add_when(odds.radio_tool_12 > 0, "luck");
    add_when(odds.radio_color2 > 0, "color2");
}

}  // namespace

// Starts the levels one after another and reads the manager's state after each start. The manager
// is left on the last level tried, as nothing restores the earlier one.
void LayerMenu::of_get_data() {
    g->of_init_model("001");
    std::string all;
    for (int index = 0; index < g->stage->of_count(); ++index) {
        // A level that does not start leaves no line, so a line's place in the export can differ
        // from its level index.
        if (g->of_start(index) != 1) continue;
        std::string line = g->stage->points[static_cast<size_t>(index)].file_name + ":" +
                           PF::tostring(g->moves_total) + "," + PF::tostring(g->time_total) + ":";
        // Each icon carries a comma on both sides. A level with 20 moves, no time and targets a
        // and b starts "name:20,0:,a,,b,:" before its words.
        for (const auto& target : g->target->target_list) line += "," + target->icon + ",";
        line += ":";
        // Fresh for each level, so the helper sees just this level's words and not the text
        // gathered in all.
        std::string words;
        const TiloScreen& board = *g->screen;
        for (int row = 0; row < board.row_count; ++row)
            for (int col = 0; col < board.column_count; ++col)
                if (const TiloCell* cell = board.of_cell(row, col)) add_cell_words(words, *cell);
        if (g->radio != nullptr) add_odds_words(words, *g->radio);
        all += line + words + "\n";
    }
    // Saved once after the loop; if no level starts, the saved text is empty.
    PF::save_string("ls_level_string", all);
}
