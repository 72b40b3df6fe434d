#pragma once
// The result panel of a level: the offers before the result (video box, hard level), the fail or
// win dialog, the coin award with its count-up and its doubling, the follow-ups of a win (gift
// box, win streak, star chest, building task, photo piece, sale offer, competition result) and
// the way on: retry (5), the map (6) or the next level (20), sent to the level scene's hub. The
// board controller creates it at the end of the level and the level scene owns and deletes it;
// it is no node itself, and it receives the outcomes of the dialogs it opens.
//
// Split by concern: PanelFinish.cpp (creation, the screen hub, the fail dialog, the leave
// sequence, dialog outcomes), PanelFinishWin.cpp (the win dialog and its buttons),
// PanelFinishCoins.cpp (count-up and double coins), PanelFinishOffers.cpp (video box and hard
// level), PanelFinishRewards.cpp (gift box, win streak, star chest, building task, photo piece,
// sale offer, competition result).

#include "foundation/DialogListener.h"
#include "manager/TiloAchievement.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Node;
}

class LayerGame;
class PanelBuildingLittle;

class PanelFinish : public DialogListener {
public:
    // ---- members (declaration order is the design's) ----------------------------------------
    LayerGame* layer_game = nullptr;   // the level scene; not owned
    eng::Node* node_result = nullptr;  // root of the fail or win dialog; null until one is built
    bool full_ad_requested = false;    // the full-screen advert was asked for at creation
    bool passed = false;               // the level's targets were met
    bool hard_offer_shown = false;
    int32_t hard_reward = 0;  // coins of the hard-level button last chosen: 30, 60 or 90
    bool gift_claimed = false;
    bool streak_handled = false;
    bool next_pressed = false;
    bool double_used = false;
    bool doubling = false;      // the doubled coins are being counted onto the label
    int64_t coin_award = 0;     // coins of this level not yet in the wallet
    int64_t coin_arrivals = 0;  // chunks that have landed
    PanelBuildingLittle* building_panel = nullptr;  // owned
    std::string building_reward;
    std::string gift_source;  // "succ_box" or "building_award" while a gift display is open
    std::string box_reward;
    // Beyond the design's list: what closing the win dialog owes and whether it has closed.
    int64_t double_total = 0;  // the doubled award while the doubling counts it onto the label
    bool menu_closed = false;  // the win dialog was closed: coins still in flight credit nothing

    static const char* const kFailLayout;  // "csb_ui999/dialog_fail.csb"
    static const char* const kWinLayout;   // "csb_ui999/dialog_succ.csb"
    static const char* const kVideoBoxLayout;
    static const char* const kVideoBoxName;  // "csb_dialog_finish_show_video_box"
    static const char* const kHardLayout;
    static const char* const kHardName;  // "nodecsb_dialog_hardlevel_success"
    static const char* const kGiftBoxLayout;
    static const char* const kGiftBoxName;  // "dialog_succ_box_gift"
    static const char* const kTreasureLayout;
    static const char* const kTreasureName;  // "nodecsb_dialog_treasure_get"
    static const char* const kPhotoLayout;
    static const char* const kPhotoName;      // "csbnode_dialog_photo_get_piece"
    static constexpr int kHardFailCount = 4;  // fails of a level before its win brings the offer
    static constexpr int kVideoBoxCoins = 30;

    // Builds the panel and shows its first screen: the video box offer or the hub.
    explicit PanelFinish(LayerGame* game);
    virtual ~PanelFinish();
    PanelFinish(const PanelFinish&) = delete;
    PanelFinish& operator=(const PanelFinish&) = delete;

    // ---- the screens (PanelFinish.cpp) ---------------------------------------------------------

    // Shows the next screen: the hard-level offer (won, once), the gift box or the win dialog
    // (won), or the fail dialog; the per-panel counters and key files are written once.
    void of_init_ui();
    void of_init_fail();
    void on_fail_continue();  // "button_retry": action 5 after 0.5 s
    // The leave sequence after the count-up; ends in the building gift, the competition result
    // and action 20.
    void on_next_do();
    void on_next_do_post();
    void on_finish_show_competition();
    void doDialogAction(DialogPub* dialog, DialogAction action) override;
    void of_refresh_coin_count();  // the wallet into "label_coin_count_pub"
    void of_rate();
    void of_play_effect_star(eng::Node* node, int kind);  // 1 win glow, 2 fail glow
    void of_play_effect_star_particle(eng::Node* node, int kind);

    // ---- the win dialog (PanelFinishWin.cpp) ---------------------------------------------------

    void of_init_succ();
    void on_menu();      // "button_close": the owed coins at once, then action 6
    void on_coin_add();  // "button_add_coin_pub": the coin shop

    // ---- coins (PanelFinishCoins.cpp) ----------------------------------------------------------

    void on_next();  // "button_next", "button_next_button"
    void of_play_add_coin();
    void of_play_add_coin_begin(long n);
    void of_play_add_coin_end(long n);
    void on_video_ad_doublecoin();  // "button_double"
    // The double video's outcome (the shared video poll answers here).
    void on_video_ad_doublecoin_waiting(bool rewarded);
    void on_double();
    void on_double_add_one(long n);

    // ---- offers (PanelFinishOffers.cpp) --------------------------------------------------------

    void of_init_ui_show_gaming_video_box();
    void of_init_ui_show_gaming_video_box_video();
    void of_init_ui_show_gaming_video_box_close();
    void of_ad_hard_show();
    void on_video_ad_hard_box_ad(int coins);
    void on_video_ad_hard_box_ad_waiting(bool rewarded);
    void of_ad_hard_close();

    // ---- win follow-ups (PanelFinishRewards.cpp) -----------------------------------------------

    void of_succ_award_do();
    void of_show_gift_dialog(TiloAchievementOne entry);
    void of_show_gift_result(TiloAchievementOne entry);
    void of_show_gift_close();
    void of_treasure_get_show();
    void of_treasure_get_close();
    bool of_refresh_award_box();  // true while the star chest is still being filled
    void of_play_award_box_star_begin();
    void of_play_award_box_star_end();
    void on_award_box_open();  // "button_open_box"
    void on_award_box_open_next();
    void of_photo_award_dialog();
    void of_photo_award_dialog_close();
    void of_photo_award_dialog_open();
    void of_show_coin_buy();
    // The building-task step, the star-chest set-up, the first-win counter, the photo piece and
    // the sale offer of a freshly built win dialog.
    void of_init_succ_follow_ups();

    // True while this panel still belongs to a live level scene: timed steps and video answers
    // that arrive later check it before they touch the panel.
    bool is_live() const;

private:
    // Runs `step` after `delay` seconds on the level scene, only while the panel is live.
    void of_later(float delay, void (PanelFinish::*step)());
    bool first_win() const;
    bool per_panel_counted_ = false;  // the counters of of_init_ui have run
    bool competition_asked_ = false;  // the leave sequence's last step has run
};

// ---- pure rules of the result panel ------------------------------------------------------------

// The chunks of a count-up of `award` coins: award / 10 (integer), at least 1, the last one the
// remainder. Empty for an award below 1.
std::vector<int64_t> finish_coin_chunks(int64_t award);
// The "passed_lv" value after a win of `level`: the stored number (missing, empty or unreadable
// counts as 0), raised to the level when the level is higher. Never lower than before.
int64_t finish_passed_level(const std::string& stored, int64_t level);
// The star chest's bar: `shown` = stars - base + 1 (p + 1, with p at least -1), `needed` =
// target - base + 1 (at least 1), `collecting` while fewer stars than the target.
struct AwardBoxProgress {
    int64_t shown = 0;
    int64_t needed = 1;
    bool collecting = false;
    float percent() const {
        return static_cast<float>(shown) * 100.0f / static_cast<float>(needed);
    }
};
AwardBoxProgress finish_award_box_progress(int64_t stars, int64_t base, int64_t target);
// The "T0G" record of hard-level coins: granted `coins`, the wallet holding `wallet_after`.
std::string finish_hard_grant_record(const std::string& player, int64_t level, int64_t coins,
                                     int64_t wallet_after);
