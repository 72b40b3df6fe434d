/*
 * Works out the streak day from a saved text and the platform's dates, shows seven boxes with that
 * day's box open, and grants its gift once. Both ways of taking it, the plain button and the
 * watched video, meet in of_award_do, which sends the records, hands the gift to the gift display
 * and saves the streak. The display answers through doDialogAction, and a delayed action then
 * reports the end. The awarded flag guards the grant, and day, set in the build, selects the box,
 * the gift and the saved count.
 */
#include "frontend/DialogSevenDayGift.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Repeat.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogGiftShow.h"
#include "frontend/PShop.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

const char* const DialogSevenDayGift::kLayout = "csb_ui999/sevenday/dialog_sevenday.csb";
const char* const DialogSevenDayGift::kRootName = "csb_dialog_sevenday";
const char* const DialogSevenDayGift::kSaveKey = "DialogSevenDayGift_saved";
const char* const DialogSevenDayGift::kPage = "dailyBonus";

namespace {

const char* const kCountField = "sevenday_count";
const char* const kLastDayField = "sevenday_lastday";
const char* const kBoxTimeline = "csb_ui999/sevenday/node_effect_sevenday_box_";
const char* const kLightTimeline = "csb_ui999/sevenday/node_effect_sevenday_open_light.csb";
const char* const kBombEffect = "csb_ui999/sevenday/node_effect_sevenday_open_bomb.csb";
constexpr float kWobbleDelay = 2;
// One wobble takes 0.5 + 1 + 0.5 = 2 s, so 666 of them last 1332 s, about 22 minutes.
constexpr unsigned kWobbleTimes = 666;
constexpr float kBombDelay = 0.8f;
constexpr float kReportDelay = 1;
constexpr int kDialogZ = 999;

// The single gifts of days 1 to 7.
const char* const kGifts[] = {"beforelineline,1", "beforebombbomb,1", "beforesame,1",   "hammer,1",
                              "beforebombbomb,1", "bomb,1",           "hammer,1;bomb,1"};

// A value that is empty or not a number reads as 0, which day_due treats as no streak or as a very
// old date.
int64_t field(const std::string& saved, const char* name) {
    return std::atoll(PF::key(saved, name).c_str());
}

}  // namespace

// ---- Rules ---------------------------------------------------------------------------------

namespace seven_day_rules {

// The check against today comes first because both dates are equal on a tiny screen: a gift taken
// there counts as taken, not as yesterday's. Yesterday is a parameter because today - 1 is no
// valid date at the start of a month. A saved count of 3 with yesterday's date gives 4; with an
// older date it gives 1.
int64_t day_due(const std::string& saved, int64_t today, int64_t yesterday) {
    if (saved.empty()) return 1;
    const int64_t count = field(saved, kCountField);
    const int64_t last = field(saved, kLastDayField);
    if (last >= today) return 0;
    if (last == yesterday) return count > 0 ? count + 1 : 1;
    return 1;
}

std::string gift_of(int64_t day, bool doubled) {
    // Day 0 gives index 0 and day 8 gives index 6, so the table is not read outside its seven
    // entries.
    const int64_t index = std::clamp<int64_t>(day, 1, DialogSevenDayGift::kDays) - 1;
    std::string gift = kGifts[index];
    // Replaces each character '1' in the text, so "hammer,1;bomb,1" becomes "hammer,2;bomb,2".
    // This doubles correctly only while the counts in the table are 1 and the names hold no digit
    // 1; a count of 12 would turn into 22.
    if (doubled) std::replace(gift.begin(), gift.end(), '1', '2');
    return gift;
}

std::string saved_text(int64_t day, int64_t today) {
    return PF::create_key(kCountField, day) + PF::create_key(kLastDayField, today);
}

}  // namespace seven_day_rules

// ---- Dates ---------------------------------------------------------------------------------

int64_t DialogSevenDayGift::of_today() {
    return is_tiny_screen() ? kTinyScreenDate : PFJava::of_get_today_number();
}

int64_t DialogSevenDayGift::of_yesterday() {
    return is_tiny_screen() ? kTinyScreenDate : PFJava::of_get_yesterday_number();
}

int DialogSevenDayGift::of_get_seven_day_number() {
    const std::string saved = PF::read_string(kSaveKey);
    // A player without a saved streak gets day 1 without the platform being asked for its dates.
    if (saved.empty()) return 1;
    return static_cast<int>(seven_day_rules::day_due(saved, of_today(), of_yesterday()));
}

// ---- Building ------------------------------------------------------------------------------

DialogSevenDayGift* DialogSevenDayGift::make(eng::Node* parent, int z,
                                             DialogListener* gift_listener) {
    return make_dialog<DialogSevenDayGift>(parent, z, gift_listener);
}

eng::Node* DialogSevenDayGift::find(const std::string& name) const {
    return PUI::of_find_by_name(layout_root, name);
}

void DialogSevenDayGift::of_init_ui() {
    if (g == nullptr || g->magic == nullptr) return;
    // Not handed to the dialog base: the dialog closes at once.
    layout_root = PUI::of_create_dialog(this, kLayout, 0, g->ui_scale, kOpeningEndFrame);
    // Without the layout there is nothing to bind or show, and the day keeps its initial value of
    // 1.
    if (layout_root == nullptr) return;
    g->of_set_ui_by_country(layout_root);
    layout_root->set_name(kRootName);
    PShop::of_bind(layout_root, "button_getit_one", [this] { on_getit(); });
    PShop::of_bind(layout_root, "button_getit_two", [this] { on_getit(); });
    PShop::of_bind(layout_root, "button_double", [this] { on_double(); });

    PFJava::of_set_page(kPage);
    // Read once, so the offer and the tracking below rest on the same answer.
    const bool video_ready = PFJava::of_vedio_can_play();
    const bool double_offered =
        video_ready && g->magic->pub_money_buyed_total <= 0 && g->mode_id == "001";
    if (video_ready) VideoPoll::of_track_shown(kPage);
    // The two button groups exclude each other: the player sees either the double offer or the
    // single button.
    PShop::of_set_visible(find("node_button_two_pos"), double_offered);
    PShop::of_set_visible(find("node_button_one_pos"), !double_offered);
    eng::Node* double_button = find("button_double");
    if (double_offered && double_button != nullptr) {
        // The turns of 20, -40 and 20 degrees add up to 0, so each wobble ends at the angle where
        // it began and the button does not drift.
        double_button->run_action(eng::Sequence::create(
            eng::DelayTime::create(kWobbleDelay),
            eng::Repeat::create(eng::Sequence::create(eng::RotateBy::create(0.5f, 20),
                                                      eng::RotateBy::create(1, -40),
                                                      eng::RotateBy::create(0.5f, 20)),
                                kWobbleTimes)));
    }

    // The due day is not capped, so the 8 that follows a taken day 7 becomes 7 here. The clamped
    // value is also the one saved later, so the stored count does not grow past 7.
    day = std::clamp<int64_t>(of_get_seven_day_number(), 1, kDays);
    PFJava::call_void("of_firebase_daily_log", "(Ljava/lang/String;)V", {PF::tostring(day)});
    show_boxes();
}

// With day 3, boxes 1 and 2 show none of the three marks, box 3 shows the effect, the check and
// the lock, and boxes 4 to 7 show only the lock.
void DialogSevenDayGift::show_boxes() {
    for (int64_t i = 1; i <= kDays; ++i) {
        eng::Node* box = find("node_box" + PF::tostring(i));
        PShop::of_set_visible(PUI::of_find_by_name(box, "node_effect"), i == day);
        PShop::of_set_visible(PUI::of_find_by_name(box, "sp_checked"), i == day);
        PShop::of_set_visible(PUI::of_find_by_name(box, "sp_lock"), i >= day);
    }
    eng::Node* box = find("node_box" + PF::tostring(day));
    if (box == nullptr) return;
    // Raised above its sibling boxes, so its effects are not covered by them.
    box->set_local_z_order(kDialogZ);
    PUI::of_play_node_csb_action(box, box->name(), kBoxTimeline + PF::tostring(day) + ".csb",
                                 false);
    for (const char* light : {"node_light_1", "node_light_2"})
        PUI::of_play_node_csb_action(box, light, kLightTimeline, true);
    run_action(
        eng::Sequence::create(eng::DelayTime::create(kBombDelay),
                              eng::CallFunc::create([this] { of_play_effect_open_bomb(); })));
}

void DialogSevenDayGift::of_play_effect_open_bomb() {
    eng::Node* effect = PUI::of_find_by_name(find("node_box" + PF::tostring(day)), "node_effect");
    if (effect != nullptr) PUI::of_create_movie_by_csb_once(effect, kBombEffect, 0, 0, 1, 1);
}

// ---- Taking the gift -----------------------------------------------------------------------

void DialogSevenDayGift::on_getit() {
    PUI::of_set_buttons_disabled(this);
    of_award_do(false);
}

void DialogSevenDayGift::on_double() {
    PFJava::of_set_page(kPage);
    // Repeats the readiness check of the build, because the video may have been used up or lost
    // since. A pending video must end before another starts.
    if (awarded || VideoPoll::is_pending() || !PFJava::of_vedio_can_play()) return;
    VideoPoll::of_track_started(kPage);
    // When the video does not start, the buttons are still on, so the player can take the single
    // gift instead.
    if (!VideoPoll::of_start(this, [this](bool rewarded) { on_video_waiting(rewarded); })) return;
    // A take while the video plays would grant the single gift before the double.
    PUI::of_set_buttons_disabled(this);
    g->of_track_function("n_video_all");
    g->of_track_function("n_video_7days_double");
    TiloAchievement::of_add_key(TiloAchievement::kCountAd);
}

void DialogSevenDayGift::on_video_waiting(bool rewarded) {
    // A cancelled video still grants the single gift; the buttons are off by now, so any outcome
    // other than the reward does the same rather than leave the dialog without a way on.
    of_award_do(rewarded);
}

// The flag is set before anything is granted, so a second call, from a button or from a late video
// answer, returns at once.
void DialogSevenDayGift::of_award_do(bool doubled) {
    if (awarded || g == nullptr) return;
    awarded = true;
    // Only the layout is hidden. The dialog itself must stay, as it is the parent and the listener
    // of the gift display.
    PShop::of_set_visible(layout_root, false);
    const std::string gift = seven_day_rules::gift_of(day, doubled);
    // Must run before the display is made: the records add the gift to the owned count, and after
    // the grant the gift would be counted twice.
    send_item_records(gift);
    // Carries no "HAVE_AWARD" mark, so the display grants the gift as well as showing it.
    g->pending_string = gift;
    DialogGiftShow::make(this, kDialogZ, this);
    // The date is read again at the grant, so a dialog left open past midnight saves the day on
    // which the gift was taken.
    PF::save_string(kSaveKey, seven_day_rules::saved_text(day, of_today()));
}

void DialogSevenDayGift::send_item_records(const std::string& gift) {
    const std::string head =
        "U:" + PShop::of_player_id() + ";M:0;G:" + PShop::of_level_text() + ";E:9;I:";
    // Sends one record per item, so "hammer,1;bomb,1" makes two. Items that are not exactly a name
    // and a count are skipped.
    for (const std::string& item : PF::spilt(gift, ";")) {
        if (item.empty()) continue;
        const std::vector<std::string> parts = PF::spilt(item, ",");
        if (parts.size() != 2) continue;
        // The number is needed for the sum in field A, while field C keeps the text: with 4
        // hammers owned, "hammer,1" sends C:1 and A:5.
        const long count = std::atol(parts[1].c_str());
        PShop::of_send_record(
            "T0H", head + PF::tostring(TiloMagic::of_get_magic_itemid(parts[0])) +
                       ";C:" + parts[1] +
                       ";A:" + PF::tostring(count + g->magic->of_get_own_count(parts[0])) + ";O:0");
    }
}

// ---- The gift display's answer -------------------------------------------------------------

void DialogSevenDayGift::doDialogAction(DialogPub* sender, DialogAction action) {
    // Any sender is closed, whatever its action; only the gift display's closing goes on to the
    // delayed report.
    if (sender != nullptr) sender->of_close_dialog();
    if (action != DialogAction::kGiftClosed) return;
    run_action(eng::Sequence::create(eng::DelayTime::create(kReportDelay),
                                     eng::CallFunc::create([this] { of_close_this(); })));
}

void DialogSevenDayGift::of_close_this() { of_send_action(DialogAction::kSevenDayGiftClosed); }
