// The continue offer and the confirmation before a decline that breaks a win streak.
#include "level/DialogAskGoon.h"

#include "engine/Button.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/LoadingBar.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"
#include "engine/UserDefault.h"
#include "engine/View.h"
#include "events/TiloTreasure.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/DialogBuyCoin1.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"
#include "manager/TiloStage.h"

#include <algorithm>
#include <functional>
#include <string>

const char* const DialogAskGoon::kLayout = "csb_ui999/dialog_continue.csb";
const char* const DialogAskGoon::kRootName = "dialog_continue_csb";
const char* const DialogConfirmExit::kLayout = "csb_ui_treasure/dialog_treasure_exit_confirm.csb";

namespace {

constexpr char kClickSound[] = "music/sound_button_clicked.mp3";
constexpr char kPackWord[] = "lian_sheng_tiao_zhan_add_5_step";
// The poll finds the spinner by this name to remove it, so it has to be given when the spinner is
// made.
constexpr char kLoadingName[] = "csb_node_buy_loading";

// The listener keeps its own copy of the handler. A node that is missing or no eng::Button is
// passed over without notice.
void bind(eng::Node* node, std::function<void()> handler) {
    if (auto* button = dynamic_cast<eng::Button*>(node))
        button->add_click_event_listener([handler](eng::Ref*) { handler(); });
}

void show(eng::Node* node, bool on) {
    if (node != nullptr) node->set_visible(on);
}

// Uses the manager's size once both its sides are positive, and the director's until then.
eng::Size visible_area() {
    if (g != nullptr && g->visible_size.width > 0 && g->visible_size.height > 0)
        return g->visible_size;
    return eng::Director::instance()->visible_size();
}

// The layouts are scaled against a width of 480, so an area 960 wide gives 2.
float width_scale() { return visible_area().width / 480; }

// 0 stands for no treasure or no manager: no chest picture is shown then, and a decline goes
// through without confirmation.
int treasure_tier() {
    return g != nullptr && g->treasure != nullptr ? g->treasure->of_get_gift() : 0;
}

std::string last_level_word() {
    const std::string level = PF::read_string("last_finish_gamelevel");
    return level.empty() ? "0" : level;
}

// A single space replaces an empty id, so the U field of the records is never empty.
std::string player_id() {
    const std::string id = PFJava::of_get_guid_current();
    return id.empty() ? " " : id;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t civil_days(int64_t y, int64_t m, int64_t d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    // For 2024-03-01 the era is 5, the year of era 24, doy 0 and doe 8766, giving 730485 + 8766 -
    // 719468 = 19783.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round the era down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months are numbered from March as 0, and (153 x month + 2) / 5 gives the days before that
    // month: 0 for March, 31 for April, 61 for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Checks ranges only, not the length of the month. The stored default of 0 fails here, and
// of_days_between then answers with its far-away value.
bool valid_date(int64_t date) {
    const int64_t m = date / 100 % 100, d = date % 100;
    return date >= 10000101 && date <= 99991231 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

}  // namespace

// ---- pure rules ------------------------------------------------------------------------------

GoonOffer DialogAskGoon::of_get_offer(int count, bool paid_continue, bool paid_skip) {
    // The price depends on how often this level was continued. At a count of 1 or less, an earlier
    // purchase raises the price from 600 to 900 for a continue and from 1500 to 1800 for a skip.
    // From the second on those flags no longer matter, and from the third the prices stay at 1500
    // and 3000.
    if (count <= 1) return {paid_continue ? 900 : 600, paid_skip ? 1800 : 1500, ""};
    if (count == 2) return {1200, 2400, "goon_bomb"};
    return {1500, 3000, "goon_bomb"};
}

float DialogAskGoon::of_get_sale_chance(const std::vector<std::array<int, 2>>& rows, int64_t level,
                                        int fails, int count) {
    // The first row holding both this level and this number of fails decides: chance 1 at the
    // first continue, 0.2 at later ones. Without a matching row it is 0.2 as well.
    for (const auto& row : rows)
        if (row[0] == level && row[1] == fails) return count <= 1 ? 1.0f : 0.2f;
    return 0.2f;
}

int64_t DialogAskGoon::of_days_between(int64_t from, int64_t to) {
    constexpr int64_t kFarAway = 1000000;
    // An unreadable date counts as a million days away instead of raising an error. With two good
    // dates, 20240228 to 20240301 gives 2, because the leap day is counted.
    if (!valid_date(from) || !valid_date(to)) return kFarAway;
    return civil_days(to / 10000, to / 100 % 100, to % 100) -
           civil_days(from / 10000, from / 100 % 100, from % 100);
}

// With 20240131 stored, 20240202 is 2 days later and gives row 32, while 20240203 gives row 31. A
// stored 0 is no valid date, so it counts as far away and gives 31. A stored day still ahead of
// today gives 0, no pack.
int DialogAskGoon::of_get_pack_row(int64_t stored, int64_t today) {
    if (today < stored) return 0;
    // Counted in calendar days: the date numbers' difference jumps at month and year ends.
    return of_days_between(stored, today) <= 2 ? 32 : 31;
}

// ---- set-up
// ------------------------------------------------------------------------------------------

eng::Node* DialogAskGoon::find(const std::string& name) const {
    return PUI::of_find_by_name(layout_, name);
}

void DialogAskGoon::of_init_ui() {
    answered = false;
    paid_ = false;
    continue_gift.clear();
    // Without a manager the dialog is priced as a first continue.
    const int count = g != nullptr ? g->continue_count : 1;
    const GoonOffer offer = of_get_offer(count, !PF::read_string("FIRST_GOONCOIN_DONE").empty(),
                                         !PF::read_string("FIRST_JUMP_DONE").empty());
    continue_price = offer.continue_price;
    skip_price = offer.skip_price;
    continue_gift = offer.continue_gift;
    // Copied at once, because pending_string is shared with other dialogs and steps, while the
    // reason is needed down to the end of this method.
    const std::string reason = g != nullptr ? g->pending_string : std::string();

    // Not registered as the dialog's root: the dialog goes at once when it is closed.
    layout_ = PUI::of_create_dialog(this, kLayout, 0, width_scale(), 80);
    if (layout_ != nullptr) {
        if (g != nullptr) g->of_set_ui_by_country(layout_);
        layout_->set_name(kRootName);
    }
    bind(find("button_close"), [this] { on_exit(); });
    bind(find("button_goon_coin"), [this] { on_goon_coin(); });
    bind(find("button_jump"), [this] { on_jump(); });
    show(find("button_freecoins"), false);
    show(find("button_goon_video"), false);
    PUI::of_set_string(PUI::of_find_by_name(find("button_goon_coin"), "label_continue_price"),
                       std::to_string(continue_price));
    PUI::of_set_string(PUI::of_find_by_name(find("button_jump"), "label_jump_price"),
                       std::to_string(skip_price));
    show(find("node_goon_pack"), false);
    show(find("button_goon_coin"), true);

    struct Title {
        const char* reason;
        const char* title;
        const char* gives;
    };
    static const Title kTitles[] = {{"fail_moves_out", "sp_title_outmove", "sp_coin_5m"},
                                    {"fail_time_out", "sp_title_outtime", "sp_coin_20s"},
                                    {"fail_bug_escape", "sp_title_bug_escape", "sp_coin_killbug"}};
    // At most one title and its matching gain are shown; an unknown reason hides all of them.
    for (const Title& t : kTitles) {
        show(find(t.title), reason == t.reason);
        show(find(t.gives), reason == t.reason);
    }
    show(find("goon_bomb_gift"), continue_gift == "goon_bomb");
    if (eng::Node* sun = find("sp_sunlight_back"))
        sun->run_action(eng::RepeatForever::create(eng::RotateBy::create(10, 360)));
    show(find("node_message_confirm_treasure"), false);
    const int tier = treasure_tier();
    for (int i = 1; i <= 5; ++i) show(find("sp_box" + std::to_string(i)), i == tier);
    // The layout and its buttons are complete by here, and what follows needs the manager.
    if (g == nullptr) return;
    g->of_track_function("n_event_goon_dialog");

    const float chance =
        of_get_sale_chance(g->gift_bag_fail_limits, g->current_level, g->fail_count, count);
    DialogBuyCoin1::of_show_sale_dialog(this, nullptr, chance);

    if (reason == "fail_moves_out") {
        // Running out of moves in mode 003 offers the pack. In other modes a record is written if
        // a video can be played, and the pack node stays hidden.
        if (g->mode_id != "003") {
            PFJava::of_set_page("addStep");
            if (PFJava::of_vedio_can_play())
                PFJava::of_static_of_SarvoAnalysis_more_log("T0R", "I:addStep;R:1;E:1;S:1");
        } else {
            show_goon_pack(find("node_goon_pack"));
        }
    }
}

// Picks the pack by date and shows the picture and text of that level only. When no row is
// offered, the node stays hidden as of_init_ui left it.
void DialogAskGoon::show_goon_pack(eng::Node* pack) {
    if (pack == nullptr) return;
    const int64_t stored =
        PF::to_long(eng::UserDefault::get_string("third_model_use_pack1_date", "0"));
    const int64_t today = PF::to_long(PF::of_get_todays_date());
    const int row = of_get_pack_row(stored, today);
    if (row == 0) return;
    pack->set_visible(true);
    const bool second = row == 32;
    show(PUI::of_find_by_name(pack, "sp_goon_pack_level2"), second);
    show(PUI::of_find_by_name(pack, "fnt_goon_pack_level2"), second);
    show(PUI::of_find_by_name(pack, "sp_goon_pack_level1"), !second);
    show(PUI::of_find_by_name(pack, "fnt_goon_pack_level1"), !second);
    // The row is captured by value, so a tap buys the pack that was shown even if the date has
    // changed since.
    bind(PUI::of_find_by_name(pack, "button_goon_pack"), [this, row] { on_goon_pack(row); });
}

// ---- answers
// ------------------------------------------------------------------------------------------

void DialogAskGoon::of_send(DialogAction action) {
    // The dialog is only handed over, not closed here: closing it is up to the listener. Without a
    // listener the answer goes nowhere.
    if (listener != nullptr) listener->doDialogAction(this, action);
}

void DialogAskGoon::of_click() {
    if (g != nullptr) g->play_sound(kClickSound);
}

// Buys the continue with coins: check the balance, take and save the price, record it, then let
// on_wait send the answer. The answered flag stops a second tap from paying twice.
void DialogAskGoon::on_goon_coin() {
    if (answered || g == nullptr || g->magic == nullptr) return;
    g->of_track_function("n_event_goon_coin_click");
    TiloMagic& wallet = *g->magic;
    // Too few coins open the shop and leave answered false, so the player can come back and press
    // again.
    if (wallet.pub_money1 < continue_price) {
        g->pending_string = "goon_coin";
        DialogBuyCoin1::make(this, 9, nullptr);
        return;
    }
    // Written before the price is taken, so field A has to work out the remaining coins itself:
    // 1000 coins at a price of 600 give A:400.
    PFJava::of_static_of_SarvoAnalysis_more_log(
        "T0G", "U:" + player_id() + ";M:0;G:" + std::to_string(g->current_level) +
                   ";E:1;I:1;C:" + std::to_string(continue_price) +
                   ";A:" + std::to_string(wallet.pub_money1 - continue_price) + ";O:1");
    wallet.pub_money1 -= static_cast<long>(continue_price);
    wallet.of_save();
    g->of_track_tool(301, 1, 1, "goon_coin");
    g->of_track_tool(302, 1, static_cast<int>(continue_price), "goon_coin");
    g->of_track_function("n_event_goon_coin_done");
    if (g->ravik_track != nullptr) {
        g->ravik_track->of_track_coin_use("goon_coin", 1, continue_price);
        g->ravik_track->of_add_magic_used("goon_coin");
    }
    // of_init_ui reads this the next time, and the first continue then costs 900 instead of 600.
    PF::save_string("FIRST_GOONCOIN_DONE", "true");
    // From here the continue is bought: no other answer may undo it during the wait.
    answered = true;
    paid_ = true;
    on_wait();
    PFJava::of_static_call_umeng_use("goon_coin", 1, continue_price);
    PFJava::of_static_call_umeng_use("coinuse_adjust", 1, continue_price);
    of_click();
    const int c = g->continue_count;
    // The codes run from 110 for the first continue to 114 for the fifth, and 115 covers the sixth
    // and later; a count of 0 is taken as 1.
    g->of_track_level(c >= 6 ? 115 : 109 + std::max(c, 1), static_cast<int>(continue_price));
}

// Usually runs twice. The first pass finds no continue allowed, sets the counter to 1 and calls
// itself again after the delay. The second finds it positive, clears and saves it, and sends the
// answer. A counter that is positive from the start skips the wait.
void DialogAskGoon::on_wait() {
    if (g == nullptr || g->magic == nullptr) return;
    TiloMagic& wallet = *g->magic;
    if (wallet.pub_can_goon_times <= 0) {
        wallet.pub_can_goon_times = 1;
        run_action(eng::Sequence::create(eng::DelayTime::create(kWaitSeconds),
                                         eng::CallFunc::create([this] { on_wait(); })));
        return;
    }
    // Mode 003 also stores today's date under its own key with each continue bought this way.
    if (g->mode_id == "003")
        eng::UserDefault::set_string("third_model_watch_video_add_5_step_date",
                                     PF::of_get_todays_date());
    wallet.pub_can_goon_times = 0;
    wallet.of_save();
    // Tells the listener which gift goes with the continue: goon_bomb from the second one on,
    // otherwise an empty text. It must be set before the answer is sent.
    g->pending_string = continue_gift;
    of_send(DialogAction::kContinueBought);
}

// Follows the same steps as on_goon_coin at the skip price, but sends its answer at once, without
// on_wait.
void DialogAskGoon::on_jump() {
    if (answered || g == nullptr || g->magic == nullptr) return;
    g->of_track_function("n_event_goon_jump_click");
    TiloMagic& wallet = *g->magic;
    if (wallet.pub_money1 < skip_price) {
        g->pending_string = "on_jump";
        DialogBuyCoin1::make(this, 9, nullptr);
        return;
    }
    wallet.pub_money1 -= static_cast<long>(skip_price);
    wallet.of_save();
    g->of_track_tool(301, 1, 1, "goon_jump");
    g->of_track_tool(302, 1, static_cast<int>(skip_price), "goon_jump");
    g->of_track_function("n_event_goon_jump_done");
    // Raises the next first-offer skip from 1500 to 1800.
    PF::save_string("FIRST_JUMP_DONE", "true");
    if (g->ravik_track != nullptr) {
        g->ravik_track->of_track_coin_use("goon_jump", 1, skip_price);
        g->ravik_track->of_add_magic_used("goon_jump");
    }
    // Both flags are set before the listener hears of the skip, so neither another purchase nor
    // the close button can add a second answer.
    answered = true;
    paid_ = true;
    PFJava::of_static_call_umeng_use("goon_jump", 1, skip_price);
    of_send(DialogAction::kContinueSkip);
}

void DialogAskGoon::on_exit() {
    // A continue or skip already paid for can no longer be turned into a decline, for instance
    // during the delay of on_wait.
    if (paid_) return;
    // A decline would cost the treasure streak, so it is confirmed first. Nothing is marked as
    // answered yet, and the offer can still be used after a no.
    if (treasure_tier() > 0) {
        DialogConfirmExit::make(this, 999, this);
        return;
    }
    answered = true;
    of_send(DialogAction::kContinueDeclined);
    of_click();
}

// Receives the confirmation's answer. The sender is closed whatever it says; only a yes, with
// nothing paid meanwhile, goes on to the decline. After a no the offer is simply visible again.
void DialogAskGoon::doDialogAction(DialogPub* sender, DialogAction action) {
    if (sender != nullptr) sender->of_close_dialog();
    if (action != DialogAction::kExitYes || paid_) return;
    show(layout_, false);
    of_post_close();
}

// With a listener the decline is reported and closing is left to it; without one the dialog has to
// close itself.
void DialogAskGoon::of_post_close() {
    if (listener != nullptr) {
        listener->doDialogAction(this, DialogAction::kContinueDeclined);
    } else {
        of_close_dialog();
    }
    of_click();
}

// ---- the side-mode pack
// -------------------------------------------------------------------------------

void DialogAskGoon::on_goon_pack(int row) {
    if (paid_ || g == nullptr || g->magic == nullptr) return;
    // The row is used as an index into buy_points later on, so 0, negative numbers and rows past
    // the end stop here.
    if (row <= 0 || static_cast<size_t>(row) >= g->magic->buy_points.size()) return;
    on_buy_goon_pack(row);
}

// Relies on on_goon_pack for its checks: the manager and the wallet exist and the row is a valid
// index.
void DialogAskGoon::on_buy_goon_pack(int row) {
    TiloMagic& wallet = *g->magic;
    if (eng::View* view = eng::Director::instance()->view()) view->set_ime_keyboard_state(false);
    wallet.pub_static_count_open_buy += 1;
    wallet.of_save();
    pack_row = row;
    g->of_track_buy(402, row);
    // Taken before the store is asked, because the finish record reports what the player had
    // before the purchase.
    coins_before = static_cast<int>(wallet.pub_money1);
    lives_before = static_cast<int>(wallet.pub_life);
    const eng::Size size = visible_area();
    if (eng::Node* loading = PUI::of_create_movie_by_csb_repeatforever(
            this, "csb_ui999/coin/node_buy_loading.csb", size.width / 2, size.height / 2, 1999,
            width_scale()))
        loading->set_name(kLoadingName);
    const std::string product = wallet.buy_points[static_cast<size_t>(row)].product_id;
    PFJava::of_static_of_SarvoAnalysis_more_log(
        "T0D", "M:0;G:" + last_level_word() + ";S:" + kPackWord + ";I:" + product);
    if (!wallet.of_buy(row)) return;
    // The first look at the result comes after 0.1 s; from then on on_buy_goon_pack_end arms
    // itself again.
    run_action(eng::Sequence::create(eng::DelayTime::create(0.1f),
                                     eng::CallFunc::create([this] { on_buy_goon_pack_end(); })));
    g->play_sound("music/sound_button_buy.mp3");
}

void DialogAskGoon::on_buy_goon_pack_end() {
    if (g == nullptr || g->magic == nullptr) return;
    TiloMagic& wallet = *g->magic;
    // 1 means bought and 2 failed; any other state is still open and leads to another look in 0.1
    // s, with no limit on the number of tries.
    if (wallet.buy_state != 1 && wallet.buy_state != 2) {
        run_action(
            eng::Sequence::create(eng::DelayTime::create(0.1f),
                                  eng::CallFunc::create([this] { on_buy_goon_pack_end(); })));
        return;
    }
    // Both results give the buttons back and remove the spinner, so this comes before the two are
    // told apart.
    PUI::of_set_buttons_enabled(this);
    if (eng::Node* loading = child_by_name(kLoadingName)) loading->remove_from_parent(true);
    // After a failure the offer stays open and unpaid, and the player may choose again.
    if (wallet.buy_state == 2) return;
    g->play_sound("music/sound_award.mp3");
    g->of_track_buy(403, pack_row);
    const std::string product = wallet.buy_points[static_cast<size_t>(pack_row)].product_id;
    const int64_t group_max =
        g->stage != nullptr ? g->stage->of_get_current_group_max_level_opened() : 0;
    const int levels = g->stage != nullptr ? g->stage->of_count() : 0;
    PFJava::of_static_of_SarvoAnalysis_more_log(
        "T0E", "U:" + player_id() + ";M:0;G:" + last_level_word() + ";S:" + kPackWord +
                   ";I:" + product + ";A:" + std::to_string(coins_before) +
                   ";B:" + std::to_string(lives_before) + ";C:" + std::to_string(group_max) +
                   ";D:" + std::to_string(levels));
    if (pack_row != 31 && pack_row != 32) return;
    // Blocks the close button and a further pack purchase while the award box is open.
    paid_ = true;
    // The text lists name and amount pairs divided by semicolons; row 32 gives twice the amounts
    // of row 31. It must be in place before the box is made.
    g->pending_string =
        pack_row == 31 ? "coin_big,1000;hammer,1;bomb,1" : "coin_big,2000;hammer,2;bomb,2";
    // The continue is reported only when the box calls back, so the level does not go on before
    // then.
    DialogAwardBox::make_callback(this, 999, [this] { of_send(DialogAction::kContinueBought); });
}

// ---- the confirmation
// -------------------------------------------------------------------------------------

int DialogConfirmExit::of_get_streak_percent(int streak) {
    // The table is indexed by the streak and holds entries 0 to 14; the two checks keep the index
    // between 1 and 14. A streak of 7 gives 50 percent, and 15 or more a full bar.
    static const int kPercent[] = {0, 10, 15, 25, 30, 35, 45, 50, 55, 60, 70, 75, 80, 85, 90};
    if (streak <= 0) return 0;
    if (streak >= 15) return 100;
    return kPercent[streak];
}

void DialogConfirmExit::of_init_ui() {
    // Stored as the dialog's root, unlike the offer's layout_, and the layout name and closing
    // frames are set along with it.
    root = PUI::of_create_dialog(this, kLayout, 0, width_scale(), 30);
    if (root != nullptr && g != nullptr) g->of_set_ui_by_country(root);
    csb_name = kLayout;
    close_start_frame = 115;
    close_end_frame = -1;
    bind(PUI::of_find_by_name(root, "button_yes"), [this] { on_yes(); });
    bind(PUI::of_find_by_name(root, "button_no"), [this] { on_no(); });
    auto* bar = dynamic_cast<eng::LoadingBar*>(PUI::of_find_by_name(root, "loadingbar_progress"));
    // Without the bar the chest pictures below are not set either.
    if (bar == nullptr) return;
    const int streak =
        g != nullptr && g->treasure != nullptr ? g->treasure->level_succ_continue_count : 0;
    bar->set_percent(static_cast<float>(of_get_streak_percent(streak)));
    eng::Node* message = PUI::of_find_by_name(root, "node_message_confirm_treasure");
    const int tier = treasure_tier();
    // Shows the one chest that matches the current tier, the one the player would give up.
    for (int i = 1; i <= 5; ++i)
        show(PUI::of_find_by_name(message, "sp_box" + std::to_string(i)), i == tier);
}

// Empties the bar before the answer goes out, picturing the lost streak. The offer then closes
// this dialog and reports the decline.
void DialogConfirmExit::on_yes() {
    if (auto* bar =
            dynamic_cast<eng::LoadingBar*>(PUI::of_find_by_name(root, "loadingbar_progress")))
        bar->set_percent(0);
    of_send_action(DialogAction::kExitYes);
}

// The offer only closes this dialog on a no and stays as it was.
void DialogConfirmExit::on_no() { of_send_action(DialogAction::kExitNo); }
