#include "manager/TiloUser.h"

#include "foundation/PF.h"
#include "support/GameFixture.h"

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
    PF::save_string("pub_user_save_file", kTwoRecords);
    TiloUser user;
    user.of_load();
    EXPECT_EQ(user.social_id, "f1234");
    EXPECT_EQ(user.social_name, "Ann");
    EXPECT_EQ(user.social_picture_path, "pic/ann.png");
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
    EXPECT_EQ(user.current_record.result, -1);
}

TEST_F(Profile, SocialFieldsLoseTheirBlanksThroughASaveAndLoad) {
    TiloUser user;
    user.social_name = "Ann  Lee\tSmith";
    user.of_save();
    TiloUser loaded;
    loaded.of_load();
    EXPECT_EQ(loaded.social_name, "AnnLeeSmith");
}

TEST_F(Profile, DamagedRecordLinesAreSkipped) {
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
    user.of_load();
    EXPECT_EQ(user.records.size(), 4u);
}

TEST_F(Profile, CurrentRecordIsNotStored) {
    PF::save_string("pub_user_save_file", kTwoRecords);
    manager().of_init_app_data();
    TiloUser& user = *manager().user;
    ASSERT_EQ(user.records.size(), 2u);
    user.current_record = {"001", 13, 1, 2, 4};
    user.of_save();
    EXPECT_EQ(PF::read_string("pub_user_save_file"), kTwoRecords);
}

}  // namespace
