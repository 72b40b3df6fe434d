// The level map's pop-up offers: the chain that runs once per visit, the double-coin pop-up's
// way into the coin shop and the award box of a Christmas package bought on the map.

#include "engine/UserDefault.h"
#include "events/DialogChristmasDoubleCoin.h"
#include "events/DialogChristmasPackage.h"
#include "events/DialogStaturdaySundayPackage.h"
#include "events/DialogValentineStart.h"
#include "events/TiloChristmasDoubleCoin.h"
#include "events/TiloChristmasPackage.h"
#include "events/TiloValentine.h"
#include "foundation/PFJava.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/LayerStageMap.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

namespace {

// The engine's key/value entry that alternates the two Christmas offers, across runs.
const char* const kTurnKey = "pop_christams_double_coin";
const char* const kDoubleCoinSource = "activity_christmas_double_coin";
constexpr float kSaleChance = 0.6f;

}  // namespace

namespace map_rules {

PopupChoice popup_choice(bool double_coin_due, bool package_due, bool turn, int64_t weekday) {
    PopupChoice choice;
    if (double_coin_due && package_due && !turn) {
        choice.popup = Popup::kChristmasPackage;
        choice.set_turn = true;
        choice.turn = true;
    } else if (double_coin_due) {
        choice.popup = Popup::kChristmasDoubleCoin;
        choice.set_turn = true;
        choice.turn = false;
    } else if (package_due) {
        // Alone, the package leaves the turn where it is.
        choice.popup = Popup::kChristmasPackage;
    } else if (weekday == 6 || weekday == 7) {
        choice.popup = Popup::kWeekendPack;
    }
    return choice;
}

}  // namespace map_rules

void LayerStageMap::of_init_post_dialog() {
    const bool turn = eng::UserDefault::get_bool(kTurnKey, true);
    const int64_t opened = g->stage != nullptr ? g->stage->of_get_opened_index_max() : 0;
    // Each test runs once: a due test may open its offer's window and save it.
    const bool double_coin_due = g->christmas_double_coin != nullptr &&
                                 g->christmas_double_coin->of_is_need_pop_activity_window();
    const bool package_due = g->christmas_package != nullptr &&
                             g->christmas_package->of_is_need_pop_activity_window(opened);
    // The weekday is asked only when no Christmas offer is due.
    const bool christmas = double_coin_due || package_due;
    const map_rules::PopupChoice choice = map_rules::popup_choice(
        double_coin_due, package_due, turn, christmas ? 0 : PFJava::of_get_weekday());
    if (choice.set_turn) eng::UserDefault::set_bool(kTurnKey, choice.turn);

    switch (choice.popup) {
        case map_rules::Popup::kChristmasDoubleCoin:
            if (DialogChristmasDoubleCoin* popup =
                    DialogChristmasDoubleCoin::make(this, kDialogZ, nullptr))
                popup->of_set_buy_callback([this] { of_simulate_click_open_shop(); });
            break;
        case map_rules::Popup::kChristmasPackage:
            DialogChristmasPackage::make(this, kDialogZ, nullptr);
            break;
        case map_rules::Popup::kWeekendPack:
            DialogStaturdaySundayPackage::make(this, kDialogZ, nullptr);
            break;
        case map_rules::Popup::kSaleAndValentine: {
            DialogBuyCoin1::of_show_sale_dialog(this, nullptr, kSaleChance);
            const int64_t passed = g->stage != nullptr ? g->stage->of_get_passed_index_max() : -1;
            if (g->valentine != nullptr &&
                g->valentine->of_need_start_valentine(static_cast<int>(passed + 1)))
                DialogValentineStart::make(this, kDialogZ, this);
            break;
        }
    }
}

void LayerStageMap::of_simulate_click_open_shop() {
    g->pending_string = kDoubleCoinSource;
    DialogBuyCoin1::make(this, kDialogZ, this);
    g->magic->pub_statis_count_open_coin += 1;
    g->magic->of_save();
    g->play_sound(kClickSound);
}

void LayerStageMap::on_event_show_buy_result_christmas_package(const std::string& award) {
    g->pending_string = award;
    DialogAwardBox::make(this, kDialogZ, nullptr);
}
