/*
 * Carries one purchase at a time for a dialog, from the tap to the award. on_buy notes the row,
 * level and balances, locks the dialog and asks the wallet; a delayed action on the dialog then
 * polls the wallet's buy_state until it tells success or failure. on_buy_end unlocks the dialog
 * and, on success, runs either the owner's on_succeeded or the default finish. The finish steps
 * read what on_buy noted, so they make sense only after it.
 */
#include "frontend/PackPurchase.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/View.h"
#include "foundation/DialogPub.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

#include <utility>

const char* const PackPurchase::kLoadingLayout = "csb_ui999/coin/node_buy_loading.csb";
const char* const PackPurchase::kLoadingName = "csb_node_buy_loading";
const char* const PackPurchase::kCoinLabel = "label_coin_count_pub";
const char* const PackPurchase::kCoinEffect = "csb_effect1/effect_hecheng.csb";
const char* const PackPurchase::kBuySound = "music/sound_button_buy.mp3";
const char* const PackPurchase::kAwardSound = "music/sound_award.mp3";

namespace {

constexpr int kTrackClicked = 402;
constexpr int kTrackSucceeded = 403;
constexpr int kStateSucceeded = 1;
constexpr int kStateFailed = 2;

void hide_keyboard_of_view() {
    if (eng::View* view = eng::Director::instance()->view()) view->set_ime_keyboard_state(false);
}

}  // namespace

PackPurchase::PackPurchase(eng::Node* dialog, std::string source_tag)
    : tag(std::move(source_tag)), dialog_(dialog) {}

std::string PackPurchase::product_id() const {
    // Without a wallet, or with a row outside the table, the records carry an empty id.
    if (g == nullptr || g->magic == nullptr || row < 0) return "";
    const std::vector<BuyPoint>& rows = g->magic->buy_points;
    return static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)].product_id : "";
}

bool PackPurchase::on_buy(int buy_row) {
    // One purchase at a time: a second tap while the store works must not buy twice.
    if (pending_ || dialog_ == nullptr || g == nullptr || g->magic == nullptr) return false;
    TiloMagic& wallet = *g->magic;

    if (hide_keyboard) hide_keyboard_of_view();
    // Counts attempts: a purchase the wallet refuses below stays counted, and its "T0D" record
    // stays sent.
    wallet.pub_static_count_open_buy += 1;
    wallet.of_save();
    row = buy_row;
    g->of_track_buy(kTrackClicked, row);
    // Taken before of_buy, since the finish record reports the balances from before the purchase.
    coins_before = PShop::of_clamp_int32(wallet.pub_money1);
    lives_before = PShop::of_clamp_int32(wallet.pub_life);

    const eng::Size visible = eng::Director::instance()->visible_size();
    if (eng::Node* loading =
            PUI::of_create_movie_by_csb_repeatforever(dialog_, kLoadingLayout, visible.width / 2,
                                                      visible.height / 2, kLoadingZ, g->ui_scale)) {
        loading->set_name(kLoadingName);
    }
    // Kept for the finish record, so both records name the same level even if the current one
    // changes during the wait.
    level = level_is_current ? PShop::of_current_level_text() : PShop::of_level_text();
    PShop::of_send_record("T0D", "M:0;G:" + level + ";S:" + tag + ";I:" + product_id());

    PUI::of_set_buttons_disabled(dialog_);
    // Set before the wallet is asked, so an on_buy arriving from within of_buy is refused.
    pending_ = true;
    if (!wallet.of_buy(row)) {
        // Nothing was asked of the store: nothing will answer, so nothing is left to wait for.
        pending_ = false;
        end_waiting();
        return false;
    }
    arm_poll();
    g->play_sound(kBuySound);
    return true;
}

void PackPurchase::arm_poll() {
    // One delay gives one poll; on_buy_end arms the next. The callback holds a bare this, so this
    // object must outlive the action.
    dialog_->run_action(eng::Sequence::create(eng::DelayTime::create(kPollSeconds),
                                              eng::CallFunc::create([this] { on_buy_end(); })));
}

void PackPurchase::on_buy_end() {
    if (!pending_ || g == nullptr || g->magic == nullptr) return;
    const int state = g->magic->buy_state;
    // Any value other than 1 or 2 counts as still waiting.
    if (state != kStateSucceeded && state != kStateFailed) {
        arm_poll();
        return;
    }
    // Cleared before the success steps, so on_succeeded may itself start another purchase.
    pending_ = false;
    // A step below may close the dialog (the discount offer closes itself, a listener may close
    // it at once): the rest still runs on a live dialog, and only once.
    eng::Retained<eng::Node> hold(dialog_);
    end_waiting();
    if (state == kStateFailed) return;
    // The callback replaces the whole default finish: an owner that still wants the sound, the
    // record or the coin display calls those steps itself.
    if (on_succeeded) {
        on_succeeded();
    } else {
        of_finish_pack();
    }
}

void PackPurchase::end_waiting() {
    // A dialog that is closing keeps its buttons off: a tap must not start anything on it.
    auto* dialog = dynamic_cast<DialogPub*>(dialog_);
    if (dialog == nullptr || !dialog->closing()) PUI::of_set_buttons_enabled(dialog_);
    // Each removal must take effect at once, or the search would find the same node again and the
    // loop would not end.
    while (eng::Node* loading = PUI::of_find_by_name(dialog_, kLoadingName)) {
        PUI::of_remove_now(loading);
    }
}

void PackPurchase::of_finish_pack() {
    of_play_success();
    of_send_finish_record();
    of_show_coins();
}

void PackPurchase::of_play_success() {
    g->play_sound(kAwardSound);
    g->of_track_buy(kTrackSucceeded, row);
}

void PackPurchase::of_send_finish_record() {
    const TiloStage* stage = g->stage.get();
    const int64_t group_max = stage != nullptr ? stage->of_get_current_group_max_level_opened() : 1;
    const int levels = stage != nullptr ? stage->of_count() : 0;
    // With 500 coins and 3 lives before the tap and no stage manager, the record ends in
    // ";A:500;B:3;C:1;D:0".
    PShop::of_send_record("T0E", "U:" + PShop::of_player_id() + ";M:0;G:" + level + ";S:" + tag +
                                     ";I:" + product_id() + ";A:" + PF::tostring(coins_before) +
                                     ";B:" + PF::tostring(lives_before) + ";C:" +
                                     PF::tostring(group_max) + ";D:" + PF::tostring(levels));
}

void PackPurchase::of_show_coins() {
    eng::Node* label = PUI::of_find_by_name(dialog_, kCoinLabel);
    if (label == nullptr) return;
    PUI::of_set_string(label, PF::tostring(g->magic->pub_money1));
    // The effect joins the label's parent because the label's position is given in that parent's
    // coordinates.
    PUI::of_create_movie_by_csb_once(label->parent(), kCoinEffect, label->position_x(),
                                     label->position_y(), 1, kCoinEffectScale);
}
