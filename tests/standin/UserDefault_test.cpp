/*
 * Exercises the static UserDefault store against a real property list file in the fixture's
 * writable folder. Setters return whether the write reached the file, while getters take a
 * fallback and answer from a copy in memory. Because that copy can hide what is on disk, tests
 * call reset() before reading whenever they mean to prove persistence. Others plant a file by hand
 * or compare its bytes directly.
 */
#include "engine/UserDefault.h"
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"
#include "testkit/TestKit.h"

#include <climits>

namespace {

using eng::FileUtils;
using eng::UserDefault;
using eng::Value;

class UserDefaultTest : public tk::Fresh {};

TEST_F(UserDefaultTest, TypedValuesPersistInOneDictionaryFile) {
    EXPECT_TRUE(UserDefault::set_bool("pop_christams_double_coin", false));
    EXPECT_TRUE(UserDefault::set_int("count", -7));
    // This value needs 63 bits, so a trip through a double would round it to INT64_MIN and fail
    // the comparison below.
    EXPECT_TRUE(UserDefault::set_int64("stamp", INT64_MIN + 1));
    EXPECT_TRUE(UserDefault::set_double("ratio", 0.1));
    EXPECT_TRUE(UserDefault::set_string("date", "20260101"));
    // A lone space would be lost if the reader trimmed text.
    EXPECT_TRUE(UserDefault::set_string("blank", " "));

    // Read back from the file, not from the copy in memory.
    UserDefault::reset();
    // The fallback is the opposite of the stored value, so a lost key cannot pass as false.
    EXPECT_FALSE(UserDefault::get_bool("pop_christams_double_coin", true));
    EXPECT_EQ(UserDefault::get_int("count"), -7);
    EXPECT_EQ(UserDefault::get_int64("stamp"), INT64_MIN + 1);
    EXPECT_DOUBLE_EQ(UserDefault::get_double("ratio"), 0.1);
    EXPECT_EQ(UserDefault::get_string("date"), "20260101");
    EXPECT_EQ(UserDefault::get_string("blank", "x"), " ");

    const eng::ValueMap file = FileUtils::read_value_map(writable() + "user_default.plist");
    EXPECT_EQ(file.size(), 6u);
    EXPECT_EQ(file.at("pop_christams_double_coin"), Value(false));
    EXPECT_EQ(file.at("stamp"), Value(static_cast<int64_t>(INT64_MIN + 1)));
}

TEST_F(UserDefaultTest, MissingKeysAndContainerEntriesGiveTheFallback) {
    // A hand-made store with an entry of every awkward kind.
    ASSERT_TRUE(FileUtils::write_value_map({{"list", Value(eng::ValueVector{Value(1)})},
                                            {"dict", Value(eng::ValueMap{{"a", Value(1)}})},
                                            {"text", Value("12abc")},
                                            {"big", Value(static_cast<int64_t>(INT64_MAX))}},
                                           UserDefault::file_path()));
    EXPECT_TRUE(UserDefault::get_bool("bought_christams_package_missing", true));
    EXPECT_EQ(UserDefault::get_int("never", 5), 5);
    EXPECT_EQ(UserDefault::get_string("never", "d"), "d");
    EXPECT_EQ(UserDefault::get_int("list", 3), 3);
    EXPECT_EQ(UserDefault::get_string("dict", "d"), "d");
    // An entry holding a container counts as absent, in line with the getters returning their
    // fallback for it.
    EXPECT_FALSE(UserDefault::has("list"));
    // Leading digits are enough: "12abc" reads as 12, not as the fallback.
    EXPECT_EQ(UserDefault::get_int("text"), 12);
    // Too large a value clamps; plain truncation of INT64_MAX to 32 bits would give -1.
    EXPECT_EQ(UserDefault::get_int("big"), INT_MAX);
    EXPECT_TRUE(UserDefault::get_bool("text"));
}

TEST_F(UserDefaultTest, FailedWriteKeepsTheFileWholeAndTheValueForThisRun) {
    ASSERT_TRUE(UserDefault::set_int("coins", 1));
    const std::string before = tk::read_file(UserDefault::file_path());

    // Arms exactly one failure, used up by the next set_int, so the later write of "lives"
    // succeeds.
    FileUtils::fail_next_writes(1);
    EXPECT_FALSE(UserDefault::set_int("coins", 2));
    EXPECT_EQ(tk::read_file(UserDefault::file_path()), before);
    EXPECT_EQ(UserDefault::get_int("coins"), 2);

    // The next write that works carries the earlier value too.
    EXPECT_TRUE(UserDefault::set_int("lives", 5));
    // Resetting before that successful write would drop the 2, which until then lived only in
    // memory.
    UserDefault::reset();
    EXPECT_EQ(UserDefault::get_int("coins"), 2);
    EXPECT_EQ(UserDefault::get_int("lives"), 5);
}

TEST_F(UserDefaultTest, ChangingTheWritableDirectoryReadsThatFoldersStore) {
    ASSERT_TRUE(UserDefault::set_string("who", "first"));
    tk::TempDir other;
    FileUtils::set_writable_path(other.path());
    // No reset() is called here: changing the path alone must stop the old folder's values from
    // being served.
    EXPECT_FALSE(UserDefault::has("who"));
    ASSERT_TRUE(UserDefault::set_string("who", "second"));
    FileUtils::set_writable_path(writable());
    EXPECT_EQ(UserDefault::get_string("who"), "first");
    FileUtils::set_writable_path(other.path());
    EXPECT_EQ(UserDefault::get_string("who"), "second");
    // Leaves the path on the fixture's folder before the temporary one goes out of scope.
    FileUtils::set_writable_path(writable());
}

TEST_F(UserDefaultTest, UnreadableStoreIsSetAsideNotOverwritten) {
    // Cut off inside the integer, so a lenient parser could still yield 9; the -1 below shows
    // nothing is salvaged.
    const std::string garbage = "<plist><dict><key>coins</key><integer>9";
    ASSERT_TRUE(tk::write_file(UserDefault::file_path(), garbage));
    EXPECT_EQ(UserDefault::get_int("coins", -1), -1);
    ASSERT_TRUE(UserDefault::set_int("lives", 3));
    EXPECT_EQ(tk::read_file(UserDefault::file_path() + UserDefault::kUnreadableSuffix), garbage);
    UserDefault::reset();
    EXPECT_EQ(UserDefault::get_int("lives"), 3);
}

TEST_F(UserDefaultTest, RemovedKeyIsGoneFromTheFile) {
    ASSERT_TRUE(UserDefault::set_bool("a", true));
    // A second key shows that remove() drops one entry and not the whole store.
    ASSERT_TRUE(UserDefault::set_bool("b", true));
    ASSERT_TRUE(UserDefault::remove("a"));
    UserDefault::reset();
    EXPECT_FALSE(UserDefault::has("a"));
    EXPECT_TRUE(UserDefault::get_bool("b"));
}

}  // namespace
