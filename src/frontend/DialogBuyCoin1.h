#pragma once
// The coin shop: the one dialog that sells coins for real money. Its face depends on why it
// opens, which the opener leaves as a source word in the manager's pending string: the shop
// proper (shop mode "buy_coins": six coin packs, eight bundles and a free-coins video on a
// scrolling list, doubled coins during the Christmas offer) or one discount pack (shop modes
// "discount_1" to "discount_3", which the sale offer opens by chance). Every purchase is a store
// row of the wallet, followed by the purchase poll; the wallet grants the goods when the
// platform reports the purchase, the shop only shows the result (a bundle's in the award box).
//
// It reports action 2 to its listener when it closes (close button, a discount pack bought, the
// Christmas offer's closing event) and nothing else; it closes itself unless the listener has
// closed it in answer, and it closes once:
//     g->pending_string = "buy_life";
//     DialogBuyCoin1::make(this, 999, nullptr);

#include "foundation/DialogPub.h"
#include "frontend/PackPurchase.h"

#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class EventListenerCustom;
class Node;
}  // namespace eng

// The rules of the coin shop, apart from any scene.
namespace coin_shop_rules {

constexpr const char* kShopCoins = "buy_coins";

// What the incoming pending string makes of the shop.
struct Source {
    std::string mode = kShopCoins;  // "buy_coins", "discount_1" .. "discount_3"
    std::string word;               // the source word of the records ("" for none)
    bool double_coin = false;       // the Christmas double-coin display
};
Source source_of(const std::string& pending);

// The layout of a shop mode, and its opening end frame and closing start frame.
std::string layout_of(const std::string& mode);
int opening_end_frame(const std::string& mode);
int closing_start_frame(const std::string& mode);

// The store row of the price button n (0 to 5), of the bundle button n (1 to 8), and of a
// discount mode's button (-1 for a mode without one).
int price_row(int button, bool double_coin);
int bundle_row(int bundle);
int discount_row(const std::string& mode);

// The discount offer to show: "discount_1" .. "discount_3", or "" for none. `draw` gives one
// rand() value at each call; the offer draws at most twice, in the order of the rule.
std::string sale_offer(float chance, int offers_shown, int opened_index_max, float paid,
                       const std::function<int()>& draw);

}  // namespace coin_shop_rules

class DialogBuyCoin1 : public DialogPub {
public:
    static const char* const kClosingEvent;  // "my_event_3_activity_christmas_double_coin"
    static const char* const kPackage4Key;   // "pub_saved_buyed_package4"
    static const char* const kVideoPage;     // "freeCoins"
    static constexpr float kPollSeconds = 0.1f;
    static constexpr int kFreeCoins = 30;
    static constexpr float kPanelY = 1660;
    static constexpr float kPanelYWithoutTop = 1860;
    static constexpr int64_t kQuickCloseSeconds = 5;

    // Built (reading the pending string, which it empties), listener (may be null) and parent
    // set, added at z (999 for every opener but the continue offer, 9).
    static DialogBuyCoin1* make(eng::Node* parent, int z, DialogListener* listener);
    // Decides by chance whether to show a discount offer, and opens it at z 999.
    static void of_show_sale_dialog(eng::Node* parent, DialogListener* listener, float chance);
    // The top bar's coin button: the source word ("main_coin", or the Christmas double-coin
    // offer's while its pop-up is due), the shop on the top bar's owner at z 999 with the top
    // bar as listener, the shop-open counter, the click sound and the record "T06" (";I:2").
    static DialogBuyCoin1* of_open_from_top_bar(eng::Node* owner, DialogListener* top_bar);

    ~DialogBuyCoin1() override;
    void of_init_ui() override;
    // The closing event is heard only while the shop is in the scene.
    void onEnter() override;
    void onExit() override;

    void on_close();
    void on_buy(int row);
    void on_buy_end();
    void on_scroll(eng::Ref* sender, int event_type);
    void on_video();
    // The free-coins video has ended (the video poll has set the state back to 0): 30 coins
    // when it was watched to its reward, nothing otherwise.
    void on_video_waiting(bool rewarded);

    std::string shop_mode = coin_shop_rules::kShopCoins;
    int64_t opened_at = 0;  // whole seconds of the clock when built
    bool touched = false;   // a purchase click or a scroll of the list
    std::string source_word;
    bool double_coin = false;
    // The purchase under way: its row, coins and lives before.
    PackPurchase purchase{this, ""};

    std::string type_name() const override { return "DialogBuyCoin1"; }

    DialogBuyCoin1() = default;

private:
    eng::Node* find(const std::string& name) const;
    void bind_buttons();
    // The steps after a purchase's success, in the shop's order.
    void on_purchase_succeeded();
    // "node_package4" unless the beginner bundle was bought; when it was, "node_pub_panel" goes
    // to "node_pos_without_top" (moving there in 1 s after a purchase).
    void of_refresh_package4(bool moving);
    // The 30 free coins of a watched video, with their record, label and effect.
    void of_grant_free_coins();

    eng::EventListenerCustom* closing_listener_ = nullptr;
    bool closed_ = false;
};
