// Grid helpers: distinct random indices and the converter of the other level format.

#include "foundation/PF.h"

#include "foundation/PRandom.h"

#include "engine/FileUtils.h"

// Draws without replacement from a pool, so no value can repeat. With n = 4 and k = 2, drawing
// position 1 twice gives 1 and then 2, because the pool has shrunk to 0, 2, 3. When n equals k the
// result is a full shuffle.
std::vector<int> PF::of_get_rand_postions(int n, int k) {
    std::vector<int> result;
    if (n <= 0 || k <= 0) return result;
    result.reserve(static_cast<size_t>(n < k ? n : k));
    // Too few values to fill k: they come back in ascending order and no random number is
    // consumed.
    if (n < k) {
        for (int i = 0; i < n; ++i) result.push_back(i);
        return result;
    }
    std::vector<int> pool;
    pool.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pool.push_back(i);
    while (static_cast<int>(result.size()) < k) {
        // Since n >= k here, the pool still holds at least one entry at every draw.
        const int at = PRandom::below(static_cast<int>(pool.size()));
        result.push_back(pool[at]);
        pool.erase(pool.begin() + at);
    }
    return result;
}

namespace {

// A multi-line value between its tag line and the closing tag line.
std::string tagged_block(const std::string& name, const std::string& value) {
    const std::string tag = "[" + name + "]";
    // The line breaks added around the value disappear again when it is read through key_format().
    return tag + "\r\n" + value + "\r\n" + tag + "\r\n";
}

// A section around records that end with their own CR LF.
std::string section(const std::string& name, const std::string& records) {
    const std::string tag = "[" + name + "]";
    // No break is added before the closing tag because the last record brings its own. A record
    // inside must not reuse the section's name, since key() stops at the next identical tag.
    return tag + "\r\n" + records + tag + "\r\n";
}

// One star threshold: base times (factor + r x step), r drawn 0..99, truncated.
long star_score(long base, double factor, double step) {
    const int r = PRandom::below(100);
    // With base 1000, factor 1.3, step 0.002 and r = 50 the result is 1400.
    return static_cast<long>(static_cast<double>(base) * (factor + r * step));
}

}  // namespace

void PF::of_trans_tavrel_2_screen(const std::string& name) {
    const std::string source = eng::FileUtils::get_string("screen_tavrel_2/" + name);
    // A field the source lacks yields empty text, which is then written out as an empty value.
    auto value = [&source](const char* key) { return key_format(source, key); };

    // The board size is fixed at 9 x 9 rather than taken from the source.
    std::string config = create_key<int>("row_count", 9) + create_key<int>("column_count", 9) +
                         create_key("color_count", value("color_count")) +
                         create_key("moves_total", value("moves_total")) +
                         create_key("time_total", value("time_total"));

    std::string radio = create_key("radio_chocolate_1", value("radio_symbol_10")) +
                        create_key("radio_move_stone_1", value("radio_symbol_11")) +
                        create_key("radio_fruit_12", value("radio_symbol_12")) +
                        create_key("radio_fruit_13", value("radio_symbol_13")) +
                        create_key("radio_bomb_timer_20", value("radio_tool_8"));

    std::string target = create_key("target_score", value("target_score"));
    for (const int colour : {0, 1, 2, 3, 4, 5, 12, 13}) {
        // The temporary string behind c_str() lives until the end of the full expression, so the
        // pointer stays valid during the lookup.
        target += create_key("target_s" + tostring(colour),
                             value(("target_c" + tostring(colour)).c_str()));
    }
    const long stars = to_long(value("target_score_for_stars"));
    target += create_key<long>("target_score_star1", stars);
    target += create_key<long>("target_score_star2", star_score(stars, 1.3, 0.002));
    // The multipliers run from 1.7 to 2.096, above the second star's 1.3 to 1.498, so for a
    // positive base the third threshold is not below the second.
    target += create_key<long>("target_score_star3", star_score(stars, 1.7, 0.004));
    target += "[clean_jelly]true[clean_jelly]\r\n";

    std::string symbol = value("symbol");
    static const char* const kSymbolCodes[][2] = {{"7", "A"},  {"8", "B"},  {"9", "C"}, {"10", "H"},
                                                  {"11", "J"}, {"12", "X"}, {"13", "Y"}};
    // No replacement letter contains a digit, so later passes leave converted cells alone:
    // "7,10,12" becomes "A,H,X".
    for (const auto& code : kSymbolCodes) replaceall(symbol, code[0], code[1]);
    std::string tool = value("tool");
    // Highest first, so a code already turned into a higher one is not turned again.
    static const char* const kToolCodes[][2] = {{"8", "10"}, {"7", "9"}, {"6", "8"}};
    // A 6 becomes 8 in the last pass and stays 8, as the pass turning 8 into 10 has already run.
    for (const auto& code : kToolCodes) replaceall(tool, code[0], code[1]);

    const std::string screen =
        tagged_block("map", value("map")) + tagged_block("new", value("array_create_new")) +
        tagged_block("from", value("array_from")) + tagged_block("exit", value("array_exit")) +
        tagged_block("jelly", value("jelly")) + tagged_block("symbol", symbol) +
        tagged_block("tool", tool) + tagged_block("timer", value("timer")) +
        tagged_block("lock", value("lock"));

    save_string(name, section("config", config) + section("radio", radio) +
                          section("target", target) + section("screen", screen));
}
