#pragma once
// The Valentine event: a start window of 30 days, the button and start dialog shown around
// Valentine's Day by the platform's date, the start gift once per calendar year, and the discount
// pack offered on the device's dates February 11 to 17 until it is bought. Created and owned by
// the game manager, loaded once at start-up; every change is saved at once.

#include <cstdint>
#include <string>

class TiloValentine {
public:
    static constexpr int64_t kWindowSeconds = 2592000;
    static constexpr const char* kPackBoughtKey = "buy_valentine_package_done";
    static constexpr const char* kStartGift =
        "coin_little,100;hammer,1;beforesame,1;beforelineline,1;life_unlimited,3;beforebombbomb,1";
    // What the discount pack (store row 30) shows; the purchase handler grants it.
    static constexpr const char* kDiscountGift =
        "coin_big,4000;beforesame,2;beforebombbomb,2;hammer,2;bomb,2;beforelineline,2";
    static constexpr int kDiscountRow = 30;

    std::string save_key = "pub_valentine_save_file";
    int64_t time_begin = 0;  // now at the last start; 0 never started
    int64_t time_end = 0;    // time_begin + 30 days

    // The event runs: it was ever started (and not in the future) and the platform's date is
    // February 5 to 15 - of this or any later year, since the end of the window is not consulted.
    bool of_is_doing() const;
    // The level map opens the start dialog by itself: the window is over (or never opened), the
    // event is not running and the platform's date is February 5 to 15. The level is not used.
    bool of_need_start_valentine(int level) const;
    // Opens a 30-day window from now; saves.
    void of_start_valentine();
    // The top bar shows the Valentine button: the platform's date is January 22 to February 15.
    bool of_need_show_button() const;
    // The top bar shows the discount button: the 22nd level is opened, the pack was never bought
    // and the device's date is February 11 to 17.
    bool of_can_buy_discount() const;

    // The start dialog's continue button is live (rather than the waiting text).
    bool of_can_continue() const;
    // The key file that marks this year's start gift as taken: "pub_valentine_" + year +
    // "_award_start", the year from the platform's date (0 without it, 2000 on a tiny screen).
    static std::string of_award_start_key();
    // Takes this year's start gift: when it was taken already, "" and nothing changes; otherwise
    // the window opens again, the year is marked and the gift's reward string comes back for the
    // caller to grant and show.
    std::string of_take_start_award();

    // Reads the save file; a file of 9 characters or fewer keeps the values above.
    void of_load();
    void of_save() const;

    // The platform's date as month * 100 + day (the date 20000101 on a tiny screen, 0 without
    // the platform method).
    static int64_t of_month_day();
};
