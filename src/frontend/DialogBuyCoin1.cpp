/*
 * Turns the word an opener left in the manager's pending string into a working coin shop, and
 * closes it again. The pure rules in coin_shop_rules choose the mode, layout, frames and store
 * rows; of_init_ui applies them and hands over to bind_buttons, which ties each buying button to
 * one row for on_buy. The word must be set before make, because building the dialog consumes it.
 * While in the scene the shop also listens for a closing event, and on_close, whoever calls it,
 * runs its steps a single time.
 */
#include "frontend/DialogBuyCoin1.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/ScrollView.h"
#include "engine/View.h"
#include "events/TiloChristmasDoubleCoin.h"
#include "foundation/PF.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

#include <cstdio>

const char* const DialogBuyCoin1::kClosingEvent = "my_event_3_activity_christmas_double_coin";
const char* const DialogBuyCoin1::kPackage4Key = "pub_saved_buyed_package4";
const char* const DialogBuyCoin1::kVideoPage = "freeCoins";

namespace {

const char* const kDiscountModes[] = {"discount_1", "discount_2", "discount_3"};
// The store rows form separate ranges: price buttons 0 to 5, discount packs 9 to 11, bundles 15 to
// 22, doubled price buttons 23 to 28. Raising kBundles alone would run the bundles into the
// doubled rows.
constexpr int kFirstDiscountRow = 8;  // "discount_n" buys row 8 + n
constexpr int kFirstDoubleCoinRow = 23;
constexpr int kFirstBundleRow = 15;
constexpr int kPriceButtons = 6;
constexpr int kBundles = 8;
constexpr int kPackPanels = 6;
constexpr float kDoubleCoinShift = 30;
constexpr int kTrackOffered = 401;
constexpr int kMaxOffersBelowCertainty = 4;
constexpr int kLowestOfferLevelIndex = 10;
const char* const kClickSound = "music/sound_button_clicked.mp3";

// The discount mode's number (1 to 3), 0 for the shop proper.
int discount_number(const std::string& mode) {
    for (int n = 1; n <= 3; ++n)
        if (mode == kDiscountModes[n - 1]) return n;
    return 0;
}

// Maps a draw to 0.0000 up to 0.9999, so 12345 becomes 0.2345. The result stays below 1, which is
// why a chance of 1 cannot fail.
float unit_draw(const std::function<int()>& draw) {
    return static_cast<float>(draw() % 10000) / 10000.0f;
}

void hide_keyboard_of_view() {
    if (eng::View* view = eng::Director::instance()->view()) view->set_ime_keyboard_state(false);
}

}  // namespace

// ---- Rules ---------------------------------------------------------------------------------

namespace coin_shop_rules {

// An unknown or empty string keeps the defaults: the shop proper with no source word, which later
// keeps on_close from sending its quick-close record.
Source source_of(const std::string& pending) {
    Source source;
    for (const char* word :
         {"main_coin", "goon_coin", "on_jump", "on_tiger", "buy_life", "buy_magic"}) {
        if (pending == word) source.word = pending;
    }
    // The Christmas word is recorded as "main_coin"; only the flag tells the two apart, and it
    // drives the doubled rows and labels.
    if (pending == "activity_christmas_double_coin") {
        source.word = "main_coin";
        source.double_coin = true;
    }
    if (discount_number(pending) != 0) source.mode = pending;
    return source;
}

std::string layout_of(const std::string& mode) {
    if (discount_number(mode) == 0) return "csb_ui999/dialog_buy_coins.csb";
    return "csb_ui999/dialog_buy_" + mode + ".csb";
}

int opening_end_frame(const std::string& mode) { return discount_number(mode) == 0 ? 120 : 80; }

int closing_start_frame(const std::string& mode) { return discount_number(mode) == 0 ? 130 : 100; }

int price_row(int button, bool double_coin) {
    return double_coin ? kFirstDoubleCoinRow + button : button;
}

int bundle_row(int bundle) { return kFirstBundleRow + bundle - 1; }

// Without the test for 0, a mode with no number would yield row 8 instead of -1; "discount_3"
// yields 11.
int discount_row(const std::string& mode) {
    const int number = discount_number(mode);
    return number == 0 ? -1 : kFirstDiscountRow + number;
}

// Worked case: chance 0.3, no offers shown, level index 12, nothing paid. A first draw of 2500
// gives 0.25 and passes, a second of 7000 gives 0.7, which lies between 0.6 and 0.8, so the answer
// is "discount_2".
std::string sale_offer(float chance, int offers_shown, int opened_index_max, float paid,
                       const std::function<int()>& draw) {
    // A certain offer (chance 1 or more) is shown however many were shown before.
    if (chance < 1 && offers_shown > kMaxOffersBelowCertainty) return "";
    if (unit_draw(draw) > chance) return "";
    if (opened_index_max < kLowestOfferLevelIndex) return "";
    // Drawn before the paid amount is looked at, so a player above 9 uses up a second draw as
    // well, though it changes nothing for them.
    const float f = unit_draw(draw);
    if (paid > 9.0f) return "discount_3";
    if (paid > 0.1f) return f < 0.5f ? "discount_2" : "discount_3";
    if (f < 0.6f) return "discount_1";
    return f < 0.8f ? "discount_2" : "discount_3";
}

}  // namespace coin_shop_rules

// ---- Opening -------------------------------------------------------------------------------

DialogBuyCoin1* DialogBuyCoin1::make(eng::Node* parent, int z, DialogListener* shop_listener) {
    return make_dialog<DialogBuyCoin1>(parent, z, shop_listener);
}

void DialogBuyCoin1::of_show_sale_dialog(eng::Node* parent, DialogListener* shop_listener,
                                         float chance) {
    if (g == nullptr) return;
    const int opened = g->stage != nullptr ? g->stage->of_get_opened_index_max() : 0;
    const float paid = g->magic != nullptr ? g->magic->pub_money_buyed_total : 0;
    const std::string offer = coin_shop_rules::sale_offer(chance, g->sale_popup_count, opened, paid,
                                                          [] { return PRandom::next(); });
    if (offer.empty()) return;
    g->pending_string = offer;
    make(parent, 999, shop_listener);
    // DialogBuyMagic raises the same counter, so booster offers also use up the allowance for coin
    // offers below certainty.
    g->sale_popup_count += 1;
}

DialogBuyCoin1* DialogBuyCoin1::of_open_from_top_bar(eng::Node* owner, DialogListener* top_bar) {
    if (g == nullptr) return nullptr;
    const bool double_coin_due = g->christmas_double_coin != nullptr &&
                                 g->christmas_double_coin->of_is_need_pop_activity_window();
    g->pending_string = double_coin_due ? "activity_christmas_double_coin" : "main_coin";
    DialogBuyCoin1* shop = make(owner, 999, top_bar);
    if (g->magic != nullptr) {
        g->magic->pub_statis_count_open_coin += 1;
        g->magic->of_save();
    }
    g->play_sound(kClickSound);
    PShop::of_send_record("T06", "U:" + PShop::of_player_id() + ";I:2");
    return shop;
}

DialogBuyCoin1::~DialogBuyCoin1() {
    // onExit clears the pointer, so this acts only on a listener still registered; its callback
    // holds this object and must not outlive it.
    if (closing_listener_ != nullptr)
        eng::Director::instance()->event_dispatcher()->remove_listener(closing_listener_);
}

eng::Node* DialogBuyCoin1::find(const std::string& name) const {
    return PUI::of_find_by_name(root, name);
}

void DialogBuyCoin1::of_init_ui() {
    if (g == nullptr) return;
    const std::string incoming = g->pending_string;
    // Emptied at once, so a shop opened later without a word of its own does not inherit this one.
    g->pending_string.clear();
    const coin_shop_rules::Source source = coin_shop_rules::source_of(incoming);
    shop_mode = source.mode;
    source_word = source.word;
    double_coin = source.double_coin;
    purchase.tag = source_word;
    purchase.level_is_current = source_word == "goon_coin" || source_word == "buy_magic";
    const bool coins = shop_mode == coin_shop_rules::kShopCoins;

    if (coins) g->of_track_function("n_buycoins_dialog");
    const std::string layout = coin_shop_rules::layout_of(shop_mode);
    root = PUI::of_create_dialog(this, layout, 0, g->ui_scale,
                                 coin_shop_rules::opening_end_frame(shop_mode));
    g->of_set_ui_by_country(root);
    if (coins) {
        if (eng::Node* free_coin = find("node_freecoin_567")) free_coin->set_visible(false);
        // Only a starting height: of_refresh_package4, reached through bind_buttons, moves the
        // panel again when the beginner bundle was bought.
        if (eng::Node* panel = find("node_pub_panel")) panel->set_position_y(kPanelY);
    }
    if (double_coin) {
        PUI::of_set_visible_recursively(root, "fnt_chr_double_coin", true);
        for (int n = 1; n <= kPackPanels; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "pub_panel_buycoins_%02d", n);
            if (eng::Node* panel = find(name))
                panel->set_position_x(panel->position_x() - kDoubleCoinShift);
        }
    }
    if (coins && root != nullptr) {
        const eng::Size visible = eng::Director::instance()->visible_size();
        // Each axis is scaled by itself from a 480 by 800 design: a visible area of 720 by 1280
        // gives 1.5 and 1.6, filling the screen at the cost of a slight stretch.
        root->setScale(visible.width / 480, visible.height / 800);
        root->set_position(0, 0);
    }
    csb_name = layout;
    close_start_frame = coin_shop_rules::closing_start_frame(shop_mode);

    bind_buttons();
    opened_at = eng::Clock::epoch_seconds();
    touched = false;
    if (coins) {
        const std::string level = source_word == "goon_coin" ? PShop::of_current_level_text() : "0";
        PShop::of_send_record("T0C", "M:0;G:" + level + ";S:" + source_word);
    }
}

void DialogBuyCoin1::bind_buttons() {
    PShop::of_bind(root, "button_close", [this] { on_close(); });
    if (shop_mode != coin_shop_rules::kShopCoins) {
        const int row = coin_shop_rules::discount_row(shop_mode);
        PShop::of_bind(root, "button_buy_discount", [this, row] { on_buy(row); });
        g->of_track_buy(kTrackOffered, row);
        return;
    }
    for (int n = 0; n < kPriceButtons; ++n) {
        // The row is fixed at binding and captured by value, so double_coin has to be set before
        // bind_buttons runs.
        const int row = coin_shop_rules::price_row(n, double_coin);
        PShop::of_bind(root, "button_buy_price" + PF::tostring(n), [this, row] { on_buy(row); });
    }
    for (int n = 1; n <= kBundles; ++n) {
        const int row = coin_shop_rules::bundle_row(n);
        PShop::of_bind(root, "button_buy_bundle" + PF::tostring(n), [this, row] { on_buy(row); });
    }
    if (auto* list = dynamic_cast<eng::ScrollView*>(find("scrollview_pub"))) {
        list->add_event_listener([this](eng::Ref* sender, eng::ScrollView::EventType type) {
            on_scroll(sender, static_cast<int>(type));
        });
        list->set_scroll_bar_enabled(false);
    }
    if (g->magic != nullptr)
        PUI::of_set_string(find("label_coin_count_pub"), PF::tostring(g->magic->pub_money1));
    of_refresh_package4(false);
    PShop::of_bind(root, "button_video_free", [this] { on_video(); });
}

// ---- Closing -------------------------------------------------------------------------------

void DialogBuyCoin1::onEnter() {
    DialogPub::onEnter();
    // Entering twice without an exit between would otherwise register a second listener and lose
    // the pointer to the first.
    if (closing_listener_ != nullptr) return;
    closing_listener_ = eng::Director::instance()->event_dispatcher()->add_custom_event_listener(
        kClosingEvent, [this](eng::EventCustom*) { on_close(); });
}

void DialogBuyCoin1::onExit() {
    if (closing_listener_ != nullptr) {
        eng::Director::instance()->event_dispatcher()->remove_listener(closing_listener_);
        closing_listener_ = nullptr;
    }
    DialogPub::onExit();
}

void DialogBuyCoin1::on_scroll(eng::Ref*, int event_type) {
    if (event_type == static_cast<int>(eng::ScrollView::EventType::kScrolling)) touched = true;
}

void DialogBuyCoin1::on_close() {
    // The close button, the closing event and a discount pack's success may all ask: once.
    if (closed_ || g == nullptr) return;
    // Set before the listener is told, so a call back into on_close from its answer ends at the
    // test above.
    closed_ = true;
    const int64_t seconds_open = eng::Clock::epoch_seconds() - opened_at;
    // Only a glance is recorded: a known source, at most 5 whole seconds and no scroll or purchase
    // tap. 5 seconds counts, 6 does not.
    if (!source_word.empty() && seconds_open <= kQuickCloseSeconds && !touched) {
        const std::string level = source_word == "goon_coin" ? PShop::of_current_level_text() : "0";
        PShop::of_send_record(
            "T0C1", "M:0;G:" + level + ";S:" + source_word + ";T:" + PF::tostring(seconds_open));
    }
    hide_keyboard_of_view();
    // The listener may remove the shop in its answer; the hold keeps the object alive for the
    // closing() test that follows.
    eng::Retained<DialogBuyCoin1> hold(this);
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::kCoinShopClosed);
    if (!closing()) of_close_dialog();
    g->play_sound(kClickSound);
}
