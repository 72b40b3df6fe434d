#pragma once
// The pre-level dialog of a level, opened by the level scene's start (z 900) or by the level map
// (z 999) once the manager has started the level. It shows the level and its targets, lets the
// player arm the three pre-level boosters (spent by the level scene when the attempt starts),
// carries the coin top bar, the win-streak treasure and the building-task panel, hints at a
// booster after repeated fails, and reports play (0) or close (1) to its listener with itself as
// the sender; the listener closes it.

#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"

#include <memory>
#include <string>

class PanelBuildingLittle;

class DialogSelect : public DialogPub, public DialogListener {
public:
    static const char* const kLayout;  // "csb_ui999/dialog_selectmagic.csb"
    static const char* const kName;    // "dialog_select_magic_doing"
    static constexpr int kOpenEndFrame = 80;
    static constexpr int kCloseStartFrame = 100;

    bool hint_shown = false;    // the booster hint was given in this dialog (at most once)
    bool play_pressed = false;  // play was accepted; later presses do nothing
    std::unique_ptr<PanelBuildingLittle> building_panel;  // the building-task panel, or null

    static DialogSelect* make(eng::Node* parent, int z, DialogListener* listener) {
        return make_dialog<DialogSelect>(parent, z, listener);
    }
    DialogSelect();
    ~DialogSelect() override;

    void of_init_ui() override;
    // Outcomes of the booster purchase dialog (11, 18) and the top bar's 24: the buttons are
    // redrawn and the fail hint may be given.
    void doDialogAction(DialogPub* sender, DialogAction action) override;

    // ---- buttons ----
    void on_close();
    void on_play();
    void on_play_video();
    void on_magic(const std::string& name);
    void of_treasure_map_show();
    // The earlier names of the play and close reports.
    void on_button_play() { on_play(); }
    void on_button_close() { on_close(); }

    // ---- steps ----
    void of_refresh_magic();
    void of_init_targets();
    void of_play_auto_selected_hand(const std::string& name);
    void of_treasure_start_show();
    void of_treasure_start_close();
    void of_treasure_map_close();
    void of_treasure_map_refresh_timing();
    void on_video_waiting();
    // The booster hint: a hand on a booster the player owns (drawn by rand() mod 3), the
    // "text_tryusemagic" message.
    void of_give_hint();
    // The hint is due at this fail count: 3 or more and divisible by 3.
    static bool is_hint_due(int fail_count);

    eng::Node* find(const std::string& name) const;
    std::string type_name() const override { return "DialogSelect"; }

private:
    void of_bind(const std::string& button, void (DialogSelect::*handler)());
    void of_send(DialogAction action);
};

// The target groups of the pre-level dialog and the level's target panel: the group for the
// level's target count shown, the unused slots hidden, each target's icon, tick and count.
void of_fill_target_groups(eng::Node* root);
// The scale of a target icon in a target slot: 0.318 for the big-tile icons, else 0.4.
float of_target_icon_scale(const std::string& icon);
