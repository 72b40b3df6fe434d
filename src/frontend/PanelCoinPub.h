#pragma once
// The top bar: the strip across the top of the level map (and of the pre-level and booster
// purchase dialogs) that shows the coins, the lives with their timer, the prize-wheel timer, the
// star-chest progress, the video chest and the event buttons. It refreshes itself every 0.2 s from
// the player models, so a purchase, a reward or a timer shows on it without being told.
//
// It is a DialogPub and a DialogListener but no dialog: its init does not run DialogPub::init, so
// it is never counted as an open dialog, plays no opening sound and is never closed; it goes away
// with its owner. An owner builds it, then sets the owner layer and the outer listener and adds it
// as "panel_pub_coin" (of_add_to does all of that):
//     PanelCoinPub* bar = PanelCoinPub::of_add_to(this, 990, this);  // the pre-level dialog
//     bar->of_close_other();
// Every outcome the bar receives from a dialog it opened is forwarded to the outer listener as
// action 24 (kForwardedAction), with no dialog.

#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"

#include <cstdint>
#include <string>

namespace eng {
class Node;
}

// The rules of the top bar, apart from any scene.
namespace top_bar_rules {

// The star chest's progress within the current star record.
struct StarChestProgress {
    int64_t done = 0;     // stars counted in the record's span, -1 below its start
    int64_t span = 0;     // stars the span needs, at least 0
    float percent = 0;    // (done + 1) x 100 / (span + 1)
    int64_t current = 0;  // label_current: done + 1
    int64_t needed = 0;   // label_needed: span + 1
    bool ready = false;   // the chest can be opened: done >= span
};
// For a record spanning from `from` to `target` with `stars` counted so far.
StarChestProgress star_chest_progress(int64_t stars, int64_t from, int64_t target);
// The one chest sprite shown for the video chest's next level: "sprite_video_for_box_" + 2 or 3
// for those levels, "sprite_video_for_box_1" for any other.
std::string video_chest_sprite(int level);
// The Christmas button shows from December 1 to December 30 of any year (date YYYYMMDD).
bool christmas_button_shown(int64_t date);

}  // namespace top_bar_rules

class PanelCoinPub : public DialogPub, public DialogListener {
public:
    static constexpr const char* kLayout = "csb_ui999/coin/panel_up_coin_pub.csb";
    static constexpr const char* kName = "panel_pub_coin";
    static constexpr const char* kTreasureLayout = "csb_ui_treasure/layer_treasure_show.csb";
    static constexpr const char* kTreasureName = "csbnode_layer_treasure_show";
    static constexpr const char* kAwardBoxTimeline = "csb_ui_awardbox/node_box_button.csb";
    // What the bar tells its outer listener after any outcome it received.
    static constexpr DialogAction kForwardedAction = DialogAction::kAwardBoxClosed;  // 24
    static constexpr float kRefreshSeconds = 0.2f;
    // The star chest's frame hides and its button shows this long after the chest is ready.
    static constexpr float kChestSwitchSeconds = 1.0f;
    static constexpr int kTreasureZ = 500;
    static constexpr int kTreasureEndFrame = 100;

    // A new top bar, built (autoreleased); null when it cannot be made.
    static PanelCoinPub* create();
    // A new top bar with its owner layer and outer listener set, added to the owner at z and
    // named "panel_pub_coin". Null (nothing added) without an owner.
    static PanelCoinPub* of_add_to(eng::Node* owner, int z, DialogListener* outer);

    // Builds the bar without DialogPub::init: not counted, no sound.
    bool init() override;
    // The layout, the buttons, the first refresh and the 0.2 s refresh.
    void of_init_ui() override;
    // The outcome of a dialog the bar opened: closes a given dialog, forwards 24 to the outer
    // listener, refreshes.
    void doDialogAction(DialogPub* dialog, DialogAction action) override;

    // ---- Refresh -----------------------------------------------------------------------------
    void of_refresh();
    void of_refresh_coin();
    void of_refresh_award_box();
    void of_refresh_watch_video_get_awardbox();
    // A refresh now and every 0.2 s from then on, as long as the bar exists.
    void of_timing();
    // Hides "node_other" (the owners that are dialogs hide it).
    void of_close_other();

    // The side-mode decision taken once per build: the button while a window runs and its set
    // limit is not reached; when none runs and one is due, the invitation on the bar, then the
    // window opens and the button shows.
    void of_init_third_model();

    // ---- Buttons -----------------------------------------------------------------------------
    // The treasure view, while the treasure runs; of_treasure_map_close removes it.
    void of_treasure_map_show();
    void of_treasure_map_close();
    // The side mode entered from the map.
    void on_third_model_activity();
    // The photo album, all photos.
    void on_photoes();
    // The coin shop on the owner (the bar its listener), and the lives dialog on the owner.
    void on_add_coin1();
    void on_add_life();
    // The prize wheel on the bar, the bar its listener (PanelCoinPubRewards.cpp).
    void on_spin();
    // The star chest: the current star record granted, the progress moved on at once and the
    // award box on the bar; on_awardbox_step_next, when the box closes, offers one more award
    // for a video (PanelCoinPubRewards.cpp).
    void on_awardbox();
    void on_awardbox_step_next();
    // These open dialogs that come with their own screens; until then they do nothing.
    void on_watch_video_get_awardbox();
    void on_christmas();
    void on_valentine();
    void on_valentine_discount();
    void on_coin_carnival();

    // ---- Kept, though nothing calls it -------------------------------------------------------
    // Raises the coins shown by the amount, at most to the wallet's coins, and shows them.
    void of_add_coin_show(long amount);

    // The layer that holds the bar (the map or a dialog); dialogs of the owner go there. Not
    // owning; set by the owner after the bar is built.
    eng::Node* layer_owner = nullptr;
    // Hears 24 for every outcome the bar receives; may be null. Not owning.
    DialogListener* listener_outer = nullptr;
    // The layout's root (a child of the bar).
    eng::Node* node_root = nullptr;
    // The coins of_add_coin_show has shown.
    long coins_shown = 0;

    std::string type_name() const override { return "PanelCoinPub"; }

    PanelCoinPub() = default;

private:
    // The start-time decisions of the Valentine buttons and the coin carnival's, taken once per
    // bar.
    void of_init_offer_buttons();
    eng::Node* find(const std::string& name) const;
    void bind(const std::string& name, void (PanelCoinPub::*handler)());
    void refresh_lives();
    void refresh_timers();
    void refresh_treasure();
    void refresh_christmas();
};
