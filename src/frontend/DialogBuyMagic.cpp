/*
 * Sells one booster, named by the manager's pending string, for coins from the wallet. of_init_ui
 * copies the name, looks up its price and count and shows the matching icon; on_buy_magic then
 * either sends the player to the coin shop or turns coins into boosters, saves, reports and plays
 * the effects. The dialog does not close itself: both the wish to close and a purchase are
 * reported to the listener. The pending string must be set before the dialog is built.
 */
#include "frontend/DialogBuyMagic.h"

#include "engine/JumpBy.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/PShop.h"
#include "frontend/PanelCoinPub.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"

#include <new>

const char* const DialogBuyMagic::kLayout = "csb_ui999/dialog_buy_magic.csb";
const char* const DialogBuyMagic::kBelowEffect =
    "csb_effect1/effect_magic/csbeffect_magic_buy_below.csb";
const char* const DialogBuyMagic::kAboveEffect =
    "csb_effect1/effect_magic/csbeffect_magic_buy_above.csb";
const char* const DialogBuyMagic::kBelowName = "node_csbeffect_magic_buy_below";

namespace {

constexpr float kSunTurnSeconds = 10;
constexpr float kJumpSeconds = 0.3f;
constexpr float kJumpHeight = 20;
constexpr int kTrackBought = 302;
// Item ids from this one on are the boosters used inside a level.
constexpr int kFirstInLevelItem = 1004;
const char* const kClickSound = "music/sound_button_clicked.mp3";
const char* const kBuySound = "music/sound_buy_magic.mp3";
const char* const kOfferMethod = "of_offer_show";

}  // namespace

DialogBuyMagic* DialogBuyMagic::make(eng::Node* parent, int z, DialogListener* magic_listener) {
    return make_dialog<DialogBuyMagic>(parent, z, magic_listener);
}

DialogBuyMagic* DialogBuyMagic::create() { return create_dialog<DialogBuyMagic>(); }

void DialogBuyMagic::of_show_buymagic_dialog(eng::Node* parent, DialogListener* magic_listener,
                                             float chance) {
    if (g == nullptr) return;
    // The draw runs from 0 to 0.9999 and must lie below the chance: 0.25 accepts 2499 and refuses
    // 2500, 0 accepts nothing and 1 accepts everything.
    const float draw = static_cast<float>(PRandom::below(10000)) / 10000.0f;
    if (chance <= draw) return;
    static const char* const kOffered[] = {"beforelineline", "beforebombbomb", "beforesame"};
    g->pending_string = kOffered[PRandom::below(3)];
    make(parent, 999, magic_listener);
    g->sale_popup_count += 1;
}

eng::Node* DialogBuyMagic::find(const std::string& name) const {
    return PUI::of_find_by_name(root, name);
}

void DialogBuyMagic::of_init_ui() {
    if (g == nullptr || g->magic == nullptr) return;
    TiloMagic& wallet = *g->magic;
    // Kept as a copy, because on_buy_magic overwrites the pending string with "buy_magic" while
    // this name is still needed.
    magic_name = g->pending_string;
    // Settled before of_get_magic is called, so it tells what the map held beforehand;
    // on_buy_magic sells nothing when it is false.
    known_ = wallet.magic_map.count(magic_name) != 0;
    const TiloMagicOneCsb* record = wallet.of_get_magic(magic_name);
    magic_price = record->price;
    magic_count = record->buy_count;

    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);

    PShop::of_bind(root, "button_close", [this] { on_close(); });
    PShop::of_bind(root, "button_buy", [this] { on_buy_magic(); });
    for (const auto& entry : wallet.magic_map) {
        if (eng::Node* icon = find("icon_" + entry.first))
            icon->set_visible(entry.first == magic_name);
    }
    PUI::of_set_string(find("label_price"), PF::tostring(magic_price));
    if (eng::Node* sun = find("sp_sunlight_back")) {
        sun->run_action(eng::RepeatForever::create(eng::RotateBy::create(kSunTurnSeconds, 360)));
    }
    of_add_top_bar();
}

void DialogBuyMagic::of_add_top_bar() {
    // Owned by this dialog, so a coin shop or lives dialog it opens goes over this one.
    if (auto* bar = PanelCoinPub::of_add_to(this, kTopBarZ, nullptr)) bar->of_close_other();
}

void DialogBuyMagic::on_close() {
    if (g != nullptr) g->play_sound(kClickSound);
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::kBoosterShopClosed);
}

void DialogBuyMagic::on_buy_magic() {
    if (g == nullptr || g->magic == nullptr) return;
    // A name the wallet does not hold would take coins for a booster nobody keeps.
    if (!known_) {
        on_close();
        return;
    }
    TiloMagic& wallet = *g->magic;
    // A balance equal to the price is enough. When coins are short, this dialog stays under the
    // coin shop, so the player can try again afterwards.
    if (wallet.pub_money1 < magic_price) {
        g->pending_string = "buy_magic";
        DialogBuyCoin1::make(this, 999, nullptr);
        return;
    }
    TiloMagicOneCsb* record = wallet.of_get_magic(magic_name);
    const int item = TiloMagic::of_get_magic_itemid(magic_name);
    // Item 1003 is recorded with of_level_text, 1004 and above with the current level.
    const std::string level =
        item >= kFirstInLevelItem ? PShop::of_current_level_text() : PShop::of_level_text();
    const std::string head = "U:" + PShop::of_player_id() + ";M:0;G:" + level;

    // Each record is sent before its change and states the balance to come: owning 2 and buying 3
    // gives A:5, and 1000 coins at price 400 give A:600.
    PShop::of_send_record(
        "T0H", head + ";E:5;I:" + PF::tostring(item) + ";C:" + PF::tostring(magic_count) +
                   ";A:" + PF::tostring(record->own_count + magic_count) + ";O:0");
    record->own_count += magic_count;
    PShop::of_send_record("T0G", head + ";E:5;I:1;C:" + PF::tostring(magic_price) + ";A:" +
                                     PF::tostring(wallet.pub_money1 - magic_price) + ";O:1");
    wallet.pub_money1 -= magic_price;
    // A single save follows both changes, so boosters and payment are stored together.
    wallet.of_save();
    g->play_sound(kBuySound);

    g->of_track_tool(kTrackBought, PShop::of_clamp_int32(magic_count),
                     PShop::of_clamp_int32(magic_price), magic_name);
    if (g->ravik_track != nullptr)
        g->ravik_track->of_track_coin_use(magic_name, magic_count, magic_price);
    PFJava::of_static_call_umeng_use("coinuse_adjust", magic_count, magic_price);
    PFJava::of_static_call_umeng_use("buy_" + magic_name, magic_count, magic_price);
    // The listener refreshes its boosters; the dialog stays open and plays its effects after.
    eng::Retained<DialogBuyMagic> hold(this);
    // The listener may remove the dialog here; the hold above keeps the object alive so that
    // play_bought_effects can still use it. The sender is null, so the listener has only the
    // action to go by.
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::kBoosterBought);
    play_bought_effects();
}

void DialogBuyMagic::play_bought_effects() {
    if (eng::Node* icon = find("icon_" + magic_name)) {
        // One below-effect at a time: the last purchase's goes first.
        if (eng::Node* earlier = icon->child_by_name(kBelowName)) PUI::of_remove_now(earlier);
        const eng::Size size = icon->content_size();
        // The effects are centred on the icon, at 40 and 30 for a size of 80 by 60. One lies at z
        // -1 behind it, the other at 1 in front.
        const float x = size.width / 2;
        const float y = size.height / 2;
        if (eng::Node* below = PUI::of_create_movie_by_csb_once(icon, kBelowEffect, x, y, -1, 1))
            below->set_name(kBelowName);
        PUI::of_create_movie_by_csb_once(icon, kAboveEffect, x, y, 1, 1);
    }
    if (eng::Node* count = find("sp_count")) {
        // A jump by (0, 0) lands where it began, so the label rises 20 and comes back without
        // moving on.
        count->run_action(eng::JumpBy::create(kJumpSeconds, eng::Vec2(0, 0), kJumpHeight, 1));
    }
}

void DialogBuyMagic::on_freecoin() { PFJava::of_static_call_pubfun_void(kOfferMethod); }

void DialogBuyMagic::of_coin_offer_show() { PFJava::of_static_call_pubfun_void(kOfferMethod); }
