/*
 * Checks the calls that go from Bridge to platform methods defined in Registry, matched by class
 * path, name and descriptor. A call is first held against its descriptor; one that does not fit
 * goes to the misuse handler and gets no further. One that fits is looked up, its texts are turned
 * into UTF-16, and the answer comes back as a success flag, a long or a text. Registry records the
 * lookups and Journal gets a line for refused calls as well, so the tests compare the two.
 */
#include "engine/Bridge.h"
#include "engine/Journal.h"
#include "platform/Registry.h"
#include "testkit/TestKit.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using eng::Bridge;
using eng::BridgeArgs;
using eng::Journal;
using eng::PlatformArgs;
using eng::PlatformValue;
using plat::Registry;

constexpr char kClass[] = "org/example/Side";

class BridgeTest : public tk::Fresh {
protected:
    // Misuse reports of the current test, instead of the test kit's failure.
    void catch_misuse() {
        // The handler holds a pointer to this fixture, so it must not be called once the test is
        // over.
        Bridge::set_misuse_handler([this](const std::string& m) { misuses.push_back(m); });
    }
    std::vector<std::string> misuses;
};

TEST_F(BridgeTest, OnlyAnExactClassNameAndDescriptorMatchIsFoundAndEveryLookupIsLogged) {
    int runs = 0;
    Registry::define(kClass, "of_start", "(J)V", [&runs](const PlatformArgs&) {
        ++runs;
        return PlatformValue::none();
    });
    // The first row is the exact match. Each other row changes the class, the name or the
    // descriptor, and its arguments fit its own descriptor, so it is a miss and not a misuse.
    const struct {
        const char* class_path;
        const char* name;
        const char* descriptor;
        BridgeArgs args;
        bool found;
    } cases[] = {
        {kClass, "of_start", "(J)V", {int64_t{7}}, true},
        {kClass, "of_start", "(I)V", {7}, false},
        {kClass, "of_start", "(JJ)V", {int64_t{7}, int64_t{8}}, false},
        {kClass, "of_start", "(Ljava/lang/String;)V", {"7"}, false},
        {"org/example/Other", "of_start", "(J)V", {int64_t{7}}, false},
        {"org/example/side", "of_start", "(J)V", {int64_t{7}}, false},
        {kClass, "of_Start", "(J)V", {int64_t{7}}, false},
        {kClass, "of_start_", "(J)V", {int64_t{7}}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bridge::call_void(c.class_path, c.name, c.descriptor, c.args), c.found)
            << c.class_path << "." << c.name << c.descriptor;
    }
    // The long-returning form with the same name and arguments is another method.
    EXPECT_FALSE(Bridge::call_long(kClass, "of_start", "(J)J", {int64_t{7}}).has_value());

    EXPECT_EQ(runs, 1);
    // Eight rows and the call_long above make nine lookups, found or not.
    const size_t lookups = std::size(cases) + 1;
    ASSERT_EQ(Registry::calls().size(), lookups);
    ASSERT_EQ(Journal::texts("bridge").size(), lookups);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Registry::calls()[i].found, cases[i].found) << i;
        EXPECT_EQ(Registry::calls()[i].name, cases[i].name) << i;
        EXPECT_EQ(Registry::calls()[i].args.size(), cases[i].args.size()) << i;
    }
    // The count goes by name alone, so the rows with another class or descriptor are in it. Nine
    // less of_Start and of_start_ leaves seven.
    EXPECT_EQ(Registry::count("of_start"), lookups - 2) << "two cases ask other names";
}

TEST_F(BridgeTest, CallsReturnNothingALongOrATextAndANullTextArrivesEmpty) {
    // The lowest 64-bit value shows that no long is set aside to mean failure and that none of its
    // bits are lost.
    Registry::define(kClass, "of_long", "()J",
                     [](const PlatformArgs&) { return PlatformValue::of_long(INT64_MIN); });
    Registry::define(
        kClass, "of_text", "(Ljava/lang/String;)Ljava/lang/String;",
        [](const PlatformArgs& a) { return PlatformValue::of_text(a[0].utf8() + "!"); });
    Registry::define(kClass, "of_null", "()Ljava/lang/String;",
                     [](const PlatformArgs&) { return PlatformValue::null_text(); });

    EXPECT_EQ(Bridge::call_long(kClass, "of_long", "()J"), INT64_MIN);
    // Three UTF-8 bytes become one UTF-16 unit on the way in. The platform adds its mark, and the
    // text comes back as UTF-8.
    EXPECT_EQ(Bridge::call_text(kClass, "of_text", "(Ljava/lang/String;)Ljava/lang/String;",
                                {"\xE6\xBC\xA2"}),
              std::optional<std::string>("\xE6\xBC\xA2!"));
    const auto null_answer = Bridge::call_text(kClass, "of_null", "()Ljava/lang/String;");
    ASSERT_TRUE(null_answer.has_value()) << "a null text is an answer, not a missing method";
    EXPECT_EQ(*null_answer, "");
    // The caller sees an empty text, but the call record still tells a null from a text that was
    // really empty.
    EXPECT_TRUE(Registry::last("of_null")->null_text);
    EXPECT_FALSE(Bridge::call_text(kClass, "of_absent", "()Ljava/lang/String;").has_value());
}

TEST_F(BridgeTest, ArgumentsReachThePlatformInOrderWithTextsAsUtf16) {
    PlatformArgs seen;
    const std::string descriptor = "(IIIIIIIIIIIIIIILjava/lang/String;J)V";
    Registry::define(kClass, "of_many", descriptor, [&seen](const PlatformArgs& a) {
        // Copies the arguments, so they can be examined after the call has returned.
        seen = a;
        return PlatformValue::none();
    });
    BridgeArgs args;
    // The values run from -7 to 7, all different, so two swapped arguments would show, and so
    // would a lost sign.
    for (int i = 0; i < 15; ++i) args.push_back(i - 7);
    args.push_back("\xC3\xA9\xF0\x9F\x98\x80");  // one unit, then a surrogate pair
    // Too large for 32 bits, so a long passed on as an int would arrive as another number.
    args.push_back(int64_t{1} << 40);
    ASSERT_TRUE(Bridge::call_void(kClass, "of_many", descriptor, args));
    ASSERT_EQ(seen.size(), 17u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(seen[static_cast<size_t>(i)].kind, PlatformValue::Kind::Int);
        EXPECT_EQ(seen[static_cast<size_t>(i)].number, i - 7);
    }
    // U+00E9 is one unit. U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D
    // and its lower ten, 0x200, give 0xDE00.
    EXPECT_EQ(seen[15].text, (std::u16string{0xE9, 0xD83D, 0xDE00}));
    EXPECT_EQ(seen[15].utf8(), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(seen[16].kind, PlatformValue::Kind::Long);
    EXPECT_EQ(seen[16].number, int64_t{1} << 40);
}

TEST_F(BridgeTest, TextConversionReplacesWhatIsNotUtf8AndKeepsTheRest) {
    const std::string R = "\xEF\xBF\xBD";  // U+FFFD as UTF-8
    // Each text goes to UTF-16 and back. Every byte that is not part of a valid sequence gives one
    // U+FFFD of its own: the three bytes ED A0 80, which would spell U+D800, give three, and the
    // two left of a cut-off character give two.
    const struct {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"ascii", "freeCoins", "freeCoins"},
        {"embedded nul", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"two, three and four bytes", "\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80",
         "\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80"},
        {"legacy full-width bang", "Congratulations\xA3\xA1", "Congratulations" + R + R},
        {"overlong slash", "\xC0\xAF", R + R},
        {"encoded surrogate", "\xED\xA0\x80", R + R + R},
        {"past the last code point", "\xF4\x90\x80\x80", R + R + R + R},
        {"cut short", "ab\xE6\xBC", "ab" + R + R},
        {"stray continuation", "\x80z", R + "z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bridge::to_utf8(Bridge::to_platform(c.in)), c.out) << c.name;

    // Surrogates need a partner in the right order. A lone one is replaced and its neighbours
    // stay; a low one before a high one is no pair, so both are replaced.
    EXPECT_EQ(Bridge::to_utf8(std::u16string{u'a', 0xD800, u'b'}), "a" + R + "b");
    EXPECT_EQ(Bridge::to_utf8(std::u16string{0xDC00, 0xD800}), R + R);
    // A null C string is accepted and gives an empty text.
    EXPECT_EQ(Bridge::to_utf8(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(Bridge::to_utf8("VIDEO_PLAY_SUCC"), "VIDEO_PLAY_SUCC");
}

TEST_F(BridgeTest, CallsThatDoNotFitTheirDescriptorAreReportedAndNeverReachThePlatform) {
    catch_misuse();
    int runs = 0;
    const auto count = [&runs](const PlatformArgs&) {
        ++runs;
        return PlatformValue::none();
    };
    // Every descriptor used below is defined, even the malformed ones. A refusal can then not be
    // mistaken for a method that was not found, and a call that slipped through would raise the
    // count.
    for (const char* d : {"(J)V", "()J", "(I)V", "()V", "", "()", "(Z)V", "(J", "()I",
                          "(Ljava/lang/Object;)V", "()Vx", "(V)V", "(Ljava/lang/String)V"})
        Registry::define(kClass, "of_m", d, count);

    // The first five rows have arguments of the wrong kind or number, the next three use a call
    // form that does not fit the result, and the rest have descriptors that are malformed or name
    // types Bridge does not take. Nothing is converted: a plain 1 is an int and is refused where J
    // stands, although it would fit.
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"int for a long", [] { Bridge::call_void(kClass, "of_m", "(J)V", {1}); }},
        {"long for an int", [] { Bridge::call_void(kClass, "of_m", "(I)V", {int64_t{1}}); }},
        {"text for a long", [] { Bridge::call_void(kClass, "of_m", "(J)V", {"1"}); }},
        {"too few", [] { Bridge::call_void(kClass, "of_m", "(J)V"); }},
        {"too many", [] { Bridge::call_void(kClass, "of_m", "()V", {int64_t{1}}); }},
        {"void call of a long", [] { Bridge::call_void(kClass, "of_m", "()J"); }},
        {"long call of a void", [] { Bridge::call_long(kClass, "of_m", "()V"); }},
        {"text call of a long", [] { Bridge::call_text(kClass, "of_m", "()J"); }},
        {"empty", [] { Bridge::call_void(kClass, "of_m", ""); }},
        {"no result", [] { Bridge::call_void(kClass, "of_m", "()"); }},
        {"boolean", [] { Bridge::call_void(kClass, "of_m", "(Z)V", {1}); }},
        {"unclosed", [] { Bridge::call_void(kClass, "of_m", "(J", {int64_t{1}}); }},
        {"int result", [] { Bridge::call_long(kClass, "of_m", "()I"); }},
        {"other class type",
         [] { Bridge::call_void(kClass, "of_m", "(Ljava/lang/Object;)V", {"x"}); }},
        {"trailing", [] { Bridge::call_void(kClass, "of_m", "()Vx"); }},
        {"void argument", [] { Bridge::call_void(kClass, "of_m", "(V)V"); }},
        {"text without ;",
         [] { Bridge::call_void(kClass, "of_m", "(Ljava/lang/String)V", {"x"}); }},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that every bad call has to give exactly one report of its own.
        misuses.clear();
        c.call();
        EXPECT_EQ(misuses.size(), 1u) << c.name;
    }
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Registry::calls().empty()) << "a refused call is no lookup";
    // Refused calls leave no trace in Registry, but each still has its line in the journal.
    EXPECT_EQ(Journal::texts("bridge").size(), std::size(cases));
    // Finding the text at position 0 makes this a prefix test; the wording after the descriptor is
    // left open.
    EXPECT_EQ(Journal::texts("bridge")[0].rfind("misuse: org/example/Side.of_m(J)V", 0), 0u)
        << Journal::texts("bridge")[0];
}

TEST_F(BridgeTest, APlatformAnswerOfTheWrongKindIsReportedAndTheCallerGetsItsDefault) {
    catch_misuse();
    // Call and definition agree here, so the method does run. Its answer, a text where J promises
    // a long, is what gets reported.
    Registry::define(kClass, "of_n", "()J",
                     [](const PlatformArgs&) { return PlatformValue::of_text("1"); });
    EXPECT_FALSE(Bridge::call_long(kClass, "of_n", "()J").has_value());
    EXPECT_EQ(misuses.size(), 1u);
}

#ifndef NDEBUG
TEST_F(BridgeTest, MisuseAbortsADebugBuildByDefault) {
    // In this style the test program is started again for the child process, which then runs this
    // test up to the call that dies.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A null handler brings back the default, which ends the process, in place of any handler the
    // fixture has set.
    Bridge::set_misuse_handler(nullptr);
    EXPECT_DEATH(Bridge::call_void(kClass, "of_m", "(J)V", {1}), "argument 1 is an int");
}
#endif

TEST_F(BridgeTest, JournalLinesShowArgumentsAndAnswer) {
    Registry::define(kClass, "of_u", "(Ljava/lang/String;JJ)V",
                     [](const PlatformArgs&) { return PlatformValue::none(); });
    Registry::define(kClass, "of_c", "()Ljava/lang/String;",
                     [](const PlatformArgs&) { return PlatformValue::of_text("en"); });
    Registry::define(kClass, "of_z", "()Ljava/lang/String;",
                     [](const PlatformArgs&) { return PlatformValue::null_text(); });
    Registry::define(kClass, "of_w", "(I)J",
                     [](const PlatformArgs& a) { return PlatformValue::of_long(a[0].number * 2); });
    Bridge::call_void(kClass, "of_u", "(Ljava/lang/String;JJ)V",
                      {"vv_\"a\"\n", int64_t{1}, int64_t{-2}});
    Bridge::call_text(kClass, "of_c", "()Ljava/lang/String;");
    Bridge::call_text(kClass, "of_z", "()Ljava/lang/String;");
    Bridge::call_long(kClass, "of_w", "(I)J", {21});
    Bridge::call_void(kClass, "of_gone", "()V");
    // Each kind of outcome has its own form: done for a void call, quotes around a text, a bare
    // null, a plain number, and missing when no method was found. Quotes keep a null apart from a
    // text reading null. In the first line the quotes gain a backslash and the newline becomes
    // \x0a.
    const std::vector<std::string> expected = {
        "org/example/Side.of_u(Ljava/lang/String;JJ)V (\"vv_\\\"a\\\"\\x0a\", 1, -2) -> done",
        "org/example/Side.of_c()Ljava/lang/String; () -> \"en\"",
        "org/example/Side.of_z()Ljava/lang/String; () -> null",
        "org/example/Side.of_w(I)J (21) -> 42",
        "org/example/Side.of_gone()V () -> missing",
    };
    EXPECT_EQ(Journal::texts("bridge"), expected);
}

// Every byte that needs an escape, alone and among long plain runs, at each place within and
// across eight-byte words, and bytes next to the escaped ones that need none.
TEST_F(BridgeTest, JournalLinesEscapeEveryQuoteBackslashAndControlByteOfALongText) {
    // A plain byte-by-byte version of the journal's escaping, which the real lines are compared
    // with.
    const auto escaped = [](const std::string& text) {
        std::string out = "\"";
        for (const char ch : text) {
            // Where char is signed, bytes from 0x80 up would be negative, pass the test for less
            // than 0x20 and be escaped by mistake.
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += ch;
            } else if (c < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\x%02x", c);
                out += code;
            } else {
                out += ch;
            }
        }
        return out + "\"";
    };
    // Gives its argument back, so one call shows the same text escaped both as argument and as
    // answer.
    Registry::define(kClass, "of_t", "(Ljava/lang/String;)Ljava/lang/String;",
                     [](const PlatformArgs& a) { return a[0]; });
    // The length is given for the first five bytes, and the zero byte is added as a string of its
    // own because a C string would end there.
    const std::string specials = std::string("\"\\\x01\x1f\n", 5) + std::string(1, '\0');
    const std::string neighbours = "!#[]^ ~\x7f";  // one off a special, or far above them
    std::vector<std::string> texts = {"", "plain", std::string(40, 'a')};
    for (const char special : specials)
        for (size_t at = 0; at < 19; ++at) {
            // Nineteen bytes cover two whole eight-byte words and three bytes more. In the longer
            // text the second copy starts at 19 + 8 = 27, three bytes into a word, so the special
            // byte also falls on another place within its word.
            std::string text(19, 'k');
            text[at] = special;
            texts.push_back(text);
            texts.push_back(text + neighbours + text);
        }
    for (const std::string& text : texts) {
        // Leaves the journal with just the line of this text, so the whole list can be compared.
        Journal::clear();
        Bridge::call_text(kClass, "of_t", "(Ljava/lang/String;)Ljava/lang/String;", {text});
        const std::string e = escaped(text);
        EXPECT_EQ(Journal::texts("bridge"),
                  std::vector<std::string>{std::string(kClass) +
                                           ".of_t(Ljava/lang/String;)Ljava/lang/String; (" + e +
                                           ") -> " + e});
    }
}

TEST_F(BridgeTest, AMethodThatRemovesItselfWhileAnsweringIsSafe) {
    // The method removes its own entry and adds another while it is still running. Its answer must
    // arrive all the same, so the call may not depend on the entry staying where it was.
    Registry::define(kClass, "of_once", "()J", [](const PlatformArgs&) {
        Registry::remove(kClass, "of_once", "()J");
        Registry::define(kClass, "of_other", "()V",
                         [](const PlatformArgs&) { return PlatformValue::none(); });
        return PlatformValue::of_long(5);
    });
    EXPECT_EQ(Bridge::call_long(kClass, "of_once", "()J"), 5);
    // The removal took effect: the same call now finds nothing, while the method defined from
    // inside can be called.
    EXPECT_FALSE(Bridge::call_long(kClass, "of_once", "()J").has_value());
    EXPECT_TRUE(Bridge::call_void(kClass, "of_other", "()V"));
}

TEST_F(BridgeTest, WithoutAnyPlatformSideEveryCallMissesAndIsStillJournaled) {
    Registry::define(kClass, "of_v", "()V",
                     [](const PlatformArgs&) { return PlatformValue::none(); });
    // Disconnects the platform but leaves the definition in Registry. That is why the last call
    // succeeds after install without defining of_v again.
    Bridge::set_platform(nullptr);
    EXPECT_FALSE(Bridge::call_void(kClass, "of_v", "()V"));
    EXPECT_EQ(Journal::texts("bridge"),
              std::vector<std::string>{"org/example/Side.of_v()V () -> missing"});
    Registry::install();
    EXPECT_TRUE(Bridge::call_void(kClass, "of_v", "()V"));
}

}  // namespace
