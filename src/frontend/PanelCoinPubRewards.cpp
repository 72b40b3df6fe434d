// The top bar's reward buttons: the prize wheel and the star chest.

#include "foundation/PFJava.h"
#include "frontend/DialogAskPlayerGetMoreAward.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/DialogTiger.h"
#include "frontend/PanelCoinPub.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloManager.h"

namespace {

constexpr int kDialogZ = 999;
const char* const kClickSound = "music/sound_button_clicked.mp3";
const char* const kStarChestPage = "StarChest";

}  // namespace

void PanelCoinPub::on_spin() {
    DialogTiger::make(this, kDialogZ, this);
    g->play_sound(kClickSound);
}

// The record pointer is used again after the grant and the refresh, so neither may move or delete
// the record.
void PanelCoinPub::on_awardbox() {
    TiloAchievementOne* record = g->achievement->of_get_last("star");
    // Every chest opened already: nothing is granted twice.
    if (record == nullptr || record->awarded) return;
    g->of_achievement_award_do(*record);
    of_refresh_award_box();
    // The reward text travels in the shared pending_string, so it must be set before the box is
    // made.
    g->pending_string = record->reward;
    DialogAwardBox::make_with_callback(this, kDialogZ, [this] { on_awardbox_step_next(); });
}

void PanelCoinPub::on_awardbox_step_next() {
    // Set before the check, so the page is already in place when video availability is asked.
    PFJava::of_set_page(kStarChestPage);
    if (PFJava::of_vedio_can_play()) DialogAskPlayerGetMoreAward::make(this, kDialogZ, nullptr);
}
