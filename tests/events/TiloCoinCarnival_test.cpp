/*
 * Drives a paid event of seven claims against a settable clock and a property list file in the
 * writable directory. The purchase is the first claim and of_take_daily_claim gives the other six,
 * with at most one claim per date. Tests reach a state either by loading and claiming or by
 * writing the public fields directly. Saved files are compared as whole texts, so key order and
 * whitespace count as much as values. A second model that loads the same file plays the part of a
 * later run of the program.
 */
#include "events/TiloCoinCarnival.h"

#include "engine/Clock.h"
#include "engine/PropertyList.h"
#include "engine/Value.h"
#include "testkit/TestKit.h"

#include <string>

namespace {

constexpr double kDay1 = eng::Clock::kStart;  // 2026-01-01 00:00:00 UTC
constexpr double kDay = 86400;

// Gives the whole expected file, tabs and line feeds included. The date goes in as a string entry,
// while the purchase flag is the tag itself, so plist(true, 4, "20260103") holds <true/>,
// <integer>4</integer> and <string>20260103</string>.
std::string plist(bool bought, int count, const std::string& date) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n") +
           "<dict>\n\t<key>tilo_coin_carnival_bought</key>\n\t<" + (bought ? "true" : "false") +
           "/>\n\t<key>tilo_coin_carnival_count</key>\n\t<integer>" + std::to_string(count) +
           "</integer>\n\t<key>tilo_coin_carnival_date</key>\n\t<string>" + date +
           "</string>\n</dict>\n</plist>\n";
}

class CoinCarnival : public tk::Fresh {
protected:
    std::string file() const { return writable() + "tilo_coin_carnival_progress.plist"; }
    std::string saved() const { return tk::read_file(file()); }

    // GoogleTest builds a new fixture object for each test, so this model starts unloaded every
    // time.
    TiloCoinCarnival carnival;
};

TEST_F(CoinCarnival, FirstLoadWritesTheDefaultDictionary) {
    // No file exists yet, so the load itself writes one. The default date 20001212 lies before the
    // test clock's start, which leaves the first claim open.
    carnival.of_load();
    EXPECT_EQ(saved(), plist(false, 0, "20001212"));
    EXPECT_TRUE(carnival.of_activity_available());
    EXPECT_EQ(carnival.of_get_reward_times(), 0);
}

TEST_F(CoinCarnival, SaveAndLoadRoundTripByteForByte) {
    carnival.bought = true;
    carnival.claims = 4;
    carnival.last_claim_date = "20260103";
    carnival.of_save_data();
    EXPECT_EQ(saved(), plist(true, 4, "20260103"));
    TiloCoinCarnival again;
    again.of_load();
    EXPECT_TRUE(again.bought);
    EXPECT_EQ(again.claims, 4);
    EXPECT_EQ(again.last_claim_date, "20260103");
    // Saving what was just loaded has to give the same bytes, which shows that the load neither
    // lost nor altered an entry.
    again.of_save_data();
    EXPECT_EQ(saved(), plist(true, 4, "20260103"));
}

// Loading limits the count to 0 to 7 in memory only: 99 reads as 7 and -4 as 0, while the file
// keeps its text.
TEST_F(CoinCarnival, DamagedFileKeepsTheDefaultsAndIsLeftAsItIs) {
    struct Case {
        std::string text;
        bool bought;
        int claims;
        std::string date;
    } cases[] = {
        {"not a property list", false, 0, "20001212"},
        {"", false, 0, "20001212"},
        // Entries of the wrong kind keep their defaults; the others still read.
        {"<plist><dict><key>tilo_coin_carnival_bought</key><string>yes</string>"
         "<key>tilo_coin_carnival_count</key><integer>3</integer></dict></plist>",
         false, 3, "20001212"},
        {"<plist><dict><key>tilo_coin_carnival_count</key><integer>99</integer>"
         "<key>tilo_coin_carnival_date</key><string>20260101</string></dict></plist>",
         false, 7, "20260101"},
        {"<plist><dict><key>tilo_coin_carnival_count</key><integer>-4</integer></dict></plist>",
         false, 0, "20001212"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(tk::write_file(file(), c.text));
        // A new model per case, so a missing entry shows the default and not a value left by the
        // case before.
        TiloCoinCarnival model;
        model.of_load();
        EXPECT_EQ(model.bought, c.bought) << c.text;
        EXPECT_EQ(model.claims, c.claims) << c.text;
        EXPECT_EQ(model.last_claim_date, c.date) << c.text;
        EXPECT_EQ(saved(), c.text) << "a load never rewrites an existing file: " << c.text;
    }
}

TEST_F(CoinCarnival, SevenClaimsOnePerNewDate) {
    carnival.of_load();
    // Day 1: the purchase, counted by the wallet and again by the dialog: once.
    ASSERT_TRUE(carnival.of_claim_purchase());
    // The purchase already took this date. A second purchase is refused and of_plus_reward_times
    // changes nothing, so the count stays at 1.
    EXPECT_FALSE(carnival.of_claim_purchase());
    carnival.of_plus_reward_times();
    EXPECT_EQ(carnival.claims, 1);
    EXPECT_TRUE(carnival.bought);
    EXPECT_EQ(saved(), plist(true, 1, "20260101"));
    EXPECT_FALSE(carnival.of_activity_available());
    EXPECT_EQ(carnival.of_take_daily_claim(), 0);

    // The steps run in order on one model, so each depends on the claims and the last date left by
    // those before it.
    struct Step {
        double at;
        int64_t coins;
        int claims_after;
    } steps[] = {
        {kDay1 + kDay - 1, 0, 1},     // 86399 s later: still the first date
        {kDay1 + kDay, 1000, 2},      // 86400 s: the next date
        {kDay1 + kDay + 5, 0, 2},     // once per date
        {kDay1 + 5 * kDay, 1000, 3},  // any gap between dates
        {kDay1 + 6 * kDay, 1000, 4}, {kDay1 + 7 * kDay, 1000, 5}, {kDay1 + 8 * kDay, 1000, 6},
        {kDay1 + 9 * kDay, 2500, 7}, {kDay1 + 10 * kDay, 0, 7},  // every claim taken
        {kDay1 + 400 * kDay, 0, 7},
    };
    for (const auto& s : steps) {
        eng::Clock::set(s.at);
        const int before = carnival.claims;
        // The coins on offer follow from the count alone, not from the date. In the first step the
        // offer is 1000 although taking it gives 0, because that date is used up. With six claims
        // counted the offer is 2500.
        EXPECT_EQ(carnival.of_get_daily_claim_coins(),
                  before < 7 ? (before == 6 ? 2500 : 1000) : 0);
        EXPECT_EQ(carnival.of_take_daily_claim(), s.coins) << eng::Clock::local_date();
        EXPECT_EQ(carnival.claims, s.claims_after) << eng::Clock::local_date();
    }
    EXPECT_FALSE(carnival.of_activity_available());
    EXPECT_FALSE(carnival.of_claim_purchase());
    // Nine days after 2026-01-01 is 2026-01-10. The two later steps took nothing, so they left
    // this date in the file.
    EXPECT_EQ(saved(), plist(true, 7, "20260110"));
}

TEST_F(CoinCarnival, ClaimTextsByTheClaimsCounted) {
    struct Case {
        bool bought;
        int claims;
        int64_t coins;
        const char* text;
    } cases[] = {
        {false, 0, 0, ""},  // the first claim is the purchase; its text comes from the wallet
        {true, 1, 1000, "coin_big,1000"},
        {true, 5, 1000, "coin_big,1000"},
        {true, 6, 2500, "coin_big,2500"},
        {true, 7, 0, ""},
    };
    for (const auto& c : cases) {
        carnival.bought = c.bought;
        carnival.claims = c.claims;
        // The text is built from the same amount as the coins and is empty when the amount is 0,
        // both before the purchase and after the seventh claim.
        EXPECT_EQ(carnival.of_get_daily_claim_coins(), c.coins) << c.claims;
        EXPECT_EQ(carnival.of_get_daily_claim_reward(), c.text) << c.claims;
    }
}

// A claim needs a date later than the last one, not just a different one. With 20260105 stored, 3
// January and 5 January give nothing and 6 January gives 1000.
TEST_F(CoinCarnival, ADateSetBackBlocksClaimsUntilALaterDate) {
    carnival.bought = true;
    carnival.claims = 3;
    carnival.last_claim_date = "20260105";
    eng::Clock::set(kDay1 + 2 * kDay);  // 2026-01-03
    EXPECT_FALSE(carnival.of_activity_available());
    carnival.of_plus_reward_times();
    EXPECT_EQ(carnival.claims, 3);
    eng::Clock::set(kDay1 + 4 * kDay);  // 2026-01-05, the date of the last claim
    EXPECT_EQ(carnival.of_take_daily_claim(), 0);
    eng::Clock::set(kDay1 + 5 * kDay);
    EXPECT_EQ(carnival.of_take_daily_claim(), 1000);
    EXPECT_EQ(carnival.claims, 4);
}

TEST_F(CoinCarnival, APurchaseCountedAfterTheDialogWentIsNotSoldAgain) {
    carnival.of_load();
    // The wallet credits the pack while no dialog is open: it counts the claim.
    ASSERT_TRUE(carnival.of_claim_purchase());
    // Nothing called of_save_data here, so the purchase must have been written by
    // of_claim_purchase itself for this second model to find it.
    TiloCoinCarnival next_run;
    next_run.of_load();
    EXPECT_TRUE(next_run.bought);
    EXPECT_EQ(next_run.of_get_reward_times(), 1);
    EXPECT_FALSE(next_run.of_activity_available());
}

}  // namespace
