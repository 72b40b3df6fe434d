/*
 * Sells a fixed list of booster packs for the wallet's second currency, with a key file per pack
 * recording its purchase. The position in of_items ties everything together: of_init_ui binds each
 * button by that index, and the same index finds the price and names the key file. A purchase
 * changes the wallet in memory, saves it, writes the key file and ends in of_refresh, which
 * redraws from the wallet and the files because the dialog keeps no purchase state of its own.
 */
#include "frontend/DialogChristmasShop.h"

#include "engine/Widget.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"

const char* const DialogChristmasShop::kLayout = "csb_ui888/christmas_ui/dialog_christmas_shop.csb";
const char* const DialogChristmasShop::kBoughtKeyStem = "DialogChristmasShop_buyed_";
const char* const DialogChristmasShop::kNotEnough = "Not enough bells!";

namespace {

std::string button_name(int item) { return "button_buy" + PF::tostring(item); }

}  // namespace

// The order is part of the saved data: the index goes into the key file's name, so moving an item
// would attach an old purchase to another booster.
const std::vector<DialogChristmasShop::Item>& DialogChristmasShop::of_items() {
    static const std::vector<Item> items = {{30, "hammer", 2}, {50, "bomb", 3}, {80, "same", 3}};
    return items;
}

std::string DialogChristmasShop::of_bought_key(int item) {
    return kBoughtKeyStem + PF::tostring(item);
}

bool DialogChristmasShop::is_bought(int item) {
    return PF::read_string(of_bought_key(item)) == "true";
}

DialogChristmasShop* DialogChristmasShop::make(eng::Node* parent, int z,
                                               DialogListener* shop_listener) {
    return make_dialog<DialogChristmasShop>(parent, z, shop_listener);
}

void DialogChristmasShop::of_init_ui() {
    if (g == nullptr) return;
    // Not handed to the base as the closing animation: the shop closes at once.
    layout = PUI::of_create_dialog(this, kLayout, 0, g->ui_scale, kOpeningEndFrame);
    g->of_set_ui_by_country(layout);
    if (layout != nullptr) layout->setScale(g->scale_x, g->scale_y);
    PShop::of_bind(layout, "button_close", [this] { on_close(); });
    for (int i = 0; i < static_cast<int>(of_items().size()); ++i) {
        const long price = of_items()[i].price;
        // Index and price are captured by copy, because both locals are gone by the time the
        // button is tapped.
        PShop::of_bind(layout, button_name(i), [this, i, price] { on_buy(i, price); });
    }
    of_refresh();
}

void DialogChristmasShop::on_buy(int item, long price) {
    if (g == nullptr || g->magic == nullptr || item < 0 ||
        item >= static_cast<int>(of_items().size()))
        return;
    TiloMagic& wallet = *g->magic;
    // A balance equal to the price is enough: 30 bells buy item 0 and leave 0.
    if (wallet.pub_money2 < price) {
        PFJava::call_void("of_toast", "(Ljava/lang/String;)V", {std::string(kNotEnough)});
        return;
    }
    const Item& bought = of_items()[item];
    if (TiloMagicOneCsb* booster = wallet.of_get_magic(bought.booster))
        booster->own_count += bought.count;
    wallet.pub_money2 -= price;
    // One save after both changes stores the pieces and the spent bells together.
    wallet.of_save();
    // Written after the wallet's save, as the shop always has.
    PF::save_string(of_bought_key(item), "true");
    of_refresh();
}

// Without a wallet the bell label keeps its text, while the buttons are still set from the key
// files.
void DialogChristmasShop::of_refresh() {
    if (g != nullptr && g->magic != nullptr)
        PUI::of_set_string(PUI::of_find_by_name(layout, "label_money2_count"),
                           PF::tostring(g->magic->pub_money2));
    for (int i = 0; i < static_cast<int>(of_items().size()); ++i) {
        eng::Node* button = PUI::of_find_by_name(layout, button_name(i));
        const bool bought = is_bought(i);
        if (auto* widget = dynamic_cast<eng::Widget*>(button)) widget->set_enabled(!bought);
        // Searched inside the item's own button, since the label has the same name for each item.
        PShop::of_set_visible(PUI::of_find_by_name(button, "label_price_number"), !bought);
    }
}

void DialogChristmasShop::on_close() {
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::kBoosterBought);
    of_close_dialog();
}
