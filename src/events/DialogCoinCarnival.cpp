/*
 * Draws the carnival from its model's claim count and sends the one claim button down one of two
 * paths. With no claim yet it starts the purchase, whose success callback reads the award text
 * left in carnival_award_string; later it takes the daily coins from the model and pays them into
 * the wallet here. Both paths meet in on_buy_finish(reward), which redraws the dialog and opens
 * the award box.
 */
#include "events/DialogCoinCarnival.h"

#include "engine/Widget.h"
#include "events/TiloCoinCarnival.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";

TiloCoinCarnival* carnival() { return g != nullptr ? g->coin_carnival.get() : nullptr; }

}  // namespace

DialogCoinCarnival* DialogCoinCarnival::make(eng::Node* parent, int z,
                                             DialogListener* carnival_listener) {
    return make_dialog<DialogCoinCarnival>(parent, z, carnival_listener);
}

// Searches the separately kept layout, since the base class's root is not set for this dialog.
eng::Node* DialogCoinCarnival::find(const std::string& name) const {
    return PUI::of_find_by_name(layout, name);
}

void DialogCoinCarnival::of_init_ui() {
    if (g == nullptr) return;
    layout = PUI::of_create_dialog(this, kLayout, 0, g->ui_scale, -1);
    g->of_set_ui_by_country(layout);
    purchase.hide_keyboard = false;
    // Set before the buttons are bound, so a purchase cannot start without its success step. The
    // pack is finished first, then its reward is shown.
    purchase.on_succeeded = [this] {
        purchase.of_finish_pack();
        on_buy_finish();
    };
    on_refresh_icon();
    on_refresh_text();
    PShop::of_bind(layout, "button_close", [this] { on_close(); });
    PShop::of_bind(layout, "button_getit_one", [this] { on_buy_get(); });
}

void DialogCoinCarnival::on_refresh_icon() {
    const TiloCoinCarnival* model = carnival();
    if (model == nullptr) return;
    const int claims = model->of_get_reward_times();
    // Three claims check node_reward_cnt_1 to node_reward_cnt_3; a count above kClaims stops at
    // the seventh slot.
    for (int i = 1; i <= claims && i <= kClaims; ++i) {
        eng::Node* slot = find("node_reward_cnt_" + PF::tostring(i));
        PShop::of_set_visible(PUI::of_find_by_name(slot, "sp_checked"), true);
    }
}

void DialogCoinCarnival::on_refresh_text() {
    const TiloCoinCarnival* model = carnival();
    eng::Node* button = find("button_getit_one");
    if (model == nullptr || button == nullptr) return;
    if (auto* widget = dynamic_cast<eng::Widget*>(button))
        widget->set_enabled(model->of_activity_available());
    eng::Node* get = PUI::of_find_by_name(button, "sp_get_en");
    eng::Node* buy = PUI::of_find_by_name(button, "sp_buy");
    if (get == nullptr || buy == nullptr) return;
    // Exactly one of the two captions shows: a count of 0 shows the buy caption, 1 or more the get
    // caption.
    buy->set_visible(model->of_get_reward_times() == 0);
    get->set_visible(model->of_get_reward_times() > 0);
}

void DialogCoinCarnival::on_close() {
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogCoinCarnival::on_buy_get() {
    TiloCoinCarnival* model = carnival();
    if (model != nullptr && g->magic != nullptr) {
        if (model->of_get_reward_times() <= 0) {
            on_buy(kRow);
        } else if (model->of_activity_available()) {
            // Counted and priced by the model: a day's claim is taken once, whatever the taps.
            const int64_t coins = model->of_take_daily_claim();
            // A result of 0 means there was nothing to claim, so neither the wallet nor the award
            // box is touched.
            if (coins > 0) {
                // The text is for the award box; the coins themselves are added to pub_money1
                // below. A claim of 1000 coins reads "coin_big,1000".
                const std::string reward = "coin_big," + PF::tostring(coins);
                g->magic->pub_money1 += coins;
                // Saved before the box opens, so the coins do not depend on the display.
                g->magic->of_save();
                on_buy_finish(reward);
            }
        }
    }
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogCoinCarnival::on_buy(int row) {
    if (g == nullptr || g->magic == nullptr) return;
    // The wallet leaves the pack's award text only after this purchase.
    g->magic->carnival_award_string.clear();
    purchase.on_buy(row);
}

void DialogCoinCarnival::on_buy_end() { purchase.on_buy_end(); }

void DialogCoinCarnival::on_buy_finish() {
    if (g == nullptr || g->magic == nullptr) return;
    const std::string reward = g->magic->carnival_award_string;
    // No award text means there is nothing to show, but the claim count may have changed, so icons
    // and button are still redrawn.
    if (reward.empty()) {
        on_refresh_icon();
        on_refresh_text();
        return;
    }
    // The wallet counted the purchase when the store reported it; this does nothing more then.
    if (TiloCoinCarnival* model = carnival()) model->of_claim_purchase();
    on_buy_finish(reward);
}

void DialogCoinCarnival::on_buy_finish(const std::string& reward) {
    on_refresh_icon();
    on_refresh_text();
    // Handed over before the box is created. If creation fails, the claim and its coins stand and
    // just the display is missing.
    g->pending_string = reward;
    DialogAwardBox* box = DialogAwardBox::create();
    if (box == nullptr) return;
    // The box gets its parent before it joins the scene, at order 999 above the layout's 0.
    box->parent = this;
    add_child(box, 999);
}
