/*
 * Checks how achievement ladders come out of the text asset, how stored counters and paid flags
 * are laid over them, and what paying a row changes. Loading turns a kind's section into a list of
 * rows, chains their ranges, sets the progress and applies the flags by position; the current row
 * is then the first unpaid one. Flags and counters live in files that loading reads, so a test
 * writes them before it loads. The paying tests go through the manager, whose own model and wallet
 * take the changes.
 */
#include "manager/TiloAchievement.h"

#include "engine/FileUtils.h"
#include "foundation/PF.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "support/GameFixture.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Gives each test an empty model. A test that does not call use_asset works on the bundled
// ladders, which the last test does on purpose.
class Achievements : public tk::GameFixture {
protected:
    // The base runs first, since the folder is placed under writable(). The "screen" folder is
    // made here so that use_asset can write straight into it.
    void SetUp() override {
        tk::GameFixture::SetUp();
        assets_ = writable() + "assets/";
        std::filesystem::create_directories(assets_ + "screen");
    }
    // Serves this text as "screen/achievement" in place of the bundled ladders.
    void use_asset(const std::string& text) {
        // A failed ASSERT leaves this helper but not the calling test, so the roots stay as they
        // were when the text could not be written.
        ASSERT_TRUE(tk::write_file(assets_ + "screen/achievement", text));
        // The test's folder is the sole root, with no bundled one behind it as in
        // OwnAssetsFixture. A kind absent from the text is therefore really absent, which the
        // default-row test needs.
        eng::FileUtils::set_asset_roots({assets_});
    }
    // The same tag opens and closes a section, and the lines must bring their own line ends:
    // section("ad", "1,same,1\r\n") gives "[ad]\r\n1,same,1\r\n[ad]\r\n".
    static std::string section(const std::string& kind, const std::string& lines) {
        return "[" + kind + "]\r\n" + lines + "[" + kind + "]\r\n";
    }

    // Separate from manager().achievement, though both use the same flag and counter files. The
    // paying tests take the manager's model, because that is the one the manager saves.
    TiloAchievement achievement;
    std::string assets_;
};

// The short form is "target,item,count"; the long form puts a whole reward string after "::" and
// leaves item empty and count 0. Anything else falls back to 10, "same", 1 with an empty reward.
// Numbers are read up to the first other character, so "7x" is 7 and "abc" is 0, while reward
// keeps the count's text as written ("3y").
TEST_F(Achievements, RowLinesParseInTheirShortAndLongForms) {
    struct Case {
        const char* line;
        int64_t target;
        const char* item;
        int64_t count;
        const char* reward;
    } const cases[] = {
        {"10,coin_normal,50", 10, "coin_normal", 50, "coin_normal,50"},
        {"20,hammer,2,ignored,too", 20, "hammer", 2, "hammer,2"},
        {"30,bomb,02", 30, "bomb", 2, "bomb,02"},  // the count as written
        {"7x,same,3y", 7, "same", 3, "same,3y"},
        {"abc,same,1", 0, "same", 1, "same,1"},
        {"60::coin_big,1;life_one,1", 60, "", 0, "coin_big,1;life_one,1"},
        {"50::coin_normal,100;hammer,1::note", 50, "", 0, "coin_normal,100;hammer,1"},
        {"::coin_normal,5", 0, "", 0, "coin_normal,5"},
        {"40::", 40, "", 0, ""},
        {"12345", 10, "same", 1, ""},      // no "::" and one field: defaults, pays nothing
        {"12,hammer", 10, "same", 1, ""},  // two fields: defaults
        {"", 10, "same", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The id is whatever the caller passes; 3 differs from a default 0, so a dropped argument
        // would show.
        const TiloAchievementOne row(3, c.line);
        EXPECT_EQ(row.id, 3);
        EXPECT_EQ(row.target, c.target);
        EXPECT_EQ(row.item, c.item);
        EXPECT_EQ(row.count, c.count);
        EXPECT_EQ(row.reward, c.reward);
        // A row built alone starts its range at 1 and is unpaid. of_load sets the real range and
        // flag afterwards.
        EXPECT_EQ(row.from, 1);
        EXPECT_FALSE(row.awarded);
    }
}

// A row's range starts one above the target listed before it: 10 then 30 gives 11, 30 then 60
// gives 31. Lines of up to four characters are dropped before the rows are numbered.
TEST_F(Achievements, SectionRowsTakeTheirRangesFromThePreviousTarget) {
    use_asset(section("star",
                      "10,coin_normal,50\r\n\t30, hammer ,1\r\nabcd\r\n\r\n"
                      "60::coin_big,1;life_one,1\r\n5,same,1\r\n"));
    achievement.of_load("star", 17, achievement.star_list);
    const auto& rows = achievement.star_list;
    // An ASSERT, because the loop below indexes want by the row number and would run past its four
    // entries.
    ASSERT_EQ(rows.size(), 4u);  // the four-character line and the empty one are no rows
    const struct {
        int64_t target, from;
        const char* reward;
    } want[] = {{10, 1, "coin_normal,50"},
                {30, 11, "hammer,1"},  // blanks and tabs are cleaned out of the section
                {60, 31, "coin_big,1;life_one,1"},
                {5, 61, "same,1"}};  // listed order decides, whatever the targets
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // Ids count the kept rows, not the source lines: "60::" stands on the fifth line but
        // becomes row 2. The paid flags are matched by this position.
        EXPECT_EQ(rows[i].id, static_cast<int64_t>(i));
        EXPECT_EQ(rows[i].target, want[i].target);
        EXPECT_EQ(rows[i].from, want[i].from);
        EXPECT_EQ(rows[i].reward, want[i].reward);
        EXPECT_EQ(rows[i].progress, 17);
        EXPECT_FALSE(rows[i].awarded);
    }
}

// Twenty nines do not fit 64 bits, so the target is held at INT64_MAX. Adding one for the next
// row's start would overflow a signed number, hence that start stays at INT64_MAX as well.
TEST_F(Achievements, ARowAfterTheLargestTargetStartsItsRangeThere) {
    use_asset(section("star", "99999999999999999999,hammer,1\r\n10,hammer,1\r\n"));
    achievement.of_load("star", 0, achievement.star_list);
    ASSERT_EQ(achievement.star_list.size(), 2u);
    EXPECT_EQ(achievement.star_list[0].target, INT64_MAX);
    EXPECT_EQ(achievement.star_list[1].from, INT64_MAX);
}

// A loaded list holds at least one row, so of_get_last has something to return. This row has
// target 100 and pays "same,1", unlike a malformed line, which gives target 10 and an empty
// reward.
TEST_F(Achievements, SectionWithoutUsableLinesGivesOneDefaultRow) {
    struct Case {
        const char* name;
        std::string asset;
    } const cases[] = {
        {"no such section", section("star", "10,coin_normal,50\r\n")},
        {"empty section", section("ad", "")},
        {"only short lines", section("ad", "abcd\r\n1,a\r\n")},
        {"no asset", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use_asset(c.asset);
        achievement.of_load("ad", 4, achievement.ad_list);
        // The same list is loaded in each case; a size of 1 also shows that loading replaces the
        // rows instead of adding to them.
        ASSERT_EQ(achievement.ad_list.size(), 1u);
        const TiloAchievementOne& row = achievement.ad_list[0];
        EXPECT_EQ(row.id, 0);
        EXPECT_EQ(row.target, 100);
        EXPECT_EQ(row.from, 1);
        EXPECT_EQ(row.progress, 4);
        EXPECT_EQ(row.item, "same");
        EXPECT_EQ(row.count, 1);
        EXPECT_EQ(row.reward, "same,1");
    }
}

// Flags are split at commas and matched with rows by position. Just the exact text "true" counts,
// so " true" and "TRUE" leave a row unpaid; missing flags mean unpaid and surplus ones are
// ignored.
TEST_F(Achievements, PaidFlagsApplyByPositionAndPickTheCurrentRow) {
    use_asset(section("level", "5,coin_normal,10\r\n10,coin_normal,20\r\n20,hammer,1\r\n"));
    struct Case {
        const char* flags;
        bool paid[3];
        // The first unpaid row wins even when a later one is paid: "false,true," gives 0.
        int64_t current;  // index of of_get_last's row
    } const cases[] = {
        {"", {false, false, false}, 0},
        {"true,false,", {true, false, false}, 1},
        {"false,true,", {false, true, false}, 0},
        {"true,true,true,", {true, true, true}, 2},  // all paid: the last row
        {"true,true,true,true,true,", {true, true, true}, 2},
        {"true, true,TRUE,", {true, false, false}, 1},
        {"true", {true, false, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Must come before of_load, which reads the flag file while it builds the rows.
        PF::save_string("achieve_level.saved", c.flags);
        achievement.of_load("level", 8, achievement.level_list);
        ASSERT_EQ(achievement.level_list.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(achievement.level_list[i].awarded, c.paid[i]);
        TiloAchievementOne* current = achievement.of_get_last("level");
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->id, c.current);
        // Both overloads must return the same element of the list, not equal copies, since callers
        // mark the row through this pointer.
        EXPECT_EQ(current, TiloAchievement::of_get_last(achievement.level_list));
    }
}

TEST_F(Achievements, KindsSelectTheirListsAndUnknownKindsTheSecondMapBoxes) {
    // The lists must be filled first: front() on an empty vector is undefined. With no flags
    // saved, the front row is also the current one.
    achievement.of_reset_data(3);
    const struct {
        const char* kind;
        std::vector<TiloAchievementOne>* list;
    } cases[] = {
        {"star", &achievement.star_list},
        {"level", &achievement.level_list},
        {"ad", &achievement.ad_list},
        {"magicused", &achievement.magicused_list},
        {"succ_box", &achievement.succ_box_list},
        {"succ_box_002", &achievement.succ_box_002_list},
        {"ads", &achievement.succ_box_002_list},
        {"", &achievement.succ_box_002_list},
        {"Star", &achievement.succ_box_002_list},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Compares addresses, so two lists with equal rows cannot be mistaken for one another.
        // Kinds match whole and by case, which is why "Star" and "ads" land in the last list.
        EXPECT_EQ(&achievement.of_get_list(c.kind), c.list);
        EXPECT_EQ(achievement.of_get_last(c.kind), &c.list->front());
    }
}

// Before the first load the lists are empty and the answer is null, so a caller has to check the
// pointer.
TEST_F(Achievements, CurrentRowIsNoneBeforeTheFirstRebuild) {
    for (const char* kind : {"star", "level", "ad", "magicused", "succ_box", "succ_box_002"})
        EXPECT_EQ(achievement.of_get_last(kind), nullptr) << kind;
    std::vector<TiloAchievementOne> empty;
    EXPECT_EQ(TiloAchievement::of_get_last(empty), nullptr);
}

TEST_F(Achievements, RebuildGivesEachListItsProgress) {
    use_asset(section("star", "10,coin_normal,50\r\n") + section("level", "10,same,1\r\n") +
              section("ad", "10,same,1\r\n") + section("magicused", "10,same,1\r\n") +
              section("succ_box", "10::same,1\r\n") + section("succ_box_002", "10::same,1\r\n"));
    // Three kinds take their progress from counter files, where "x" reads as 0. The level ladder
    // and both box ladders take the number given to of_reset_data.
    PF::save_string(TiloAchievement::kCountStars, "14");
    PF::save_string(TiloAchievement::kCountAd, "3");
    PF::save_string(TiloAchievement::kCountMagicUsed, "x");
    achievement.of_reset_data(27);
    const struct {
        const char* kind;
        int64_t progress;
    } cases[] = {{"star", 14},     {"level", 27},    {"ad", 3},
                 {"magicused", 0}, {"succ_box", 27}, {"succ_box_002", 27}};
    for (const auto& c : cases) {
        const auto& list = achievement.of_get_list(c.kind);
        ASSERT_EQ(list.size(), 1u) << c.kind;
        EXPECT_EQ(list[0].progress, c.progress) << c.kind;
    }

    // A second rebuild replaces the rows rather than adding to them.
    achievement.of_reset_data(28);
    EXPECT_EQ(achievement.level_list.size(), 1u);
    EXPECT_EQ(achievement.level_list[0].progress, 28);
}

// Adding rewrites the file as a plain number: "12abc" becomes "13". At INT64_MAX the counter stays
// put instead of wrapping to a negative value.
TEST_F(Achievements, CountersReadAndAddOneOnAnyFile) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        int64_t value;
        const char* after_add;
    } const cases[] = {
        {"missing", nullptr, 0, "1"},
        {"empty", "", 0, "1"},
        {"number", "41", 41, "42"},
        {"leading blank", " 7", 7, "8"},
        {"number and text", "12abc", 12, "13"},
        {"text", "abc", 0, "1"},
        {"negative", "-3", -3, "-2"},
        {"at the top of the range", "9223372036854775807", INT64_MAX, "9223372036854775807"},
        {"beyond the range", "99999999999999999999", INT64_MAX, "9223372036854775807"},
    };
    const std::string key = "pub_save_key_achieve_count_ad";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is also the file's name. Removing it first keeps the previous case's count out
        // of this one and is what makes the "missing" case.
        std::filesystem::remove(writable() + key);
        if (c.text != nullptr) PF::save_string(key, c.text);
        EXPECT_EQ(TiloAchievement::of_load_key(key), c.value);
        TiloAchievement::of_add_key(key);
        EXPECT_EQ(PF::read_string(key), c.after_add);
    }
}

TEST_F(Achievements, SaveWritesOneFlagFilePerKind) {
    use_asset(section("star", "1,same,1\r\n2,same,1\r\n3,same,1\r\n") +
              section("ad", "1,same,1\r\n"));
    achievement.of_reset_data(1);
    achievement.star_list[1].awarded = true;
    achievement.of_save();
    EXPECT_EQ(PF::read_string("achieve_star.saved"), "false,true,false,");
    EXPECT_EQ(PF::read_string("achieve_ad.saved"), "false,");
    // This kind has no section in the asset, so the single flag belongs to its default row.
    EXPECT_EQ(PF::read_string("achieve_succ_box_002.saved"), "false,");

    // Flags survive a rebuild.
    achievement.of_reset_data(1);
    EXPECT_TRUE(achievement.star_list[1].awarded);
    // Row 0 is still unpaid, so it stays current although row 1 is paid.
    EXPECT_EQ(achievement.of_get_last("star")->id, 0);

    // An empty list writes the empty text.
    TiloAchievement::of_save("level", {});
    EXPECT_TRUE(std::filesystem::exists(writable() + "achieve_level.saved"));
    EXPECT_EQ(PF::read_string("achieve_level.saved"), "");
}

TEST_F(Achievements, PayingAppliesTheRewardMarksTheRowPaidAndSavesEveryList) {
    use_asset(section("star", "10::coin_normal,50;hammer,2\r\n30,bomb,1\r\n"));
    TiloMagic& wallet = *manager().magic;
    wallet.pub_money1 = 100;
    wallet.of_get_magic("hammer")->own_count = 1;
    TiloAchievement& model = *manager().achievement;
    model.of_reset_data(1);
    TiloAchievementOne* row = model.of_get_last("star");
    ASSERT_NE(row, nullptr);
    // Takes the row that sits in the model's list, so the paid mark lands where the save reads it.
    // The reward adds 50 coins to 100 and 2 hammers to 1.
    manager().of_achievement_award_do(*row);
    EXPECT_EQ(wallet.pub_money1, 150);
    EXPECT_EQ(wallet.of_get_magic("hammer")->own_count, 3);
    EXPECT_TRUE(model.star_list[0].awarded);
    EXPECT_EQ(PF::read_string("achieve_star.saved"), "true,false,");
    // No "level" section is served here, so this is the default row's flag; it proves that lists
    // other than the paid one were written too.
    EXPECT_EQ(PF::read_string("achieve_level.saved"), "false,");
    EXPECT_EQ(model.of_get_last("star")->id, 1);

    // The wallet was saved: a fresh one reads the reward back.
    TiloMagic reread;
    reread.of_load();
    EXPECT_EQ(reread.pub_money1, 150);

    // Paying is not guarded: the screens check the flag first.
    manager().of_achievement_award_do(model.star_list[0]);
    EXPECT_EQ(wallet.pub_money1, 200);
    EXPECT_EQ(wallet.of_get_magic("hammer")->own_count, 5);
}

// "12345" is long enough to be kept as a line but has no fields, so its reward is empty. Payment
// follows the reward text, and the row is still marked so that the ladder moves on.
TEST_F(Achievements, PayingARowWithoutRewardPaysNothingButMarksIt) {
    use_asset(section("ad", "12345\r\n"));
    TiloMagic& wallet = *manager().magic;
    wallet.pub_money1 = 100;
    TiloAchievement& model = *manager().achievement;
    model.of_reset_data(1);
    TiloAchievementOne* row = model.of_get_last("ad");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->reward, "");
    manager().of_achievement_award_do(*row);
    EXPECT_EQ(wallet.pub_money1, 100);
    EXPECT_EQ(PF::read_string("achieve_ad.saved"), "true,");
}

TEST_F(Achievements, BundledLaddersAreUsableRewardStrings) {
    const std::set<std::string> names = {
        "coin_big",       "coin_little", "coin_normal",    "hammer",         "bomb",    "same",
        "beforelineline", "beforesame",  "beforebombbomb", "life_unlimited", "life_one"};
    achievement.of_reset_data(1);
    for (const char* kind : {"star", "level", "ad", "magicused", "succ_box", "succ_box_002"}) {
        SCOPED_TRACE(kind);
        const auto& list = achievement.of_get_list(kind);
        ASSERT_GE(list.size(), 2u);  // its own rows, not the one default row
        for (size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            if (i > 0) {
                // Targets must rise, since a row starts one above the previous target; a lower one
                // would start beyond its own end, as the 5 after 60 does in the range test.
                EXPECT_GT(list[i].target, list[i - 1].target);
            }
            ASSERT_FALSE(list[i].reward.empty());
            for (const std::string& item : PF::spilt(list[i].reward, ";")) {
                const std::vector<std::string> parts = PF::spilt(item, ",");
                // Stops before parts[1] is read when an item is not exactly a name and a count.
                ASSERT_EQ(parts.size(), 2u) << item;
                EXPECT_TRUE(names.count(parts[0])) << item;
                EXPECT_GT(PF::to_int(parts[1]), 0) << item;
            }
        }
    }
}

}  // namespace
