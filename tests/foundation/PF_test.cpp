/*
 * Pins the text side of PF: records of the form "[name]value[name]", cleaning, replacing and
 * splitting of strings, conversion between numbers and text, dates and countdowns. Most tests walk
 * a table of inputs and expected results and print the failing input. Number output is compared
 * with a default output stream and number input with atoi and atol, so those define the expected
 * format. The date test sets the engine clock itself, so its results do not depend on the real
 * time.
 */
#include "foundation/PF.h"

#include "engine/Clock.h"
#include "testkit/TestKit.h"

#include <climits>
#include <cstdlib>
#include <sstream>

namespace {

class PFText : public tk::Fresh {};

// The same tag both opens and closes a value, so the value is what lies between its first two
// occurrences. An absent name, a lone tag and an empty value all return an empty string, so the
// caller cannot tell them apart by the result.
TEST_F(PFText, KeyReturnsTextBetweenFirstTwoTags) {
    struct Case {
        std::string text, name, want;
    } cases[] = {
        {"[a]1[a]\r\n[b]2[b]\r\n", "b", "2"},
        {"[a]1", "a", ""},          // one tag only
        {"[a]1[a]2[a]", "a", "1"},  // third tag ignored
        {"[a][a]", "a", ""},        // present but empty
        {"no tags", "a", ""},
        {"[x]\r\n 1\t2 \n[x]", "x", "\r\n 1\t2 \n"},  // kept byte for byte
        {"[s][t]in[t][s]", "s", "[t]in[t]"},          // other tags are part of the value
        {"[A]1[A][a]2[a]", "a", "2"},                 // case-sensitive
        {"[]e[]", "", "e"},                           // empty name: tag "[]"
        {"[aa]1[aa][a]2[a]", "a", "2"},               // "[a]" is not found inside "[aa]"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PF::key(c.text, c.name), c.want) << "text '" << c.text << "' name " << c.name;
    }
}

TEST_F(PFText, KeyFormatCleansTheValue) {
    // The value is cut out first and cleaned afterwards: the raw " 1 2\r\n" loses its blanks, CR
    // and line feed and becomes "12".
    EXPECT_EQ(PF::key_format("[m] 1 2\r\n[m]", "m"), "12");
    EXPECT_EQ(PF::key_format("[g]\r\n1,2\r\n\r\n3,4\r\n[g]", "g"), "1,2\n3,4");
    EXPECT_EQ(PF::key_format("[g]1", "g"), "");
}

// Blanks, tabs and CRs go, runs of line feeds shrink to one, and line feeds at either end
// disappear. So "\n\n\nx\n\ny\n" becomes "x\ny", and a text made only of layout becomes empty.
TEST_F(PFText, FormatStringStripsLayoutAndCollapsesLineFeeds) {
    struct Case {
        std::string in, want;
    } cases[] = {
        {"\n\n\nx\n\ny\n", "x\ny"},
        {"\n", ""},
        {"", ""},
        {"\n\n", ""},
        {" \t\r", ""},
        {"a b\tc\rd", "abcd"},
        {"\r\n \r\n\t\r\nx", "x"},  // blanks between line feeds do not keep them apart
        {"1,2\r\n3,4\r\n", "1,2\n3,4"},
        {"x\n\n\n\n\n\ny", "x\ny"},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        PF::format_string(s);
        EXPECT_EQ(s, c.want) << "input '" << c.in << "'";
    }
}

// The search goes on after the inserted text. With "aaaa", "aa" to "a", the matches at 0 and 2
// give "aa", where rescanning would shrink it further to "a". With "a" to "aa", rescanning would
// never end.
TEST_F(PFText, ReplaceAllNeverRescansReplacedText) {
    struct Case {
        std::string text, pattern, replacement, want;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"aaaa", "aa", "a", "aa"},
        {"abcabc", "abc", "", ""},    {"x\r\ny\r\n", "\r\n", "\n", "x\ny\n"},
        {"none", "z", "y", "none"},   {"abc", "", "x", "abc"},  // empty pattern: unchanged
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        PF::replaceall(s, c.pattern, c.replacement);
        EXPECT_EQ(s, c.want) << "'" << c.text << "' / '" << c.pattern << "' -> '" << c.replacement
                             << "'";
    }
}

// A text holding n delimiters gives n + 1 pieces, so "a,b," ends with an empty one and an empty
// text is one empty piece. An empty delimiter splits into characters instead, and then an empty
// text gives no pieces at all.
TEST_F(PFText, SpiltKeepsEmptyPiecesAndMatchesDelimitersWhole) {
    using V = std::vector<std::string>;
    struct Case {
        std::string text, delimiter;
        V want;
    } cases[] = {
        {"", ",", V{""}},        {"", "", V{}},
        {"ab", "", V{"a", "b"}}, {"a::b", "::", V{"a", "b"}},
        {"a:b", "::", V{"a:b"}}, {"a,b,", ",", V{"a", "b", ""}},
        {",a", ",", V{"", "a"}}, {"a,,b", ",", V{"a", "", "b"}},
        {",", ",", V{"", ""}},   {"abc", ",", V{"abc"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PF::spilt(c.text, c.delimiter), c.want)
            << "'" << c.text << "' at '" << c.delimiter << "'";
    }
}

// Both tags stay in place and the text between them is swapped, even for an empty value. Without a
// second tag there is no value to replace and the text stays as it was.
TEST_F(PFText, ReplaceKeyChangesOnlyTheFirstValue) {
    struct Case {
        std::string text, name, value, want;
    } cases[] = {
        {"x[a]1[a]y", "a", "22", "x[a]22[a]y"},
        {"[a]1[a][a]2[a]", "a", "", "[a][a][a]2[a]"},
        {"[a]1", "a", "9", "[a]1"},  // one tag: unchanged
        {"[b]1[b]", "a", "9", "[b]1[b]"},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        PF::replace_key(s, c.name, c.value);
        EXPECT_EQ(s, c.want) << "'" << c.text << "' name " << c.name;
    }
}

TEST_F(PFText, CreateKeyWritesOneTaggedRecordThatKeyReadsBack) {
    EXPECT_EQ(PF::create_key<float>("m", 0.1f), "[m]0.1[m]\r\n");
    EXPECT_EQ(PF::create_key<long>("n", -5), "[n]-5[n]\r\n");
    EXPECT_EQ(PF::create_key<int>("i", 0), "[i]0[i]\r\n");
    EXPECT_EQ(PF::create_key("flag", "true"), "[flag]true[flag]\r\n");
    EXPECT_EQ(PF::create_key("flag", "false"), "[flag]false[flag]\r\n");
    EXPECT_EQ(PF::create_key("d", "yyyymmdd"), "[d]yyyymmdd[d]\r\n");
    EXPECT_EQ(PF::create_key<std::string>("s", "a b"), "[s]a b[s]\r\n");

    // A record of several fields in any order reads back field by field, exactly.
    const std::string record = PF::create_key<long>("coins", 1234567890123L) +
                               PF::create_key<std::string>("list", "1,2\r\n3,4") +
                               PF::create_key<float>("ratio", 1234567.0f) +
                               PF::create_key<int>("lives", -1);
    EXPECT_EQ(PF::key(record, "coins"), "1234567890123");
    EXPECT_EQ(PF::key(record, "list"), "1,2\r\n3,4");
    // Floats are written with six significant digits, so 1234567 comes back as 1234570. The long
    // above keeps all of its 13 digits.
    EXPECT_EQ(PF::key(record, "ratio"), "1.23457e+06");
    EXPECT_EQ(PF::key(record, "lives"), "-1");
    EXPECT_EQ(PF::to_long(PF::key(record, "coins")), 1234567890123L);
}

TEST_F(PFText, CreateTrackLineIsKeyEqualsValueCrLf) {
    EXPECT_EQ(PF::create_track_line<int>("u_level", 12), "u_level=12\r\n");
    EXPECT_EQ(PF::create_track_line<long>("t", -3), "t=-3\r\n");
    EXPECT_EQ(PF::create_track_line<std::string>("name", "x y"), "name=x y\r\n");
}

// What a default text stream writes, the reference for every number text.
template <typename T>
std::string stream_text(T v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Six significant digits decide the form: 123456 is written in full, while 999999.5 rounds up to
// seven digits and becomes "1e+06". Small values turn to an exponent below 0.0001.
TEST_F(PFText, ToStringMatchesADefaultTextStream) {
    struct FloatCase {
        float v;
        const char* want;
    } floats[] = {
        {0.5f, "0.5"},         {2.0f, "2"},          {1234567.0f, "1.23457e+06"},
        {0.00001f, "1e-05"},   {0.0001f, "0.0001"},  {-0.1f, "-0.1"},
        {123456.0f, "123456"}, {999999.5f, "1e+06"}, {0.0f, "0"},
    };
    for (const auto& c : floats) {
        EXPECT_EQ(PF::tostring<float>(c.v), c.want) << c.want;
        EXPECT_EQ(PF::tostring<float>(c.v), stream_text(c.v)) << c.want;
    }
    const long longs[] = {0, -1, 42, LONG_MAX, LONG_MIN};
    for (long v : longs) EXPECT_EQ(PF::tostring<long>(v), stream_text(v)) << v;
    const int ints[] = {0, -7, INT_MAX, INT_MIN};
    for (int v : ints) EXPECT_EQ(PF::tostring<int>(v), stream_text(v)) << v;
    EXPECT_EQ(PF::tostring<unsigned long>(ULONG_MAX), stream_text(ULONG_MAX));
    EXPECT_EQ(PF::tostring<std::string>(" as is \r\n"), " as is \r\n");
    EXPECT_EQ(PF::tostring<const char*>("text"), "text");
    EXPECT_EQ(PF::tostring<const char*>(nullptr), "");
}

// The appending forms write exactly what create_key and tostring give, onto what is there.
TEST_F(PFText, AppendKeyWritesWhatCreateKeyGives) {
    std::string out = "kept";
    // append_key takes the tag with its brackets, "[a]", whereas create_key takes the bare name
    // "a" and adds them.
    PF::append_key(out, "[a]", 12L);
    PF::append_key(out, "[b]", "true");
    PF::append_key(out, "[c]", std::string("x y"));
    // The cast gives the null the type const char*, matching the create_key<const char*> call it
    // is compared with.
    PF::append_key(out, "[d]", static_cast<const char*>(nullptr));
    EXPECT_EQ(out, "kept" + PF::create_key("a", 12L) + PF::create_key("b", "true") +
                       PF::create_key<std::string>("c", "x y") +
                       PF::create_key<const char*>("d", nullptr));

    // The values sit on both sides of the switch to exponent form, such as 100000 and 1e6 or
    // 0.0001 and 0.00001. Negative zero is included because a stream writes it as "-0".
    const float floats[] = {0.5f,       2.0f,    1234567.0f, 0.00001f, 0.0001f, -0.1f,
                            123456.0f,  999999.5f, 0.0f,     -0.0f,    3.0e38f, 1.0e-38f,
                            1.0f / 3.0f, 5e-7f,  100000.0f,  1e6f};
    for (float v : floats) {
        std::string text;
        PF::append_text(text, v);
        EXPECT_EQ(text, stream_text(v)) << stream_text(v);
    }
    const double doubles[] = {0.1, -2.5e300, 123456789.0, 1e-300};
    for (double v : doubles) {
        std::string text;
        PF::append_text(text, v);
        EXPECT_EQ(text, stream_text(v)) << stream_text(v);
    }
    const long longs[] = {0, -1, 42, LONG_MAX, LONG_MIN};
    for (long v : longs) {
        std::string text;
        PF::append_text(text, v);
        EXPECT_EQ(text, stream_text(v)) << v;
    }
    std::string text;
    // Both numbers go into one string, which shows that the second call appends without clearing
    // the first or adding a separator.
    PF::append_text(text, ULONG_MAX);
    PF::append_text(text, INT_MIN);
    EXPECT_EQ(text, stream_text(ULONG_MAX) + stream_text(INT_MIN));
}

// Leading white space and one sign are accepted, then digits up to the first other character, so
// "- 5" and "abc" give 0. The int and long results clamp separately: "2147483648" is INT_MAX as an
// int but exact as a long, which takes a 64-bit long.
TEST_F(PFText, LeadingNumbersFollowAtoiAndClampInsteadOfOverflowing) {
    struct Case {
        const char* text;
        int want_int;
        long want_long;
    } cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"12", 12, 12},
        {"  \t\n-34xyz", -34, -34},
        {"+7", 7, 7},
        {"- 5", 0, 0},
        {"3.9", 3, 3},
        {"0012", 12, 12},
        {"2147483647", INT_MAX, 2147483647L},
        {"2147483648", INT_MAX, 2147483648L},
        {"-2147483648", INT_MIN, -2147483648L},
        {"-2147483649", INT_MIN, -2147483649L},
        {"99999999999999999999999", INT_MAX, LONG_MAX},
        {"-99999999999999999999999", INT_MIN, LONG_MIN},
        {"9223372036854775807", INT_MAX, LONG_MAX},
        {"-9223372036854775808", INT_MIN, LONG_MIN},
        {"9223372036854775808", INT_MAX, LONG_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PF::to_int(c.text), c.want_int) << "'" << c.text << "'";
        EXPECT_EQ(PF::to_long(c.text), c.want_long) << "'" << c.text << "'";
    }
    // Within range the results are atoi's and atol's.
    for (const char* t : {"0", "-0", " 1x", "-2147483647", "\v\f\r 77", "1e5"}) {
        // The list stays inside the int range because the result of atoi is undefined beyond it.
        EXPECT_EQ(PF::to_int(t), std::atoi(t)) << "'" << t << "'";
        EXPECT_EQ(PF::to_long(t), std::atol(t)) << "'" << t << "'";
    }
}

TEST_F(PFText, DatesFollowTheEngineClockInLocalTime) {
    // The test programs run with TZ=UTC.
    const double noon_mar_5 = eng::Clock::kStart + (31 + 28 + 4) * 86400.0 + 12 * 3600 + 17;
    // Counting kStart as 1 January, 31 + 28 + 4 = 63 days later is 5 March. The extra 12 hours and
    // 17 seconds must vanish from the morning time, which is exactly 63 days after kStart.
    eng::Clock::set(noon_mar_5);
    EXPECT_EQ(PF::of_get_todays_date(), "20260305");
    EXPECT_EQ(PF::of_get_todays_morning_time(),
              static_cast<long>(eng::Clock::kStart) + (31 + 28 + 4) * 86400L);

    eng::Clock::set(eng::Clock::kStart - 1);  // last second of 2025
    EXPECT_EQ(PF::of_get_todays_date(), "20251231");
    // One second before kStart belongs to the previous day, so its morning lies a full 86400
    // seconds before kStart.
    EXPECT_EQ(PF::of_get_todays_morning_time(), static_cast<long>(eng::Clock::kStart) - 86400L);
}

// The first field has no leading zero and the later ones have two digits: 61 is "1:01" and 3661 is
// "1:01:01". Hours do not roll over into days, so 86400 reads "24:00:00".
TEST_F(PFText, CountdownShowsHoursOnlyFromOneHourOn) {
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {{0, "0:00"},       {59, "0:59"},      {61, "1:01"},        {3599, "59:59"},
                 {3600, "1:00:00"}, {3661, "1:01:01"}, {86399, "23:59:59"}, {86400, "24:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(PF::of_format_countdown(c.seconds), c.text) << c.seconds;
}

TEST_F(PFText, NumberFieldIsTakenOnlyWhenItStartsWithANumber) {
    const std::string record = "[a] 12[a]\r\n[b]-3x[b]\r\n[c]x3[c]\r\n[d][d]\r\n[e]+[e]";
    const struct {
        const char* name;
        bool taken;
        const char* value;
    } cases[] = {{"a", true, " 12"}, {"b", true, "-3x"}, {"c", false, "x3"},
                 {"d", false, ""},   {"e", false, "+"},  {"missing", false, ""}};
    for (const auto& c : cases) {
        // The output is overwritten even when the function returns false: "[c]" yields "x3" and a
        // missing name yields an empty text, so "stale" must not survive. A number followed by
        // other characters still counts, but a sign alone does not.
        std::string value = "stale";
        EXPECT_EQ(PF::key_number_text(record, c.name, value), c.taken) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

}  // namespace
