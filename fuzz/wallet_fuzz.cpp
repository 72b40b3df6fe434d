// Feeds arbitrary bytes to the wallet: its save file, the sign-in file, and what reaches it
// from outside once loaded (a level text's booster and charge settings, a reward string, a
// platform result). Then runs what a session does with a loaded wallet (lives refilled and
// spent, boosters used, the prize wheel, a purchase, unlimited lives, the festival windows), a
// day later again, and checks that what the wallet writes reads back as what it held.
//   selector: the store row bought
//   files: level text, reward string, platform result, "signed_days_count",
//          "tilo_magic_save.100" (the rest of the input)

#include "FuzzWorld.h"

#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

#include <climits>
#include <memory>
#include <string>

namespace {

const char* const kBoosters[] = {"hammer",         "bomb",           "same",
                                 "beforelineline", "beforebombbomb", "beforesame"};

void ask(TiloMagic& wallet) {
    (void)wallet.of_get_life_second_string("en");
    (void)wallet.of_get_life_second_string("zh");
    (void)wallet.is_life_free_time();
    (void)wallet.is_tiger_enabeld();
    (void)wallet.of_get_tiger_second_string();
    (void)wallet.of_christmas_get_current();
    (void)wallet.of_christmas_have_today();
    (void)wallet.is_have_doing_tool_wait_touch();
    for (const char* name : kBoosters) (void)wallet.of_get_own_count(name);
}

// The saved fields that read back exactly (the paid total is a real written to six digits and
// the continue flag is read as a real, both by design).
bool same_saved_state(const TiloMagic& a, const TiloMagic& b) {
    if (a.pub_money1 != b.pub_money1 || a.pub_money2 != b.pub_money2 || a.pub_life != b.pub_life ||
        a.last_life_second != b.last_life_second || a.last_tiger_second != b.last_tiger_second ||
        a.life_free_second != b.life_free_second ||
        a.pub_statis_count_open_coin != b.pub_statis_count_open_coin ||
        a.pub_static_count_open_buy != b.pub_static_count_open_buy)
        return false;
    for (const char* name : kBoosters) {
        if (a.of_get_own_count(name) != b.of_get_own_count(name)) return false;
    }
    return true;
}

void play_a_session(TiloMagic& wallet, const fuzz::Input& in) {
    const long lives_before = wallet.pub_life;
    wallet.of_cal_life();
    FUZZ_CHECK(wallet.pub_life >= lives_before);
    ask(wallet);

    wallet.of_set_level_config(in.file(0));
    FUZZ_CHECK(wallet.magic_charge_need > 0 && wallet.magic_charge_price > 0);
    FUZZ_CHECK(wallet.magic_charge_color >= 0 && wallet.magic_charge_color <= 8);
    for (const char* name : kBoosters) {
        const long owned = wallet.of_get_own_count(name);
        const bool used = wallet.of_use_magic(name);
        if (used) FUZZ_CHECK(wallet.of_get_own_count(name) == owned - 1);
    }
    wallet.of_use_life_do();
    FUZZ_CHECK(wallet.pub_life >= 0);

    wallet.of_award_by_string(in.file(1));
    wallet.of_cal_other_second(true, false, false);
    (void)wallet.of_everyday_signed_do();
    (void)wallet.of_christmas_bell_need_award("snow", in.selector - 128);
    (void)wallet.of_christmas_bell_need_award("snow", INT_MIN);

    // A purchase of the selected row: the platform's answer, then the row's own product id.
    const int row = in.selector % static_cast<int>(wallet.buy_points.size() + 1);
    wallet.of_buy(row);
    wallet.of_buy_succ(in.file(2));
    if (row < static_cast<int>(wallet.buy_points.size())) {
        wallet.buy_state = 9;
        wallet.of_buy_succ(wallet.buy_points[static_cast<size_t>(row)].product_id);
    }
    wallet.of_add_life_free(LONG_MAX);
    wallet.of_add_life_free(LONG_MIN);
    ask(wallet);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in = fuzz::split_input(data, size, 5);
    fuzz::fresh(in.day);
    fuzz::write_save("signed_days_count", in.file(3));
    fuzz::write_save("tilo_magic_save.100", in.file(4));

    TiloMagic& wallet = *g->magic;
    wallet.of_load();
    ask(wallet);

    // What the wallet writes reads back as what it held.
    wallet.of_save();
    TiloMagic reread;
    reread.of_load();
    FUZZ_CHECK(same_saved_state(wallet, reread));

    play_a_session(wallet, in);
    fuzz::advance(86400.0 * 3 + 1234);
    play_a_session(wallet, in);

    wallet.of_save();
    TiloMagic last;
    last.of_load();
    FUZZ_CHECK(same_saved_state(wallet, last));
    fuzz::settle();
    return 0;
}
