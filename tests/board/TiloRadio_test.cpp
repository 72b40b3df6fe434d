/*
 * Checks how the odds in a level section turn into new board cells. The tests build a section text
 * from key and value pairs, hand it to a TiloRadio with a colour count, and then read its parsed
 * members or ask it for colours and cells. An odds value of 1 hits on every draw, so random
 * dealing can be compared with fixed tables. Where a draw stays random, a test repeats it and
 * checks a range or a count within a margin. Odds are fixed once a radio is built, so a test that
 * needs other odds builds another radio.
 */
#include "board/TiloRadio.h"

#include "board/TiloCell.h"
#include "foundation/PF.h"
#include "testkit/TestKit.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using TiloRadioTest = tk::Fresh;

// A section text of the given keys and values.
std::string section(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string text;
    // Keys are written one after another in the order given, and no section header is added. An
    // empty list therefore gives an empty text.
    for (const auto& k : keys) text += PF::create_key(k.first, k.second);
    return text;
}

// How often each colour lies in a bag.
std::map<int, int> counts(const std::vector<int>& bag) {
    std::map<int, int> out;
    // A colour that never occurs gets no key at all. Expected maps must leave out colours of
    // weight 0, because an entry with count 0 would not compare equal.
    for (int c : bag) ++out[c];
    return out;
}

// A list must pass two gates before it deals anything: "1:2:3" has three parts but 5 characters,
// and "100:200" has 7 characters but two parts, so both give an empty bag. Past the gates, the
// part at index i puts colour i into the bag that many times: "0:-4:7:1" gives seven 2s and one 3.
// Reading stops at the colour count, at the last part or after colour 5, whichever comes first.
TEST_F(TiloRadioTest, WeightListFillsTheBagByColourWithinItsLimits) {
    const struct {
        const char* name;
        const char* text;
        int colours;
        std::map<int, int> bag;
    } cases[] = {
        {"weights by colour", "10:10:10:70", 4, {{0, 10}, {1, 10}, {2, 10}, {3, 70}}},
        {"shorter than 7 characters", "1:2:3", 3, {}},
        {"two parts only", "100:200", 3, {}},
        {"only the first colours count", "1:2:3:4:5:6", 3, {{0, 1}, {1, 2}, {2, 3}}},
        {"fewer parts than colours", "5:5:500", 5, {{0, 5}, {1, 5}, {2, 500}}},
        {"zero and negative weights add nothing", "0:-4:7:1", 4, {{2, 7}, {3, 1}}},
        {"colours above 5 never enter",
         "1:1:1:1:1:1:9:9",
         8,
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {"no colours", "10:10:10", 0, {}},
        {"numbers read by their leading digits", "3x:2y:zz", 3, {{0, 3}, {1, 2}}},
        {"a huge weight is capped",
         "1:99999999999:1",
         3,
         {{0, 1}, {1, TiloRadio::kMaxWeight}, {2, 1}}},
    };
    for (const auto& c : cases) {
        // In the cases that expect an empty bag, the two leftover 4s would reveal a parser that
        // returned early without clearing its output.
        std::vector<int> bag = {4, 4};  // replaced, never added to
        TiloRadio::of_parse_weight_data(bag, c.text, c.colours);
        EXPECT_EQ(counts(bag), c.bag) << c.name;
    }
}

// Both tail limits are inclusive: 5 moves left still use the tail_5 bag, 6 to 10 use tail_10, and
// 11 goes back to the main bag. A missing tail bag falls through to the main one, so 7 moves
// without tail_10 deal colour 0. With no moves left, or a negative number, nothing is drawn.
TEST_F(TiloRadioTest, MovesLeftChooseTheTailBagsThenTheMainBag) {
    // Each bag deals one colour only, so the colour tells the bag apart.
    const std::string all = section({{"color_weight", "100:0:0"},
                                     {"color_weight_tail_10", "0:100:0"},
                                     {"color_weight_tail_5", "0:0:100"}});
    const std::string no_tail_10 =
        section({{"color_weight", "100:0:0"}, {"color_weight_tail_5", "0:0:100"}});
    const struct {
        const std::string* text;
        int moves_left;
        int colour;  // -1: unchanged
    } cases[] = {
        {&all, 3, 2},   {&all, 5, 2},  {&all, 7, 1},   {&all, 10, 1},       {&all, 11, 0},
        {&all, 100, 0}, {&all, 0, -1}, {&all, -3, -1}, {&no_tail_10, 7, 0}, {&no_tail_10, 3, 2},
    };
    for (const auto& c : cases) {
        const TiloRadio radio(*c.text, 3);
        // Neither 99 nor 98 is a colour, so finding them afterwards proves that the call left both
        // outputs alone.
        int colour = 99, second = 98;
        radio.of_set_color_by_radio(3, c.moves_left, colour, second);
        if (c.colour < 0) {
            EXPECT_EQ(colour, 99) << c.moves_left;
            EXPECT_EQ(second, 98) << c.moves_left;
        } else {
            EXPECT_EQ(colour, c.colour) << c.moves_left;
            EXPECT_NE(second, colour) << c.moves_left;
            EXPECT_TRUE(second >= 0 && second < 3) << c.moves_left;
        }
    }

    // Below three colours the weights are off.
    const TiloRadio radio(all, 3);
    // The radio was built for three colours, but the count passed with the call decides. Three
    // moves left would otherwise draw colour 2 from the tail bag, so the unchanged 1 and 0 show
    // that no bag was used.
    int colour = 1, second = 0;
    radio.of_set_color_by_radio(2, 3, colour, second);
    EXPECT_EQ(colour, 1);
    EXPECT_EQ(second, 0);
}

// The bag holds nothing but colour 1, which leaves 0, 2 and 3 for the second colour. Each should
// come up about 4000 / 3 = 1333 times. The standard deviation is about 30, so the margin of 150 is
// roughly five of them and a chance failure is very unlikely.
TEST_F(TiloRadioTest, WeightedSecondColourIsUniformOverTheOthers) {
    const TiloRadio radio(section({{"color_weight", "0:100:0:0"}}), 4);
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) {
        int colour = 0, second = 0;
        radio.of_set_color_by_radio(4, 20, colour, second);
        ASSERT_EQ(colour, 1);
        ++seen[second];
    }
    EXPECT_EQ(seen.count(1), 0u);
    for (int other : {0, 2, 3}) EXPECT_NEAR(seen[other], 4000 / 3, 150) << other;
}

// Both fruit flags are true here, yet no fruit may appear, because the fruit odds default to 0 and
// that means never. With 1000 cells over five colours each colour is due 200 times; the margin of
// 60 is more than four standard deviations of about 13.
TEST_F(TiloRadioTest, SectionWithoutKeysDealsPlainUniformColours) {
    const TiloRadio radio("", 5);
    EXPECT_EQ(radio.bomb_timer_base_number, 20);
    EXPECT_TRUE(radio.color_bag.empty());
    EXPECT_EQ(radio.radio_fruit_12, 0);
    EXPECT_EQ(radio.radio_color_3, -1);
    std::map<int, int> seen;
    for (int i = 0; i < 1000; ++i) {
        auto cell = radio.of_create_cell_by_new(5, 20, true, true);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->tool, 0);
        EXPECT_EQ(cell->color2, -1);
        EXPECT_EQ(cell->coin, 0);
        ++seen[cell->symbol];
    }
    // The size is asserted first because the loop below looks only at colours that occurred. A
    // colour that was never dealt would otherwise pass unnoticed.
    ASSERT_EQ(seen.size(), 5u);
    for (const auto& s : seen) {
        EXPECT_TRUE(s.first >= 0 && s.first < 5) << s.first;
        EXPECT_NEAR(s.second, 200, 60) << s.first;
    }
}

// " 7 moves" reads as 7: leading blanks are skipped and the text after the digits is ignored.
// radio_color_2 is not in the section and shows the default of -1, while the fruit odds keep a
// written -1 instead of falling back to their default of 0.
TEST_F(TiloRadioTest, KeysReadAsLeadingNumbersAndKeptValues) {
    const TiloRadio radio(section({{"radio_tool_4", " 7 moves"},
                                   {"bomb_timer_base_number", "9"},
                                   {"radio_color_3", "2"},
                                   {"radio_jelly_2", "4"},
                                   {"radio_fruit_13", "-1"}}),
                          5);
    EXPECT_EQ(radio.radio_tool_4, 7);
    EXPECT_EQ(radio.bomb_timer_base_number, 9);
    EXPECT_EQ(radio.radio_color_3, 2);
    EXPECT_EQ(radio.radio_color_2, -1);
    EXPECT_EQ(radio.radio_jelly_2, 4);
    EXPECT_EQ(radio.radio_fruit_13, -1);
}

// A blank value counts as unset and gives 20. Text without a number reads as 0, which is then
// raised to 1 just like "0" and "-4", so "none" gives 1 and not 20.
TEST_F(TiloRadioTest, TheTimerBaseIsTwentyWhenUnsetAndAtLeastOne) {
    const struct {
        const char* text;
        int base;
    } cases[] = {{"", 20}, {" ", 20}, {"1", 1}, {"35", 35}, {"0", 1}, {"-4", 1}, {"none", 1}};
    for (const auto& k : cases) {
        EXPECT_EQ(
            TiloRadio(section({{"bomb_timer_base_number", k.text}}), 5).bomb_timer_base_number,
            k.base)
            << "'" << k.text << "'";
    }
}

// Every key in a case is a sure hit, so the final cell shows which test ran last. A line followed
// by a timer bomb ends as tool 10 with timer 5. The bottle leaves 2 move_hits where the hard
// moving stone before it had set 4. Reordering the refill tests would change these results.
TEST_F(TiloRadioTest, RefillTestsRunInOrderAndLaterHitsOverwrite) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> keys;
        int symbol;  // -2: any colour 0..4
        int tool;
        int timer;
        int move_hits;
        int bomb_state;
    } cases[] = {
        {"a sure bomb is fresh", {{"radio_tool_4", "1"}}, -2, 4, 0, 0, 1},
        {"timer bomb after the line",
         {{"radio_tool_1", "1"}, {"radio_bomb_timer_5", "1"}},
         -2,
         10,
         5,
         0,
         0},
        {"the longest timer wins",
         {{"radio_bomb_timer_5", "1"}, {"radio_bomb_timer_30", "1"}},
         -2,
         10,
         30,
         0,
         0},
        {"moving stone after chocolate",
         {{"radio_chocolate_1", "1"}, {"radio_move_stone_2", "1"}},
         11,
         0,
         0,
         2,
         0},
        {"bottle after hard moving stones",
         {{"radio_hard_move_stone_4", "1"}, {"radio_bottle", "1"}},
         11,
         0,
         0,
         2,
         0},
        {"egg tool on the refill", {{"radio_tool_11", "1"}}, -2, 11, 0, 0, 0},
        {"colour bomb carrier", {{"radio_tool_5", "1"}}, 8, 5, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TiloRadio radio(section(c.keys), 5);
        for (int i = 0; i < 20; ++i) {
            auto cell = radio.of_create_cell_by_new(5, 20, false, false);
            if (c.symbol == -2) {
                EXPECT_TRUE(cell->symbol >= 0 && cell->symbol < 5) << c.name;
            } else {
                EXPECT_EQ(cell->symbol, c.symbol) << c.name;
            }
            EXPECT_EQ(cell->tool, c.tool) << c.name;
            EXPECT_EQ(cell->timer, c.timer) << c.name;
            EXPECT_EQ(cell->move_hits, c.move_hits) << c.name;
            EXPECT_EQ(cell->bomb_state, c.bomb_state) << c.name;
        }
    }
}

// With a single key per radio nothing can overwrite the content, so a key wired to the wrong
// member or the wrong value shows up directly. Hard moving stones differ from ordinary ones in
// move_type 3 alone; symbol and move_hits are the same for both.
TEST_F(TiloRadioTest, EachRefillOddsMemberDealsItsOwnContent) {
    const struct {
        std::string key;
        int tool, timer, symbol, chocolate, move_hits, move_type;  // symbol -2: any colour 0..4
    } cases[] = {
        {"radio_tool_1", 1, 0, -2, 0, 0, 0},
        {"radio_tool_2", 2, 0, -2, 0, 0, 0},
        {"radio_tool_4", 4, 0, -2, 0, 0, 0},
        {"radio_tool_5", 5, 0, 8, 0, 0, 0},
        {"radio_tool_6", 6, 0, -2, 0, 0, 0},
        {"radio_tool_7", 7, 0, 8, 0, 0, 0},
        {"radio_tool_8", 8, 0, -2, 0, 0, 0},
        {"radio_tool_9", 9, 0, -2, 0, 0, 0},
        {"radio_tool_11", 11, 0, -2, 0, 0, 0},
        {"radio_tool_12", 12, 0, -2, 0, 0, 0},
        {"radio_bomb_timer_5", 10, 5, -2, 0, 0, 0},
        {"radio_bomb_timer_7", 10, 7, -2, 0, 0, 0},
        {"radio_bomb_timer_9", 10, 9, -2, 0, 0, 0},
        {"radio_bomb_timer_12", 10, 12, -2, 0, 0, 0},
        {"radio_bomb_timer_15", 10, 15, -2, 0, 0, 0},
        {"radio_bomb_timer_20", 10, 20, -2, 0, 0, 0},
        {"radio_bomb_timer_30", 10, 30, -2, 0, 0, 0},
        {"radio_chocolate_1", 0, 0, 10, 1, 0, 0},
        {"radio_chocolate_2", 0, 0, 10, 2, 0, 0},
        {"radio_move_stone_1", 0, 0, 11, 0, 1, 0},
        {"radio_move_stone_2", 0, 0, 11, 0, 2, 0},
        {"radio_move_stone_3", 0, 0, 11, 0, 3, 0},
        {"radio_move_stone_4", 0, 0, 11, 0, 4, 0},
        {"radio_move_stone_5", 0, 0, 11, 0, 5, 0},
        {"radio_hard_move_stone_1", 0, 0, 11, 0, 1, 3},
        {"radio_hard_move_stone_2", 0, 0, 11, 0, 2, 3},
        {"radio_hard_move_stone_3", 0, 0, 11, 0, 3, 3},
        {"radio_hard_move_stone_4", 0, 0, 11, 0, 4, 3},
        {"radio_hard_move_stone_5", 0, 0, 11, 0, 5, 3},
    };
    for (const auto& c : cases) {
        const TiloRadio radio(section({{c.key, "1"}}), 5);
        auto cell = radio.of_create_cell_by_new(5, 20, false, false);
        if (c.symbol == -2) {
            EXPECT_TRUE(cell->symbol >= 0 && cell->symbol < 5) << c.key;
        } else {
            EXPECT_EQ(cell->symbol, c.symbol) << c.key;
        }
        EXPECT_EQ(cell->tool, c.tool) << c.key;
        EXPECT_EQ(cell->timer, c.timer) << c.key;
        EXPECT_EQ(cell->chocolate, c.chocolate) << c.key;
        EXPECT_EQ(cell->move_hits, c.move_hits) << c.key;
        EXPECT_EQ(cell->move_type, c.move_type) << c.key;
    }
}

// The third argument allows fruit 12 and the fourth fruit 13. When both are allowed and both odds
// are sure, 13 is the result because its test comes later and overwrites 12.
TEST_F(TiloRadioTest, RefillAddsFruitOnlyWhileItIsLacking) {
    const TiloRadio radio(section({{"radio_fruit_12", "1"}, {"radio_fruit_13", "1"}}), 5);
    for (int i = 0; i < 20; ++i) {
        EXPECT_LT(radio.of_create_cell_by_new(5, 20, false, false)->symbol, 6);
        EXPECT_EQ(radio.of_create_cell_by_new(5, 20, true, false)->symbol, 12);
        EXPECT_EQ(radio.of_create_cell_by_new(5, 20, true, true)->symbol, 13);
    }
    // A fruit carries nothing: the cell is formatted.
    const TiloRadio tooled(section({{"radio_fruit_12", "1"}, {"radio_tool_1", "1"}}), 5);
    auto fruit = tooled.of_create_cell_by_new(5, 20, true, false);
    EXPECT_EQ(fruit->symbol, 12);
    EXPECT_EQ(fruit->tool, 0);
}

// All these odds are sure, so what is absent from a cell was never tested or was wiped, not merely
// unlucky. The egg deals the stone with 3 hits but no further egg; the luck cell takes tool 2 and
// coin 2 and skips the lock, oil, stone and second colour.
TEST_F(TiloRadioTest, EggNeverHatchesAnEggAndLuckOnlyToolsAndCoins) {
    std::vector<std::pair<std::string, std::string>> every;
    for (const char* k : {"radio_tool_11", "radio_lock_1", "radio_oil_2", "radio_stone_3",
                          "radio_coin_2", "radio_color2", "radio_tool_12", "radio_tool_2"})
        every.push_back({k, "1"});
    const TiloRadio radio(section(every), 5);
    for (int i = 0; i < 20; ++i) {
        auto refill = radio.of_create_cell_by_new(5, 20, false, false);
        EXPECT_EQ(refill->tool, 12) << "the refill tests luck after the egg";

        auto egg = radio.of_create_cell_by_tool_11(5);
        EXPECT_NE(egg->tool, 11);
        EXPECT_EQ(egg->symbol, 9) << "a plain stone hatched";
        EXPECT_EQ(egg->hits, 3);

        auto luck = radio.of_create_cell_by_tool_12(5);
        EXPECT_TRUE(luck->symbol >= 0 && luck->symbol < 5);
        EXPECT_EQ(luck->tool, 2);
        EXPECT_EQ(luck->coin, 2);
        EXPECT_EQ(luck->lock, 0);
        EXPECT_EQ(luck->oil, 0);
        EXPECT_EQ(luck->color2, -1);
    }

    // There are no stone odds here, so the hatched cell keeps a colour and the layers on top of it
    // can be seen. The egg odds are still sure, yet tool stays 0.
    const TiloRadio layers(section({{"radio_tool_11", "1"},
                                    {"radio_lock_2", "1"},
                                    {"radio_oil_1", "1"},
                                    {"radio_color2", "1"}}),
                           5);
    for (int i = 0; i < 20; ++i) {
        auto egg = layers.of_create_cell_by_tool_11(5);
        EXPECT_EQ(egg->tool, 0);
        EXPECT_EQ(egg->lock, 2);
        EXPECT_EQ(egg->oil, 1);
        EXPECT_NE(egg->color2, -1);
        EXPECT_NE(egg->color2, egg->symbol);
    }
}

// Counts of 0, 1 and -3 leave no choice of colour, and every refill falls back to colour 0. The
// sure radio_color2 adds pressure, since a second colour must differ from the first and none is
// available.
TEST_F(TiloRadioTest, NoColourCountStillMakesACellWithoutDividingByZero) {
    const TiloRadio radio(section({{"color_weight", "10:10:10"}, {"radio_color2", "1"}}), 0);
    for (int n : {0, 1, -3}) {
        auto refill = radio.of_create_cell_by_new(n, 3, false, false);
        ASSERT_NE(refill, nullptr) << n;
        EXPECT_EQ(refill->symbol, 0) << n;
        EXPECT_NE(radio.of_create_cell_by_tool_11(n), nullptr) << n;
        EXPECT_NE(radio.of_create_cell_by_tool_12(n), nullptr) << n;
    }
}

}  // namespace
