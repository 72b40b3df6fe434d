/*
 * Checks the player's profile text and the exchange of the main map's progress with the cloud. The
 * profile tests store text under pub_user_save_file, load it into a TiloUser and compare its
 * fields or the text that of_save writes back. The cloud tests work on the manager's stage and
 * wallet instead, because the save reads its values there and the restore merges into them. The
 * fake platform records the outgoing call and supplies the answer, which has to be set before the
 * restore runs.
 */
#include "manager/TiloUser.h"

#include "foundation/PF.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"
#include "support/GameFixture.h"

#include <memory>
#include <string>

namespace {

// Two stored records: level 12 of the main map won with two boosters, level 4 of the side mode
// lost after one continue.
const std::string kTwoRecords =
    "[is_facebook_user_id]f1234[is_facebook_user_id]\r\n"
    "[is_facebook_user_name]Ann[is_facebook_user_name]\r\n"
    "[is_facebook_user_png_path]pic/ann.png[is_facebook_user_png_path]\r\n"
    "[list_record]001,12,1,0,2/r/n003,4,0,1,0/r/n[list_record]\r\n";

class Profile : public tk::GameFixture {};

TEST_F(Profile, TwoRecordFileLoadsAndIsWrittenBackByteForByte) {
    // Two kinds of line end meet in this text. Fields end in a real carriage return and line feed,
    // while records inside list_record end in the four plain characters /r/n, with forward
    // slashes. Replacing one by the other would break the byte-for-byte comparison below.
    PF::save_string("pub_user_save_file", kTwoRecords);
    TiloUser user;
    user.of_load();
    EXPECT_EQ(user.social_id, "f1234");
    EXPECT_EQ(user.social_name, "Ann");
    EXPECT_EQ(user.social_picture_path, "pic/ann.png");
    // An assertion that stops the test, because the loop below indexes both records.
    ASSERT_EQ(user.records.size(), 2u);
    const struct {
        const char* mode;
        int level, result, continues, boosters;
    } want[] = {{"001", 12, 1, 0, 2}, {"003", 4, 0, 1, 0}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(user.records[i].mode, want[i].mode);
        EXPECT_EQ(user.records[i].level, want[i].level);
        EXPECT_EQ(user.records[i].result, want[i].result);
        EXPECT_EQ(user.records[i].continues, want[i].continues);
        EXPECT_EQ(user.records[i].boosters_used, want[i].boosters);
    }

    // Empties the key, so the text read back can only be what of_save wrote and not the input
    // still lying there.
    PF::save_string("pub_user_save_file", "");
    user.of_save();
    EXPECT_EQ(PF::read_string("pub_user_save_file"), kTwoRecords);
}

TEST_F(Profile, FreshProfileWritesEmptyFields) {
    TiloUser user;
    user.of_save();
    EXPECT_EQ(PF::read_string("pub_user_save_file"),
              "[is_facebook_user_id][is_facebook_user_id]\r\n"
              "[is_facebook_user_name][is_facebook_user_name]\r\n"
              "[is_facebook_user_png_path][is_facebook_user_png_path]\r\n"
              "[list_record][list_record]\r\n");
    EXPECT_EQ(user.current_record.mode, "001");
    // -1 lies outside the two stored results, 1 for a win and 0 for a loss, so a record without an
    // outcome can be told from a lost one.
    EXPECT_EQ(user.current_record.result, -1);
}

TEST_F(Profile, SocialFieldsLoseTheirBlanksThroughASaveAndLoad) {
    TiloUser user;
    // Blanks inside the text go as well as those at its ends: the two spaces and the tab all
    // disappear, so a name with several words comes back joined.
    user.social_name = "Ann  Lee\tSmith";
    user.of_save();
    TiloUser loaded;
    loaded.of_load();
    EXPECT_EQ(loaded.social_name, "AnnLeeSmith");
}

TEST_F(Profile, DamagedRecordLinesAreSkipped) {
    // Traced line by line: 001,12,1,0 has four fields and is dropped; 003,4,0,1,0 is complete; in
    // the third, x7 gives 0, 1y gives 1, the empty field gives 0, 3 stays 3 and the sixth field is
    // ignored. The empty line at the end adds no record.
    PF::save_string("pub_user_save_file",
                    "[list_record]001,12,1,0/r/n003,4,0,1,0/r/n001,x7,1y,,3,extra/r/n"
                    "/r/n[list_record]\r\n");
    TiloUser user;
    user.of_load();
    ASSERT_EQ(user.records.size(), 2u);  // the four-field line is dropped
    EXPECT_EQ(user.records[0].mode, "003");
    EXPECT_EQ(user.records[1].mode, "001");
    EXPECT_EQ(user.records[1].level, 0);  // numbers read their leading digits only
    EXPECT_EQ(user.records[1].result, 1);
    EXPECT_EQ(user.records[1].continues, 0);
    EXPECT_EQ(user.records[1].boosters_used, 3);
}

TEST_F(Profile, ShortFileKeepsTheProfileAndLoadingAppends) {
    TiloUser user;
    user.social_id = "kept";
    PF::save_string("pub_user_save_file", "[a]1[a]\r\n");  // nine characters
    user.of_load();
    EXPECT_EQ(user.social_id, "kept");
    EXPECT_TRUE(user.records.empty());

    PF::save_string("pub_user_save_file", kTwoRecords);
    user.of_load();
    // of_load does not clear the list first, so the same two records arrive twice, 2 + 2 = 4. A
    // plain reload needs an empty list or a new TiloUser.
    user.of_load();
    EXPECT_EQ(user.records.size(), 4u);
}

TEST_F(Profile, CurrentRecordIsNotStored) {
    PF::save_string("pub_user_save_file", kTwoRecords);
    manager().of_init_app_data();
    TiloUser& user = *manager().user;
    ASSERT_EQ(user.records.size(), 2u);
    // Differs from both stored records, so it would show in the file if of_save wrote it. A game
    // is stored only once it stands in records.
    user.current_record = {"001", 13, 1, 2, 4};
    user.of_save();
    EXPECT_EQ(PF::read_string("pub_user_save_file"), kTwoRecords);
}

// The cloud save and restore of the main map's progress.
class CloudProgress : public tk::GameFixture {
protected:
    void SetUp() override {
        // The order counts: the base gives a fresh manager and clears the platform side, then the
        // fake goes in, and reset_progress fills the manager last.
        tk::GameFixture::SetUp();
        platform.install();
        reset_progress();
    }
    // Five levels, the first two passed; a wallet with coins, a total paid and boosters 0..5.
    void reset_progress() {
        TiloManager& game = manager();
        game.mode_id = "001";
        // A new stage for each call, because tests run several cases in a loop and levels opened
        // by one restore must not be open in the next.
        game.stage = std::make_unique<TiloStage>();
        std::string lines;
        for (int i = 1; i <= 5; ++i) lines += "false,level/level_00" + std::to_string(i) + "\n";
        game.stage->of_init("[stage]\n" + lines + "[stage]\r\n");
        // Levels 1 and 2 passed.
        for (size_t i = 0; i < 2; ++i) {
            // Points count from 0, so levels 1 and 2 are points 0 and 1, and the furthest passed
            // index is 1. One star and a score of 500 differ from the 3 stars and 10000 that a
            // restore gives.
            game.stage->points[i].opened = true;
            game.stage->points[i].best_score = 500;
            game.stage->points[i].stars = 1;
        }
        // The wallet object is kept, unlike the stage, so each value that answer() can change is
        // set back by hand. A new field in the answer needs a line here too.
        TiloMagic& magic = *game.magic;
        magic.pub_money1 = 300;
        magic.pub_money2 = 4;
        magic.pub_money_buyed_total = 9.5f;
        const char* const names[] = {"hammer",         "bomb",           "same",
                                     "beforelineline", "beforebombbomb", "beforesame"};
        for (int i = 0; i < 6; ++i) magic.of_get_magic(names[i])->own_count = i;
    }
    static std::string answer(long index, long coins, float paid) {
        // Booster counts run from 9 down to 4, against 0 up to 5 in the wallet, so each differs
        // from the local one. The last, beforesame, is lower than what the player owns.
        return PF::create_key("li_max_level_index", index) + PF::create_key("pub_money1", coins) +
               PF::create_key("pub_money2", 7L) + PF::create_key("hammer", 9L) +
               PF::create_key("bomb", 8L) + PF::create_key("same", 7L) +
               PF::create_key("beforelineline", 6L) + PF::create_key("beforebombbomb", 5L) +
               PF::create_key("beforesame", 4L) + PF::create_key("pub_money_buyed_total", paid);
    }

    plat::FakeOrvelPub platform;
    TiloUser user;
};

TEST_F(CloudProgress, SaveSendsTheProgressAndTheWallet) {
    user.of_save_user_procress();
    const eng::BridgeCall* call = plat::Registry::last("of_static_firebase_call");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args.at(0).number, 200);
    // The level goes out as an index from 0, so two passed levels give 1. Field names and order
    // are the ones answer() builds for the way back.
    EXPECT_EQ(call->args.at(1).text,
              "[li_max_level_index]1[li_max_level_index]\r\n[pub_money1]300[pub_money1]\r\n"
              "[pub_money2]4[pub_money2]\r\n[hammer]0[hammer]\r\n[bomb]1[bomb]\r\n"
              "[same]2[same]\r\n[beforelineline]3[beforelineline]\r\n"
              "[beforebombbomb]4[beforebombbomb]\r\n[beforesame]5[beforesame]\r\n"
              "[pub_money_buyed_total]9.5[pub_money_buyed_total]\r\n");

    manager().mode_id = "003";
    // Forgets the call made for mode 001, so the count of 0 speaks for mode 003 alone.
    plat::Registry::clear_calls();
    user.of_save_user_procress();
    EXPECT_EQ(plat::Registry::count("of_static_firebase_call"), 0u);
}

TEST_F(CloudProgress, RestoreOpensTheLevelsWithinTheListAndMergesTheWallet) {
    // The index is the furthest passed level counted from 0, so 3 opens points 0 to 3, four
    // levels. 90 lies past the list and opens its five levels without reaching beyond it.
    struct Case {
        const char* name;
        long index;
        size_t opened;  // levels open after the restore
    } const cases[] = {{"two more levels", 3, 4}, {"beyond the list", 90, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_progress();
        platform.state.firebase_answer = answer(c.index, 100, 20.0f);
        user.of_restore_user_procress();
        TiloStage& stage = *manager().stage;
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(stage.points[i].opened, i < c.opened) << i;
            if (i >= 2 && i < c.opened) {
                EXPECT_EQ(stage.points[i].stars, 3) << i;
                EXPECT_EQ(stage.points[i].best_score, 10000) << i;
            }
        }
        EXPECT_EQ(stage.points[1].stars, 1);  // passed levels are left alone
        const TiloMagic& magic = *manager().magic;
        EXPECT_EQ(magic.pub_money1, 300);  // the larger
        EXPECT_EQ(magic.pub_money2, 7);
        EXPECT_FLOAT_EQ(magic.pub_money_buyed_total, 20.0f);
        EXPECT_EQ(manager().magic->of_get_magic("hammer")->own_count, 9);
        // Boosters follow a different rule from the coins: the cloud's 4 replaces the local 5,
        // although pub_money1 keeps the larger 300 over 100.
        EXPECT_EQ(manager().magic->of_get_magic("beforesame")->own_count, 4);
        // The restore stores the merged wallet itself; the test makes no save call of its own.
        EXPECT_NE(PF::read_string("tilo_magic_save.100"), "");
    }
}

TEST_F(CloudProgress, RestoreChangesNothingUnlessTheCloudIsAhead) {
    // Index 1 equals the local furthest level, and equal does not count as ahead. The wallet
    // follows that decision as a whole: 9000 coins are more than 300 and are still ignored.
    const struct {
        const char* name;
        std::string answer;
    } cases[] = {{"cloud behind", answer(1, 9000, 50.0f)},
                 {"short answer", "[a]9[a]\r\n"},
                 {"no answer", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.state.firebase_answer = c.answer;
        user.of_restore_user_procress();
        EXPECT_FALSE(manager().stage->points[2].opened);
        EXPECT_EQ(manager().magic->pub_money1, 300);
        EXPECT_EQ(manager().magic->pub_money2, 4);
    }
}

TEST_F(CloudProgress, AnAnswerWithoutTheLevelAsANumberChangesAndSavesNothing) {
    std::string no_level = answer(3, 100, 20.0f);
    // Two ways of having no level: here the whole record goes, below it stays with a word as its
    // value. The wallet fields remain complete in both, so nothing but the level can stop the
    // merge.
    PF::replaceall(no_level, "[li_max_level_index]3[li_max_level_index]\r\n", "");
    std::string not_a_number = answer(3, 100, 20.0f);
    PF::replace_key(not_a_number, "li_max_level_index", "three");
    for (const std::string& text : {no_level, not_a_number}) {
        SCOPED_TRACE(text);
        // A fresh profile: no level passed, nothing saved yet.
        reset_progress();
        // With no level passed, a missing level misread as index 0 could pass for progress; a
        // score on point 0 would give that away.
        for (TiloStagePoint& p : manager().stage->points) p.best_score = 0;
        platform.state.firebase_answer = text;
        user.of_restore_user_procress();
        EXPECT_EQ(manager().stage->points[0].best_score, 0);
        EXPECT_FALSE(manager().stage->points[2].opened);
        EXPECT_EQ(manager().magic->pub_money2, 4);
        // The answer carries 4 for this booster, so 5 shows that the wallet was not merged even in
        // part.
        EXPECT_EQ(manager().magic->of_get_magic("beforesame")->own_count, 5);
        EXPECT_EQ(PF::read_string("tilo_magic_save.100"), "");
        EXPECT_EQ(PF::read_string("vexo_tilo_save2_001"), "");
    }
}

}  // namespace
