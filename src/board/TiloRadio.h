#pragma once
// One spawn-odds table of a level and the factory of the random cells it deals: the cells a
// generator drops when no schedule or special kind applies, the cell an egg hatches and the cell
// a luck tool hatches. Built at level start from one section of the level text ("radio",
// "radio_egg" or "radio_egg_good") and the board's colour count; owned by the game manager until
// the next level starts, never changed after it is read.
//
// An odds member N is a chance of one in N: one draw r, a hit when r mod N is 0. A member of 0 or
// less never hits and draws nothing. A colour bag holds colour i as often as its weight, so a
// uniform pick from it is a weighted pick; an empty bag means no weights apply.

#include <memory>
#include <string>
#include <vector>

class TiloCell;

class TiloRadio {
public:
    // A weight above this counts as this much, so no level text can make a bag huge; the odds
    // between colours stay as written for any sensible weight.
    static constexpr int kMaxWeight = 10000;
    static constexpr int kDefaultBombTimerBase = 20;

    // Read and kept only: nothing deals by these.
    int radio_map_none = 0;
    int radio_jelly_1 = 0, radio_jelly_2 = 0, radio_jelly_3 = 0, radio_jelly_4 = 0,
        radio_jelly_5 = 0;
    // Plain stones with 1..5 hits (egg).
    int radio_stone_1 = 0, radio_stone_2 = 0, radio_stone_3 = 0, radio_stone_4 = 0,
        radio_stone_5 = 0;
    // Chocolate with 1 or 2 layers (refill, egg).
    int radio_chocolate_1 = 0, radio_chocolate_2 = 0;
    // Moving stones and hard moving stones with 1..5 hits, and the bottle (refill, egg).
    int radio_move_stone_1 = 0, radio_move_stone_2 = 0, radio_move_stone_3 = 0,
        radio_move_stone_4 = 0, radio_move_stone_5 = 0;
    int radio_hard_move_stone_1 = 0, radio_hard_move_stone_2 = 0, radio_hard_move_stone_3 = 0,
        radio_hard_move_stone_4 = 0, radio_hard_move_stone_5 = 0;
    int radio_bottle = 0;
    // Timer bombs counting 5 .. 30 (refill, egg).
    int radio_bomb_timer_5 = 0, radio_bomb_timer_7 = 0, radio_bomb_timer_9 = 0,
        radio_bomb_timer_12 = 0, radio_bomb_timer_15 = 0, radio_bomb_timer_20 = 0,
        radio_bomb_timer_30 = 0;
    // A second colour (refill, egg).
    int radio_color2 = 0;
    // Locks and oil (egg).
    int radio_lock_1 = 0, radio_lock_2 = 0;
    int radio_oil_1 = 0, radio_oil_2 = 0;
    // Coins (refill, egg, luck).
    int radio_coin_1 = 0, radio_coin_2 = 0;
    // Tools by code (1, 2, 4..9 everywhere; 11 refill only; 12 refill and egg).
    int radio_tool_1 = 0, radio_tool_2 = 0, radio_tool_4 = 0, radio_tool_5 = 0, radio_tool_6 = 0,
        radio_tool_7 = 0, radio_tool_8 = 0, radio_tool_9 = 0, radio_tool_11 = 0, radio_tool_12 = 0;
    // Fruit while it is lacking (refill); also the switch of the refill's fruit forcing, which
    // is on while the value is 0 or more.
    int radio_fruit_12 = 0, radio_fruit_13 = 0;
    // The timer of timer bombs that generators of that kind drop.
    int bomb_timer_base_number = kDefaultBombTimerBase;
    // Read and kept only; -1 when the level sets none.
    int radio_color_0 = -1, radio_color_1 = -1, radio_color_2 = -1, radio_color_3 = -1,
        radio_color_4 = -1, radio_color_5 = -1, radio_color_6 = -1, radio_color_7 = -1;

    std::vector<int> color_bag;          // "color_weight": refill, egg and luck
    std::vector<int> color_bag_tail_5;   // "color_weight_tail_5": refill, 1..5 moves left
    std::vector<int> color_bag_tail_10;  // "color_weight_tail_10": refill, 1..10 moves left

    // Every odds member 0, the timer base 20, the kept colours -1, the bags empty; then of_init.
    TiloRadio(const std::string& section_text, int color_count);
    ~TiloRadio();

    // Reads every key of the section, in member order.
    void of_init(const std::string& section_text, int color_count);
    // Fills one bag from a weight list "w0:w1:w2..." (7 characters or more, 3 parts or more);
    // only the first color_count weights and colours 0..5 count.
    static void of_parse_weight_data(std::vector<int>& bag, const std::string& text,
                                     int color_count);
    // May replace the colour by a pick from the bag that moves_left selects (tail 5, tail 10,
    // main), and then the second colour by another colour; nothing below 3 colours.
    void of_set_color_by_radio(int color_count, int moves_left, int& color, int& color2) const;

    // The refill's cell: a weighted colour and what the refill odds add, fruit only where it is
    // lacking. Formatted; never null.
    std::unique_ptr<TiloCell> of_create_cell_by_new(int color_count, int moves_left,
                                                    bool fruit_12_lacking,
                                                    bool fruit_13_lacking) const;
    // The egg's cell (never another egg). Formatted; never null.
    std::unique_ptr<TiloCell> of_create_cell_by_tool_11(int color_count) const;
    // The luck tool's cell: a colour with at most a tool and a coin. Formatted; never null.
    std::unique_ptr<TiloCell> of_create_cell_by_tool_12(int color_count) const;

    // One odds test: one in n, drawing only when n >= 1.
    static bool is_hit(int n);

private:
    // The colour choice every maker starts with: a colour, and a different second colour.
    void choose_colours(int color_count, int moves_left, int& color, int& color2) const;
    // The tests shared by the makers, each in its own order of members.
    void test_timers(TiloCell& c) const;
    void test_chocolate(TiloCell& c) const;
    void test_moving(TiloCell& c, int move_type) const;  // plain (0) or hard (3) moving stones
    void test_bottle(TiloCell& c) const;
};
