#include "board/TiloRadio.h"

#include "board/TiloCell.h"
#include "foundation/PF.h"
#include "foundation/PRandom.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

constexpr size_t kShortestWeightList = 7;
constexpr int kHighestBagColour = 5;
constexpr int kNoWeightMovesLeft = 100;  // what the egg and the luck tool pass as moves left
constexpr int kMovingStone = 0;
constexpr int kHardMovingStone = 3;
constexpr int kBottle = 4;

// One odds member: the key's leading number (0 when absent or without one).
int odds(const std::string& text, const char* key) { return PF::to_int(PF::key(text, key)); }

// Sets the field when the odds hit; later tests may overwrite it.
void test(int n, int& field, int value) {
    if (TiloRadio::is_hit(n)) field = value;
}

// The odds members each test reads, in its order, as fixed tables of members: a maker runs
// these tests for every new cell, so they read the members in place instead of first copying
// them into lists.
using Odds = int TiloRadio::*;

struct TimerOdds {
    Odds odds;
    int timer;
};
constexpr TimerOdds kTimerOdds[] = {
    {&TiloRadio::radio_bomb_timer_5, 5},   {&TiloRadio::radio_bomb_timer_7, 7},
    {&TiloRadio::radio_bomb_timer_9, 9},   {&TiloRadio::radio_bomb_timer_12, 12},
    {&TiloRadio::radio_bomb_timer_15, 15}, {&TiloRadio::radio_bomb_timer_20, 20},
    {&TiloRadio::radio_bomb_timer_30, 30},
};
constexpr Odds kChocolateOdds[] = {&TiloRadio::radio_chocolate_1, &TiloRadio::radio_chocolate_2};
constexpr Odds kMovingOdds[] = {&TiloRadio::radio_move_stone_1, &TiloRadio::radio_move_stone_2,
                                &TiloRadio::radio_move_stone_3, &TiloRadio::radio_move_stone_4,
                                &TiloRadio::radio_move_stone_5};
constexpr Odds kHardMovingOdds[] = {
    &TiloRadio::radio_hard_move_stone_1, &TiloRadio::radio_hard_move_stone_2,
    &TiloRadio::radio_hard_move_stone_3, &TiloRadio::radio_hard_move_stone_4,
    &TiloRadio::radio_hard_move_stone_5};
// The tools each maker tests, in its order, with the odds member of each: a maker tests them for
// every new cell, so each reads its member straight from the table, with no look-up by code.
struct ToolOdds {
    Odds odds;
    int tool;
};
constexpr ToolOdds kTool1{&TiloRadio::radio_tool_1, 1}, kTool2{&TiloRadio::radio_tool_2, 2},
    kTool4{&TiloRadio::radio_tool_4, 4}, kTool5{&TiloRadio::radio_tool_5, 5},
    kTool6{&TiloRadio::radio_tool_6, 6}, kTool7{&TiloRadio::radio_tool_7, 7},
    kTool8{&TiloRadio::radio_tool_8, 8}, kTool9{&TiloRadio::radio_tool_9, 9},
    kTool11{&TiloRadio::radio_tool_11, 11}, kTool12{&TiloRadio::radio_tool_12, 12};
constexpr ToolOdds kNewCellTools[] = {kTool1, kTool2, kTool4, kTool5,  kTool6,
                                      kTool7, kTool8, kTool9, kTool11, kTool12};
// No egg among them: an egg never hatches another egg.
constexpr ToolOdds kEggTools[] = {kTool1, kTool2, kTool4, kTool5, kTool6,
                                  kTool7, kTool8, kTool9, kTool12};
constexpr ToolOdds kLuckTools[] = {kTool1, kTool2, kTool4, kTool5, kTool6, kTool7, kTool8, kTool9};

// Each tool of the list in turn; a later hit overwrites an earlier one.
template <size_t N>
void test_tools(const TiloRadio& radio, TiloCell& c, const ToolOdds (&tools)[N]) {
    for (const ToolOdds& t : tools) test(radio.*t.odds, c.tool, t.tool);
}

}  // namespace

TiloRadio::TiloRadio(const std::string& section_text, int color_count) {
    of_init(section_text, color_count);
}

TiloRadio::~TiloRadio() = default;

bool TiloRadio::is_hit(int n) { return n >= 1 && PRandom::next() % n == 0; }

void TiloRadio::of_init(const std::string& t, int color_count) {
    radio_map_none = odds(t, "radio_map_none");
    radio_jelly_1 = odds(t, "radio_jelly_1");
    radio_jelly_2 = odds(t, "radio_jelly_2");
    radio_jelly_3 = odds(t, "radio_jelly_3");
    radio_jelly_4 = odds(t, "radio_jelly_4");
    radio_jelly_5 = odds(t, "radio_jelly_5");
    radio_stone_1 = odds(t, "radio_stone_1");
    radio_stone_2 = odds(t, "radio_stone_2");
    radio_stone_3 = odds(t, "radio_stone_3");
    radio_stone_4 = odds(t, "radio_stone_4");
    radio_stone_5 = odds(t, "radio_stone_5");
    radio_chocolate_1 = odds(t, "radio_chocolate_1");
    radio_chocolate_2 = odds(t, "radio_chocolate_2");
    radio_move_stone_1 = odds(t, "radio_move_stone_1");
    radio_move_stone_2 = odds(t, "radio_move_stone_2");
    radio_move_stone_3 = odds(t, "radio_move_stone_3");
    radio_move_stone_4 = odds(t, "radio_move_stone_4");
    radio_move_stone_5 = odds(t, "radio_move_stone_5");
    radio_hard_move_stone_1 = odds(t, "radio_hard_move_stone_1");
    radio_hard_move_stone_2 = odds(t, "radio_hard_move_stone_2");
    radio_hard_move_stone_3 = odds(t, "radio_hard_move_stone_3");
    radio_hard_move_stone_4 = odds(t, "radio_hard_move_stone_4");
    radio_hard_move_stone_5 = odds(t, "radio_hard_move_stone_5");
    radio_bottle = odds(t, "radio_bottle");
    radio_bomb_timer_5 = odds(t, "radio_bomb_timer_5");
    radio_bomb_timer_7 = odds(t, "radio_bomb_timer_7");
    radio_bomb_timer_9 = odds(t, "radio_bomb_timer_9");
    radio_bomb_timer_12 = odds(t, "radio_bomb_timer_12");
    radio_bomb_timer_15 = odds(t, "radio_bomb_timer_15");
    radio_bomb_timer_20 = odds(t, "radio_bomb_timer_20");
    radio_bomb_timer_30 = odds(t, "radio_bomb_timer_30");
    radio_color2 = odds(t, "radio_color2");
    radio_lock_1 = odds(t, "radio_lock_1");
    radio_lock_2 = odds(t, "radio_lock_2");
    radio_oil_1 = odds(t, "radio_oil_1");
    radio_oil_2 = odds(t, "radio_oil_2");
    radio_coin_1 = odds(t, "radio_coin_1");
    radio_coin_2 = odds(t, "radio_coin_2");
    radio_tool_1 = odds(t, "radio_tool_1");
    radio_tool_2 = odds(t, "radio_tool_2");
    radio_tool_4 = odds(t, "radio_tool_4");
    radio_tool_5 = odds(t, "radio_tool_5");
    radio_tool_6 = odds(t, "radio_tool_6");
    radio_tool_7 = odds(t, "radio_tool_7");
    radio_tool_8 = odds(t, "radio_tool_8");
    radio_tool_9 = odds(t, "radio_tool_9");
    radio_tool_11 = odds(t, "radio_tool_11");
    radio_tool_12 = odds(t, "radio_tool_12");
    radio_fruit_12 = odds(t, "radio_fruit_12");
    radio_fruit_13 = odds(t, "radio_fruit_13");

    // Absent or empty keeps the base of 20; a written value is read like any other number, but
    // at least 1: a timer bomb that starts at 0 would end the level at the first turn end.
    const std::string timer_base = PF::key(t, "bomb_timer_base_number");
    std::string cleaned = timer_base;
    PF::format_string(cleaned);
    bomb_timer_base_number =
        cleaned.empty() ? kDefaultBombTimerBase : std::max(1, PF::to_int(timer_base));

    int* const kept[] = {&radio_color_0, &radio_color_1, &radio_color_2, &radio_color_3,
                         &radio_color_4, &radio_color_5, &radio_color_6, &radio_color_7};
    for (int i = 0; i < 8; ++i) {
        const std::string value = PF::key_format(t, "radio_color_" + PF::tostring(i));
        if (!value.empty()) *kept[i] = PF::to_int(value);
    }

    of_parse_weight_data(color_bag, PF::key_format(t, "color_weight"), color_count);
    of_parse_weight_data(color_bag_tail_5, PF::key_format(t, "color_weight_tail_5"), color_count);
    of_parse_weight_data(color_bag_tail_10, PF::key_format(t, "color_weight_tail_10"), color_count);
}

void TiloRadio::of_parse_weight_data(std::vector<int>& bag, const std::string& text,
                                     int color_count) {
    bag.clear();
    if (text.size() < kShortestWeightList || color_count <= 0) return;
    const std::vector<std::string> parts = PF::spilt(text, ":");
    if (parts.size() < 3) return;
    const size_t read = std::min(parts.size(), static_cast<size_t>(color_count));
    for (size_t i = 0; i < read && static_cast<int>(i) <= kHighestBagColour; ++i) {
        const int weight = std::min(PF::to_int(parts[i]), kMaxWeight);
        for (int k = 0; k < weight; ++k) bag.push_back(static_cast<int>(i));
    }
}

void TiloRadio::of_set_color_by_radio(int color_count, int moves_left, int& color,
                                      int& color2) const {
    if (color_count < 3) return;
    const std::vector<int>* bag = nullptr;
    if (moves_left >= 1 && moves_left <= 5 && !color_bag_tail_5.empty()) {
        bag = &color_bag_tail_5;
    } else if (moves_left >= 1 && moves_left <= 10 && !color_bag_tail_10.empty()) {
        bag = &color_bag_tail_10;
    } else if (moves_left >= 1 && !color_bag.empty()) {
        bag = &color_bag;
    }
    if (bag == nullptr) return;
    color = (*bag)[static_cast<size_t>(PRandom::below(static_cast<int>(bag->size())))];
    // Uniform over the other colours: a pick among n - 1, stepping over the colour itself.
    const int other = PRandom::below(color_count - 1);
    color2 = other >= color ? other + 1 : other;
}

void TiloRadio::choose_colours(int color_count, int moves_left, int& color, int& color2) const {
    // Below() draws nothing for a count of 0 or 1 and gives 0, so a board without colours (never
    // a real one) still gets a cell instead of a division by zero.
    color = PRandom::below(color_count);
    const int d = PRandom::below(color_count - 1);
    color2 = d == color ? color + 1 : d;
    of_set_color_by_radio(color_count, moves_left, color, color2);
}

std::unique_ptr<TiloCell> TiloRadio::of_create_cell_by_new(int color_count, int moves_left,
                                                           bool fruit_12_lacking,
                                                           bool fruit_13_lacking) const {
    auto cell = std::make_unique<TiloCell>();
    int color = 0, color2 = -1;
    choose_colours(color_count, moves_left, color, color2);
    TiloCell& c = *cell;
    c.symbol = color;

    // In this order: a later hit overwrites what an earlier one wrote to the same field.
    test_tools(*this, c, kNewCellTools);

    test_timers(c);

    test_chocolate(c);

    test_moving(c, kMovingStone);
    test_moving(c, kHardMovingStone);
    test_bottle(c);

    test(radio_color2, c.color2, color2);
    test(radio_coin_1, c.coin, 1);
    test(radio_coin_2, c.coin, 2);

    if (fruit_12_lacking) test(radio_fruit_12, c.symbol, 12);
    if (fruit_13_lacking) test(radio_fruit_13, c.symbol, 13);

    if (c.tool == 4) c.bomb_state = 1;
    c.of_format();
    return cell;
}

std::unique_ptr<TiloCell> TiloRadio::of_create_cell_by_tool_11(int color_count) const {
    auto cell = std::make_unique<TiloCell>();
    int color = 0, color2 = -1;
    choose_colours(color_count, kNoWeightMovesLeft, color, color2);
    TiloCell& c = *cell;
    c.symbol = color;

    test_tools(*this, c, kEggTools);

    test_timers(c);

    const int stone_odds[] = {radio_stone_1, radio_stone_2, radio_stone_3, radio_stone_4,
                              radio_stone_5};
    for (int i = 0; i < 5; ++i) {
        if (!is_hit(stone_odds[i])) continue;
        c.symbol = 9;
        c.subtype = 0;
        c.hits = i + 1;
    }

    test_chocolate(c);

    test_moving(c, kMovingStone);
    test_bottle(c);
    test_moving(c, kHardMovingStone);

    test(radio_color2, c.color2, color2);
    test(radio_lock_1, c.lock, 1);
    test(radio_lock_2, c.lock, 2);
    test(radio_oil_1, c.oil, 1);
    test(radio_oil_2, c.oil, 2);
    test(radio_coin_1, c.coin, 1);
    test(radio_coin_2, c.coin, 2);

    if (c.tool == 4) c.bomb_state = 1;
    c.of_format();
    return cell;
}

std::unique_ptr<TiloCell> TiloRadio::of_create_cell_by_tool_12(int color_count) const {
    auto cell = std::make_unique<TiloCell>();
    int color = 0, color2 = -1;
    choose_colours(color_count, kNoWeightMovesLeft, color, color2);
    TiloCell& c = *cell;
    c.symbol = color;
    c.tool = 0;

    test_tools(*this, c, kLuckTools);
    test(radio_coin_1, c.coin, 1);
    test(radio_coin_2, c.coin, 2);

    if (c.tool == 4) c.bomb_state = 1;
    c.of_format();
    return cell;
}

void TiloRadio::test_timers(TiloCell& c) const {
    for (const TimerOdds& t : kTimerOdds) {
        if (!is_hit(this->*t.odds)) continue;
        c.tool = 10;
        c.timer = t.timer;
    }
}

void TiloRadio::test_chocolate(TiloCell& c) const {
    for (int i = 0; i < 2; ++i) {
        if (!is_hit(this->*kChocolateOdds[i])) continue;
        c.symbol = 10;
        c.chocolate = i + 1;
    }
}

void TiloRadio::test_moving(TiloCell& c, int move_type) const {
    const Odds* odds_of = move_type == kHardMovingStone ? kHardMovingOdds : kMovingOdds;
    for (int i = 0; i < 5; ++i) {
        if (!is_hit(this->*odds_of[i])) continue;
        c.symbol = 11;
        c.move_hits = i + 1;
        c.move_type = move_type;
    }
}

void TiloRadio::test_bottle(TiloCell& c) const {
    if (!is_hit(radio_bottle)) return;
    c.symbol = 11;
    c.move_hits = 2;
    c.move_type = kBottle;
}
