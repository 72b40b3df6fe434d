#include "frontend/DialogBuyCoin1.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "foundation/ButtonBind.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

#include <string>

namespace {

// Discount offers shown in one run before a chance below 1 is refused.
constexpr int kSaleOffersPerRun = 4;
// The lowest highest-opened level index at which offers may show.
constexpr int kSaleFirstLevelIndex = 10;

bool is_discount(const std::string& word) {
    return word == "discount_1" || word == "discount_2" || word == "discount_3";
}

float fraction() { return static_cast<float>(PRandom::next() % 10000) / 10000.0f; }

}  // namespace

DialogBuyCoin1* DialogBuyCoin1::make(eng::Node* parent, int z, DialogListener* listener) {
    return make_dialog<DialogBuyCoin1>(parent, z, listener);
}

void DialogBuyCoin1::of_read_source(const std::string& pending, std::string& mode,
                                    std::string& word) {
    static const char* const kWords[] = {"main_coin", "goon_coin", "on_jump",
                                         "on_tiger",  "buy_life",  "buy_magic"};
    mode = "buy_coins";
    word.clear();
    for (const char* w : kWords)
        if (pending == w) word = w;
    if (pending == "activity_christmas_double_coin") word = "main_coin";
    if (is_discount(pending)) mode = pending;
}

std::string DialogBuyCoin1::of_pick_discount(float paid, float f) {
    if (paid > 9) return "discount_3";
    if (paid > 0.1f) return f < 0.5f ? "discount_2" : "discount_3";
    if (f < 0.6f) return "discount_1";
    return f < 0.8f ? "discount_2" : "discount_3";
}

void DialogBuyCoin1::of_show_sale_dialog(eng::Node* parent, DialogListener* listener,
                                         float chance) {
    if (g == nullptr) return;
    if (chance < 1 && g->sale_popup_count > kSaleOffersPerRun) return;
    if (fraction() > chance) return;
    if (g->stage == nullptr || g->stage->of_get_opened_index_max() < kSaleFirstLevelIndex) return;
    const float paid = g->magic != nullptr ? g->magic->pub_money_buyed_total : 0;
    g->pending_string = of_pick_discount(paid, fraction());
    make(parent, 999, listener);
    g->sale_popup_count += 1;
}

void DialogBuyCoin1::of_init_ui() {
    if (g != nullptr) {
        of_read_source(g->pending_string, shop_mode, source_word);
        g->pending_string.clear();
    }
    opened_at = static_cast<int64_t>(eng::Clock::epoch_seconds());
    const float scale = g != nullptr ? g->ui_scale : 1;
    if (shop_mode == "buy_coins") {
        csb_name = "csb_ui999/dialog_buy_coins.csb";
        root = PUI::of_create_dialog(this, csb_name, 0, scale, 120);
        close_start_frame = 130;
        // The shop fills the screen: stretched on both axes from the lower-left corner.
        if (root != nullptr) {
            const eng::Size size = eng::Director::instance()->visible_size();
            root->setScale(size.width / 480, size.height / 800);
            root->set_position(0, 0);
        }
    } else {
        csb_name = "csb_ui999/dialog_buy_" + shop_mode + ".csb";
        root = PUI::of_create_dialog(this, csb_name, 0, scale, 80);
        close_start_frame = 100;
    }
    if (g != nullptr) g->of_set_ui_by_country(root);
    of_bind_button(root, "button_close", [this] { on_close(); });
}

void DialogBuyCoin1::on_close() { of_send_action(DialogAction::kCoinShopClosed); }
