#include "frontend/DialogBuyMagic.h"

#include "foundation/ButtonBind.h"
#include "foundation/PUI.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

void DialogBuyMagic::of_init_ui() {
    if (g != nullptr) magic_name = g->pending_string;
    csb_name = "csb_ui999/dialog_buy_magic.csb";
    root = PUI::of_create_dialog(this, csb_name, 0, g != nullptr ? g->ui_scale : 1, 60);
    close_start_frame = 70;
    if (g != nullptr) g->of_set_ui_by_country(root);
    of_bind_button(root, "button_buy", [this] { on_buy(); });
    of_bind_button(root, "button_close", [this] { on_close(); });
}

bool DialogBuyMagic::on_buy() {
    if (g == nullptr || g->magic == nullptr) return false;
    TiloMagic& wallet = *g->magic;
    if (wallet.magic_map.count(magic_name) == 0) return false;
    TiloMagicOneCsb& record = wallet.magic_map[magic_name];
    if (wallet.pub_money1 < record.price) return false;
    wallet.pub_money1 -= record.price;
    record.own_count += record.buy_count;
    wallet.of_save();
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::kBoosterBought);
    return true;
}

void DialogBuyMagic::on_close() { of_send_action(DialogAction::kBoosterShopClosed); }
