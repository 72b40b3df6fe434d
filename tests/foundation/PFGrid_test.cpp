/*
 * Checks a random draw of distinct positions and the conversion of one level text into another.
 * Both tests that predict random results reseed and repeat the same rand() calls, so the number
 * and order of draws are part of what they fix. The conversion test writes its source level under
 * a temporary asset root, converts it, and reads the saved result back key by key.
 */
#include "foundation/PF.h"

#include "engine/FileUtils.h"
#include "foundation/PRandom.h"
#include "testkit/TestKit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

class PFGrid : public tk::Fresh {};

TEST_F(PFGrid, RandPositionsEdgeCases) {
    using V = std::vector<int>;
    EXPECT_EQ(PF::of_get_rand_postions(5, 0), V{});
    EXPECT_EQ(PF::of_get_rand_postions(0, 3), V{});
    EXPECT_EQ(PF::of_get_rand_postions(-2, 3), V{});
    EXPECT_EQ(PF::of_get_rand_postions(4, -1), V{});
    // Asking for 5 out of 3 gives the whole pool, and in ascending order rather than shuffled.
    EXPECT_EQ(PF::of_get_rand_postions(3, 5), (V{0, 1, 2}));
}

TEST_F(PFGrid, RandPositionsArePermutationDrawnFromThePool) {
    for (int n : {1, 2, 9, 30}) {
        std::vector<int> got = PF::of_get_rand_postions(n, n);
        std::sort(got.begin(), got.end());
        std::vector<int> all(n);
        for (int i = 0; i < n; ++i) all[i] = i;
        EXPECT_EQ(got, all) << n;
    }
    // Each pick is the pool entry at rand() modulo the pool size, the pool kept in order.
    PRandom::seed(77);
    const std::vector<int> got = PF::of_get_rand_postions(9, 4);
    PRandom::seed(77);
    std::vector<int> pool = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> want;
    for (int i = 0; i < 4; ++i) {
        const int at = std::rand() % static_cast<int>(pool.size());
        want.push_back(pool[at]);
        // Erasing keeps the remaining entries in order, and the modulus runs 9, 8, 7, 6. Filling
        // the gap with the last entry would still draw distinct numbers, but could give others for
        // the same seed.
        pool.erase(pool.begin() + at);
    }
    EXPECT_EQ(got, want);
}

TEST_F(PFGrid, ConverterWritesThisSystemsLevelText) {
    const std::string assets = writable() + "assets/";
    std::filesystem::create_directories(assets + "screen_tavrel_2");
    ASSERT_TRUE(tk::write_file(
        assets + "screen_tavrel_2/level_7",
        "[color_count]5[color_count][moves_total] 25[moves_total][time_total]0[time_total]\r\n"
        "[radio_symbol_10]8[radio_symbol_10][radio_tool_8]30[radio_tool_8]\r\n"
        "[target_score]500[target_score][target_c2]12[target_c2][target_c13]2[target_c13]\r\n"
        "[target_score_for_stars]1000[target_score_for_stars]\r\n"
        "[map]\r\n111\r\n111\r\n[map][array_create_new]\r\n1,1,1\r\n[array_create_new]\r\n"
        "[symbol]\r\n7,8,9\r\n10,11,12\r\n13,1,0\r\n[symbol]\r\n"
        "[tool]\r\n6,7,8,1\r\n[tool]\r\n"));
    eng::FileUtils::set_asset_roots({assets});

    PRandom::seed(5);
    const int r2 = std::rand() % 100;
    const int r3 = std::rand() % 100;
    // Rewinds the generator so that the converter's first two draws are r2 and r3, in that order.
    // A draw added before them in the converter would break the star scores below.
    PRandom::seed(5);
    PF::of_trans_tavrel_2_screen("level_7");

    const std::string level = PF::read_string("level_7");
    const std::string config = PF::key(level, "config");
    EXPECT_EQ(PF::key(config, "row_count"), "9");
    EXPECT_EQ(PF::key(config, "column_count"), "9");
    EXPECT_EQ(PF::key(config, "color_count"), "5");
    EXPECT_EQ(PF::key(config, "moves_total"), "25");
    const std::string radio = PF::key(level, "radio");
    EXPECT_EQ(PF::key(radio, "radio_chocolate_1"), "8");
    EXPECT_EQ(PF::key(radio, "radio_bomb_timer_20"), "30");
    EXPECT_EQ(PF::key(radio, "radio_fruit_12"), "");
    const std::string target = PF::key(level, "target");
    EXPECT_EQ(PF::key(target, "target_score"), "500");
    EXPECT_EQ(PF::key(target, "target_s2"), "12");
    EXPECT_EQ(PF::key(target, "target_s13"), "2");
    EXPECT_EQ(PF::key(target, "target_score_star1"), "1000");
    // The second star lies 1.3 to about 1.5 times above the first: an r2 of 50 gives about 1400.
    // The third starts at 1700, so it stays above the second for any draw.
    EXPECT_EQ(PF::to_long(PF::key(target, "target_score_star2")),
              static_cast<long>(1000 * (1.3 + r2 * 0.002)));
    EXPECT_EQ(PF::to_long(PF::key(target, "target_score_star3")),
              static_cast<long>(1000 * (1.7 + r3 * 0.004)));
    EXPECT_EQ(PF::key(target, "clean_jelly"), "true");
    const std::string screen = PF::key(level, "screen");
    EXPECT_EQ(PF::key_format(screen, "map"), "111\n111");
    EXPECT_EQ(PF::key_format(screen, "new"), "1,1,1");
    // Symbols 7 to 13 become the letters A, B, C, H, J, X, Y, while 1 and 0 pass through
    // unchanged.
    EXPECT_EQ(PF::key_format(screen, "symbol"), "A,B,C\nH,J,X\nY,1,0");
    EXPECT_EQ(PF::key_format(screen, "tool"), "8,9,10,1");
    EXPECT_EQ(PF::key_format(screen, "lock"), "");
    // The level header reads straight out of the whole text, as the board reads it.
    EXPECT_EQ(PF::to_int(PF::key(level, "row_count")), 9);
}

}  // namespace
