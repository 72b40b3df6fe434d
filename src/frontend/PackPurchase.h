#pragma once
// One store purchase started from a dialog and followed to its end: the click (counters, a
// spinner over the dialog, the "T0D" record, the wallet's of_buy) and a poll of the wallet's
// purchase state every 0.1 s, without time limit, until it reports success or failure; then the
// spinner goes and, after a success, the award sound, the "T0E" record and the new coins on the
// dialog's coin label. The goods are granted by the wallet when the platform reports the
// purchase, never here.
//
// Every dialog that sells a store row holds one, named by its source tag, and binds its buy
// buttons to on_buy:
//     PackPurchase purchase{this, "saturday_sunday_discount_pack"};
//     PShop::of_bind(root, "button_buy_discount", [this] { purchase.on_buy(33); });
// The coin shop replaces the success steps with its own (on_succeeded), the coin carnival keeps
// the keyboard alone (hide_keyboard) and follows them with its own step.
//
// While a purchase is under way every button of the dialog is off and a further on_buy is
// refused, so a second tap never asks the store twice; a purchase the wallet refuses gives the
// buttons back at once. The poll runs as actions on the dialog and ends with it; the steps after
// a result run on a dialog held alive until they return, even when one of them closes it.
//
// Owned by its dialog (a member); the dialog node is not owned.

#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class Node;
}

class PackPurchase {
public:
    static const char* const kLoadingLayout;  // "csb_ui999/coin/node_buy_loading.csb"
    static const char* const kLoadingName;    // "csb_node_buy_loading"
    static const char* const kCoinLabel;      // "label_coin_count_pub"
    static const char* const kCoinEffect;     // "csb_effect1/effect_hecheng.csb"
    static const char* const kBuySound;       // "music/sound_button_buy.mp3"
    static const char* const kAwardSound;     // "music/sound_award.mp3"
    static constexpr int kLoadingZ = 1999;
    static constexpr float kPollSeconds = 0.1f;
    static constexpr float kCoinEffectScale = 0.7f;

    // The purchase poll of a dialog; the tag names the source in the records (a dialog that
    // learns its source while it is built sets it then).
    PackPurchase(eng::Node* dialog, std::string tag);
    PackPurchase(const PackPurchase&) = delete;
    PackPurchase& operator=(const PackPurchase&) = delete;

    // ---- Settings, made by the dialog before its first purchase ------------------------------
    // The click hides the on-screen keyboard of the engine's view.
    bool hide_keyboard = true;
    // The records name the manager's current level instead of the last finished one.
    bool level_is_current = false;
    // Runs in place of the pack steps (of_finish_pack) after the poll has seen a success; the
    // spinner is gone and the buttons are back by then.
    std::function<void()> on_succeeded;

    // ---- The purchase ------------------------------------------------------------------------
    // The click: starts the purchase of store row `row` and its poll. False when nothing was
    // asked of the store: a purchase is still under way (then nothing at all happens), or the
    // wallet refused the row (then the spinner goes and the buttons come back at once).
    bool on_buy(int row);
    // One look at the wallet's purchase state; arms the next while it is neither 1 nor 2.
    void on_buy_end();
    // A purchase was started and its poll has not seen the result yet.
    bool is_pending() const { return pending_; }

    // ---- The steps after a success ------------------------------------------------------------
    // The pack steps: of_play_success, of_send_finish_record, of_show_coins.
    void of_finish_pack();
    // The award sound and the purchase's tracking event 403.
    void of_play_success();
    // "T0E": player id, level, tag, product id, coins and lives before, the highest opened
    // level of the current group and the number of levels in the stage list.
    void of_send_finish_record();
    // The wallet's coins on the dialog's coin label, with the coin effect at the label; nothing
    // when the dialog has no such label.
    void of_show_coins();

    // The store product id of the row being bought ("" for none).
    std::string product_id() const;

    std::string tag;
    // The row being bought (-1 before the first purchase).
    int row = -1;
    // The wallet's coins and lives when the purchase started.
    int32_t coins_before = 0;
    int32_t lives_before = 0;
    // The level text of this purchase's records, taken at the click.
    std::string level;

private:
    void arm_poll();
    void end_waiting();

    eng::Node* dialog_;
    bool pending_ = false;
};
