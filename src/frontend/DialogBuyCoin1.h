#pragma once
// The coin shop: the plain shop or one of three discount offers, chosen by the source word the
// opener leaves in the pending string. For now it shows its layout and reports its close
// (DialogAction 2); the packs and their purchases come later behind the same interface.

#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"

#include <cstdint>
#include <string>

class DialogBuyCoin1 : public DialogPub {
public:
    std::string shop_mode = "buy_coins";  // "buy_coins", "discount_1", "discount_2", "discount_3"
    std::string source_word;              // the opener's word kept for the records
    int64_t opened_at = 0;                // whole clock seconds when the dialog was built

    // Opens the shop on parent at z (999 for most openers, 9 for the continue offer).
    static DialogBuyCoin1* make(eng::Node* parent, int z, DialogListener* listener);
    // May open a discount offer at z 999: not when the chance is below 1 and more than four
    // offers were shown in this run, not when a draw exceeds the chance, not while the highest
    // opened level index is below 10; the offer is picked by the money the player has paid.
    static void of_show_sale_dialog(eng::Node* parent, DialogListener* listener, float chance);
    // The discount offer for a money total and a draw f (0 <= f < 1).
    static std::string of_pick_discount(float paid, float f);
    // The shop mode and source word for a pending string.
    static void of_read_source(const std::string& pending, std::string& mode, std::string& word);

    void of_init_ui() override;
    // The close button: reports 2 to the listener, or closes itself without one.
    void on_close();

    std::string type_name() const override { return "DialogBuyCoin1"; }
    DialogBuyCoin1() = default;
};
