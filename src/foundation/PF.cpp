/*
 * Reads and edits text whose fields stand between two equal tags, as in "[coins]25[coins]", and
 * also splits and cleans text, parses numbers and formats times. key does the lookup for
 * key_format and key_number_text, while replace_key makes the same search to write a value. to_int
 * and to_long share leading_number and differ only in their limits.
 */
#include "foundation/PF.h"

#include "engine/Clock.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>

namespace {

// The atoi/atol walk with the result clamped to [lo, hi] instead of overflowing.
long long leading_number(const std::string& text, long long lo, long long hi) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate towards the sign so the most negative value is reachable without overflow.
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        if (negative) {
            // Tested before multiplying, since the product itself could overflow where long is as
            // wide as long long. For INT_MIN and a value of -214748364, digit 8 passes and gives
            // -2147483648, while digit 9 returns lo.
            if (value < (lo + digit) / 10) return lo;
            value = value * 10 - digit;
            if (value < lo) return lo;
        } else {
            if (value > (hi - digit) / 10) return hi;
            value = value * 10 + digit;
            if (value > hi) return hi;
        }
    }
    // Text without leading digits gives 0, and anything after the digits is ignored: "12abc" gives
    // 12.
    return value;
}

}  // namespace

PF::PF() {}

PF::~PF() {}

// An empty result may mean a missing tag, an unclosed one or an empty value; the caller can't tell
// which.
std::string PF::key(const std::string& text, const std::string& name) {
    const std::string tag = "[" + name + "]";
    const size_t first = text.find(tag);
    if (first == std::string::npos) return "";
    const size_t begin = first + tag.size();
    const size_t second = text.find(tag, begin);
    if (second == std::string::npos) return "";
    return text.substr(begin, second - begin);
}

std::string PF::key_format(const std::string& text, const std::string& name) {
    std::string value = key(text, name);
    format_string(value);
    return value;
}

void PF::format_string(std::string& text) {
    // One pass does what removing CR, tab and blank and then collapsing "\n\n" until none is left
    // would do: a line feed is kept only when the last kept character is not one.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\r' || c == '\t' || c == ' ') continue;
        // Blanks are dropped before this test, so lines holding only blanks collapse too: "a\n \n
        // b" becomes "a\nb".
        if (c == '\n' && !out.empty() && out.back() == '\n') continue;
        out.push_back(c);
    }
    // Runs are already collapsed, so at most one line feed is left at either end. The second empty
    // test covers text that was a single line feed.
    if (!out.empty() && out.front() == '\n') out.erase(0, 1);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    text.swap(out);
}

void PF::replaceall(std::string& text, const std::string& pattern, const std::string& replacement) {
    // An empty pattern matches everywhere without moving on, so the loop below would never end.
    if (pattern.empty()) return;
    size_t hit = text.find(pattern);
    if (hit == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    while (hit != std::string::npos) {
        out.append(text, from, hit - from);
        out.append(replacement);
        // The search goes on behind the match in the old text, so inserted text is not searched
        // again: replacing "a" with "aa" ends, and "aaa" with "aa" replaced by "b" gives "ba".
        from = hit + pattern.size();
        hit = text.find(pattern, from);
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
}

std::vector<std::string> PF::spilt(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    // An empty delimiter splits into single characters, and empty text then gives no pieces.
    if (delimiter.empty()) {
        pieces.reserve(text.size());
        for (const char c : text) pieces.emplace_back(1, c);
        return pieces;
    }
    size_t from = 0;
    for (;;) {
        const size_t hit = text.find(delimiter, from);
        if (hit == std::string::npos) break;
        pieces.push_back(text.substr(from, hit - from));
        from = hit + delimiter.size();
    }
    // The rest is added even when empty: "a,,b," split at "," gives "a", "", "b" and "", and empty
    // text gives one empty piece.
    pieces.push_back(text.substr(from));
    return pieces;
}

void PF::replace_key(std::string& text, const std::string& name, const std::string& value) {
    const std::string tag = "[" + name + "]";
    const size_t first = text.find(tag);
    if (first == std::string::npos) return;
    const size_t begin = first + tag.size();
    const size_t second = text.find(tag, begin);
    if (second == std::string::npos) return;
    // Both tags stay, so the field can be found again: "[a]5[a]" with value 7 becomes "[a]7[a]".
    // Without a complete pair the text is unchanged.
    text.replace(begin, second - begin, value);
}

int PF::to_int(const std::string& text) {
    return static_cast<int>(leading_number(text, INT_MIN, INT_MAX));
}

long PF::to_long(const std::string& text) {
    return static_cast<long>(leading_number(text, LONG_MIN, LONG_MAX));
}

// Accepts the same blanks and sign as leading_number, which lets a caller tell a real 0 from a
// field without a number. value is overwritten even when the result is false.
bool PF::key_number_text(const std::string& text, const std::string& name, std::string& value) {
    value = key(text, name);
    size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) ++i;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
    return i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]));
}

std::string PF::of_format_countdown(long long seconds) {
    char text[64];
    // 3599 gives "59:59" and 3600 gives "1:00:00"; the leading part is not padded, so 65 gives
    // "1:05".
    if (seconds > 3599) {
        std::snprintf(text, sizeof text, "%01lld:%02lld:%02lld", seconds / 3600,
                      seconds % 3600 / 60, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%01lld:%02lld", seconds / 60, seconds % 60);
    }
    return text;
}

std::string PF::of_get_todays_date() { return eng::Clock::local_date(); }

long PF::of_get_todays_morning_time() {
    struct tm parts {};
    if (!eng::Clock::local_time(parts)) return 0;
    parts.tm_hour = 0;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    parts.tm_isdst = -1;  // midnight may lie on the other side of a daylight-saving switch
    const time_t midnight = std::mktime(&parts);
    // A failed clock read and a failed conversion both give 0.
    return midnight == static_cast<time_t>(-1) ? 0 : static_cast<long>(midnight);
}
