// The level analytics records of the game manager.

#include "manager/TiloManager.h"

#include "board/TiloTarget.h"
#include "engine/Clock.h"
#include "events/TiloCompetition.h"
#include "events/TiloTreasure.h"
#include "manager/TiloMagic.h"
#include "manager/TiloRavikTrack.h"
#include "platform/FakeOrvelPub.h"
#include "platform/Registry.h"
#include "support/GameFixture.h"

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The treasure test sets its run from kNow - 5 to kNow + 5, so the run counts as current while the
// fake clock still stands at its start.
constexpr int64_t kNow = static_cast<int64_t>(eng::Clock::kStart);

// One analytics record read back from the bridge. The array counts from 0 while the test comments
// and failure messages count from 1, so "field 5" is fields[4].
struct Sent {
    std::array<int64_t, 15> fields{};
    std::string name;
};

// Rebuilds the records from the bridge calls logged since the last clear_calls, in call order. A
// call must carry sixteen arguments, fifteen integers and then a text; at() throws on a shorter
// one, so a dropped argument cannot pass unnoticed.
std::vector<Sent> sent() {
    std::vector<Sent> out;
    for (const eng::BridgeCall& call : plat::Registry::calls_of("of_static_track_new_all_event")) {
        Sent s;
        for (size_t i = 0; i < 15; ++i) {
            // An expectation rather than an assertion: a field of the wrong kind is reported by
            // its number and the rest of the record is still read.
            EXPECT_EQ(call.args.at(i).kind, eng::BridgeArg::Kind::Int) << "field " << i + 1;
            s.fields[i] = call.args.at(i).number;
        }
        s.name = call.args.at(15).text;
        out.push_back(s);
    }
    return out;
}

// With no record sent this gives zeros and an empty name, because back() on an empty vector is
// undefined.
Sent last_sent() {
    const std::vector<Sent> all = sent();
    return all.empty() ? Sent{} : all.back();
}

// Sets up a manager with known figures but without starting a level, so target stays null until a
// test creates one. The figures differ from one another, which makes a value sent in the wrong
// field show up.
class Analytics : public tk::GameFixture {
protected:
    void SetUp() override {
        tk::GameFixture::SetUp();
        // The fake has to be installed before anything is sent; without the platform method a call
        // is logged as not found.
        platform.install();
        TiloManager& game = manager();
        game.mode_id = "001";
        game.current_level = 7;
        // Moves and seconds share field 3, so they are given different values, 6 and 41, to show
        // which one was chosen.
        game.moves_used = 6;
        game.time_used = 41;
        TiloMagic& magic = *game.magic;
        magic.pub_money1 = 320;
        magic.pub_life = 3;
        // The order of these names is the order of fields 10 to 15: the three used before a level,
        // then the three used during it.
        const char* const names[] = {"beforelineline", "beforebombbomb", "beforesame",
                                     "hammer",         "bomb",           "same"};
        // Gives 11 to beforelineline and so on up to 16 for same, the numbers that expect_economy
        // looks for.
        for (int i = 0; i < 6; ++i) magic.magic_map[names[i]].own_count = 11 + i;
    }
    // Fields 5, 6 and 10 to 15 as the fixture's wallet gives them.
    static void expect_economy(const Sent& s) {
        EXPECT_EQ(s.fields[4], 320);
        EXPECT_EQ(s.fields[5], 3);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(s.fields[9 + i], 11 + i) << "field " << 10 + i;
    }

    // Held as a member so that the fake platform lives as long as the test that sends through it.
    plat::FakeOrvelPub platform;
};

// The second argument of of_track_level lands in field 7, so the two calls differ there and in the
// code, and agree in the other fields.
TEST_F(Analytics, LevelEventCarriesMovesRemainingAndTheExtraValue) {
    manager().remaining_count = 4;
    manager().of_track_level(101, 0);
    manager().of_track_level(160, 5);
    const std::vector<Sent> all = sent();
    ASSERT_EQ(all.size(), 2u);
    for (const Sent& s : all) {
        EXPECT_EQ(s.fields[1], 7);
        EXPECT_EQ(s.fields[2], 6);
        EXPECT_EQ(s.fields[3], 4);
        EXPECT_EQ(s.fields[7], 0);
        EXPECT_EQ(s.fields[8], 0);
        EXPECT_EQ(s.name, "NORMAL");
        expect_economy(s);
    }
    EXPECT_EQ(all[0].fields[0], 101);
    EXPECT_EQ(all[0].fields[6], 0);
    EXPECT_EQ(all[1].fields[0], 160);
    EXPECT_EQ(all[1].fields[6], 5);
}

// A time_total above zero marks a timed level and puts time_used, 41, in field 3. Setting it back
// to zero brings back moves_used, 6, for the same event code.
TEST_F(Analytics, TimedLevelSendsSecondsUsed) {
    manager().time_total = 60;
    manager().of_track_level(130, 0);
    EXPECT_EQ(last_sent().fields[2], 41);
    manager().time_total = 0;
    manager().of_track_level(130, 0);
    EXPECT_EQ(last_sent().fields[2], 6);
}

// Covers the end-of-level codes that would read the targets, with 130 added as a loss. A null
// target must neither crash them nor change what they send.
TEST_F(Analytics, EndOfLevelEventsWithoutTargetsKeepMovesUsedAndRemaining) {
    // No level started: there are no targets to read, so nothing of them is sent.
    ASSERT_EQ(manager().target, nullptr);
    manager().remaining_count = 9;
    for (int code : {103, 104, 105, 110, 115, 120, 121, 131, 130}) {
        manager().of_track_level(code, 0);
        const Sent s = last_sent();
        EXPECT_EQ(s.fields[0], code);
        EXPECT_EQ(s.fields[2], 6) << code;
        EXPECT_EQ(s.fields[3], 9) << code;
    }
    // The stored count is checked after the whole loop, because an end-of-level event with targets
    // overwrites it.
    EXPECT_EQ(manager().remaining_count, 9);
    // The three readers can be called with no target set: they give an empty list and zeros.
    EXPECT_TRUE(manager().of_track_target_left().empty());
    EXPECT_EQ(manager().of_track_target_stars(), 0);
    EXPECT_EQ(manager().of_track_target_score(), 0);
}

// Field 3 becomes a three-digit code, one digit for each of the first three goals with the amount
// left capped at 9, and field 4 becomes the uncapped sum. Amounts 12, 3 and 0 give 930 and 15; a
// single goal with 4 left gives 400 and 4, so absent goals count as zero digits.
TEST_F(Analytics, EndOfLevelEventsSendTheTargetCodeAndStoreWhatIsLeft) {
    // Colour goals s0, s1, s2 and s3 list in that order; progress leaves the amounts below.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int64_t>> goal_left;  // goal index, amount left
        int code;
        int64_t target_code, remaining;
    } const cases[] = {
        {"three targets", {{3, 12}, {4, 3}, {5, 0}}, 103, 930, 15},
        {"one target", {{3, 4}}, 104, 400, 4},
        {"four targets: the fourth only in the sum",
         {{3, 1}, {4, 2}, {5, 3}, {6, 4}},
         131,
         123,
         10},
        {"all met", {{3, 0}, {4, 0}}, 105, 0, 0},
        {"large amounts cap at 9", {{3, 250}, {4, 10}, {5, 9}}, 110, 999, 269},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        // Every goal asks for 20. Goal index 3 belongs to target_s0, hence the subtraction of 3
        // when the key is written.
        for (const auto& g : c.goal_left)
            text += "[target_s" + std::to_string(g.first - 3) + "]20[target_s" +
                    std::to_string(g.first - 3) + "]\r\n";
        manager().target = std::make_unique<TiloTarget>(text);
        // Progress is set to whatever leaves the wanted amount: 12 left means 8 collected, and 250
        // left means a progress of -230.
        for (const auto& g : c.goal_left) manager().target->progress[g.first] = 20 - g.second;
        // 77 matches no expected sum, so the later check proves that the event replaced the stored
        // count.
        manager().remaining_count = 77;
        manager().of_track_level(c.code, 0);
        const Sent s = last_sent();
        EXPECT_EQ(s.fields[2], c.target_code);
        EXPECT_EQ(s.fields[3], c.remaining);
        EXPECT_EQ(manager().remaining_count, c.remaining);
    }

    // A level whose targets list nothing (no goal at all) sends code 0 and stores 0.
    manager().target = std::make_unique<TiloTarget>("");
    // Starts from 5 so that the stored 0 can be told from a count left untouched.
    manager().remaining_count = 5;
    manager().of_track_level(104, 0);
    EXPECT_EQ(last_sent().fields[2], 0);
    EXPECT_EQ(manager().remaining_count, 0);
}

// A goal of 20 is there to be read, so the values 6 and 3 show that these codes leave the targets
// alone even when they exist.
TEST_F(Analytics, LossAndOtherEventsKeepMovesUsedWhileTargetsExist) {
    manager().target = std::make_unique<TiloTarget>("[target_s0]20[target_s0]\r\n");
    manager().remaining_count = 3;
    for (int code : {130, 101, 102, 160, 171, 174, 191}) {
        manager().of_track_level(code, 0);
        EXPECT_EQ(last_sent().fields[2], 6) << code;
        EXPECT_EQ(last_sent().fields[3], 3) << code;
    }
}

// In mode 002 a level event adds 9000 to the level while function, tool and coin records add
// 10000, so level 7 becomes 9007 or 10007. The other two modes send the level as it is.
TEST_F(Analytics, SecondMapLevelsAreOffsetByRecordKind) {
    const struct {
        const char* mode;
        int64_t level_a, level_b;
    } cases[] = {{"001", 7, 7}, {"003", 7, 7}, {"002", 9007, 10007}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        manager().mode_id = c.mode;
        // Drops the records of the mode before, so that the count of four and the indexes below
        // belong to this mode.
        plat::Registry::clear_calls();
        manager().of_track_level(101, 0);
        manager().of_track_function("n_event_home");
        manager().of_track_tool(301, 1, 1, "hammer");
        manager().of_track_coin(404, 30, "coin");
        const std::vector<Sent> all = sent();
        ASSERT_EQ(all.size(), 4u);
        EXPECT_EQ(all[0].fields[1], c.level_a);
        // Starts at 1 because record 0 is the level event, which has its own offset.
        for (size_t i = 1; i < 4; ++i) EXPECT_EQ(all[i].fields[1], c.level_b) << i;
    }
}

// These three kinds send 0 for fields 3 and 4 although moves used and a remaining count are set.
TEST_F(Analytics, FunctionToolAndCoinRecordsPlaceTheirValues) {
    manager().remaining_count = 5;  // only level events send it
    // A function record takes just a name; its code, 201, is supplied by the manager.
    manager().of_track_function("n_video_all");
    // The second argument goes to field 9 and the third to field 7, so 3 and 450 arrive in the
    // opposite order to the call.
    manager().of_track_tool(302, 3, 450, "bomb");
    // The amount of a coin record goes to field 8, the same place that store events use for coins.
    manager().of_track_coin(404, 30, "goon_video_coin");
    const std::vector<Sent> all = sent();
    ASSERT_EQ(all.size(), 3u);
    const struct {
        int64_t code, f7, f8, f9;
        const char* name;
    } want[] = {{201, 0, 0, 0, "n_video_all"},
                {302, 450, 0, 3, "bomb"},
                {404, 0, 30, 0, "goon_video_coin"}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(all[i].fields[0], want[i].code);
        EXPECT_EQ(all[i].fields[2], 0);
        EXPECT_EQ(all[i].fields[3], 0);
        EXPECT_EQ(all[i].fields[6], want[i].f7);
        EXPECT_EQ(all[i].fields[7], want[i].f8);
        EXPECT_EQ(all[i].fields[8], want[i].f9);
        EXPECT_EQ(all[i].name, want[i].name);
        expect_economy(all[i]);
    }
}

// Code 403 sends the coins of the row, and 401 and 402 send 0 in that field. A row outside the
// table sends no record at all.
TEST_F(Analytics, StoreRowEventsSendTheRowKeyAndCoinsOnlyForASuccess) {
    BuyPoint row;
    row.key = "coin_pack_2";
    row.coins = 1200;
    // Rows 0 and 2 stay blank, so reading a neighbour by mistake would send an empty key. With
    // three rows, index 3 is the first one past the end.
    manager().magic->buy_points.assign(3, BuyPoint());
    manager().magic->buy_points[1] = row;
    const struct {
        int code, row;
        bool sends;
        int64_t value;
    } cases[] = {{403, 1, true, 1200}, {402, 1, true, 0},  {401, 1, true, 0},
                 {401, -1, false, 0},  {403, 3, false, 0}, {403, INT_MIN, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " row " + std::to_string(c.row));
        plat::Registry::clear_calls();
        manager().of_track_buy(c.code, c.row);
        const std::vector<Sent> all = sent();
        ASSERT_EQ(all.size(), c.sends ? 1u : 0u);
        // A refused row leaves the list empty, so there is no all[0] to look at.
        if (!c.sends) continue;
        EXPECT_EQ(all[0].fields[0], c.code);
        EXPECT_EQ(all[0].fields[7], c.value);
        EXPECT_EQ(all[0].name, "coin_pack_2");
    }
}

// The name depends on the run first and the streak second: outside a run a streak of 4 is still
// NORMAL, and inside one a streak above zero gives TREASUREUSE. A negative streak counts as none.
TEST_F(Analytics, PlayTypeFollowsTheTreasureRun) {
    TiloTreasure& treasure = *manager().treasure;
    const struct {
        bool running;
        int streak;
        const char* type;
    } cases[] = {{false, 0, "NORMAL"},
                 {false, 4, "NORMAL"},
                 {true, 0, "TREASURE"},
                 {true, 2, "TREASUREUSE"},
                 {true, -1, "TREASURE"}};
    for (const auto& c : cases) {
        // Zero for both times stands for no run; otherwise the window reaches five seconds to each
        // side of the current time.
        treasure.time_begin = c.running ? kNow - 5 : 0;
        treasure.time_end = c.running ? kNow + 5 : 0;
        treasure.level_succ_continue_count = c.streak;
        manager().of_track_level(191, c.streak);
        EXPECT_EQ(last_sent().name, c.type) << c.running << " " << c.streak;
    }
}

// Code 151 takes its level, count, end and score from the competition instead of the level in
// play, and the extra value, 99, is not sent.
TEST_F(Analytics, CompetitionRewardSendsTheCompetitionsFigures) {
    TiloCompetition& competition = *manager().competition;
    competition.level_begin = 50;
    competition.level_count = 14;
    competition.level_end = 77;
    competition.score_self = 230;
    competition.rows.clear();
    TiloCompetitionRow ahead;
    ahead.score = 500;
    TiloCompetitionRow behind;
    behind.score = 10;
    // The own score of 230 lies between 500 and 10, which gives rank index 1. The record counts
    // ranks from 1, so field 8 is 2.
    competition.rows = {ahead, behind};
    manager().of_track_level(151, 99);
    const Sent s = last_sent();
    EXPECT_EQ(s.fields[0], 151);
    EXPECT_EQ(s.fields[1], 50);
    EXPECT_EQ(s.fields[2], 14);
    EXPECT_EQ(s.fields[3], 77);
    EXPECT_EQ(s.fields[6], 230);
    EXPECT_EQ(s.fields[7], competition.of_get_self_rank_index() + 1);
    // Pins the rank to a number, since the comparison above would also hold if the index and the
    // record were wrong together.
    EXPECT_EQ(s.fields[7], 2);
    // The event also leaves level_end in remaining_count, and the following level event passes it
    // on.
    EXPECT_EQ(manager().remaining_count, 77);

    // The next level event sends the stored remaining count.
    manager().of_track_level(101, 0);
    EXPECT_EQ(last_sent().fields[3], 77);
    EXPECT_EQ(last_sent().fields[7], 0);
}

// Fields are 32-bit integers fed from wider members, so each value must be limited to the int
// range before it is narrowed. A plain cast would keep the low 32 bits and turn a huge number into
// a small or negative one.
TEST_F(Analytics, WideValuesAreClampedIntoTheirFields) {
    TiloManager& game = manager();
    game.current_level = int64_t{1} << 32;  // would wrap to 0
    game.moves_used = -(int64_t{1} << 40);
    game.remaining_count = INT64_MAX;
    game.magic->pub_money1 = LONG_MAX;
    game.magic->pub_life = LONG_MIN;
    // The shift needs a long of 64 bits. The result, 2147483648, is one more than INT_MAX.
    game.magic->magic_map["same"].own_count = (long{1} << 31);  // would wrap negative
    game.of_track_level(101, 0);
    Sent s = last_sent();
    EXPECT_EQ(s.fields[1], INT_MAX);
    EXPECT_EQ(s.fields[2], INT_MIN);
    EXPECT_EQ(s.fields[3], INT_MAX);
    EXPECT_EQ(s.fields[4], INT_MAX);
    EXPECT_EQ(s.fields[5], INT_MIN);
    EXPECT_EQ(s.fields[14], INT_MAX);

    // The 10000 of the second map has to be added in the wide type and limited afterwards; adding
    // it to an int would overflow.
    game.current_level = INT_MAX;  // plus the second map's offset
    game.mode_id = "002";
    game.of_track_function("n_event_home");
    EXPECT_EQ(last_sent().fields[1], INT_MAX);

    TiloCompetition& competition = *game.competition;
    competition.level_begin = INT64_MIN;
    // Both this value and the next have 32 zero low bits, so a cast would send 0 for them.
    competition.level_count = int64_t{3} << 33;
    competition.level_end = int64_t{5} << 33;
    game.of_track_level(151, 0);
    s = last_sent();
    EXPECT_EQ(s.fields[1], INT_MIN);
    EXPECT_EQ(s.fields[2], INT_MAX);
    EXPECT_EQ(s.fields[3], INT_MAX);

    BuyPoint row;
    row.key = "big";
    row.coins = LONG_MAX;
    game.magic->buy_points = {row};
    game.of_track_buy(403, 0);
    EXPECT_EQ(last_sent().fields[7], INT_MAX);
}

// With the method removed, both attempts are still logged, marked as not found, and the manager
// carries on after the first one fails.
TEST_F(Analytics, MissingPlatformMethodSkipsTheRecord) {
    platform.remove("of_static_track_new_all_event");
    manager().of_track_level(101, 0);
    manager().of_track_function("n_event_home");
    const auto calls = plat::Registry::calls_of("of_static_track_new_all_event");
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) EXPECT_FALSE(call.found);
}

}  // namespace

namespace {

// A level of the bundled main map started, played and won, as the level scene and its result
// panel report it.
class LevelRecords : public tk::GameFixture {
protected:
    // The figures are set after the two loading calls, because loading fills the same members, and
    // the log is cleared last so that calls made while loading do not count as records.
    void SetUp() override {
        tk::GameFixture::SetUp();
        platform.install();
        manager().of_init_app_data();
        manager().of_init_model("001");
        TiloMagic& magic = *manager().magic;
        magic.pub_money1 = 240;
        magic.pub_life = 5;
        const char* const names[] = {"beforelineline", "beforebombbomb", "beforesame",
                                     "hammer",         "bomb",           "same"};
        // The counts run from 1 to 6 in the order of the names, so hammer has 4 and same has 6.
        for (int i = 0; i < 6; ++i) magic.of_get_magic(names[i])->own_count = i + 1;
        plat::Registry::clear_calls();
    }
    // The first argument of a tracker call holds the whole record as text, returned here in the
    // order sent.
    static std::vector<std::string> tracker_records() {
        std::vector<std::string> texts;
        for (const eng::BridgeCall& call : plat::Registry::calls_of("of_satcic_ravik_track"))
            texts.push_back(call.args.at(0).text);
        return texts;
    }
    // Builds the part that the tracker records of this test have in common. The props are listed
    // in another order than the analytics fields, and their counts stay the same throughout
    // because reporting a used hammer does not take one from the stock.
    static std::string head(const std::string& event, const std::string& page) {
        return "u_event=" + event +
               "\r\nu_level=1\r\nu_model=001\r\nu_resource_ver=\r\nu_activity=\r\n"
               "u_coin_left=240\r\nu_page=" +
               page +
               "\r\nu_props_status=life,5;same,6;bomb,5;hammer,4;beforelineline,1;"
               "beforebombbomb,2;beforesame,3;\r\n";
    }

    plat::FakeOrvelPub platform;
};

// Plays one level by setting the manager's members by hand and sending the reports in the order
// the game does. That order matters, since a record carries whatever the members hold at the
// moment of the call.
TEST_F(LevelRecords, StartedAndWonLevelSendsItsAnalyticsAndTrackerRecords) {
    TiloManager& game = manager();
    // The records below must show level 1 for this start.
    ASSERT_EQ(game.of_start(0), 1);
    TiloRavikTrack& track = *game.ravik_track;
    EXPECT_EQ(plat::Registry::last("of_satcic_ravik_set_level")->args.at(0).text, "1,001,,");

    // The level scene's set-up and the start of play.
    track.page = "longmap";
    track.track_time_used = 0;
    track.of_track_start();
    track.page = "gaming";
    game.of_track_level(101, 0);

    // Five moves and one hammer; the score reaches the third star and the targets are met with
    // fifteen moves left.
    game.moves_used = 5;
    game.moves_left = 15;
    track.track_time_used = 48;
    // This call sends a tracker record by itself, the second of the three expected.
    track.of_add_magic_used("hammer");
    game.target->of_add_score(6000);
    ASSERT_TRUE(game.target->is_passed());
    game.targets_met = true;
    // The win event sends this stored count, 15; it is not worked out from moves_left by the
    // manager here.
    game.remaining_count = game.moves_left;

    // The win and the recorded result.
    game.of_track_level(102, 0);
    track.of_track_succ();
    // Has to follow the 102 event: it replaces remaining_count with the 0 left on the targets, and
    // a later win record would then send 0 instead of 15.
    game.of_track_level(103, 0);

    const std::vector<std::string> tracked = tracker_records();
    ASSERT_EQ(tracked.size(), 3u);
    EXPECT_EQ(tracked[0], head("level_start", "longmap"));
    EXPECT_EQ(tracked[1], head("level_use_magic", "gaming") +
                              "u_move_used=5\r\nu_time_used=48\r\nu_props_name=hammer\r\n"
                              "u_props_used=1\r\n");
    EXPECT_EQ(tracked[2], head("level_succ", "gaming") +
                              "u_move_used=5\r\nu_move_left=15\r\nu_time_used=48\r\n"
                              "u_stars_count=3\r\nu_score=6000\r\nu_magic_use=true\r\n"
                              "u_magic_all=hammer,\r\n");

    const std::vector<Sent> records = sent();
    ASSERT_EQ(records.size(), 3u);
    const struct {
        int64_t code, field3, field4;
    } want[] = {{101, 0, 0}, {102, 5, 15}, {103, 0, 0}};  // all targets met: code 0, nothing left
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("record " + std::to_string(want[i].code));
        // After the four figures of the event come 240 coins and 5 lives, three fields unused
        // here, and the magic counts 1 to 6.
        const std::array<int64_t, 15> fields = {
            want[i].code, 1, want[i].field3, want[i].field4, 240, 5, 0, 0, 0, 1, 2, 3, 4, 5, 6};
        EXPECT_EQ(records[i].fields, fields);
        EXPECT_EQ(records[i].name, "NORMAL");
    }
    EXPECT_EQ(game.remaining_count, 0);
}

}  // namespace
