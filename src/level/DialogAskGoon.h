#pragma once
// The continue offer after a lost attempt (moves, time, an escaped bug, a bomb timer), opened by
// the board controller in the level scene at z 998 with the level scene as listener: continue
// for coins (13, after a 0.5 s wait; a bomb comes with it from the second offer of an attempt),
// skip for coins (14, the level counts as won), in the side mode a store pack that continues
// (13 when its award box closes), or decline (12; while a win streak runs, through the
// confirmation DialogConfirmExit, which answers 26 or 27).

#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Layer;
class Node;
}  // namespace eng

// Prices and gift of one offer from the count of offers in the attempt.
struct GoonOffer {
    int64_t continue_price = 0;
    int64_t skip_price = 0;
    std::string continue_gift;
};

class DialogAskGoon : public DialogPub, public DialogListener {
public:
    static const char* const kLayout;    // "csb_ui999/dialog_continue.csb"
    static const char* const kRootName;  // "dialog_continue_csb"
    static constexpr float kWaitSeconds = 0.5f;

    bool answered = false;  // a paid continue, a skip or a plain decline was chosen
    int64_t continue_price = 0;
    int64_t skip_price = 0;
    std::string continue_gift;  // "" or "goon_bomb"
    int pack_row = 0;
    int coins_before = 0;
    int lives_before = 0;

    static DialogAskGoon* make(eng::Node* parent, int z, DialogListener* listener) {
        return make_dialog<DialogAskGoon>(parent, z, listener);
    }
    DialogAskGoon() = default;

    void of_init_ui() override;
    // The confirmation's 26 (give up) and 27 (back to the offer).
    void doDialogAction(DialogPub* sender, DialogAction action) override;

    void on_exit();
    void on_goon_coin();
    void on_jump();
    void on_goon_pack(int row);
    void show_goon_pack(eng::Node* pack);
    void on_buy_goon_pack(int row);
    void on_buy_goon_pack_end();
    void on_wait();
    void of_post_close();

    // ---- pure rules ----
    // The offer for the c-th continue offer of an attempt, given whether a continue and a skip
    // were ever paid.
    static GoonOffer of_get_offer(int count, bool paid_continue, bool paid_skip);
    // The side-mode pack row for a stored purchase date and today (YYYYMMDD numbers): 0 (none)
    // for a stored date after today, 32 within two calendar days, else 31.
    static int of_get_pack_row(int64_t stored, int64_t today);
    // The chance of the coin shop's sale offer: certain at the first offer of an attempt whose
    // level and fail count match a row of the gift-bag fail table, else 0.2.
    static float of_get_sale_chance(const std::vector<std::array<int, 2>>& rows, int64_t level,
                                    int fails, int count);
    // Calendar days from one YYYYMMDD date to another; a malformed date counts as far away.
    static int64_t of_days_between(int64_t from, int64_t to);

    eng::Node* find(const std::string& name) const;
    std::string type_name() const override { return "DialogAskGoon"; }

private:
    void of_send(DialogAction action);
    void of_click();
    eng::Node* layout_ = nullptr;
    bool paid_ = false;  // coins were taken (or a pack bought): no other answer counts any more
};

// The confirmation before a decline breaks a running win streak: yes (26) or no (27), the
// closing left to the receiver.
class DialogConfirmExit : public DialogPub {
public:
    static const char* const kLayout;  // "csb_ui_treasure/dialog_treasure_exit_confirm.csb"

    static DialogConfirmExit* make(eng::Node* parent, int z, DialogListener* listener) {
        return make_dialog<DialogConfirmExit>(parent, z, listener);
    }
    DialogConfirmExit() = default;

    void of_init_ui() override;
    void on_yes();
    void on_no();
    // The streak bar's percent for a count of consecutive wins.
    static int of_get_streak_percent(int streak);

    std::string type_name() const override { return "DialogConfirmExit"; }
};
