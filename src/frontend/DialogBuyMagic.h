#pragma once
// The booster purchase dialog: sells one booster for coins, the booster's purchase quantity for
// its price, both from the wallet's booster record. The booster's name comes in the pending
// string (left there). The coins and lives top bar sits inside the dialog so that the player sees
// the coins go down; a purchase leaves the dialog open and reports action 18 without a sender;
// coins that are short open the coin shop on top ("buy_magic"). The close button reports action
// 11 with the dialog as sender, and the listener closes it.
//
// Openers: the pre-level dialog (at z 990, itself the listener) and the bottom panel of the level
// scene (on the level scene at z 900, the level scene the listener):
//     g->pending_string = "hammer";
//     DialogBuyMagic::make(layer, 900, layer);
// A name that is not one of the six boosters is not sold: the buy button reports 11 as the close
// button does.

#include "foundation/DialogPub.h"

#include <cstdint>
#include <string>

namespace eng {
class Node;
}

class DialogBuyMagic : public DialogPub {
public:
    static const char* const kLayout;  // "csb_ui999/dialog_buy_magic.csb"
    static const char* const
        kBelowEffect;  // "csb_effect1/effect_magic/csbeffect_magic_buy_below.csb"
    static const char* const
        kAboveEffect;  // "csb_effect1/effect_magic/csbeffect_magic_buy_above.csb"
    static const char* const kBelowName;  // "node_csbeffect_magic_buy_below"
    static constexpr int kOpeningEndFrame = 80;
    static constexpr int kClosingStartFrame = 100;
    static constexpr int kTopBarZ = 99;

    // Built (reading the pending string), listener and parent set, added at z.
    static DialogBuyMagic* make(eng::Node* parent, int z, DialogListener* listener);
    // Only built (autoreleased): the opener sets listener and parent and adds it.
    static DialogBuyMagic* create();
    // With chance (a draw of rand() mod 10000 / 10000 below it), one of the three pre-level
    // boosters by rand() mod 3 at z 999, counted as a sale offer. Nothing in the game calls it.
    static void of_show_buymagic_dialog(eng::Node* parent, DialogListener* listener, float chance);

    void of_init_ui() override;
    // The close button: click sound, action 11 to the listener with this dialog as sender.
    void on_close();
    // The buy button: one purchase for coins, or the coin shop when they are short.
    void on_buy_magic();

    // These do nothing, or only ask the platform side for its offer page; nothing binds them.
    void of_coin_init() {}
    void of_coin_timing_refresh() {}
    void on_freecoin();
    void of_coin_offer_show();

    std::string magic_name;   // the booster on sale
    int64_t magic_count = 0;  // boosters per purchase
    int64_t magic_price = 0;  // coins per purchase

    std::string type_name() const override { return "DialogBuyMagic"; }

    DialogBuyMagic() = default;

private:
    eng::Node* find(const std::string& name) const;
    // The top bar of coins and lives inside the dialog (at z 99, "node_other" hidden).
    void of_add_top_bar();
    // The two purchase effects at the booster's icon, and the count's jump.
    void play_bought_effects();

    // The name is one of the wallet's boosters.
    bool known_ = false;
};
