/*
 * Offers a chest for watching a video and shows the time until the next one is due. The model
 * decides which chest is next and when; the dialog draws that, refreshes the countdown by a
 * repeating action and starts the video. A rewarded video leads through on_video_waiting to
 * pay_chest, which credits the wallet, saves it and opens an award box. The video_playing flag
 * links these steps: it keeps the button off from the start of a video until its answer.
 */
#include "events/DialogWatchVideoGetBox.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Sequence.h"
#include "engine/Widget.h"
#include "events/TiloWatchVideoGetAward.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";

// A result other than null also proves that g is set, which on_video_waiting relies on when it
// reads g->magic.
TiloWatchVideoGetAward* chest_model() {
    return g != nullptr ? g->watch_video_get_award.get() : nullptr;
}

}  // namespace

DialogWatchVideoGetBox* DialogWatchVideoGetBox::make(eng::Node* parent, int z,
                                                     DialogListener* chest_listener) {
    return make_dialog<DialogWatchVideoGetBox>(parent, z, chest_listener);
}

eng::Node* DialogWatchVideoGetBox::find(const std::string& name) const {
    return PUI::of_find_by_name(root, name);
}

void DialogWatchVideoGetBox::of_init_ui() {
    if (g == nullptr) return;
    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);
    PShop::of_bind(root, "button_close", [this] { on_close(); });

    TiloWatchVideoGetAward* model = chest_model();
    if (model != nullptr) {
        // In this order: the chest's number first, then the time, which may start a new day.
        chest_shown = model->of_get_next_award_level();
        const long time = model->of_get_time_to_next_award();
        const std::string text = TiloWatchVideoGetAward::of_get_time_text(time);
        eng::Node* cooldown = find("sprite_watch_video_get_box_cooldown");
        // Chests 2 and 3 show the time field whatever the time is, any other number only when the
        // time is negative. Chest 2 at time 0 shows the field and sprite_w2; chest 1 at time 0
        // hides the field and shows sprite_w1.
        const bool counting = chest_shown == 2 || chest_shown == 3 || time < 0;
        PShop::of_set_visible(cooldown, counting);
        if (counting) PUI::of_set_string(find(kTimeLabel), text);
        const int picture = chest_shown == 2 || chest_shown == 3 ? chest_shown : 1;
        for (int n = 1; n <= 3; ++n)
            PShop::of_set_visible(find("sprite_w" + PF::tostring(n)), n == picture);
    }
    // The number is copied into the button's handler, so the page name keeps the chest shown at
    // opening. The chest that is paid comes from the model after the video.
    const int chest = chest_shown;
    PShop::of_bind(root, "button_buy_discount", [this, chest] { on_video(chest); });
    on_update_remain_time();
}

// Each run queues exactly one next run, so the countdown continues by itself until the model is
// gone. A second call from elsewhere would start a second chain; code that only needs a redraw
// uses refresh_remain_time.
void DialogWatchVideoGetBox::on_update_remain_time() {
    if (chest_model() == nullptr) return;
    refresh_remain_time();
    run_action(eng::Sequence::create(eng::DelayTime::create(kCountdownSeconds),
                                     eng::CallFunc::create([this] { on_update_remain_time(); })));
}

void DialogWatchVideoGetBox::refresh_remain_time() {
    TiloWatchVideoGetAward* model = chest_model();
    if (model == nullptr) return;
    const long time = model->of_get_time_to_next_award();
    PUI::of_set_string(find(kTimeLabel), TiloWatchVideoGetAward::of_get_time_text(time));
    // Three conditions must hold together: the chest is due (time exactly 0), no video is under
    // way and the dialog is not closing. A negative time keeps the button off as well.
    if (auto* button = dynamic_cast<eng::Widget*>(find("button_buy_discount")))
        button->set_enabled(time == 0 && !video_playing && !closing());
}

void DialogWatchVideoGetBox::on_video(int chest) {
    const std::string page = kPagePrefix + PF::tostring(chest);
    // The page is set before the checks, so it changes even when no video can be started.
    PFJava::of_set_page(page);
    if (video_playing || VideoPoll::is_pending() || !PFJava::of_vedio_can_play()) return;
    VideoPoll::of_track_started(page);
    // Set before of_start: if the answer came during that call, setting the flag afterwards would
    // leave the button off. A failed start takes it back.
    video_playing = true;
    // Off until the video has answered and the next chest is due.
    refresh_remain_time();
    if (!VideoPoll::of_start(this, [this](bool rewarded) { on_video_waiting(rewarded); })) {
        video_playing = false;
        refresh_remain_time();
    }
}

// Runs for either answer. Without a reward nothing is taken or paid, but the flag is cleared and
// the button follows the chest time again.
void DialogWatchVideoGetBox::on_video_waiting(bool rewarded) {
    video_playing = false;
    TiloWatchVideoGetAward* model = chest_model();
    if (rewarded && model != nullptr && g->magic != nullptr) {
        // Only a chest that is due is paid, and recorded as taken.
        const int chest = model->of_take_award();
        if (chest > 0) pay_chest(chest);
    }
    refresh_remain_time();
}

// Expects a chest number above 0 and a wallet, both checked by the caller.
void DialogWatchVideoGetBox::pay_chest(int chest) {
    TiloMagic& wallet = *g->magic;
    const TiloWatchVideoGetAwardChest goods = TiloWatchVideoGetAward::of_get_chest(chest);
    // The record goes out before the coins are added, so the new balance is worked out here: with
    // 500 coins and a chest of 100 it carries C:100 and A:600. Moved below the addition, it would
    // count the chest twice.
    PShop::of_send_record("T0G", "U:" + PShop::of_player_id() + ";M:0;G:" + PShop::of_level_text() +
                                     ";E:3;I:1;C:" + PF::tostring(goods.coins) + ";A:" +
                                     PF::tostring(wallet.pub_money1 + goods.coins) + ";O:0");
    wallet.pub_money1 += goods.coins;
    wallet.of_get_magic("bomb")->own_count += goods.bomb;
    wallet.of_get_magic("beforesame")->own_count += goods.beforesame;
    wallet.of_get_magic("beforelineline")->own_count += goods.beforelineline;
    wallet.of_get_magic("beforebombbomb")->own_count += goods.beforebombbomb;
    wallet.of_add_life_free(goods.life_unlimited_hours);
    // Saved before the box is created, so the chest stays paid even if no box can be shown.
    wallet.of_save();

    // This text is for display only; the goods were added above from the chest's own amounts.
    g->pending_string = TiloWatchVideoGetAward::of_get_award_string(chest);
    DialogAwardBox* box = DialogAwardBox::create();
    if (box == nullptr) return;
    box->parent = this;
    add_child(box, 999);
}

void DialogWatchVideoGetBox::on_close() {
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}
