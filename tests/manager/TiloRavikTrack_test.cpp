/*
 * Runs the level tracker through the game manager with a fake platform and compares the exact text
 * it passes to two platform methods, one for event records and one for the current level. The
 * fixture gives known coins, lives and booster counts, and head() spells that same state out as
 * the opening lines of a record. Tests start a level, then set the moves, time and page, because a
 * level start clears the per-level fields. Sent calls pile up in the platform registry until they
 * are cleared, so a test that counts records clears them first. The saved text and the list of
 * running events are checked in the same way.
 */
#include "manager/TiloRavikTrack.h"

#include "board/TiloTarget.h"
#include "engine/Clock.h"
#include "events/TiloBuildingLittle.h"
#include "events/TiloCompetition.h"
#include "events/TiloTreasure.h"
#include "foundation/PF.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"
#include "support/GameFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The event windows below open and close ten units either side of this moment, so an event set
// that way counts as running.
constexpr int64_t kNow = static_cast<int64_t>(eng::Clock::kStart);

// The records sent through the tracker channel, in order.
std::vector<std::string> records() {
    // Holds every record since the registry was last cleared, not only those of the latest call.
    std::vector<std::string> texts;
    for (const eng::BridgeCall& call : plat::Registry::calls_of("of_satcic_ravik_track"))
        texts.push_back(call.args.at(0).text);
    return texts;
}

// The level channel has its own texts, such as "12,003,,": level, mode and version, each closed by
// a comma.
std::vector<std::string> level_texts() {
    std::vector<std::string> texts;
    for (const eng::BridgeCall& call : plat::Registry::calls_of("of_satcic_ravik_set_level"))
        texts.push_back(call.args.at(0).text);
    return texts;
}

// The counts set here are written out again in head(), so a change to one needs the same change to
// the other.
class Tracker : public tk::GameFixture {
protected:
    void SetUp() override {
        tk::GameFixture::SetUp();
        platform.install();
        TiloMagic& magic = *manager().magic;
        magic.pub_money1 = 250;
        magic.pub_life = 4;
        // Three of the six counts are zero on purpose: a booster the player has run out of must
        // still appear in the holdings list.
        magic.magic_map["same"].own_count = 2;
        magic.magic_map["bomb"].own_count = 0;
        magic.magic_map["hammer"].own_count = 1;
        magic.magic_map["beforelineline"].own_count = 0;
        magic.magic_map["beforebombbomb"].own_count = 3;
        magic.magic_map["beforesame"].own_count = 0;
        manager().mode_id = "001";
    }
    TiloRavikTrack& track() { return *manager().ravik_track; }
    // The head of a record for level 27 of the main map, as the fixture's state gives it.
    static std::string head(const std::string& event, const std::string& activity = "",
                            const std::string& page = "home") {
        // Each line ends with a carriage return and line feed, the last one too, so a test can
        // append its own lines directly. The resource version is blank because no version is set
        // here. Only the event, activity and page vary; the level, mode, coins and holdings are
        // fixed.
        return "u_event=" + event +
               "\r\nu_level=27\r\nu_model=001\r\nu_resource_ver=\r\n"
               "u_activity=" +
               activity + "\r\nu_coin_left=250\r\nu_page=" + page +
               "\r\nu_props_status=life,4;same,2;bomb,0;hammer,1;beforelineline,0;"
               "beforebombbomb,3;beforesame,0;\r\n";
    }
    // Starting a level sends a level text and resets time and boosters. Clearing the calls
    // afterwards lets each test count only its own records, and any time or booster use must be
    // set after this helper.
    void start_level_27() {
        manager().current_level = 27;
        track().of_start_level();
        plat::Registry::clear_calls();
    }

    // Being a member, it is new for each test, so a removed method or a changed day does not carry
    // over into the next one.
    plat::FakeOrvelPub platform;
};

TEST_F(Tracker, HoldingsListLivesAndTheSixBoostersInTheirFixedOrder) {
    EXPECT_EQ(track().of_get_magic_left(),
              "life,4;same,2;bomb,0;hammer,1;beforelineline,0;beforebombbomb,3;beforesame,0;");
    // Erasing the entry, rather than setting it to zero, shows that a booster missing from the map
    // is still listed as "bomb,0" in its usual place.
    manager().magic->magic_map.erase("bomb");
    EXPECT_EQ(track().of_get_magic_left(),
              "life,4;same,2;bomb,0;hammer,1;beforelineline,0;beforebombbomb,3;beforesame,0;");
}

TEST_F(Tracker, LevelStartRecordsTheLevelAndSendsItsText) {
    start_level_27();
    // Set after the level start and read when the record is built, so the record names the page
    // current at sending.
    track().page = "longmap";
    track().of_track_start();
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0], head("level_start", "", "longmap"));
}

TEST_F(Tracker, EndOfLevelRecordsCarryMovesTimeAndBoostersByteForByte) {
    start_level_27();
    manager().moves_used = 9;
    manager().moves_left = 16;
    // This has to follow the level start, which would put the time back to 0.
    track().track_time_used = 75;
    track().page = "gaming";
    // Fail, retry and exit share this ending. Only the win record differs, adding moves left,
    // stars and score. With no booster used, the list line is still sent, with nothing after its
    // equals sign.
    const std::string tail =
        "u_move_used=9\r\nu_time_used=75\r\nu_magic_use=false\r\n"
        "u_magic_all=\r\n";
    // Four records go out in a row from one level, and the last still carries 9 moves and 75 of
    // time: sending a record resets none of these fields.
    track().of_track_fail();
    track().of_track_pause_retry();
    track().of_track_pause_exit();
    track().of_track_succ();
    const std::vector<std::string> sent = records();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], head("level_fail", "", "gaming") + tail);
    EXPECT_EQ(sent[1], head("level_retry", "", "gaming") + tail);
    EXPECT_EQ(sent[2], head("level_exit", "", "gaming") + tail);
    // No targets yet: the stars and the score go out as 0.
    EXPECT_EQ(sent[3], head("level_succ", "", "gaming") +
                           "u_move_used=9\r\nu_move_left=16\r\nu_time_used=75\r\n"
                           "u_stars_count=0\r\nu_score=0\r\nu_magic_use=false\r\n"
                           "u_magic_all=\r\n");
}

TEST_F(Tracker, WinRecordCarriesTheStarsAndScoreOfTheTargets) {
    start_level_27();
    // The score in the record comes from progress entry 1 and the stars from the target's own
    // field, so 8450 and 3 must come out unchanged.
    manager().target = std::make_unique<TiloTarget>("[target_score_star3]1000[target_score_star3]");
    manager().target->progress[1] = 8450;
    manager().target->stars = 3;
    manager().moves_used = 12;
    manager().moves_left = 3;
    track().track_time_used = 90;
    track().page = "gaming";
    track().of_track_succ();
    EXPECT_EQ(records().at(0), head("level_succ", "", "gaming") +
                                   "u_move_used=12\r\nu_move_left=3\r\nu_time_used=90\r\n"
                                   "u_stars_count=3\r\nu_score=8450\r\nu_magic_use=false\r\n"
                                   "u_magic_all=\r\n");
}

// Six uses are added, and all six land in the comma-ended list, but only the two hammers and
// goon_coin send a record.
TEST_F(Tracker, TrackedBoosterUsesSendTheirRecordAndOthersAreOnlyRecorded) {
    start_level_27();
    manager().moves_used = 3;
    track().track_time_used = 20;
    track().of_add_magic_used("hammer");
    track().of_add_magic_used("treasure2");
    // A repeated name is neither merged nor dropped: it is listed twice and sent twice.
    track().of_add_magic_used("hammer");
    track().of_add_magic_used("ad_start_box");
    track().of_add_magic_used("goon_coin");
    track().of_add_magic_used("goon");  // only whole names between commas count
    EXPECT_EQ(track().magic_all, "hammer,treasure2,hammer,ad_start_box,goon_coin,goon,");
    EXPECT_EQ(track().magic_use, "true");
    const std::vector<std::string> sent = records();
    ASSERT_EQ(sent.size(), 3u);
    const std::string tail = "u_move_used=3\r\nu_time_used=20\r\n";
    EXPECT_EQ(sent[0],
              head("level_use_magic") + tail + "u_props_name=hammer\r\nu_props_used=1\r\n");
    // The second hammer gives the same text as the first, so u_props_used is 1 for each use and
    // not a running total.
    EXPECT_EQ(sent[1], sent[0]);
    EXPECT_EQ(sent[2],
              head("level_use_magic") + tail + "u_props_name=goon_coin\r\nu_props_used=1\r\n");

    // The closing record lists every booster, including treasure2, ad_start_box and goon, which
    // sent no record of their own.
    track().of_track_fail();
    EXPECT_EQ(records().back(),
              head("level_fail") + tail +
                  "u_magic_use=true\r\nu_magic_all=hammer,treasure2,hammer,ad_start_box,"
                  "goon_coin,goon,\r\n");
}

TEST_F(Tracker, EveryKnownNameSendsTheUseRecord) {
    start_level_27();
    const char* const sending[] = {"beforesame", "beforebombbomb", "beforelineline",
                                   "same",       "bomb",           "hammer",
                                   "goon_coin",  "goon_jump",      "goon_video"};
    // The match is exact and case matters: "Hammer" sends nothing though "hammer" does, and
    // neither does an empty name.
    const char* const silent[] = {"ad_start_box", "treasure1", "treasure5", "", "Hammer"};
    for (const char* name : sending) {
        // Cleared for every name, so the count of one below belongs to this name alone.
        plat::Registry::clear_calls();
        track().of_add_magic_used(name);
        EXPECT_EQ(records().size(), 1u) << name;
    }
    for (const char* name : silent) {
        plat::Registry::clear_calls();
        track().of_add_magic_used(name);
        EXPECT_TRUE(records().empty()) << name;
    }
}

TEST_F(Tracker, CoinUseSendsTheCoinsSpentAndIgnoresTheCount) {
    start_level_27();
    // The counts 5 and 1 give identical records with u_props_added=1, while the 900 is sent as
    // passed. The head still shows 250 coins, so the tracker reports the spending without taking
    // it off the balance.
    track().of_track_coin_use("buy_life", 5, 900);
    track().of_track_coin_use("buy_life", 1, 900);
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[0], head("level_use_coin") +
                                "u_coin_used=900\r\nu_props_name=buy_life\r\nu_props_added=1\r\n");
    EXPECT_EQ(records()[1], records()[0]);
}

TEST_F(Tracker, SideModeStartKeepsTheMainMapMaximum) {
    manager().current_level = 40;
    track().of_start_level();
    manager().mode_id = "003";
    manager().current_level = 12;
    track().of_start_level();
    // The last level and last mode follow every start, so they now say 12 and "003", while the
    // maximum stays at 40.
    EXPECT_EQ(track().il_max_level, 40);
    EXPECT_EQ(track().il_last_level, 12);
    EXPECT_EQ(track().is_last_model, "003");
    EXPECT_EQ(level_texts(), (std::vector<std::string>{"40,001,,", "12,003,,"}));
    // No save is asked for here: starting a level writes the text itself. Each value stands
    // between two copies of its key, and the empty version still gets its line.
    EXPECT_EQ(PF::read_string("TiloRavikTrack_savedata"),
              "[il_max_level]40[il_max_level]\r\n[il_last_level]12[il_last_level]\r\n"
              "[is_last_model]003[is_last_model]\r\n"
              "[is_last_level_version][is_last_level_version]\r\n");

    // A lower main-map level leaves the maximum; the version goes into the level text.
    manager().mode_id = "001";
    manager().current_level = 5;
    manager().version = "v2";
    track().of_start_level();
    EXPECT_EQ(track().il_max_level, 40);
    EXPECT_EQ(level_texts().back(), "5,001,v2,");
}

TEST_F(Tracker, LevelStartClearsThePerLevelFields) {
    start_level_27();
    track().of_add_magic_used("bomb");
    // Each field is first given a value other than its starting one, so the reset can be seen.
    track().track_time_used = 33;
    track().page = "gaming";
    track().of_start_level();
    EXPECT_EQ(track().magic_all, "");
    EXPECT_EQ(track().magic_use, "false");
    EXPECT_EQ(track().track_time_used, 0);
    EXPECT_EQ(track().page, "gaming");  // the screens set the page, not the level start
}

TEST_F(Tracker, SaveLoadsBackAndAFreshInstallReportsAnEmptyMode) {
    // Built directly and loaded with nothing saved, it must end with zeros and empty texts and not
    // fail.
    TiloRavikTrack fresh;
    fresh.of_load_track_info();
    EXPECT_EQ(fresh.il_max_level, 0);
    EXPECT_EQ(fresh.il_last_level, 0);
    EXPECT_EQ(fresh.is_last_model, "");
    EXPECT_EQ(fresh.is_last_level_version, "");

    manager().version = "1.0 b";
    manager().current_level = 27;
    track().of_start_level();
    // A second object is used so that the values can only have come from the saved text, not from
    // the memory of the first.
    TiloRavikTrack loaded;
    loaded.of_load_track_info();
    EXPECT_EQ(loaded.il_max_level, 27);
    EXPECT_EQ(loaded.il_last_level, 27);
    EXPECT_EQ(loaded.is_last_model, "001");
    EXPECT_EQ(loaded.is_last_level_version, "1.0b");  // read cleaned of blanks
}

TEST_F(Tracker, ActivityNamesTheEventsRunningAtTheLevelStart) {
    TiloManager& game = manager();
    // Each row switches the events on or off and gives the activity text expected. Names are
    // joined in a fixed order, each ending in a comma. The festival depends only on the platform's
    // day, and its row is one day after the rows where it is off.
    struct Case {
        const char* name;
        bool building, competing, treasure;
        int64_t today;
        const char* activity;
    } const cases[] = {
        {"none", false, false, false, 20261215, ""},
        {"building task", true, false, false, 20261215, "building_snowman,"},
        {"competition", false, true, false, 20261215, "competing_line,"},
        {"treasure", false, false, true, 20261215, "treasure_3,"},
        {"festival", false, false, false, 20261216, "christmas,"},
        {"all four", true, true, true, 20261230,
         "building_snowman,competing_line,treasure_3,christmas,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.state.today = c.today;
        // Every row sets all the events again, so none inherits the row before. A window of 0 to 0
        // lies far from the present and counts as not running.
        game.building_little->time_begin = c.building ? kNow - 10 : 0;
        game.building_little->time_end = c.building ? kNow + 10 : 0;
        game.building_little->level_passed = 0;
        // The competition's window is open in every row, so its state field alone decides whether
        // it is named.
        game.competition->competition_state = c.competing ? 1 : 0;
        game.competition->time_begin = kNow - 10;
        game.competition->time_end = kNow + 10;
        game.treasure->time_begin = c.treasure ? kNow - 10 : 0;
        game.treasure->time_end = c.treasure ? kNow + 10 : 0;
        // This count becomes the number at the end of "treasure_3".
        game.treasure->level_succ_continue_count = 3;
        game.current_level = 27;
        track().of_start_level();
        EXPECT_EQ(track().activity, c.activity);
        // The leftover text must vanish, which shows that the refresh builds the list anew and
        // does not append to it.
        track().activity = "stale,";
        track().of_reset_activity_info();
        EXPECT_EQ(track().activity, c.activity);
    }

    // The head carries it.
    plat::Registry::clear_calls();
    // Relies on the state left by the last row, where all four are running; a row added after it
    // would change what is expected from here on.
    track().of_track_start();
    EXPECT_EQ(records().at(0),
              head("level_start", "building_snowman,competing_line,treasure_3,christmas,"));

    // A finished building task (twelve steps) is no longer running.
    game.building_little->level_passed = 12;
    track().of_reset_activity_info();
    EXPECT_EQ(track().activity, "competing_line,treasure_3,christmas,");
}

TEST_F(Tracker, MissingPlatformMethodsDropTheRecordsButTheStateChanges) {
    // With both methods gone nothing can be sent, yet the level, the booster list and the save
    // must still be updated.
    platform.remove("of_satcic_ravik_track");
    platform.remove("of_satcic_ravik_set_level");
    manager().current_level = 8;
    track().of_start_level();
    track().of_add_magic_used("bomb");
    EXPECT_EQ(track().il_last_level, 8);
    EXPECT_EQ(track().magic_all, "bomb,");
    EXPECT_NE(PF::read_string("TiloRavikTrack_savedata"), "");
}

}  // namespace
