#pragma once
// The coin carnival dialog: shows the seven claims with a check mark per claim taken, sells the
// pack (store row 34, the first claim) and hands out one free coin claim per later device date
// (1000 coins, 2500 for the seventh), each shown in an award box. The top bar opens it without a
// listener; it reports nothing and closes itself, at once (its layout is not recorded as the
// dialog's root, so no closing frames play).
//
// A claim is counted through the carnival model only: the purchase by the wallet when the store
// reports it (the dialog's own count after the poll is the same purchase and counts nothing
// more), a daily claim by the model's daily claim. So a purchase answered after the dialog has
// gone still counts, and one whose poll ends after midnight leaves the next day's claim free.

#include "foundation/DialogPub.h"
#include "frontend/PackPurchase.h"

#include <string>

namespace eng {
class Node;
}

class DialogCoinCarnival : public DialogPub {
public:
    static constexpr const char* kLayout = "csb_ui999/dialog_coin_carnival.csb";
    static constexpr int kRow = 34;
    static constexpr int kClaims = 7;

    static DialogCoinCarnival* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    // A check mark for each claim taken (marks are only ever shown).
    void on_refresh_icon();
    // The claim button: enabled while the carnival is available; "sp_buy" before the purchase,
    // "sp_get_en" after it.
    void on_refresh_text();
    void on_close();
    // The claim button: the purchase while nothing is claimed, else today's free coins.
    void on_buy_get();
    void on_buy(int row);
    void on_buy_end();
    // After the purchase's success: the wallet's award text, when it left one, is shown.
    void on_buy_finish();
    // A claim counted: icons and button refreshed, the reward in an award box over the dialog.
    void on_buy_finish(const std::string& reward);

    // The layout, kept apart from the dialog base's root.
    eng::Node* layout = nullptr;
    // The purchase under way: its row, coins and lives before.
    PackPurchase purchase{this, "coin_carnival"};

    std::string type_name() const override { return "DialogCoinCarnival"; }

    DialogCoinCarnival() = default;

private:
    eng::Node* find(const std::string& name) const;
};
