// The coin shop's purchases and its free-coins video.

#include "engine/MoveTo.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

namespace {

constexpr float kPanelMoveSeconds = 1;
// The wallet's purchase award text is shown only when it holds an item at least.
constexpr size_t kShortestAward = 4;

bool package4_bought() { return PF::read_string(DialogBuyCoin1::kPackage4Key) == "true"; }

}  // namespace

// ---- Purchases -----------------------------------------------------------------------------

void DialogBuyCoin1::on_buy(int row) {
    // Set before the purchase starts, so a discount pack whose success closes the shop within 5
    // seconds is not recorded as a quick close.
    touched = true;
    if (!purchase.on_succeeded) purchase.on_succeeded = [this] { on_purchase_succeeded(); };
    purchase.on_buy(row);
}

void DialogBuyCoin1::on_buy_end() { purchase.on_buy_end(); }

void DialogBuyCoin1::on_purchase_succeeded() {
    purchase.of_play_success();
    if (shop_mode != coin_shop_rules::kShopCoins) on_close();
    purchase.of_show_coins();
    if (shop_mode == coin_shop_rules::kShopCoins) {
        of_refresh_package4(true);
        // A bundle's award is picked up after the coin label is updated; a string of 3 characters
        // or fewer opens no box.
        const std::string award = g->magic->buy_award_string;
        if (award.size() >= kShortestAward) {
            // The wallet has granted the bundle already: the box only shows it.
            g->pending_string = award;
            DialogAwardBox::make(this, 999, nullptr);
        }
    }
    purchase.of_send_finish_record();
    // The wallet already holds the new coins here, so the gain is the difference: 500 before and
    // 1700 now sends C:1200 and A:500.
    const int64_t gained = static_cast<int64_t>(g->magic->pub_money1) - purchase.coins_before;
    PShop::of_send_record("T0G", "U:" + PShop::of_player_id() + ";M:0;G:" + purchase.level +
                                     ";E:2;I:1;C:" + PF::tostring(gained) +
                                     ";A:" + PF::tostring(purchase.coins_before) + ";O:0");
}

// Called with false while the shop is built, to place the panel at once, and with true after a
// purchase, to let it slide. The saved flag is read afresh at each call, and an unbought bundle
// leaves the panel where it is.
void DialogBuyCoin1::of_refresh_package4(bool moving) {
    const bool bought = package4_bought();
    if (eng::Node* package4 = find("node_package4")) package4->set_visible(!bought);
    if (eng::Node* package5 = find("node_package5")) package5->set_visible(false);
    if (!bought) return;
    eng::Node* panel = find("node_pub_panel");
    eng::Node* place = find("node_pos_without_top");
    if (panel == nullptr || place == nullptr) return;
    if (moving) {
        panel->run_action(eng::MoveTo::create(kPanelMoveSeconds, place->position()));
    } else {
        panel->set_position(place->position());
    }
}

// ---- Free coins for a video ----------------------------------------------------------------

void DialogBuyCoin1::on_video() {
    // The page is set before asking whether a video can play, so that the question is put for this
    // offer.
    PFJava::of_set_page(kVideoPage);
    // A video already playing (for this offer or another) keeps a tap from starting a second one.
    if (VideoPoll::is_pending() || !PFJava::of_vedio_can_play()) return;
    VideoPoll::of_track_started(kVideoPage);
    VideoPoll::of_start(this, [this](bool rewarded) { on_video_waiting(rewarded); });
}

void DialogBuyCoin1::on_video_waiting(bool rewarded) {
    if (rewarded && g != nullptr && g->magic != nullptr) of_grant_free_coins();
}

void DialogBuyCoin1::of_grant_free_coins() {
    TiloMagic& wallet = *g->magic;
    // Sent before the coins are added, with the coming balance worked out: 100 coins give A:130.
    // Moved below the addition it would count the 30 twice.
    PShop::of_send_record("T0G", "U:" + PShop::of_player_id() + ";M:0;G:" + PShop::of_level_text() +
                                     ";E:3;I:1;C:" + PF::tostring(kFreeCoins) +
                                     ";A:" + PF::tostring(wallet.pub_money1 + kFreeCoins) + ";O:0");
    wallet.pub_money1 += kFreeCoins;
    wallet.of_save();
    purchase.of_show_coins();
    if (eng::Node* offer = find("node_video_freecoin")) offer->set_visible(false);
    // With the video offer hidden the height is set again: 1860 when the beginner bundle was
    // bought, 1660 otherwise.
    if (eng::Node* panel = find("node_pub_panel"))
        panel->set_position_y(package4_bought() ? kPanelYWithoutTop : kPanelY);
}
