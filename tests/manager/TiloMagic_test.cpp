// The wallet: its save file, lives and their refill, countdowns, the prize-wheel stamp, boosters,
// the per-level settings and reward strings; then the store: rows, purchases and their results
// as the platform side reports them through the native entry points, and the festival windows.

#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Journal.h"
#include "engine/UserDefault.h"
#include "events/TiloChristmasDoubleCoin.h"
#include "events/TiloCoinCarnival.h"
#include "foundation/PRandom.h"
#include "manager/WalletFixture.h"

#include <climits>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using Wallet = tk::WalletFixture;

// A value stands between two copies of its tag. Wallet numbers come first, one to a line; boosters
// follow in map order, which is alphabetical, with their own line breaks. A new wallet holds 100
// coins, 5 lives and one of each booster.
const char kDefaultSave[] =
    "[pub_money1]100[pub_money1]\r\n"
    "[pub_money2]0[pub_money2]\r\n"
    "[pub_life]5[pub_life]\r\n"
    "[last_life_second]0[last_life_second]\r\n"
    "[last_tiger_second]0[last_tiger_second]\r\n"
    "[life_free_second]0[life_free_second]\r\n"
    "[pub_money_buyed_total]0[pub_money_buyed_total]\r\n"
    "[pub_can_goon_times]0[pub_can_goon_times]\r\n"
    "[pub_statis_count_open_coin]0[pub_statis_count_open_coin]\r\n"
    "[pub_static_count_open_buy]0[pub_static_count_open_buy]\r\n"
    "\n[beforebombbomb_csb]1[beforebombbomb_csb]\n"
    "\n[beforelineline_csb]1[beforelineline_csb]\n"
    "\n[beforesame_csb]1[beforesame_csb]\n"
    "\n[bomb_csb]1[bomb_csb]\n"
    "\n[hammer_csb]1[hammer_csb]\n"
    "\n[same_csb]1[same_csb]\n";

// ---- Save file ---------------------------------------------------------------------------------

TEST_F(Wallet, DefaultSaveIsByteExact) {
    // Saves an untouched wallet, so the text shows both the format and the starting values.
    wallet().of_save();
    EXPECT_EQ(saved(), kDefaultSave);
}

// Under 20 characters the file counts as no save at all: the 7 in the third case is never taken,
// and the defaults are written over it.
TEST_F(Wallet, MissingOrShortFileWritesTheDefaults) {
    struct Case {
        const char* name;
        bool write;
        std::string text;
    };
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"19 characters", true, "[pub_money1]7[pub_m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.write) {
            ASSERT_TRUE(PF::save_string("tilo_magic_save.100", c.text));
        } else {
            // The result is ignored, as the file may not exist yet.
            std::remove((writable() + "tilo_magic_save.100").c_str());
        }
        TiloMagic& w = fresh_wallet();
        w.pub_money1 = 100;
        w.of_load();
        EXPECT_EQ(w.pub_money1, 100);
        EXPECT_EQ(w.pub_life, 5);
        EXPECT_EQ(w.magic_map.at("hammer").own_count, 1);
        EXPECT_EQ(saved(), kDefaultSave);
    }
}

TEST_F(Wallet, LongerFileIsParsedAndAbsentRecordsReadAsZero) {
    // Twenty characters are parsed: nothing in it is a record, so every saved number is 0 and the
    // boosters keep their counts. Nothing is written back.
    const std::string twenty = "xxxxxxxxxxxxxxxxxxxx";
    ASSERT_EQ(twenty.size(), 20u);
    ASSERT_TRUE(PF::save_string("tilo_magic_save.100", twenty));
    // The two groups differ on a missing record: a wallet number becomes 0, while a booster keeps
    // the count it had before the load. Lives therefore drop from 5 to 0 here, but "same" stays 1.
    wallet().of_load();
    EXPECT_EQ(wallet().pub_money1, 0);
    EXPECT_EQ(wallet().pub_life, 0);
    EXPECT_EQ(wallet().magic_map.at("same").own_count, 1);
    EXPECT_EQ(saved(), twenty);

    // A whole file missing only "pub_life" gives 0 lives and the rest as saved.
    std::string text = kDefaultSave;
    PF::replace_key(text, "pub_money1", "4321");
    PF::replace_key(text, "hammer_csb", "9");
    // Cuts the whole record with its line end, so the records on either side stay intact.
    text.erase(text.find("[pub_life]"), std::string("[pub_life]5[pub_life]\r\n").size());
    ASSERT_TRUE(PF::save_string("tilo_magic_save.100", text));
    TiloMagic& w = fresh_wallet();
    w.of_load();
    EXPECT_EQ(w.pub_money1, 4321);
    EXPECT_EQ(w.pub_life, 0);
    EXPECT_EQ(w.magic_map.at("hammer").own_count, 9);
    EXPECT_EQ(w.magic_map.at("bomb").own_count, 1);
}

// Whole numbers are read up to the first other character and held at LONG_MAX when too large. The
// goon count passes through a floating-point number and is cut toward zero, so 2.9 gives 2, and
// 1e300 is held at 9000000000000000000, which still fits a 64-bit long. The money total is capped
// at 3.0e38 instead of becoming infinite.
TEST_F(Wallet, MalformedNumbersReadSafely) {
    struct Case {
        const char* record;
        const char* value;
        long money1;
        long goon;
        float total;
        // "x7" is a record with no leading digits and gives 0; an empty value counts as no record
        // and leaves the 1.
        long hammers;
    };
    const Case cases[] = {
        {"pub_money1", "12abc", 12, 0, 0, 1},
        {"pub_money1", "abc", 0, 0, 0, 1},
        {"pub_money1", " -7", -7, 0, 0, 1},
        {"pub_money1", "99999999999999999999999", LONG_MAX, 0, 0, 1},
        {"pub_can_goon_times", "2.9", 100, 2, 0, 1},
        {"pub_can_goon_times", "-2.9", 100, -2, 0, 1},
        {"pub_can_goon_times", "1e300", 100, 9000000000000000000L, 0, 1},
        {"pub_can_goon_times", "nan", 100, 0, 0, 1},
        {"pub_money_buyed_total", "4.99", 100, 0, 4.99f, 1},
        {"pub_money_buyed_total", "1e999", 100, 0, 3.0e38f, 1},
        {"pub_money_buyed_total", "x", 100, 0, 0, 1},
        {"hammer_csb", "x7", 100, 0, 0, 0},
        {"hammer_csb", "", 100, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " = '" + c.value + "'");
        // Each case starts from the full default text and changes one record, so the other fields
        // must keep their defaults.
        std::string text = kDefaultSave;
        PF::replace_key(text, c.record, c.value);
        ASSERT_TRUE(PF::save_string("tilo_magic_save.100", text));
        TiloMagic& w = fresh_wallet();
        w.of_load();
        EXPECT_EQ(w.pub_money1, c.money1);
        EXPECT_EQ(w.pub_can_goon_times, c.goon);
        EXPECT_FLOAT_EQ(w.pub_money_buyed_total, c.total);
        EXPECT_EQ(w.magic_map.at("hammer").own_count, c.hammers);
    }
}

// The fields get different values, so two records swapped between saving and loading would show
// up.
TEST_F(Wallet, SaveAndLoadRoundTrip) {
    TiloMagic& w = wallet();
    w.pub_money1 = 123456;
    w.pub_money2 = 60;
    w.pub_life = 3;
    w.last_life_second = now() - 17;
    w.last_tiger_second = now() - 99;
    w.life_free_second = now() + 7200;
    w.pub_money_buyed_total = 34.97f;
    w.pub_can_goon_times = 1;
    w.pub_statis_count_open_coin = 8;
    w.pub_static_count_open_buy = 2;
    w.magic_map.at("beforesame").own_count = 0;
    w.magic_map.at("same").own_count = 42;
    w.magic_map.at("same").free_count = 3;  // not saved
    w.of_save();
    const std::string first = saved();

    TiloMagic& back = fresh_wallet();
    back.of_load();
    EXPECT_EQ(back.pub_money1, 123456);
    EXPECT_EQ(back.pub_money2, 60);
    EXPECT_EQ(back.pub_life, 3);
    EXPECT_EQ(back.last_life_second, now() - 17);
    EXPECT_EQ(back.last_tiger_second, now() - 99);
    EXPECT_EQ(back.life_free_second, now() + 7200);
    EXPECT_FLOAT_EQ(back.pub_money_buyed_total, 34.97f);
    EXPECT_EQ(back.pub_can_goon_times, 1);
    EXPECT_EQ(back.pub_statis_count_open_coin, 8);
    EXPECT_EQ(back.pub_static_count_open_buy, 2);
    EXPECT_EQ(back.magic_map.at("beforesame").own_count, 0);
    EXPECT_EQ(back.magic_map.at("same").own_count, 42);
    // A fresh wallet starts without free pieces, and the 3 set above never reached the file.
    EXPECT_EQ(back.magic_map.at("same").free_count, 0);
    back.of_save();
    // Saving what was loaded gives the same bytes, so no field, the float total included, drifts
    // over repeated saves.
    EXPECT_EQ(saved(), first);
}

// ---- Lives -------------------------------------------------------------------------------------

TEST_F(Wallet, LivesRefillOnePerInterval) {
    // A life comes back every 900 seconds, up to 5. The stamp moves on by whole intervals and
    // keeps the rest: 2000 seconds give 2 lives and leave 200 on the clock. Once the wallet is
    // full, the stamp is simply set to now.
    struct Case {
        long lives;
        long waited;  // seconds since the stamp
        bool added;
        long lives_after;
        long stamp_after;    // relative to now
        // The number after "C:" counts intervals, not lives gained: from 4 lives after 2000
        // seconds it is 2, although one life fits.
        const char* record;  // the refill record's part after "G:0", "" when none is sent
    };
    const Case cases[] = {
        {2, 899, false, 2, -899, ""},
        {2, 900, true, 3, 0, "; E:8; C:1;A:3;O:0"},
        {2, 1800, true, 4, 0, "; E:8; C:2;A:4;O:0"},
        {2, 2000, true, 4, -200, "; E:8; C:2;A:4;O:0"},
        {4, 2000, true, 5, 0, "; E:8; C:2;A:5;O:0"},
        {5, 5000, false, 5, 0, ""},
        {7, 100, false, 7, 0, ""},
        {2, -50, false, 2, 50, ""},  // a stamp in the future waits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lives " + std::to_string(c.lives) + ", waited " + std::to_string(c.waited));
        // Records are counted over the calls kept by the registry, so those of the previous case
        // have to go first.
        plat::Registry::clear_calls();
        TiloMagic& w = fresh_wallet();
        w.pub_life = c.lives;
        w.last_life_second = now() - c.waited;
        EXPECT_EQ(w.of_cal_life(), c.added);
        // Seven lives stay seven: the limit stops the refill but takes nothing away.
        EXPECT_EQ(w.pub_life, c.lives_after);
        EXPECT_EQ(w.last_life_second, now() + c.stamp_after);
        if (*c.record != '\0') {
            EXPECT_EQ(last_record("T0P"), std::string("U:tilo-player-1;M:0;G:0") + c.record);
        } else {
            EXPECT_EQ(records("T0P"), 0u);
        }
    }
}

TEST_F(Wallet, RefillSavesAndNamesTheLastFinishedLevel) {
    PF::save_string("last_finish_gamelevel", "37");
    // Without this platform call there is no player id, and the record carries a blank in its
    // place instead of being dropped.
    platform.remove("of_get_guid_current");
    wallet().pub_life = 1;
    wallet().last_life_second = now() - 900;
    ASSERT_TRUE(wallet().of_cal_life());
    EXPECT_EQ(last_record("T0P"), "U: ;M:0;G:37; E:8; C:1;A:2;O:0");
    // The refill is written at once, without waiting for a later save.
    EXPECT_NE(saved().find("[pub_life]2[pub_life]"), std::string::npos);
}

TEST_F(Wallet, SpendingALifeWaitsWhileLivesAreUnlimited) {
    struct Case {
        long unlimited_end;  // relative to now
        long lives_after;
    };
    // The end second itself still counts as unlimited: at now + 0 no life is spent, one second
    // later one is.
    const Case cases[] = {{-1, 4}, {0, 5}, {1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("unlimited end at now " + std::to_string(c.unlimited_end));
        plat::Registry::clear_calls();
        TiloMagic& w = fresh_wallet();
        w.life_free_second = now() + c.unlimited_end;
        // Returns true whether or not a life was taken, so the result cannot tell the two apart.
        // The wallet is saved in both cases, but a record goes out just for a life that was spent.
        EXPECT_TRUE(w.of_use_life_do());
        EXPECT_EQ(w.pub_life, c.lives_after);
        EXPECT_EQ(records("T0P"), c.lives_after == 4 ? 1u : 0u);
        EXPECT_NE(saved().find("[pub_life]" + std::to_string(c.lives_after) + "[pub_life]"),
                  std::string::npos);
    }
}

TEST_F(Wallet, SpendingFromFullStartsAFreshIntervalAndNeverGoesBelowZero) {
    TiloMagic& w = wallet();
    // An old stamp left over from a full wallet. If it were kept, 5000 / 900 gives 5 intervals and
    // the life just spent would come back at once; so the clock starts again at now.
    w.last_life_second = now() - 5000;
    w.of_use_life_do();
    EXPECT_EQ(w.pub_life, 4);
    EXPECT_EQ(w.last_life_second, now());
    EXPECT_EQ(last_record("T0P"), "U:tilo-player-1;M:0;G:0;E:7;C:1;A:4;O:1");

    w.pub_life = 0;
    // A stamp of now keeps a refill out of this step, so the zero seen afterwards is the floor at
    // work.
    w.last_life_second = now();
    w.of_use_life_do();
    EXPECT_EQ(w.pub_life, 0);
    // The record holds the count before the floor is applied, -1, while the wallet itself stays at
    // 0.
    EXPECT_EQ(last_record("T0P"), "U:tilo-player-1;M:0;G:0;E:7;C:1;A:-1;O:1");
}

TEST_F(Wallet, UnlimitedLivesExtendFromTheLaterOfNowAndTheEnd) {
    TiloMagic& w = wallet();
    w.pub_life = 1;
    w.life_free_second = now() - 100;
    // The old end has passed, so two hours are counted from now and not from 100 seconds ago. The
    // second call finds an end in the future and adds its hour to that: 7200 + 3600 = 10800.
    w.of_add_life_free(2);
    EXPECT_EQ(w.life_free_second, now() + 7200);
    // Unlimited time also fills the lives up to 5. The 9 lives further down are left alone, since
    // the fill never lowers the number.
    EXPECT_EQ(w.pub_life, 5);
    w.of_add_life_free(1);
    EXPECT_EQ(w.life_free_second, now() + 10800);
    EXPECT_TRUE(w.is_life_free_time());
    w.pub_life = 9;
    // LONG_MAX hours times 3600 would not fit, so the end is held at LONG_MAX.
    w.of_add_life_free(LONG_MAX);  // saturates instead of overflowing
    EXPECT_EQ(w.life_free_second, LONG_MAX);
    EXPECT_EQ(w.pub_life, 9);
}

// Unlimited time takes precedence over the next life, and that over the text for full lives. Hours
// appear from 3600 seconds on and are not split into days. With a stamp 100 seconds old, 900 - 100
// = 800 seconds are left, shown as "13:20"; an overdue life shows "0:00" and no negative time.
TEST_F(Wallet, CountdownTexts) {
    struct Case {
        const char* name;
        // Zero still shows the unlimited countdown, as the end second is part of that time; -1
        // moves on to the lives.
        long unlimited_left;  // life_free_second - now; below 0 for none
        long lives;
        long stamp_age;  // now - last_life_second
        const char* language;
        const char* text;
    };
    const Case cases[] = {
        {"unlimited 3599 s", 3599, 5, 0, "en", "59:59"},
        {"unlimited 3600 s", 3600, 5, 0, "en", "1:00:00"},
        {"unlimited 86399 s", 86399, 5, 0, "en", "23:59:59"},
        {"unlimited 86400 s", 86400, 5, 0, "en", "24:00:00"},
        {"unlimited ends now", 0, 2, 0, "en", "0:00"},
        {"next life in 800 s", -1, 3, 100, "en", "13:20"},
        {"next life overdue", -1, 3, 2000, "en", "0:00"},
        {"full, zh", -1, 5, 0, "zh", "M"},
        {"full, zh-CN", -1, 5, 0, "zh-CN", "F"},
        {"full, en", -1, 5, 0, "en", "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiloMagic& w = fresh_wallet();
        w.life_free_second = now() + c.unlimited_left;
        w.pub_life = c.lives;
        w.last_life_second = now() - c.stamp_age;
        EXPECT_EQ(w.of_get_life_second_string(c.language), c.text);
    }
}

// A day is 86400 seconds from the last spin and not a calendar day: after 82800 seconds one hour
// is left. The wheel becomes free at exactly 86400, the moment the text reaches "0:00".
TEST_F(Wallet, PrizeWheelIsFreeAgainAfterAFullDay) {
    struct Case {
        long age;
        bool free;
        const char* text;
    };
    const Case cases[] = {
        {0, false, "24:00:00"}, {82800, false, "1:00:00"}, {86399, false, "0:01"},
        {86400, true, "0:00"},  {90000, true, "0:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("last spin " + std::to_string(c.age) + " s ago");
        TiloMagic& w = fresh_wallet();
        w.last_tiger_second = now() - c.age;
        EXPECT_EQ(w.is_tiger_enabeld(), c.free);
        EXPECT_EQ(w.of_get_tiger_second_string(), c.text);
    }
    TiloMagic& w = fresh_wallet();
    // Without the first argument the stamp is not set and nothing is written, whatever the other
    // two say.
    w.of_cal_other_second(false, true, true);
    EXPECT_EQ(w.last_tiger_second, 0);
    EXPECT_EQ(saved(), "");
    // The first argument sets the stamp to now and saves, which starts the day's wait.
    w.of_cal_other_second(true, false, false);
    EXPECT_EQ(w.last_tiger_second, now());
    EXPECT_NE(saved().find("[last_tiger_second]" + std::to_string(now())), std::string::npos);
}

// ---- Boosters ----------------------------------------------------------------------------------

TEST_F(Wallet, BoosterUseSpendsFreePiecesFirst) {
    // Free pieces go before owned ones and send no "T0H" record. An owned piece sends one with the
    // level (12), the item id (1004) and the count left (1).
    struct Case {
        const char* name;
        long free_count;
        long own_count;
        bool used;
        long free_after;
        long own_after;
        const char* record;  // "T0H" payload after the player id; "" when none
    };
    const Case cases[] = {
        {"free piece", 1, 0, true, 0, 0, ""},
        {"free before owned", 2, 3, true, 1, 3, ""},
        {"owned piece", 0, 2, true, 0, 1, ";M:0;G:12;E:11;I:1004;C:1;A:1;O:1"},
        {"none left", 0, 0, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Registry::clear_calls();
        // Empties the save, so that any text found below was written by this use and not by an
        // earlier case.
        PF::save_string("tilo_magic_save.100", "");
        g->current_level = 12;
        TiloMagic& w = fresh_wallet();
        // A reference into this wallet's map, so the counts checked below are the ones the call
        // changed.
        TiloMagicOneCsb& hammer = w.magic_map.at("hammer");
        hammer.free_count = c.free_count;
        hammer.own_count = c.own_count;
        EXPECT_EQ(w.of_use_magic("hammer"), c.used);
        EXPECT_EQ(hammer.free_count, c.free_after);
        EXPECT_EQ(hammer.own_count, c.own_after);
        if (*c.record != '\0') {
            EXPECT_EQ(last_record("T0H"), std::string("U:tilo-player-1") + c.record);
        } else {
            EXPECT_EQ(records("T0H"), 0u);
        }
        // A use is counted with the booster's price and saved; a refusal sends and saves nothing.
        const eng::BridgeCall* use = plat::Registry::last("of_umeng_use");
        // The count goes to the platform for free pieces too, unlike the "T0H" record.
        if (c.used) {
            ASSERT_NE(use, nullptr);
            EXPECT_EQ(use->args[0].text, "hammer");
            EXPECT_EQ(use->args[1].number, 1);
            EXPECT_EQ(use->args[2].number, 1200);
            EXPECT_NE(saved(), "");
        } else {
            EXPECT_EQ(use, nullptr);
            EXPECT_EQ(saved(), "");
        }
    }
    // An unknown name is refused like a booster with none left.
    EXPECT_FALSE(wallet().of_use_magic("cross"));
}

TEST_F(Wallet, UnknownBoosterNameNeverJoinsTheSaveFile) {
    TiloMagic& w = wallet();
    EXPECT_EQ(w.of_get_magic("hammer"), &w.magic_map.at("hammer"));
    // Never null, so a caller can use the result without a check. For an unknown name it points to
    // a record outside magic_map, which is why it cannot reach the save.
    TiloMagicOneCsb* cross = w.of_get_magic("cross");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->name, "cross");
    EXPECT_EQ(cross->own_count, 0);
    cross->own_count += 1;  // a caller granting a piece of it changes nothing kept
    // The spare record is set back on each request: the piece added above is gone.
    EXPECT_EQ(w.of_get_magic("cross")->own_count, 0);
    TiloMagicOneCsb* empty = w.of_get_magic("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(w.of_get_own_count("cross"), 0);
    EXPECT_EQ(w.of_get_own_count("hammer"), 1);
    // Still the six known boosters, so none of the lookups by unknown name inserted an entry.
    EXPECT_EQ(w.magic_map.size(), 6u);
    w.of_save();
    EXPECT_EQ(saved(), kDefaultSave);
}

TEST_F(Wallet, ItemIds) {
    // The ids do not follow the alphabetical map order, so they cannot be derived from a position.
    // An unknown name gives 0.
    const std::pair<const char*, int> ids[] = {
        {"hammer", 1004},     {"bomb", 1005},           {"same", 1006}, {"beforelineline", 1001},
        {"beforesame", 1003}, {"beforebombbomb", 1002}, {"cross", 0},   {"", 0},
    };
    for (const auto& id : ids)
        EXPECT_EQ(TiloMagic::of_get_magic_itemid(id.first), id.second) << id.first;
}

// Each list has its own fallback: without a record, the three pre-level boosters are offered, and
// "bomb" and "hammer" are usable. A record replaces its list completely, so ",," leaves none.
// Names must match whole: "beforesame" does not bring in "same", and "ham" is no "hammer".
TEST_F(Wallet, LevelListsNameBoostersWhole) {
    struct Case {
        const char* level;
        const char* offered;  // boosters offered before the level, in map order
        const char* usable;   // boosters usable in the level, in map order
    };
    const Case cases[] = {
        {"", "beforebombbomb,beforelineline,beforesame", "bomb,hammer"},
        {"[magic_gaming]same[magic_gaming]", "beforebombbomb,beforelineline,beforesame", "same"},
        {"[magic_select]beforesame[magic_select]", "beforesame", "bomb,hammer"},
        {"[magic_gaming]beforebombbomb[magic_gaming]", "beforebombbomb,beforelineline,beforesame",
         "beforebombbomb"},
        {"[magic_gaming] hammer,\r\n same [magic_gaming]",
         "beforebombbomb,beforelineline,beforesame", "hammer,same"},
        {"[magic_gaming],,[magic_gaming]", "beforebombbomb,beforelineline,beforesame", ""},
        {"[magic_gaming]ham[magic_gaming]", "beforebombbomb,beforelineline,beforesame", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TiloMagic& w = fresh_wallet();
        // Fills in leftovers of an earlier level, which the new settings have to clear, as the
        // button belongs to a screen that may be gone.
        for (auto& entry : w.magic_map) {
            entry.second.free_count = 2;
            entry.second.selected = true;
            // Any non-null address serves here. It is compared with null and must not be followed,
            // since it points at the wallet and not at a node.
            entry.second.button = reinterpret_cast<eng::Node*>(&w);
        }
        w.of_set_level_config(c.level);
        std::string offered;
        std::string usable;
        for (const auto& entry : w.magic_map) {
            const TiloMagicOneCsb& b = entry.second;
            if (b.select_enabled) offered += (offered.empty() ? "" : ",") + b.name;
            if (b.gaming_enabled) usable += (usable.empty() ? "" : ",") + b.name;
            EXPECT_EQ(b.free_count, 0);
            EXPECT_FALSE(b.selected);
            EXPECT_EQ(b.button, nullptr);
        }
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(usable, c.usable);
    }
}

// A bad or missing setting falls back to need 150, tool 5, price 100. Tools 3 and 8 become 5.
// Tools 5 and 7 force colour 8 whatever the level says, while 1, 2 and 4 keep a colour held
// between 0 and 7: 9 gives 7 and -1 gives 0.
TEST_F(Wallet, ChargeSettingsAreCorrected) {
    struct Case {
        const char* level;
        // On unless the text is exactly "false"; "False" leaves it on.
        bool use;
        int need;
        int tool;
        int color;
        int price;
    };
    const Case cases[] = {
        {"[magic_charge_color]2[magic_charge_color]", true, 150, 5, 8, 100},
        {"[magic_charge_tool]3[magic_charge_tool][magic_charge_color]2[magic_charge_color]", true,
         150, 5, 8, 100},
        {"[magic_charge_tool]7[magic_charge_tool][magic_charge_color]2[magic_charge_color]", true,
         150, 7, 8, 100},
        {"[magic_charge_tool]1[magic_charge_tool][magic_charge_color]9[magic_charge_color]", true,
         150, 1, 7, 100},
        {"[magic_charge_tool]8[magic_charge_tool][magic_charge_color]-1[magic_charge_color]", true,
         150, 5, 8, 100},
        {"[magic_charge_tool]2[magic_charge_tool][magic_charge_color]-1[magic_charge_color]", true,
         150, 2, 0, 100},
        {"[magic_charge_use]false[magic_charge_use][magic_charge_need]40[magic_charge_need]"
         "[magic_charge_tool]4[magic_charge_tool][magic_charge_color]3[magic_charge_color]"
         "[magic_charge_price]250[magic_charge_price]",
         false, 40, 4, 3, 250},
        {"[magic_charge_use]False[magic_charge_use][magic_charge_need]-4[magic_charge_need]"
         "[magic_charge_tool]4[magic_charge_tool][magic_charge_color]3[magic_charge_color]"
         "[magic_charge_price]0[magic_charge_price]",
         true, 150, 4, 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TiloMagic& w = fresh_wallet();
        // Points left from an earlier level, which must be 0 after the new settings are read.
        w.magic_charge_points = 77;
        w.of_init_magic_charge(c.level);
        EXPECT_EQ(w.magic_charge_use, c.use);
        EXPECT_EQ(w.magic_charge_need, c.need);
        EXPECT_EQ(w.magic_charge_tool, c.tool);
        EXPECT_EQ(w.magic_charge_color, c.color);
        EXPECT_EQ(w.magic_charge_price, c.price);
        EXPECT_EQ(w.magic_charge_points, 0);
    }
}

TEST_F(Wallet, ChargeColourIsDrawnFromTheLevelsColours) {
    struct Case {
        const char* color_count;
        int colors;
    };
    // The number of colours is held between 3 and 8, so an absent count or "1" draws from 3 and
    // "12" from 8.
    const Case cases[] = {{"", 3}, {"1", 3}, {"5", 5}, {"12", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color_count);
        // The generator is seeded twice with the same value: once to work out the expected draw,
        // once for the wallet. This holds as long as building the wallet draws nothing and the
        // colour is the first number taken.
        PRandom::seed(99);
        const int expected = PRandom::next() % c.colors;
        PRandom::seed(99);
        TiloMagic& w = fresh_wallet();
        // Tool 1 is one that keeps a level colour, and the colour record is left out so that a
        // draw is needed.
        w.of_init_magic_charge("[magic_charge_tool]1[magic_charge_tool][color_count]" +
                               std::string(c.color_count) + "[color_count]");
        EXPECT_EQ(w.magic_charge_color, expected);
    }
}

TEST_F(Wallet, SelectedInLevelBoosterWaitsForItsTouch) {
    TiloMagic& w = wallet();
    EXPECT_FALSE(w.is_have_doing_tool_wait_touch());
    // Being selected is not enough: this booster is not usable in the level, so the board must not
    // wait for a touch.
    w.magic_map.at("beforesame").selected = true;
    w.magic_map.at("beforesame").gaming_enabled = false;
    EXPECT_FALSE(w.is_have_doing_tool_wait_touch());
    // "bomb" is usable in a level from the start, so selecting it is all it takes.
    w.magic_map.at("bomb").selected = true;
    EXPECT_TRUE(w.is_have_doing_tool_wait_touch());
}

// ---- Rewards -----------------------------------------------------------------------------------

TEST_F(Wallet, RewardStringAppliesEveryName) {
    TiloMagic& w = wallet();
    w.pub_life = 2;
    // Booster counts are added to the one piece already held, so "hammer,2" ends at 3. The number
    // after life_unlimited is in hours; it also fills the lives from 2 to 5. The closing ";" adds
    // no item.
    w.of_award_by_string(
        "coin_big,300;coin_little,20;coin_normal,5;hammer,2;bomb,3;same,4;beforelineline,5;"
        "beforesame,6;beforebombbomb,7;life_unlimited,1;");
    EXPECT_EQ(w.pub_money1, 100 + 300 + 20 + 5);
    EXPECT_EQ(w.magic_map.at("hammer").own_count, 3);
    EXPECT_EQ(w.magic_map.at("bomb").own_count, 4);
    EXPECT_EQ(w.magic_map.at("same").own_count, 5);
    EXPECT_EQ(w.magic_map.at("beforelineline").own_count, 6);
    EXPECT_EQ(w.magic_map.at("beforesame").own_count, 7);
    EXPECT_EQ(w.magic_map.at("beforebombbomb").own_count, 8);
    EXPECT_EQ(w.life_free_second, now() + 3600);
    EXPECT_EQ(w.pub_life, 5);
    // 100 + 300 + 20 + 5 = 425, already written to the file without a separate save.
    EXPECT_NE(saved().find("[pub_money1]425[pub_money1]"), std::string::npos);
}

// An item must be a known name with one positive count. "coin_big,100,5" has a field too many and
// "hammer,-3" a negative count, so both are skipped, and the items after them still apply:
// life_one takes the lives from 1 to 5.
TEST_F(Wallet, RewardStringLivesAndMalformedItems) {
    struct Case {
        const char* reward;
        long lives_before;
        long lives_after;
        long coins_after;
        long hammers_after;
    };
    const Case cases[] = {
        {"life_one,2", 2, 4, 100, 1},
        {"life_one,10", 2, 5, 100, 1},
        {"life_one,1", 7, 7, 100, 1},  // more than the most held stays
        {"coin_big,100,5;hammer,-3;life_one,10", 1, 5, 100, 1},
        {"coin_big;hammer,x;cross,5;life_two,1;;", 1, 1, 100, 1},
        {"", 3, 3, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        TiloMagic& w = fresh_wallet();
        w.pub_life = c.lives_before;
        w.of_award_by_string(c.reward);
        EXPECT_EQ(w.pub_life, c.lives_after);
        EXPECT_EQ(w.pub_money1, c.coins_after);
        EXPECT_EQ(w.magic_map.at("hammer").own_count, c.hammers_after);
        // "cross" in a reward must not add a booster to the map, or it would end up in the save
        // file.
        EXPECT_EQ(w.magic_map.size(), 6u);
        EXPECT_EQ(w.life_free_second, 0);
    }
}

// ---- Booster record ----------------------------------------------------------------------------

TEST_F(Wallet, BoosterRecordIsItsOwnedCountOnly) {
    TiloMagicOneCsb hammer("hammer", 1200, 3, "clear one");
    hammer.own_count = 2;
    hammer.free_count = 4;
    EXPECT_EQ(hammer.of_get_save_string(), "\n[hammer_csb]2[hammer_csb]\n");
    TiloMagicOneCsb back("hammer", 1200, 3, "clear one");
    // Another booster's record stands in front, so the loader has to find its own tag and not take
    // the first number. The 4 free pieces are not in the text.
    back.of_load("[bomb_csb]8[bomb_csb]" + hammer.of_get_save_string());
    EXPECT_EQ(back.own_count, 2);
    EXPECT_EQ(back.free_count, 0);
}

// ---- Store rows and purchases ------------------------------------------------------------------

using Store = tk::WalletFixture;

// A product id is given either in pieces (word and cents) or whole in fixed. With word null, fixed
// must be set, since expected_id makes a string of it.
struct RowCase {
    const char* key;
    const char* word;  // real product: its id is prefix, stem, word, ".", cents
    const char* cents;
    const char* fixed;  // otherwise this id ("" for the reserved rows)
    float price;
    long coins;
};

// The position in this table is the number passed to of_buy, so a row put in the middle would
// shift the ones after it. Rows 6, 7 and 14 have an empty key and id and just hold their places.
const RowCase kRowCases[] = {
    {"buy0099", "1000coins", "99", nullptr, 0.99f, 1000},
    {"buy0499", "5500coins", "499", nullptr, 4.99f, 5500},
    {"buy0999", "12000coins", "999", nullptr, 9.99f, 12000},
    {"buy1999", "25000coins", "1999", nullptr, 19.99f, 25000},
    {"buy4999", "70000coins", "4999", nullptr, 49.99f, 70000},
    {"buy9999", "150000coins", "9999", nullptr, 99.99f, 150000},
    {"", nullptr, nullptr, "", 0, 0},
    {"", nullptr, nullptr, "", 0, 0},
    {"buygiftnew", nullptr, nullptr, "xxxxx", 0.99f, 5000},
    {"buydiscount1", "discountstore", "499", nullptr, 4.99f, 10000},
    {"buydiscount2", "superdiscount", "1999", nullptr, 19.99f, 50000},
    {"buydiscount3", "superhotsale", "4999", nullptr, 49.99f, 160000},
    {"buychristmasbag1", nullptr, nullptr, "xxxx3", 4.99f, 600},
    {"buychristmasbag2", nullptr, nullptr, "xxxx4", 29.99f, 6700},
    {"", nullptr, nullptr, "", 0, 0},
    {"buycoinpack1", "merovalebundle", "799", nullptr, 7.99f, 8500},
    {"buycoinpack2", "luxurybundle", "1699", nullptr, 16.99f, 20000},
    {"buycoinpack3", "superbundle", "5999", nullptr, 59.99f, 100000},
    {"buycoinpack4", "beginnerbundle", "199", nullptr, 1.99f, 3000},
    {"buycoinpack5", "package", "399", nullptr, 3.99f, 4000},
    {"buycoinpack6", "megabundle", "2499", nullptr, 24.99f, 30000},
    {"buycoinpack7", "giantbundle", "3999", nullptr, 39.99f, 50000},
    {"buycoinpack8", "championbundle", "8999", nullptr, 89.99f, 120000},
    {"activity_christmas_double_coin_1", "2x1000coins", "99", nullptr, 0.99f, 2000},
    {"activity_christmas_double_coin_2", "2x5500coins", "499", nullptr, 4.99f, 11000},
    {"activity_christmas_double_coin_3", "2x12000coins", "999", nullptr, 9.99f, 24000},
    {"activity_christmas_double_coin_4", "2x25000coins", "1999", nullptr, 19.99f, 50000},
    {"activity_christmas_double_coin_5", "2x70000coins", "4999", nullptr, 49.99f, 140000},
    {"activity_christmas_double_coin_6", "2x150000coins", "9999", nullptr, 99.99f, 300000},
    {"activity_christmas_package", "christmaspack", "499", nullptr, 4.99f, 10000},
    {"activity_valentine_package", "valentinepack", "299", nullptr, 2.99f, 4000},
    {"third_model_buy_continue_1", "playon", "99", nullptr, 0.99f, 1000},
    {"third_model_buy_continue_2", "playon", "199", nullptr, 1.99f, 2000},
    {"saturday_sunday_package", "weekend", "499", nullptr, 4.99f, 8000},
    {"activity_coin_carnival", "coincarnival", "499", nullptr, 4.99f, 2500},
};

// Row 0, for example, ends in ".1000coins.99". The reserved rows come out as an empty id.
std::string expected_id(const RowCase& c) {
    if (c.word == nullptr) return c.fixed;
    return std::string(TiloMagic::kStoreAccountPrefix) + ".com.merovale.casual.puzzle." + c.word +
           "." + c.cents;
}

TEST_F(Store, RowsCarryTheirIdsPricesAndCoins) {
    const std::vector<BuyPoint>& rows = wallet().buy_points;
    // Stops on a length mismatch, as the loop reads kRowCases at the same index.
    ASSERT_EQ(rows.size(), sizeof kRowCases / sizeof kRowCases[0]);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const RowCase& c = kRowCases[i];
        EXPECT_EQ(rows[i].key, c.key);
        EXPECT_EQ(rows[i].product_id, expected_id(c));
        EXPECT_FLOAT_EQ(rows[i].price, c.price);
        EXPECT_EQ(rows[i].coins, c.coins);
        EXPECT_EQ(rows[i].lives, 0);
        EXPECT_EQ(rows[i].goon, 0);
        EXPECT_FALSE(rows[i].flag);
    }
    // 4.99f is stored slightly below 4.99, so cutting off the product with 100 could give 498.
    // Rounding gives the 499 that the product id carries.
    EXPECT_EQ(TiloMagic::of_price_in_cents(4.99f), 499);
    EXPECT_EQ(TiloMagic::of_price_in_cents(0.29f), 29);
    EXPECT_EQ(TiloMagic::of_price_in_cents(89.99f), 8999);
}

// Follows a purchase all the way: of_buy reports the click and asks the platform, the answer is
// queued for the main thread, and the next tick credits the coins, counts the purchase and saves.
TEST_F(Store, EveryRowBoughtThroughThePlatformGrantsItsCoinsOnce) {
    for (size_t i = 0; i < sizeof kRowCases / sizeof kRowCases[0]; ++i) {
        const RowCase& c = kRowCases[i];
        // Reserved rows have no product; their failure has its own test.
        if (*c.key == '\0') continue;
        SCOPED_TRACE(std::string("row ") + std::to_string(i) + " " + c.key);
        plat::Registry::clear_calls();
        TiloMagic& w = fresh_wallet();
        ASSERT_TRUE(w.of_buy(static_cast<int>(i)));
        const eng::BridgeCall* buy = plat::Registry::last("of_money_buy1");
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->args[0].text, expected_id(c));
        const eng::BridgeCall* click = plat::Registry::last("of_umeng_use");
        ASSERT_NE(click, nullptr);
        // The click is reported under "click_" plus the key, the finished purchase under the key
        // alone. That makes the two calls counted further down.
        EXPECT_EQ(click->args[0].text, std::string("click_") + c.key);
        // The platform answered at once; the grant waits for the main thread's next turn.
        EXPECT_EQ(w.buy_state, 9);
        EXPECT_EQ(w.pub_money1, 100);
        tick();
        EXPECT_EQ(w.buy_state, 1);
        EXPECT_EQ(w.pub_money1, 100 + c.coins);
        // The fresh wallet has bought nothing before, so the total equals this row's price.
        EXPECT_FLOAT_EQ(w.pub_money_buyed_total, c.price);
        EXPECT_EQ(plat::Registry::calls_of("of_umeng_use").size(), 2u);
        EXPECT_EQ(plat::Registry::last("of_umeng_use")->args[0].text, c.key);
        // The pay record goes out below 90 in cents, rounded.
        const eng::BridgeCall* pay = plat::Registry::last("of_umeng_pay");
        // 89.99 still sends a pay record; 99.99 is the one price in the table that sends none.
        if (c.price < 90) {
            ASSERT_NE(pay, nullptr);
            EXPECT_EQ(pay->args[0].number, TiloMagic::of_price_in_cents(c.price));
            if (c.cents != nullptr) {
                // The amount sent must agree with the cents in the product id, or the two would
                // name different prices.
                EXPECT_EQ(std::to_string(pay->args[0].number), c.cents);
            }
            EXPECT_EQ(pay->args[1].number, static_cast<int64_t>(i));
            EXPECT_EQ(pay->args[2].number, static_cast<int64_t>(i));
        } else {
            EXPECT_EQ(pay, nullptr);
        }
        // The counter file is named after the product id. It reads "1" because an id is bought
        // once in this loop.
        EXPECT_EQ(PF::read_string(expected_id(c)), "1");
        EXPECT_NE(saved().find("[pub_money1]" + std::to_string(100 + c.coins) + "[pub_money1]"),
                  std::string::npos);
        // The platform reporting the same purchase again credits nothing.
        platform.report_ok(expected_id(c).c_str());
        tick();
        EXPECT_EQ(w.pub_money1, 100 + c.coins);
        // A repeated report must not raise the counter either, since it is no second purchase.
        EXPECT_EQ(PF::read_string(expected_id(c)), "1");
    }
}

TEST_F(Store, BuyOutsideTheRowsIsRefused) {
    // 35 is the first index past the table's 35 rows.
    for (int index : {-1, 35, 1000}) {
        SCOPED_TRACE(index);
        plat::Registry::clear_calls();
        // A state left over from a finished purchase; the refusal has to set it back to 0, so that
        // it is not taken for a new success.
        wallet().buy_state = 1;
        EXPECT_FALSE(wallet().of_buy(index));
        EXPECT_EQ(wallet().buy_state, 0);
        // Not even the click is reported for a row that does not exist.
        EXPECT_EQ(plat::Registry::calls().size(), 0u);
    }
}

TEST_F(Store, PurchaseThePlatformCannotMakeFailsAtOnce) {
    platform.remove("of_money_buy1");
    // True means that the row was accepted, not that the purchase worked: without the platform's
    // method the state is already 2 on return.
    EXPECT_TRUE(wallet().of_buy(0));
    EXPECT_EQ(wallet().buy_state, 2);
    // Nothing is queued, so no later tick can change the state again.
    EXPECT_EQ(eng::MainThread::pending(), 0u);
    EXPECT_EQ(plat::Registry::last("of_umeng_use")->args[0].text, "click_buy0099");
    EXPECT_EQ(wallet().pub_money1, 100);
}

TEST_F(Store, FailedPurchaseChangesOnlyTheState) {
    // The platform still answers through the queue, so the state is 9 (waiting) until the tick and
    // 2 (failed) after it.
    platform.state.purchase = plat::Outcome::Fail;
    ASSERT_TRUE(wallet().of_buy(3));
    EXPECT_EQ(wallet().buy_state, 9);
    tick();
    EXPECT_EQ(wallet().buy_state, 2);
    EXPECT_EQ(wallet().pub_money1, 100);
    EXPECT_EQ(saved(), "");
}

// One entry point takes video outcomes, offer-wall credits and product ids, told apart by the text
// alone. Video texts leave the purchase waiting and keep the award text. "offerwall" has to stand
// at the start, and a number above 0 after it is added to the coins. Any other text is looked up
// as a product id, and an unknown one fails the waiting purchase.
TEST_F(Store, ResultTexts) {
    const std::string row1 = expected_id(kRowCases[1]);
    struct Case {
        std::string text;
        long coins;
        int buy_state;
        int64_t video_state;
        bool award_kept;
    };
    const Case cases[] = {
        {"VIDEO_PLAY_SUCC", 100, 9, 2, true},
        {"VIDEO_PLAY_CANCEL", 100, 9, 3, true},
        {"offerwall250", 350, 9, 1, false},
        {"offerwall0", 100, 9, 1, false},
        {"offerwall", 100, 9, 1, false},
        {"offerwall-5", 100, 9, 1, false},
        {"", 100, 2, 1, false},               // the reserved rows' empty id is no product
        {"xofferwall250", 100, 2, 1, false},  // an id of no row fails the purchase
        {"video_play_succ", 100, 2, 1, false},
        {row1, 5600, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        plat::Registry::clear_calls();
        // The platform stays silent, so the purchase is still waiting when the text is handed in
        // directly.
        platform.state.purchase = plat::Outcome::Wait;
        TiloMagic& w = fresh_wallet();
        w.video_state = 1;
        // Set before of_buy and still there after a video text, so starting a purchase does not
        // clear it.
        w.buy_award_string = "coin_big,1";
        ASSERT_TRUE(w.of_buy(1));
        ASSERT_EQ(w.buy_state, 9);
        w.of_buy_succ(c.text);
        EXPECT_TRUE(eng::Journal::contains("log", "D/TiloMagic: of_buy_succ " + c.text));
        EXPECT_EQ(w.pub_money1, c.coins);
        EXPECT_EQ(w.buy_state, c.buy_state);
        EXPECT_EQ(w.video_state, c.video_state);
        EXPECT_EQ(w.buy_award_string, c.award_kept ? "coin_big,1" : "");
        // A text that is no product must not leave a counter file under its name. The empty text
        // is left out, as it names no file.
        if (c.text != row1 && !c.text.empty()) {
            EXPECT_EQ(PF::read_string(c.text), "");
        }
        if (c.coins != 100) {
            EXPECT_NE(saved(), "");
        }
        if (c.text == "offerwall250") {
            const eng::BridgeCall* use = plat::Registry::last("of_umeng_use");
            ASSERT_NE(use, nullptr);
            EXPECT_EQ(use->args[0].text, "offerwall");
            // The credited amount goes out as the third value, where a booster's use carries its
            // price.
            EXPECT_EQ(use->args[2].number, 250);
        }
    }
}

TEST_F(Store, APaidPurchaseIsCreditedWheneverItsReportArrivesButARepeatIsNot) {
    // Rows 1 (5500 coins) and 2 (12000 coins); "ok1" is the platform reporting row 1's product.
    struct Case {
        // The step names are replayed in order against one wallet, with no platform answer in
        // between.
        const char* why;
        std::vector<std::string> steps;  // buy1, buy2, ok1, ok2, fail, okX (no row's id)
        long coins;
        int buy_state;
        long counted1;  // added to row 1's purchase counter file
        long counted2;
    };
    // A report is credited unless it repeats one already credited since the last purchase of that
    // product. Buying again opens the way for another credit: 100 + 5500 + 5500 = 11100. A failure
    // or an unknown id has an effect just while a purchase waits.
    const Case cases[] = {
        {"fail then ok credits once", {"buy1", "fail", "ok1"}, 5600, 1, 1, 0},
        {"ok with nothing pending (a restart) credits once", {"ok1"}, 5600, 1, 1, 0},
        {"ok twice credits once", {"buy1", "ok1", "ok1"}, 5600, 1, 1, 0},
        {"two purchases waiting, two reports", {"buy1", "buy2", "ok1", "ok2"}, 17600, 1, 1, 1},
        {"a new purchase of the same product counts again",
         {"buy1", "ok1", "buy1", "ok1"},
         11100,
         1,
         2,
         0},
        {"a late failure leaves the credited purchase applied",
         {"buy1", "ok1", "fail"},
         5600,
         1,
         1,
         0},
        {"a failure with nothing pending changes nothing", {"fail"}, 100, 0, 0, 0},
        {"an unknown id fails the waiting purchase", {"buy1", "okX"}, 100, 2, 0, 0},
        {"an unknown id with nothing pending changes nothing", {"okX"}, 100, 0, 0, 0},
        {"an unknown id between two reports is no purchase",
         {"buy1", "ok1", "okX", "ok1"},
         5600,
         1,
         1,
         0},
    };
    platform.state.purchase = plat::Outcome::Wait;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TiloMagic& w = fresh_wallet();
        const std::string id1 = w.buy_points[1].product_id;
        const std::string id2 = w.buy_points[2].product_id;
        // The counter files outlive the wallet: count from what they hold now.
        const long before1 = PF::to_long(PF::read_string(id1));
        // The second case credits row 1 although the first has already left a counter file for it,
        // so that file is not what marks a repeat.
        const long before2 = PF::to_long(PF::read_string(id2));
        for (const std::string& step : c.steps) {
            if (step == "buy1") {
                ASSERT_TRUE(w.of_buy(1));
            }
            if (step == "buy2") {
                ASSERT_TRUE(w.of_buy(2));
            }
            if (step == "ok1") w.of_buy_succ(id1);
            if (step == "ok2") w.of_buy_succ(id2);
            if (step == "okX") w.of_buy_succ("tilo.no.such.product");
            if (step == "fail") w.of_buy_fail();
        }
        EXPECT_EQ(w.pub_money1, c.coins);
        // State 1 survives a late failure or an unknown id, because by then nothing is waiting
        // that could fail.
        EXPECT_EQ(w.buy_state, c.buy_state);
        EXPECT_EQ(PF::to_long(PF::read_string(id1)) - before1, c.counted1);
        EXPECT_EQ(PF::to_long(PF::read_string(id2)) - before2, c.counted2);
        // The unknown id must leave no counter file behind.
        EXPECT_EQ(PF::read_string("tilo.no.such.product"), "");
        if (c.coins != 100) {
            EXPECT_NE(saved().find("[pub_money1]" + std::to_string(c.coins) + "[pub_money1]"),
                      std::string::npos);
        }
    }
}

// The award text describes the last result. A pack row sets it, while a plain coin row, an unknown
// id or an offer-wall credit empties it. A repeat leaves it alone, as the pack it belongs to may
// still be waiting to be shown.
TEST_F(Store, AResultClearsTheAwardTextButARepeatKeepsTheOneItsPurchaseSet) {
    platform.state.purchase = plat::Outcome::Wait;
    TiloMagic& w = wallet();
    const char* pack = "coin_big,8500;beforesame,3;beforebombbomb,3;hammer,3";
    ASSERT_TRUE(w.of_buy(15));
    w.of_buy_succ(w.buy_points[15].product_id);
    EXPECT_EQ(w.buy_award_string, pack);
    w.of_buy_succ(w.buy_points[15].product_id);
    EXPECT_EQ(w.buy_award_string, pack) << "the repeat is no result";
    // Row 1 was not bought here; its report is credited all the same and counts as a new result.
    w.of_buy_succ(w.buy_points[1].product_id);
    EXPECT_EQ(w.buy_award_string, "") << "a coin row without a pack text";
    w.buy_award_string = "coin_big,1";
    w.of_buy_succ("tilo.no.such.product");
    EXPECT_EQ(w.buy_award_string, "");
    w.buy_award_string = "coin_big,1";
    w.of_buy_succ("offerwall10");
    EXPECT_EQ(w.buy_award_string, "");

    // Offer-wall credits do not depend on a purchase and do not touch its state.
    EXPECT_EQ(w.buy_state, 1);
    // The pack, row 1 and the offer-wall credit are added once each, and the repeat adds nothing:
    // 14110 in all.
    EXPECT_EQ(w.pub_money1, 100 + 8500 + 5500 + 10);
}

TEST_F(Store, ReservedRowFailsInsteadOfMatchingItsEmptyId) {
    // The row exists, so the request is accepted and goes out with an empty id. The answer comes
    // back with that same empty id, which must not match the reserved row.
    ASSERT_TRUE(wallet().of_buy(6));
    EXPECT_EQ(plat::Registry::last("of_money_buy1")->args[0].text, "");
    tick();
    EXPECT_EQ(wallet().buy_state, 2);
    // A failed purchase adds nothing to the total spent.
    EXPECT_FLOAT_EQ(wallet().pub_money_buyed_total, 0);
    EXPECT_EQ(plat::Registry::count("of_umeng_pay"), 0u);
}

// Checks what a row gives beyond its coins. Where the award text names life_unlimited, the row's
// own two hours come on top: row 20 says 4 and gives 6, row 22 says 48 and gives 50.
TEST_F(Store, RowExtras) {
    struct Case {
        int row;
        long boosters[6];  // added, in map order: beforebombbomb, beforelineline, beforesame,
                           // bomb, hammer, same
        long hours;        // of unlimited lives, the row's own two hours included
        // The mark a row leaves in a file of its own, set to "true"; null where no such mark is
        // checked.
        const char* flag_file;
        const char* award;
        long bells;
        // Row 34 puts its text here and leaves the usual award text empty.
        const char* carnival;
    };
    const Case cases[] = {
        {1, {0, 0, 0, 0, 0, 0}, 0, nullptr, "", 0, ""},
        {2, {0, 0, 0, 0, 0, 0}, 2, nullptr, "", 0, ""},
        {8, {0, 1, 1, 0, 0, 0}, 2, "buy_gift_new_done", "", 0, ""},
        {9, {2, 1, 0, 0, 0, 0}, 6, nullptr, "", 0, ""},
        {10, {5, 5, 0, 0, 0, 0}, 8, nullptr, "", 0, ""},
        {11, {10, 0, 0, 0, 10, 0}, 14, nullptr, "", 0, ""},
        {12, {0, 0, 0, 3, 3, 3}, 0, "buychristmasbag1_done", "", 30, ""},
        {13, {0, 0, 0, 10, 10, 10}, 2, "buychristmasbag2_done", "", 30, ""},
        {15,
         {3, 0, 3, 0, 3, 0},
         0,
         nullptr,
         "coin_big,8500;beforesame,3;beforebombbomb,3;hammer,3",
         0,
         ""},
        {16,
         {9, 0, 9, 0, 9, 0},
         2,
         nullptr,
         "coin_big,20000;beforesame,9;beforebombbomb,9;hammer,9",
         0,
         ""},
        {17,
         {20, 0, 20, 20, 20, 0},
         2,
         nullptr,
         "coin_big,100000;beforesame,20;beforebombbomb,20;hammer,20;bomb,20",
         0,
         ""},
        {18,
         {1, 0, 1, 0, 1, 0},
         0,
         "pub_saved_buyed_package4",
         "coin_big,3000;beforesame,1;beforebombbomb,1;hammer,1",
         0,
         ""},
        {19,
         {1, 0, 1, 0, 1, 0},
         0,
         nullptr,
         "coin_big,4000;beforesame,1;beforebombbomb,1;hammer,1",
         0,
         ""},
        {20,
         {12, 0, 12, 12, 12, 0},
         6,
         nullptr,
         "coin_big,30000;beforesame,12;beforebombbomb,12;hammer,12;bomb,12;life_unlimited,4",
         0,
         ""},
        {21,
         {18, 0, 18, 18, 18, 0},
         10,
         nullptr,
         "coin_big,50000;beforesame,18;beforebombbomb,18;hammer,18;bomb,18;life_unlimited,8",
         0,
         ""},
        {22,
         {50, 0, 50, 50, 50, 0},
         50,
         nullptr,
         "coin_big,120000;beforesame,50;beforebombbomb,50;hammer,50;bomb,50;life_unlimited,48",
         0,
         ""},
        {25, {0, 0, 0, 0, 0, 0}, 2, nullptr, "", 0, ""},
        {29, {2, 0, 2, 2, 2, 2}, 3, nullptr, "", 0, ""},
        {30, {2, 2, 2, 2, 2, 0}, 0, "buy_valentine_package_done", "", 0, ""},
        {31, {0, 0, 0, 1, 1, 0}, 0, nullptr, "", 0, ""},
        {32, {0, 0, 0, 2, 2, 0}, 0, nullptr, "", 0, ""},
        {33, {0, 0, 0, 3, 3, 0}, 2, nullptr, "", 0, ""},
        {34, {0, 0, 0, 0, 0, 0}, 0, nullptr, "", 0, "coin_big,2500"},
    };
    platform.state.purchase = plat::Outcome::Wait;
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        TiloMagic& w = fresh_wallet();
        // One life, so that the fill to 5 that comes with unlimited time can be seen.
        w.pub_life = 1;
        ASSERT_TRUE(w.of_buy(c.row));
        w.of_buy_succ(w.buy_points[static_cast<size_t>(c.row)].product_id);
        ASSERT_EQ(w.buy_state, 1);
        EXPECT_EQ(w.pub_money1, 100 + w.buy_points[static_cast<size_t>(c.row)].coins);
        size_t i = 0;
        for (const auto& entry : w.magic_map) {
            // The map runs in alphabetical order, which is the order of the boosters array; the 1
            // is the piece a new wallet holds.
            EXPECT_EQ(entry.second.own_count, 1 + c.boosters[i]) << entry.first;
            ++i;
        }
        // Without hours the end stays at 0 and is not set to now, which would count as unlimited
        // for that second.
        EXPECT_EQ(w.life_free_second, c.hours > 0 ? now() + c.hours * 3600 : 0);
        EXPECT_EQ(w.pub_life, c.hours > 0 ? 5 : 1);
        if (c.flag_file != nullptr) {
            EXPECT_EQ(PF::read_string(c.flag_file), "true");
        }
        EXPECT_EQ(w.buy_award_string, c.award);
        EXPECT_EQ(w.pub_money2, c.bells);
        EXPECT_EQ(w.carnival_award_string, c.carnival);
    }
}

// The wallet itself marks the carnival as bought and counts the first claim, so the state is right
// even when the answer arrives with the dialog closed, for instance after a restart.
TEST_F(Store, CarnivalPurchaseCountsAsItsFirstClaimEvenWithNoDialogOpen) {
    platform.state.purchase = plat::Outcome::Wait;
    TiloMagic& w = wallet();
    TiloCoinCarnival& carnival = *manager().coin_carnival;
    ASSERT_FALSE(carnival.bought);

    // The row comes from the carnival's own constant, so the test follows if that row moves.
    ASSERT_TRUE(w.of_buy(TiloCoinCarnival::kStoreRow));
    w.of_buy_succ(w.buy_points[TiloCoinCarnival::kStoreRow].product_id);

    EXPECT_TRUE(carnival.bought);
    EXPECT_EQ(carnival.claims, 1);
}

TEST_F(Store, SeasonalRowsLeaveTheirMarks) {
    platform.state.purchase = plat::Outcome::Wait;
    TiloMagic& w = wallet();

    ASSERT_TRUE(w.of_buy(31));
    w.of_buy_succ(w.buy_points[31].product_id);
    EXPECT_EQ(eng::UserDefault::get_string("third_model_use_pack1_date"), "20260101");

    // The open package dialog and coin shop hear of their purchases.
    int package_closes = 0;
    // The listeners count into these locals by reference, so neither event may be sent once the
    // test body has ended.
    int shop_closes = 0;
    eng::EventDispatcher* events = eng::Director::instance()->event_dispatcher();
    events->add_custom_event_listener("my_event_2_close_christmas_package_ui",
                                      [&](eng::EventCustom*) { ++package_closes; });
    events->add_custom_event_listener("my_event_3_activity_christmas_double_coin",
                                      [&](eng::EventCustom*) { ++shop_closes; });

    EXPECT_FALSE(eng::UserDefault::get_bool("bought_christams_package"));
    ASSERT_TRUE(w.of_buy(29));
    w.of_buy_succ(w.buy_points[29].product_id);
    EXPECT_TRUE(eng::UserDefault::get_bool("bought_christams_package"));
    EXPECT_EQ(package_closes, 1);
    // The package must not set off the coin shop's event; with two counters a mix-up of the two
    // names would show.
    EXPECT_EQ(shop_closes, 0);

    EXPECT_FALSE(g->christmas_double_coin->of_is_reach_count());
    // Row 24 is the second of the six double-coin rows, and a single purchase is enough to reach
    // the limit.
    ASSERT_TRUE(w.of_buy(24));
    w.of_buy_succ(w.buy_points[24].product_id);
    EXPECT_TRUE(g->christmas_double_coin->of_is_reach_count());
    EXPECT_EQ(shop_closes, 1);
    EXPECT_EQ(package_closes, 1);
}

// The id becomes a file name in the writable folder. A separator or ".." could lead the counter to
// another place, so such ids are refused before anything is written.
TEST_F(Store, PurchaseCounterNeedsAPlainFileName) {
    for (const char* id : {"", ".", "..", "a/b", "../tilo_magic_save.100", "a\\b"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(wallet().of_save_buy_log(id));
    }
    EXPECT_EQ(saved(), "");
    EXPECT_TRUE(wallet().of_save_buy_log("tilo.x.99"));
    EXPECT_TRUE(wallet().of_save_buy_log("tilo.x.99"));
    // The counter adds up over calls: the second one reads the "1" and writes "2".
    EXPECT_EQ(PF::read_string("tilo.x.99"), "2");
}

TEST_F(Store, ResultsFromAnotherThreadApplyInArrivalOrderAtTheNextTick) {
    platform.state.purchase = plat::Outcome::Wait;
    TiloMagic& w = wallet();

    // A success and then a failure: credited; the late failure has no purchase left to fail.
    ASSERT_TRUE(w.of_buy(1));
    // The report comes from another thread, which must not touch the wallet itself; it queues the
    // work for the main thread.
    ASSERT_TRUE(host.finish_purchase_from_thread(true));
    host.buy_item_fail_from_thread();
    EXPECT_EQ(w.buy_state, 9);
    EXPECT_EQ(w.pub_money1, 100);
    // At least two, as the queue may hold other work besides the two results.
    EXPECT_GE(eng::MainThread::pending(), 2u);
    tick();
    EXPECT_EQ(eng::MainThread::pending(), 0u);
    EXPECT_EQ(w.pub_money1, 5600);
    EXPECT_EQ(w.buy_state, 1);

    // A failure and then a late success: the purchase was paid after all and is credited.
    ASSERT_TRUE(w.of_buy(1));
    // Here the failure is queued first. The tick sets the state to 2, and the success behind it
    // still credits 5500 and leaves 1, so the order of arrival must be kept.
    ASSERT_TRUE(host.finish_purchase_from_thread(false));
    host.buy_item_ok_from_thread(w.buy_points[1].product_id);
    tick();
    EXPECT_EQ(w.pub_money1, 11100);
    EXPECT_EQ(w.buy_state, 1);

    // A video outcome is seen only once the tick has run; a null text is the empty id.
    platform.state.video = plat::Outcome::Wait;
    // Differs from the 2 that a finished video sets, so the moment of the change can be seen.
    w.video_state = 1;
    host.buy_item_ok_from_thread("VIDEO_PLAY_SUCC");
    std::thread platform_thread([] { buyItemOk(nullptr); });
    // Waiting for the thread makes sure that its result is in the queue before the tick.
    platform_thread.join();
    EXPECT_EQ(w.video_state, 1);
    tick();
    // The null text was queued behind the video's and is applied in the same tick; as an empty id
    // it leaves the video state alone.
    EXPECT_EQ(w.video_state, 2);
}

// ---- Festival windows --------------------------------------------------------------------------

TEST_F(Store, FestivalWindows) {
    // The December windows include both ends, the 16th and the 30th, and lie in the year of the
    // date asked for; 2017 and 2218 have none. 20010101 is a window of a single day. Outside the
    // windows the result has 0 for begin and end.
    struct Case {
        int64_t today;
        bool in_window;
        long begin;
        long end;
    };
    const Case cases[] = {
        {20181216, true, 20181216, 20181230},
        {20181230, true, 20181216, 20181230},
        {20181215, false, 0, 0},
        {20181231, false, 0, 0},
        {20991220, true, 20991216, 20991230},
        {22171230, true, 22171216, 22171230},
        {22181220, false, 0, 0},
        {20171220, false, 0, 0},
        {20010101, true, 20010101, 20010101},
        {0, false, 0, 0},
        {-5, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today);
        platform.state.today = c.today;
        const struct_festival window = wallet().of_christmas_get_current();
        EXPECT_EQ(window.begin, c.begin);
        EXPECT_EQ(window.end, c.end);
        // Both calls must agree: a date counts as inside exactly when a window was found for it.
        EXPECT_EQ(wallet().of_christmas_have_today(), c.in_window);
    }
    EXPECT_EQ(wallet().festival_list.size(), 202u);

    // A tiny screen takes the date as 20000101 without asking, which no window holds.
    platform.state.today = 20181220;
    eng::Director::instance()->set_visible_size(eng::Size(240, 320));
    plat::Registry::clear_calls();
    EXPECT_FALSE(wallet().of_christmas_have_today());
    // The platform is not asked at all, so the answer does not rest on the real date, which does
    // lie in a window.
    EXPECT_EQ(plat::Registry::count("of_get_today_number"), 0u);
    // One more unit of height is enough to leave the tiny sizes, and the same date is found again.
    eng::Director::instance()->set_visible_size(eng::Size(240, 321));
    EXPECT_TRUE(wallet().of_christmas_have_today());

    // With no way to ask for the date, no window matches and the result is the empty one, as for a
    // date outside.
    platform.remove("of_get_today_number");
    EXPECT_FALSE(wallet().of_christmas_have_today());
    EXPECT_EQ(wallet().of_christmas_get_current().begin, 0);
}

}  // namespace
