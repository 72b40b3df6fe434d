// The top bar's dated offers: the start-time decisions of the Valentine and coin-carnival buttons
// and the buttons into the offers' dialogs (video chest, Christmas start gift, Valentine start
// and sale, coin carnival). Each dialog sits on the bar above its own nodes and goes with it.

#include "events/DialogChristmasStart.h"
#include "events/DialogCoinCarnival.h"
#include "events/DialogValentineSale.h"
#include "events/DialogValentineStart.h"
#include "events/DialogWatchVideoGetBox.h"
#include "events/TiloCoinCarnival.h"
#include "events/TiloValentine.h"
#include "foundation/PUI.h"
#include "frontend/PanelCoinPub.h"
#include "manager/TiloManager.h"

namespace {

constexpr int kDialogZ = 999;

}  // namespace

void PanelCoinPub::of_init_offer_buttons() {
    if (g->valentine != nullptr) {
        if (eng::Node* button = find("button_valentine"))
            button->set_visible(g->valentine->of_need_show_button());
        if (eng::Node* button = find("button_valentine_discount"))
            button->set_visible(g->valentine->of_can_buy_discount());
    }
    // The carnival's button is bound only when the carnival is offered as the bar is built.
    if (g->coin_carnival != nullptr && g->coin_carnival->of_activity_available()) {
        if (eng::Node* button = find("button_coin_carnival")) button->set_visible(true);
        bind("button_coin_carnival", &PanelCoinPub::on_coin_carnival);
    }
}

void PanelCoinPub::on_watch_video_get_awardbox() {
    DialogWatchVideoGetBox::make(this, kDialogZ, nullptr);
}

void PanelCoinPub::on_christmas() { DialogChristmasStart::make(this, kDialogZ, nullptr); }

void PanelCoinPub::on_valentine() { DialogValentineStart::make(this, kDialogZ, nullptr); }

void PanelCoinPub::on_valentine_discount() { DialogValentineSale::make(this, kDialogZ, nullptr); }

void PanelCoinPub::on_coin_carnival() { DialogCoinCarnival::make(this, kDialogZ, nullptr); }
