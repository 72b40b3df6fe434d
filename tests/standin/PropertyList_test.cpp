/*
 * Pins the XML property list format and the values it carries. Dictionaries go through FileUtils
 * to a file and come back through the parser, or are parsed straight from text, and the tests
 * compare kinds, texts and bytes. Failure shows in two ways: the PropertyList readers return
 * false, while read_value_map gives an empty dictionary. A write that fails must leave the earlier
 * file as it was. The last test works on values in memory, without files.
 */
#include "engine/PropertyList.h"
#include "engine/FileUtils.h"
#include "testkit/TestKit.h"

#include <climits>
#include <filesystem>
#include <ostream>

namespace eng {
// Failure messages show a value as its document.
void PrintTo(const Value& value, std::ostream* out) { *out << PropertyList::to_xml(value); }
}  // namespace eng

namespace {

using eng::FileUtils;
using eng::PropertyList;
using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

// Adds nothing to its base. The file count after a failed write relies on the writable folder
// starting out empty.
class PropertyListTest : public tk::Fresh {};

// Every kind, nested, with the texts that XML makes awkward.
ValueMap sample() {
    ValueMap inner;
    inner["empty_text"] = Value("");
    inner["blank"] = Value(" ");
    inner["markup"] = Value("<a href=\"x\">&amp;'</a>");
    inner["unicode"] = Value("\xC3\xA9 \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80");
    // Character 1 is not allowed in XML 1.0 even as a reference, and XML parsers turn a raw CR LF
    // into LF, so both need special treatment to survive. The literal is split because \x01b would
    // be read as one longer hex escape.
    inner["control"] =
        Value(std::string("a\x01"
                          "b\tc\r\nd"));
    inner["padded"] = Value("  two spaces  ");
    inner["not utf8"] = Value("Congratulations\xA3\xA1");

    ValueVector list;
    list.push_back(Value(1));
    list.push_back(Value("two"));
    list.push_back(Value(ValueVector{}));
    list.push_back(Value(ValueMap{{"k", Value(false)}}));

    ValueMap root;
    root["texts"] = Value(inner);
    root["list"] = Value(list);
    root["empty_dict"] = Value(ValueMap{});
    root["yes"] = Value(true);
    root["no"] = Value(false);
    // Going through a double would round this to 2^63 and lose the value.
    root["int_max"] = Value(static_cast<int64_t>(INT64_MAX));
    root["int_min"] = Value(static_cast<int64_t>(INT64_MIN));
    root["zero"] = Value(0);
    // 0.1 has no exact binary form, so it comes back equal when enough digits were written.
    root["tenth"] = Value(0.1);
    root["huge"] = Value(1e300);
    root["negative_real"] = Value(-2.5);
    root["whole_real"] = Value(3.0);
    return root;
}

TEST_F(PropertyListTest, DictionaryFileRoundTripKeepsEveryKindAndText) {
    const ValueMap original = sample();
    const std::string path = writable() + "round.plist";
    ASSERT_TRUE(FileUtils::write_value_map(original, path));
    const ValueMap back = FileUtils::read_value_map(path);
    EXPECT_EQ(back, original) << tk::read_file(path);
    // A real stays a real and an integer an integer, even when the real is whole.
    EXPECT_EQ(back.at("whole_real").type(), Value::Type::Real);
    EXPECT_EQ(back.at("zero").type(), Value::Type::Integer);
    // Writing the same dictionary twice gives the same bytes (keys are sorted).
    EXPECT_EQ(PropertyList::to_xml(back), tk::read_file(path));
}

TEST_F(PropertyListTest, ReadsHandWrittenListsWithDoctypeCommentsAndStrayElements) {
    // A key waits for the next value: lonely is followed by another key and is dropped, stray
    // comes when no key waits and is skipped, and odd gets null from an element of unknown kind. A
    // date is kept as its text.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist SYSTEM \"plist.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<!-- frames of one atlas -->\n"
        "<dict>\n"
        "  <key>frames</key>\n"
        "  <dict>\n"
        "    <key>a.png</key><string>0 0 32 32</string>\n"
        "    <key>b.png</key>\n"
        "    <string>32 0 16 16</string>\n"
        "  </dict>\n"
        "  <key>count</key><integer> 12 </integer>\n"
        "  <key>rate</key><real>2.5e1</real>\n"
        "  <key>when</key><date>2026-01-01T00:00:00Z</date>\n"
        "  <key>lonely</key>\n"
        "  <key>texture</key><string>tex/a.png</string>\n"
        "  <stray>ignored</stray>\n"
        "  <key>odd</key><unknown/>\n"
        "  <key>count</key><integer>13</integer>\n"
        "</dict>\n"
        "</plist>\n";
    ValueMap map;
    ASSERT_TRUE(PropertyList::parse_map(xml, map));
    EXPECT_EQ(map["frames"].as_map().at("a.png").as_string(), "0 0 32 32");
    EXPECT_EQ(map["frames"].as_map().at("b.png").as_string(), "32 0 16 16");
    EXPECT_EQ(map["count"].as_int(), 13) << "a repeated key keeps its last value";
    EXPECT_DOUBLE_EQ(map["rate"].as_double(), 25.0);
    EXPECT_EQ(map["when"].as_string(), "2026-01-01T00:00:00Z");
    EXPECT_EQ(map.count("lonely"), 0u) << "a key without a value is dropped";
    EXPECT_EQ(map["texture"].as_string(), "tex/a.png");
    EXPECT_TRUE(map["odd"].is_null());
}

TEST_F(PropertyListTest, MalformedOrMissingDocumentsReadAsEmptyDictionary) {
    // A thousand arrays opened and left unclosed: the parser must give up on them without running
    // out of stack.
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "<array>";
    const struct {
        const char* name;
        std::string xml;
    } cases[] = {
        {"empty", ""},
        {"not xml", "frames = 3"},
        {"unclosed", "<plist><dict><key>a</key><string>x</string>"},
        {"array root", "<plist><array><string>x</string></array></plist>"},
        {"text root", "<plist><string>x</string></plist>"},
        {"empty plist", "<plist/>"},
        {"deep nesting", "<plist>" + deep + "</plist>"},
    };
    for (const auto& c : cases) {
        // The stale entry shows that a failed parse also clears the caller's map, so old values
        // cannot pass for read ones.
        ValueMap map{{"stale", Value(1)}};
        EXPECT_FALSE(PropertyList::parse_map(c.xml, map)) << c.name;
        EXPECT_TRUE(map.empty()) << c.name;
        // The same text by way of a file. An empty result is the one sign of failure here, so it
        // looks the same as a file holding an empty dictionary.
        ASSERT_TRUE(tk::write_file(writable() + "bad.plist", c.xml));
        EXPECT_TRUE(FileUtils::read_value_map(writable() + "bad.plist").empty()) << c.name;
    }
    ValueMap map;
    EXPECT_FALSE(PropertyList::read_map(writable() + "missing.plist", map));
    EXPECT_TRUE(FileUtils::read_value_map("no/such/asset.plist").empty());
}

TEST_F(PropertyListTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string path = writable() + "save.plist";
    ASSERT_TRUE(FileUtils::write_value_map({{"count", Value(1)}}, path));
    const std::string before = tk::read_file(path);

    // Makes the next write fail and then runs out, so the last write to this path succeeds.
    FileUtils::fail_next_writes(1);
    EXPECT_FALSE(FileUtils::write_value_map({{"count", Value(2)}}, path));
    EXPECT_EQ(tk::read_file(path), before);
    EXPECT_EQ(FileUtils::read_value_map(path).at("count").as_int(), 1);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(writable())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u) << "only the save itself is in the folder";

    // A write into a folder that does not exist fails the same way, touching nothing.
    EXPECT_FALSE(FileUtils::write_value_map({{"count", Value(3)}}, writable() + "no/such.plist"));
    EXPECT_TRUE(FileUtils::write_value_map({{"count", Value(4)}}, path));
    EXPECT_EQ(FileUtils::read_value_map(path).at("count").as_int(), 4);
}

TEST_F(PropertyListTest, DictionaryFilesOnExternalStorageLandInTheExternalFolder) {
    std::filesystem::create_directories(FileUtils::external_root() + "velmora_tilo");
    // Writing does not create folders, hence the step before. The sdcard prefix, with or without
    // its leading slash, stands for external_root(), so the write and the read below meet in one
    // file.
    ASSERT_TRUE(FileUtils::write_value_map({{"k", Value("v")}}, "/sdcard/velmora_tilo/x.plist"));
    EXPECT_TRUE(std::filesystem::exists(FileUtils::external_root() + "velmora_tilo/x.plist"));
    EXPECT_EQ(FileUtils::read_value_map("sdcard/velmora_tilo/x.plist").at("k").as_string(), "v");
}

TEST(ValueConversion, ScalarsConvertLenientlyAndContainersReadAsNothing) {
    // Text counts as false when empty, "0" or "FALSE"; "yes" is true though its number is 0.
    // Numbers are read from the front, so "12abc" gives 12. Reals lose their fraction toward zero:
    // -2.75 gives -2, not -3. Values beyond the integer range stop at its end, so 1e30 gives
    // INT64_MAX, as does the text of twenty nines, whose double is 1e20.
    const struct {
        const char* name;
        Value value;
        bool as_bool;
        int64_t as_int64;
        double as_double;
        const char* as_string;
    } cases[] = {
        {"nothing", Value(), false, 0, 0.0, ""},
        {"true", Value(true), true, 1, 1.0, "true"},
        {"false", Value(false), false, 0, 0.0, "false"},
        {"integer", Value(-42), true, -42, -42.0, "-42"},
        {"real", Value(2.75), true, 2, 2.75, "2.75"},
        {"negative real", Value(-2.75), true, -2, -2.75, "-2.75"},
        {"huge real", Value(1e30), true, INT64_MAX, 1e30, "1e+30"},
        {"text number", Value("12abc"), true, 12, 12.0, "12abc"},
        {"text zero", Value("0"), false, 0, 0.0, "0"},
        {"text false", Value("FALSE"), false, 0, 0.0, "FALSE"},
        {"text word", Value("yes"), true, 0, 0.0, "yes"},
        {"empty text", Value(""), false, 0, 0.0, ""},
        {"overflowing text", Value("99999999999999999999"), true, INT64_MAX, 1e20,
         "99999999999999999999"},
        {"array", Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
        {"dictionary", Value(ValueMap{{"a", Value(1)}}), false, 0, 0.0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.as_bool(), c.as_bool) << c.name;
        EXPECT_EQ(c.value.as_int64(), c.as_int64) << c.name;
        EXPECT_DOUBLE_EQ(c.value.as_double(), c.as_double) << c.name;
        EXPECT_EQ(c.value.as_string(), c.as_string) << c.name;
    }
    // Limited again for int: plain narrowing would keep the low 32 bits, all ones, and give -1.
    EXPECT_EQ(Value(static_cast<int64_t>(INT64_MAX)).as_int(), INT_MAX);
    // A copy is deep: changing it leaves the original alone.
    Value original(ValueMap{{"list", Value(ValueVector{Value(1)})}});
    Value copy = original;
    // Changes a vector inside the map: had the copy shared it, the original's list would also have
    // 2 entries.
    copy.map()["list"].vector().push_back(Value(2));
    EXPECT_EQ(original.as_map().at("list").as_vector().size(), 1u);
    EXPECT_EQ(copy.as_map().at("list").as_vector().size(), 2u);
}

}  // namespace
