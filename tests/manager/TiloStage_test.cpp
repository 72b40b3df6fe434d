/*
 * Checks how a stage list text becomes levels and groups, and how a player's progress is saved and
 * laid over them. of_init builds the points and groups from the list, and of_load_stage then
 * applies the save lines to those points, so the list has to come first. Group fields are stored
 * values that of_refresh_group_info brings up to date after points change. Indexes start at 0 and
 * level numbers at 1, so points[39] is level 40, and methods differ in which of the two they take.
 * The last tests run the same rules over the bundled list.
 */
#include "manager/TiloStage.h"

#include "engine/FileUtils.h"
#include "foundation/PF.h"
#include "support/GameFixture.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A stage list text with the three sections (each left out when null).
std::string stage_list(const char* stage, const char* group = nullptr, const char* boss = nullptr) {
    // The extra breaks around the stage and group contents leave empty lines, which must not count
    // as levels or groups.
    std::string text;
    if (boss != nullptr) text += std::string("[boss]") + boss + "[boss]\n";
    if (stage != nullptr) text += std::string("[stage]\n") + stage + "\n[stage]\n";
    if (group != nullptr) text += std::string("[group]\n") + group + "\n[group]\n";
    return text;
}

class TiloStageTest : public tk::GameFixture {
protected:
    void SetUp() override {
        tk::GameFixture::SetUp();
        // The mode is part of the save key, so this value has to match the "001" in the key used
        // by saved() and save().
        manager().mode_id = "001";
    }
    static std::string saved() { return PF::read_string("vexo_tilo_save2_001"); }
    // Returns nothing because ASSERT_TRUE can only be used in a void function. A failed save ends
    // this helper, not the test that called it.
    static void save(const std::string& text) {
        ASSERT_TRUE(PF::save_string("vexo_tilo_save2_001", text));
    }
    // A list of n levels "l1" .. "ln", the first opened by the list.
    static TiloStage levels(int n) {
        std::string lines;
        for (int i = 1; i <= n; ++i) lines += "false,l" + std::to_string(i) + "\n";
        TiloStage stage;
        stage.of_init(stage_list(lines.c_str()));
        return stage;
    }
};

TEST_F(TiloStageTest, StageLinesGiveLevelsInOrderWithTheirNumbersAndFlags) {
    // A line without a comma still takes a slot, but does not use up a number: in the second case
    // the slots are numbered 1, 1, 2, so c.txt sits at index 2 with number 2. Slot and number can
    // therefore differ once a line is broken.
    const struct {
        const char* name;
        const char* stage;  // null: no stage section at all
        std::vector<std::string> files;
        std::vector<int64_t> numbers;
        std::vector<bool> opened;
    } cases[] = {
        {"first level always open",
         "false,a.txt\ntrue,b.txt\nfalse,c.txt",
         {"a.txt", "b.txt", "c.txt"},
         {1, 2, 3},
         {true, true, false}},
        {"line without comma keeps its place",
         "false,a.txt\nx\nfalse,c.txt",
         {"a.txt", "", "c.txt"},
         {1, 1, 2},
         {true, false, false}},
        {"extra fields ignored, only exact true opens",
         "false,a,9,9\nTrue,b\nTRUE,c",
         {"a", "b", "c"},
         {1, 2, 3},
         {true, false, false}},
        {"missing section gives one open level", nullptr, {""}, {1}, {true}},
        {"blanks and blank lines are cleaned",
         "false, a\n\n\n  true,b\t",
         {"a", "b"},
         {1, 2},
         {true, true}},
    };
    for (const auto& c : cases) {
        TiloStage stage;
        stage.of_init(stage_list(c.stage));
        // Stops the test on a wrong size, since the loop would otherwise index past the end.
        ASSERT_EQ(stage.points.size(), c.files.size()) << c.name;
        for (size_t i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(stage.points[i].file_name, c.files[i]) << c.name << " #" << i;
            EXPECT_EQ(stage.points[i].level_no, c.numbers[i]) << c.name << " #" << i;
            EXPECT_EQ(stage.points[i].opened, c.opened[i]) << c.name << " #" << i;
        }
    }
}

TEST_F(TiloStageTest, BossLevelsAreWholeNumbersOfTheBossLine) {
    TiloStage stage;
    stage.of_init(stage_list("false,a", nullptr, "5,10"));
    // The commas at both ends let a level be matched as a whole item. Level 1 must not be found
    // inside 10, which a plain text search for "1" would do.
    EXPECT_EQ(stage.boss_list, ",5,10,");
    EXPECT_TRUE(stage.of_is_boss_stage(5));
    EXPECT_TRUE(stage.of_is_boss_stage(10));
    EXPECT_FALSE(stage.of_is_boss_stage(1));
    EXPECT_FALSE(stage.of_is_boss_stage(0));

    TiloStage none;
    none.of_init(stage_list("false,a"));
    EXPECT_EQ(none.boss_list, ",,");
    EXPECT_FALSE(none.of_is_boss_stage(0));
}

TEST_F(TiloStageTest, GroupsOpenWithTheirLevelsAndCountStarsOfLevelsThatExist) {
    std::string lines;
    for (int i = 1; i <= 45; ++i) lines += "false,l" + std::to_string(i) + "\n";
    TiloStage stage;
    // Four lines give three groups: "false,5" has too few fields and is dropped, while "x,y,z" has
    // enough and stays, with its first level read as 0.
    stage.of_init(stage_list(lines.c_str(), "true,1,36\nfalse,37,72\nfalse,5\nx,y,z"));
    ASSERT_EQ(stage.groups.size(), 3u) << "a line of two fields adds no group";
    EXPECT_EQ(stage.groups[2].first_level, 0) << "a non-number reads 0";
    EXPECT_FALSE(stage.groups[1].opened);
    // The maximum is three stars for each level in the range that exists: 36 levels give 108, and
    // 37 to 45 are 9 levels, giving 27, although the range runs to 72.
    EXPECT_EQ(stage.groups[0].star_max, 36 * 3);
    EXPECT_EQ(stage.groups[1].star_max, 9 * 3) << "only levels 37..45 exist";

    stage.points[39].opened = true;  // level 40
    stage.points[39].stars = 2;
    // Level 40 lies in 37 to 72, so this call opens the second group and sums its stars to 2.
    stage.of_refresh_group_info();
    EXPECT_TRUE(stage.groups[1].opened);
    EXPECT_EQ(stage.groups[1].star_sum, 2);
    stage.points[39].opened = false;
    stage.of_refresh_group_info();
    EXPECT_TRUE(stage.groups[1].opened) << "a group is never closed again";

    // Level 40 is in the group at index 1, as its 4th level (40 - 37 + 1), and the group is shown
    // as "2". Level 100 is in no group: it gets background 0, keeps its own number and has an
    // empty group text.
    EXPECT_EQ(stage.of_get_game_back_tex_by_level(40), "background/back_game1.jpg");
    EXPECT_EQ(stage.of_get_game_back_tex_by_level(100), "background/back_game0.jpg");
    EXPECT_EQ(stage.of_get_game_level_string_by_level(40), "4");
    EXPECT_EQ(stage.of_get_game_level_string_by_level(100), "100");
    EXPECT_EQ(stage.of_get_game_group_string_by_level(40), "2");
    EXPECT_EQ(stage.of_get_game_group_string_by_level(100), "");
    // The group lookup still answers 1 for a level outside every group, so its result alone does
    // not prove that the level belongs there.
    EXPECT_EQ(stage.of_get_current_group_by_level(100), 1);
}

TEST_F(TiloStageTest, ALevelsPlaceInAGroupFromTheSmallestNumberOnSaturates) {
    TiloStage stage;
    stage.of_init(
        stage_list("false,a\nfalse,b\nfalse,c", "true,-9223372036854775808,1\nfalse,2,9"));
    ASSERT_EQ(stage.groups[0].first_level, INT64_MIN);
    // The place is level - first + 1. With the smallest 64-bit number as first, even level 0 gives
    // a result too big for the type, so it stops at the largest value instead of overflowing.
    EXPECT_EQ(stage.of_get_game_level_string_by_level(1), "9223372036854775807");
    EXPECT_EQ(stage.of_get_game_level_string_by_level(0), "9223372036854775807");
    // Written as a subtraction because the positive digits alone do not fit a signed 64-bit
    // literal. Here level and first are equal, so the place is 1.
    EXPECT_EQ(stage.of_get_game_level_string_by_level(-9223372036854775807 - 1), "1");
    // Level 3 is beyond the first group's end at 1, so the second group counts: 3 - 2 + 1 = 2.
    EXPECT_EQ(stage.of_get_game_level_string_by_level(3), "2");
}

TEST_F(TiloStageTest, SelectionTakesTheLastGroupHoldingTheLevelBackgroundTheFirst) {
    TiloStage stage;
    // The ranges overlap from 5 to 10, so level 10 is in both groups and shows which one each
    // method prefers.
    stage.of_init(stage_list("false,a\nfalse,b\nfalse,c", "true,1,10\nfalse,5,12"));
    stage.of_refresh_group_selected_by_level(10);
    EXPECT_EQ(stage.group_selected, 1);
    EXPECT_EQ(stage.group_selected_first, 5);
    EXPECT_EQ(stage.group_selected_last, 12);
    EXPECT_EQ(stage.of_get_game_back_tex_by_level(10), "background/back_game0.jpg");

    stage.of_refresh_group_selected_by_level(40);
    EXPECT_EQ(stage.group_selected, 1) << "no group holds 40: the selection stays";

    stage.of_refresh_group_selected_by_level(2);
    EXPECT_EQ(stage.group_selected, 0);
    // The group runs to 10 but the list has only 3 levels. The answer is a level number, not an
    // index, and it is the highest open one: opening level 3 gives 3 even though level 2 is still
    // closed.
    EXPECT_EQ(stage.of_get_current_group_max_level_opened(), 1);
    stage.points[2].opened = true;
    EXPECT_EQ(stage.of_get_current_group_max_level_opened(), 3);

    // An index beyond the two groups must not be used to read one; the pictures numbered 1 are
    // given instead.
    stage.group_selected = 7;
    EXPECT_EQ(stage.of_get_game_back_tex(), "pic_background/background_game1.png");
    EXPECT_EQ(stage.of_get_game_title_tex(), "title_group1.png");
}

TEST_F(TiloStageTest, ProgressSaveRoundTripKeepsEveryFieldWithoutTrailingBreak) {
    TiloStage stage = levels(3);
    // The values follow the field order: file name, number, opened, stars, best score, extra
    // count, extra flag, play count.
    stage.points[0] = {"l1", 1, true, 3, 45230, 4, true, 7};
    stage.points[1] = {"l2", 2, true, 1, 80, 0, false, 2};
    stage.of_save_stage();
    // The file name is not saved, so a line finds its level by number alone. No break follows the
    // last line.
    EXPECT_EQ(saved(), "1,true,3,45230,4,true,7\n2,true,1,80,0,false,2\n3,false,0,0,0,false,0");

    TiloStage loaded = levels(3);
    loaded.of_load_stage();
    // Only the first two levels are compared, since loading changes the third: it was saved closed
    // but comes back open because level 2 has a score of 80.
    for (size_t i = 0; i < 2; ++i) {
        const TiloStagePoint& a = stage.points[i];
        const TiloStagePoint& b = loaded.points[i];
        EXPECT_EQ(a.opened, b.opened) << i;
        EXPECT_EQ(a.stars, b.stars) << i;
        EXPECT_EQ(a.best_score, b.best_score) << i;
        EXPECT_EQ(a.extra_count, b.extra_count) << i;
        EXPECT_EQ(a.extra_flag, b.extra_flag) << i;
        EXPECT_EQ(a.play_count, b.play_count) << i;
    }
    EXPECT_TRUE(loaded.points[2].opened) << "level 3 follows a scored level";

    TiloStage empty;
    // Saving a stage without levels replaces the earlier text with an empty one.
    empty.of_save_stage();
    EXPECT_EQ(saved(), "");
}

TEST_F(TiloStageTest, SaveLinesApplyToTheirLevelAndOpenTheLevelAfterAScore) {
    // Six fields are enough: the missing play count reads as 0. A line of five is rejected as
    // damaged in the next test.
    save("3,false,2,900,0,false");
    TiloStage stage = levels(5);
    stage.points[2].opened = true;  // as the stage list may give it
    stage.of_load_stage();
    EXPECT_EQ(stage.points[2].stars, 2);
    EXPECT_EQ(stage.points[2].best_score, 900);
    EXPECT_EQ(stage.points[2].play_count, 0);
    EXPECT_TRUE(stage.points[2].opened) << "false never closes a level";
    EXPECT_TRUE(stage.points[3].opened) << "the level after a scored one opens";
    // Opening goes one level beyond a scored one and no further: level 4 is now open but has no
    // score, so level 5 stays closed.
    EXPECT_FALSE(stage.points[4].opened);
}

TEST_F(TiloStageTest, DamagedSaveLinesAreSkippedAndLeaveEveryLevelAsItWas) {
    // A line counts whole or not at all. Even when only the last field is bad, as with the empty
    // play count, the good fields before it must not be stored, so all are checked before any is
    // applied.
    const struct {
        const char* line;
        const char* why;
    } damaged[] = {
        {"9,true,3,500,0,false,1", "beyond the list"},
        {"0,true,3,500,0,false,1", "level 0"},
        {"-2,true,3,500,0,false,1", "negative level"},
        {"x,true,3,500,0,false,1", "level is no number"},
        {"2,true,3,500,0", "five fields"},
        {"2,true,three,500,0,false,1", "stars no number"},
        {"2,true,3,,0,false,1", "empty best score"},
        {"2,true,3,500,-,false,1", "extra count is only a sign"},
        {"2,true,3,500,0,false,", "empty play count"},
    };
    for (const auto& d : damaged) {
        // Level 2's own good line comes first; the damaged line must not overwrite it.
        save(std::string("2,true,2,700,0,false,4\n") + d.line + "\n3,true,1,50,0,false,1");
        TiloStage stage = levels(5);
        stage.of_load_stage();
        EXPECT_EQ(stage.points[1].stars, 2) << d.why;
        EXPECT_EQ(stage.points[1].best_score, 700) << d.why;
        EXPECT_EQ(stage.points[1].play_count, 4) << d.why;
        EXPECT_EQ(stage.points[2].best_score, 50) << d.why << ": later lines still apply";
        EXPECT_FALSE(stage.points[4].opened) << d.why;
    }
}

TEST_F(TiloStageTest, SaveFieldsReadTheirLeadingNumberAndFlagsOnlyTrue) {
    // A field needs digits at its start, after blanks or a sign, and what follows them is ignored:
    // "700 points" is 700 and "+5" is 5. Level 1 has no line here, so no score before level 2 can
    // open it.
    save("2x,yes,2*,700 points,+5,maybe,7x\n3,false, 3, 90,0,true, 1");
    TiloStage stage = levels(5);
    stage.of_load_stage();
    const TiloStagePoint& two = stage.points[1];
    EXPECT_FALSE(two.opened) << "a flag that is not true leaves the level as the list set it";
    EXPECT_EQ(two.stars, 2);
    EXPECT_EQ(two.best_score, 700);
    EXPECT_EQ(two.extra_count, 5);
    EXPECT_FALSE(two.extra_flag);
    EXPECT_EQ(two.play_count, 7);
    const TiloStagePoint& three = stage.points[2];
    EXPECT_EQ(three.stars, 3) << "blanks before a number are skipped";
    EXPECT_EQ(three.best_score, 90);
    EXPECT_TRUE(three.extra_flag);
    EXPECT_EQ(three.play_count, 1);
    EXPECT_TRUE(three.opened) << "the level after a scored one opens";
    EXPECT_TRUE(stage.points[3].opened);
}

TEST_F(TiloStageTest, StarsAreClampedToZeroToThreeOnLoad) {
    // Stars of 7 become 3 and -2 becomes 0. The third value is too large for 64 bits and must also
    // end at 3, not wrap round to a negative number. The sum is 3 + 0 + 3 = 6.
    save(
        "1,true,7,100,0,false,1\n2,true,-2,100,0,false,1\n3,true,99999999999999999999,1,0,false,1");
    TiloStage stage = levels(3);
    stage.of_load_stage();
    EXPECT_EQ(stage.points[0].stars, 3);
    EXPECT_EQ(stage.points[1].stars, 0);
    EXPECT_EQ(stage.points[2].stars, 3);
    EXPECT_EQ(stage.of_get_star_count_all(), 6);
}

TEST_F(TiloStageTest, StageLineWithoutFileNameNeverShiftsOrWipesOthersProgress) {
    TiloStage stage;
    // The broken line takes index 1, so c is at index 2 and d at index 3. Progress must return to
    // those same slots after a save and a load.
    stage.of_init(stage_list("false,a\nbroken\nfalse,c\nfalse,d"));
    stage.points[0].stars = 3;
    stage.points[0].best_score = 1000;
    stage.points[2].opened = true;
    stage.points[2].stars = 2;
    stage.points[2].best_score = 600;
    stage.of_save_stage();

    TiloStage loaded;
    loaded.of_init(stage_list("false,a\nbroken\nfalse,c\nfalse,d"));
    loaded.of_load_stage();
    EXPECT_EQ(loaded.points[0].stars, 3) << "the broken line does not claim level 1's line";
    EXPECT_EQ(loaded.points[0].best_score, 1000);
    EXPECT_EQ(loaded.points[2].stars, 2) << "level c keeps its own progress";
    EXPECT_EQ(loaded.points[2].best_score, 600);
    EXPECT_EQ(loaded.points[1].best_score, 0);
    EXPECT_TRUE(loaded.points[3].opened) << "d follows the scored c";
}

TEST_F(TiloStageTest, PassedNextAndOpenedMaximums) {
    TiloStage stage = levels(4);
    // These methods return indexes. A level counts as passed when it is open and has a score, and
    // -1 means none. The next index is the passed one plus 1, so with none passed it is 0.
    EXPECT_EQ(stage.of_get_passed_index_max(), -1);
    EXPECT_EQ(stage.of_get_next_index_max(), 0) << "no level passed: the first one starts";
    EXPECT_EQ(stage.of_get_opened_index_max(), 0);

    stage.points[0].best_score = 10;
    stage.points[1].opened = true;
    stage.points[1].best_score = 20;
    stage.points[2].opened = true;
    EXPECT_EQ(stage.of_get_passed_index_max(), 1);
    EXPECT_EQ(stage.of_get_next_index_max(), 2);
    EXPECT_EQ(stage.of_get_opened_index_max(), 2);

    stage.points[3].opened = true;
    stage.points[3].best_score = 5;
    // Index 3 is passed, and 3 + 1 would lie beyond the four levels, so the result is held at 3.
    EXPECT_EQ(stage.of_get_next_index_max(), 3) << "at most the last index";

    stage.points[3].opened = false;
    EXPECT_EQ(stage.of_get_passed_index_max(), 1) << "a closed level is never passed";

    TiloStage none;
    // With no levels the next index is -1, but the opened maximum is still 0, which is not a valid
    // index into an empty list.
    EXPECT_EQ(none.of_get_next_index_max(), -1);
    EXPECT_EQ(none.of_get_opened_index_max(), 0);
}

TEST_F(TiloStageTest, GroupGateAsksForStarsOnlyAtTheGroupsLastLevel) {
    std::string lines;
    for (int i = 1; i <= 40; ++i) lines += "false,l" + std::to_string(i) + "\n";
    TiloStage stage;
    stage.of_init(stage_list(lines.c_str(), "true,1,36\nfalse,37,72"));
    // The argument is the index of the level to open, so 36 means level 37, the first after the
    // group ending at 36. Index 0 has no level before it, and 40 is one past the last index; both
    // are refused.
    EXPECT_FALSE(stage.of_can_open_next(0));
    EXPECT_FALSE(stage.of_can_open_next(40));
    EXPECT_FALSE(stage.of_can_open_next(-1));
    EXPECT_TRUE(stage.of_can_open_next(36)) << "groups of the list need 0 stars";

    stage.groups[0].star_need = 5;
    stage.points[0].stars = 3;
    // Three stars are fewer than the five needed. Two more below make exactly five, which is
    // enough. No refresh is called between, so the gate counts stars from the points, not from the
    // stored sum.
    EXPECT_FALSE(stage.of_can_open_next(36));
    EXPECT_TRUE(stage.of_can_open_next(35)) << "inside the group";
    stage.points[1].stars = 2;
    EXPECT_TRUE(stage.of_can_open_next(36));
    // Only two stars are left now, so it is the open flag of level 37 that lets the next check
    // through.
    stage.points[0].stars = 0;
    stage.points[36].opened = true;
    EXPECT_TRUE(stage.of_can_open_next(36)) << "an open level passes";

    TiloStage plain = levels(3);
    EXPECT_TRUE(plain.of_can_open_next(2)) << "no groups";
}

TEST_F(TiloStageTest, OpenLevelOpensOnceAndSaves) {
    TiloStage stage = levels(3);
    EXPECT_EQ(stage.of_open_level(2), 1);
    // Index 2 is level 3. It opens although level 2 is still closed, and level 2 is left as it
    // was.
    EXPECT_EQ(saved(), "1,true,0,0,0,false,0\n2,false,0,0,0,false,0\n3,true,0,0,0,false,0");
    // A result of 0 means nothing was opened: the level was open already, or the index is outside
    // the list.
    EXPECT_EQ(stage.of_open_level(2), 0);
    EXPECT_EQ(stage.of_open_level(3), 0);
    EXPECT_EQ(stage.of_open_level(-1), 0);
}

TEST_F(TiloStageTest, PointPicturesAndStatusByStars) {
    // A closed level shows the lock and status -1 whatever its stars. For an open one, a star
    // count above 3 falls back to the zero-star picture and status.
    const struct {
        bool opened;
        int64_t stars;
        const char* tex;
        int status;
    } cases[] = {{false, 3, "level_locked.png", -1},
                 {true, 0, "level_star0.png", 0},
                 {true, 1, "level_star1.png", 1},
                 {true, 3, "level_star3.png", 3},
                 {true, 4, "level_star0.png", 0}};
    for (const auto& c : cases) {
        TiloStagePoint p;
        p.opened = c.opened;
        p.stars = c.stars;
        EXPECT_EQ(p.of_get_stage_a_tex(), c.tex) << c.opened << " " << c.stars;
        EXPECT_EQ(p.of_get_stage_a_status(), c.status) << c.opened << " " << c.stars;
    }
    TiloStageGroup group;
    group.tex_opened = "open.png";
    group.tex_locked = "locked.png";
    EXPECT_EQ(group.of_get_tex(), "locked.png");
    group.opened = true;
    EXPECT_EQ(group.of_get_tex(), "open.png");
}

TEST_F(TiloStageTest, BundledMainListNamesLevelsThatExist) {
    TiloStage stage;
    stage.of_init(eng::FileUtils::get_string("screen/stages_001"));
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(stage.points.empty());
    for (const TiloStagePoint& p : stage.points) {
        EXPECT_FALSE(p.file_name.empty()) << p.level_no;
        EXPECT_TRUE(eng::FileUtils::exists(p.file_name)) << p.file_name;
    }
    EXPECT_FALSE(stage.groups.empty());
}

TEST_F(TiloStageTest, BundledMainListGroupsTileTheListWithTheBossClosingEachGroup) {
    TiloStage stage;
    stage.of_init(eng::FileUtils::get_string("screen/stages_001"));
    ASSERT_FALSE(stage.groups.empty());
    // Holds the level at which the next group must start, so a gap or an overlap between groups
    // fails at once.
    int64_t next = 1;
    for (const TiloStageGroup& group : stage.groups) {
        EXPECT_EQ(group.first_level, next);
        // A group of one level is allowed. A reversed range would skip the inner loop and move the
        // expected start backwards.
        EXPECT_GE(group.last_level, group.first_level);
        EXPECT_TRUE(stage.of_is_boss_stage(group.last_level)) << group.last_level;
        // Stops before the last level, which is the boss, so each group has exactly one boss and
        // it comes at the end.
        for (int64_t level = group.first_level; level < group.last_level; ++level)
            EXPECT_FALSE(stage.of_is_boss_stage(level)) << level;
        next = group.last_level + 1;
    }
    EXPECT_EQ(next - 1, stage.of_count());  // the last group ends on the list's last level
}

}  // namespace
