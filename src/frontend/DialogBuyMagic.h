#pragma once
// The booster shop for coins: sells the booster named in the pending string. A purchase reports
// DialogAction 18 to the listener without a sender (the shop stays open); the close button
// reports 11 with the shop as sender. Without a listener the shop closes itself.

#include "foundation/DialogPub.h"

#include <string>

class DialogBuyMagic : public DialogPub {
public:
    std::string magic_name;  // the booster on sale, from the pending string

    void of_init_ui() override;
    // Buys one pack of the booster for its price in coins; false (nothing changes) when the
    // coins do not reach it or the name is no booster.
    bool on_buy();
    void on_close();
    std::string type_name() const override { return "DialogBuyMagic"; }
    DialogBuyMagic() = default;
};
