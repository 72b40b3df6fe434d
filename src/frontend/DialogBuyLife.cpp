/*
 * Runs the lives dialog as a repeating refresh plus two ways to gain lives. of_init_ui shows the
 * layout, binds the buttons and starts of_timing, which keeps re-arming itself and redraws
 * buttons, count and timer from the wallet, so no balance is copied into the dialog. on_buy trades
 * coins for a full set; on_video starts the shared video poll, whose answer arrives in
 * on_video_waiting. Both ways send their records first, then change the wallet, recalculate the
 * lives and save.
 */
#include "frontend/DialogBuyLife.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"

#include <new>

const char* const DialogBuyLife::kLayout = "csb_ui999/dialog_buy_life.csb";
const char* const DialogBuyLife::kPage = "lifeReward";

namespace {

constexpr float kSunTurnSeconds = 10;
constexpr int kTrackBought = 302;
const char* const kClickSound = "music/sound_button_clicked.mp3";

}  // namespace

// ---- Rules ---------------------------------------------------------------------------------

namespace buy_life_rules {

// Lives equal to or above the cap need nothing: 5 of 5 gives false, 4 of 5 true, and an unlimited
// period false whatever the count.
bool life_needed(int64_t lives, int64_t cap, bool unlimited) { return !unlimited && lives < cap; }

// The two refill buttons exclude each other. With 3 of 5 lives and a video ready, buy1 and video
// show; with none ready only buy does; with full lives all three stay hidden.
Buttons buttons(int64_t lives, int64_t cap, bool unlimited, bool video_ready) {
    Buttons shown;
    if (!life_needed(lives, cap, unlimited)) return shown;
    shown.buy = !video_ready;
    shown.buy1 = video_ready;
    shown.video = video_ready;
    return shown;
}

}  // namespace buy_life_rules

// ---- Opening -------------------------------------------------------------------------------

DialogBuyLife* DialogBuyLife::make(eng::Node* parent, int z, DialogListener* life_listener) {
    return make_dialog<DialogBuyLife>(parent, z, life_listener);
}

DialogBuyLife* DialogBuyLife::create() { return create_dialog<DialogBuyLife>(); }

DialogBuyLife* DialogBuyLife::of_open_from_top_bar(eng::Node* owner) {
    DialogBuyLife* dialog = make(owner, 999, nullptr);
    if (g != nullptr) g->play_sound(kClickSound);
    PShop::of_send_record("T06", "U:" + PShop::of_player_id() + ";I:1");
    return dialog;
}

eng::Node* DialogBuyLife::find(const std::string& name) const {
    return PUI::of_find_by_name(root, name);
}

void DialogBuyLife::of_init_ui() {
    if (g == nullptr) return;
    // The layout has to be up before the buttons are bound, since binding works on root.
    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);

    PShop::of_bind(root, "button_close", [this] { on_close(); });
    PShop::of_bind(root, "button_close_unneed", [this] { on_close(); });
    PShop::of_bind(root, "button_buy", [this] { on_buy(); });
    PShop::of_bind(root, "button_buy1", [this] { on_buy(); });
    PShop::of_bind(root, "button_video", [this] { on_video(); });

    PFJava::of_set_page(kPage);
    // Reported once at opening, not in of_refresh_button, which runs about five times a second.
    if (PFJava::of_vedio_can_play()) {
        PShop::of_send_record("T0R", std::string("I:") + kPage + ";R:1;E:1;S:1");
    }
    if (eng::Node* sun = find("sp_sunlight_back")) {
        sun->run_action(eng::RepeatForever::create(eng::RotateBy::create(kSunTurnSeconds, 360)));
    }
    // One call starts the cycle and fills in the labels at once; a second call from elsewhere
    // would run a second cycle beside it.
    of_timing();
}

// ---- Refresh -------------------------------------------------------------------------------

void DialogBuyLife::of_refresh_button() {
    if (g == nullptr || g->magic == nullptr) return;
    const TiloMagic& wallet = *g->magic;
    const bool unlimited = wallet.is_life_free_time();
    bool video_ready = false;
    // The platform is asked about a video only while a life is needed; otherwise buttons() hides
    // everything and the answer would not matter.
    if (buy_life_rules::life_needed(wallet.pub_life, wallet.life_max, unlimited)) {
        PFJava::of_set_page(kPage);
        video_ready = PFJava::of_vedio_can_play();
    }
    const buy_life_rules::Buttons shown =
        buy_life_rules::buttons(wallet.pub_life, wallet.life_max, unlimited, video_ready);
    PShop::of_set_visible(find("button_buy"), shown.buy);
    PShop::of_set_visible(find("button_buy1"), shown.buy1);
    PShop::of_set_visible(find("button_video"), shown.video);
}

void DialogBuyLife::of_timing() {
    // Armed before the wallet test, so the cycle goes on through a pass in which the wallet is
    // missing.
    run_action(eng::Sequence::create(eng::DelayTime::create(kRefreshSeconds),
                                     eng::CallFunc::create([this] { of_timing(); })));
    if (g == nullptr || g->magic == nullptr) return;
    of_refresh_button();
    TiloMagic& wallet = *g->magic;
    // Lives are recalculated before the labels are read from the wallet, but after the buttons,
    // which therefore follow a change one pass later, 0.2 s on.
    wallet.of_cal_life();
    const bool unlimited = wallet.is_life_free_time();
    const bool needed = buy_life_rules::life_needed(wallet.pub_life, wallet.life_max, unlimited);
    PShop::of_set_visible(find("sp_text_unlimited"), unlimited);
    PShop::of_set_visible(find("button_close_unneed"), !needed);
    PShop::of_set_visible(find("sp_text_unneed"), !needed);
    PShop::of_set_visible(find("sp_text_nextlife"), needed);
    PUI::of_set_string(find("label_life_count"), unlimited ? "T" : PF::tostring(wallet.pub_life));
    PUI::of_set_string(find("label_life_time"), wallet.of_get_life_second_string(g->language));
}

// ---- Buttons -------------------------------------------------------------------------------

void DialogBuyLife::on_close() {
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogBuyLife::on_buy() {
    if (g == nullptr || g->magic == nullptr) return;
    TiloMagic& wallet = *g->magic;
    const int64_t price = buy_life_rules::kRefillPrice;
    // Exactly 900 coins suffice and leave 0; with 899 the coin shop opens on top and this dialog
    // stays, to be tapped again.
    if (wallet.pub_money1 < price) {
        g->pending_string = "buy_life";
        DialogBuyCoin1::make(this, 999, nullptr);
        return;
    }
    const std::string head = "U:" + PShop::of_player_id() + ";M:0;G:" + PShop::of_level_text();
    // Both records work from the balances before the purchase, so they precede the changes: 1000
    // coins and 2 of 5 lives send A:100, then C:3 and A:5.
    PShop::of_send_record("T0G", head + ";E:4;I:1;C:" + PF::tostring(price) +
                                     ";A:" + PF::tostring(wallet.pub_money1 - price) + ";O:1");
    PShop::of_send_record("T0P", head +
                                     ";E:4;C:" + PF::tostring(wallet.life_max - wallet.pub_life) +
                                     ";A:" + PF::tostring(wallet.life_max) + ";O:0");
    wallet.pub_money1 -= price;
    wallet.pub_life = wallet.life_max;
    wallet.of_cal_life();
    wallet.of_save();
    of_close_dialog();
    g->play_sound(kClickSound);
    g->of_track_tool(kTrackBought, 1, static_cast<int>(price), "life");
    PFJava::of_static_call_umeng_use("buy_life", 1, price);
    if (g->ravik_track != nullptr) g->ravik_track->of_track_coin_use("buy_life", 1, price);
}

void DialogBuyLife::on_video() {
    if (g == nullptr || g->magic == nullptr) return;
    if (g->magic->pub_life >= g->magic->life_max) return;
    PFJava::of_set_page(kPage);
    // A video already playing keeps a tap from starting a second one.
    if (!VideoPoll::is_pending() && PFJava::of_vedio_can_play()) {
        VideoPoll::of_track_started(kPage);
        VideoPoll::of_start(this, [this](bool rewarded) { on_video_waiting(rewarded); });
    }
    g->play_sound(kClickSound);
}

void DialogBuyLife::on_video_waiting(bool rewarded) {
    if (g == nullptr || g->magic == nullptr) return;
    TiloMagic& wallet = *g->magic;
    // The lives may have changed since the tap, so the cap is tested again here and the reward
    // cannot lift pub_life above it.
    if (rewarded && wallet.pub_life < wallet.life_max) {
        // The blanks after the separators before "E" and "C" are part of this record's form.
        PShop::of_send_record("T0P", "U:" + PShop::of_player_id() + ";M:0;G:" +
                                         PShop::of_level_text() + "; E:6; C:" + PF::tostring(1) +
                                         ";A:" + PF::tostring(wallet.pub_life + 1) + ";O:0");
        wallet.pub_life += 1;
        wallet.of_cal_life();
        wallet.of_save();
    }
    of_refresh_button();
}
