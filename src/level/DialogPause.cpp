// The pause dialog: the pause layout with its switches and streak chest, the streak warning and
// the confirm layout with the life the quit or retry costs.
#include "level/DialogPause.h"

#include "engine/Audio.h"
#include "engine/BitmapText.h"
#include "engine/Button.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "events/TiloTreasure.h"
#include "foundation/DialogListener.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"

#include <functional>
#include <string>

const char* const DialogPause::kLayout = "csb_ui999/dialog_pause.csb";
const char* const DialogPause::kAskLayout = "csb_ui999/dialog_pause_ask_exit.csb";

namespace {

constexpr char kClickSound[] = "music/sound_button_clicked.mp3";
constexpr char kStreakWarning[] = "node_message_confirm_treasure";

// The handler is copied into the listener, so it outlives this call. A null node or one that is
// not a button gets no handler.
void bind(eng::Node* node, std::function<void()> handler) {
    if (auto* button = dynamic_cast<eng::Button*>(node))
        button->add_click_event_listener([handler](eng::Ref*) { handler(); });
}

void show(eng::Node* node, bool on) {
    if (node != nullptr) node->set_visible(on);
}

// Falls back to 0, which means no streak: no chest is shown and no warning is given.
int streak_tier() {
    return g != nullptr && g->treasure != nullptr ? g->treasure->of_get_gift() : 0;
}

// A missing manager or a scale of zero or less gives 1, so the layout is never created at zero
// size.
float ui_scale() { return g != nullptr && g->ui_scale > 0 ? g->ui_scale : 1; }

}  // namespace

// Searches under the current root, which on_ask replaces. The same button name therefore finds a
// different node before and after that switch.
eng::Node* DialogPause::find(const std::string& name) const {
    return PUI::of_find_by_name(root, name);
}

void DialogPause::of_init_ui() {
    PFJava::of_static_call_pubfun_void("of_show_full_ad_0");
    root = PUI::of_create_dialog(this, kLayout, 0, ui_scale(), kOpenEndFrame);
    if (root != nullptr && g != nullptr) g->of_set_ui_by_country(root);
    csb_name = kLayout;
    close_start_frame = kCloseStartFrame;
    close_end_frame = -1;

    bind(find("button_close"), [this] { on_resume(); });
    // Home and retry share one handler because the real choice is made again on the confirm
    // layout.
    bind(find("button_home"), [this] { on_ask(); });
    bind(find("button_retry"), [this] { on_ask(); });
    button_sound = find("button_sound");
    button_sound2 = find("button_sound2");
    button_music = find("button_music");
    button_music2 = find("button_music2");
    // Both buttons of a pair run the same toggle, since only the one for the current state is
    // visible.
    bind(button_sound, [this] { on_sound(); });
    bind(button_sound2, [this] { on_sound(); });
    bind(button_music, [this] { on_music(); });
    bind(button_music2, [this] { on_music(); });

    // Must start hidden: on_ask takes a visible warning to mean that the player has already been
    // warned.
    show(find(kStreakWarning), false);
    const int tier = streak_tier();
    // A tier of 3 shows only sp_box3; 0 or anything above 5 hides all five.
    for (int i = 1; i <= 5; ++i) show(find("sp_box" + std::to_string(i)), i == tier);
    of_show_switches();
}

// Without the manager both switches show as off.
void DialogPause::of_show_switches() {
    const bool music = g != nullptr && g->music_on;
    const bool sound = g != nullptr && g->sound_on;
    show(button_music, music);
    show(button_music2, !music);
    show(button_sound, sound);
    show(button_sound2, !sound);
}

void DialogPause::of_click() {
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogPause::on_ask() {
    // Once the confirm layout is up, further calls do nothing, so it is not created twice.
    if (asking_) return;
    eng::Node* warning = find(kStreakWarning);
    // With a streak running, the first press only reveals the warning and returns. The second
    // press finds it visible and goes on. A layout without the warning goes straight on.
    if (streak_tier() >= 1 && warning != nullptr && !warning->visible()) {
        warning->set_visible(true);
        return;
    }
    PFJava::of_static_call_pubfun_void("of_oriad_hide");
    if (root != nullptr) root->set_visible(false);
    eng::Node* ask = PUI::of_create_dialog(this, kAskLayout, 0, ui_scale(), kOpenEndFrame);
    if (ask == nullptr) return;
    asking_ = true;
    if (g != nullptr) g->of_set_ui_by_country(ask);
    // From here the confirm layout is the root, so the lookups below bind its buttons. The four
    // switch fields keep pointing at nodes of the hidden pause layout.
    root = ask;
    csb_name = kAskLayout;
    close_start_frame = kCloseStartFrame;
    close_end_frame = -1;
    bind(find("button_close"), [this] { on_resume(); });
    bind(find("button_home"), [this] { on_menu(); });
    bind(find("button_retry"), [this] { on_retry(); });
    const bool unlimited = g != nullptr && g->magic != nullptr && g->magic->is_life_free_time();
    // This only sets the label: "T" during unlimited life time, else "-1". No life is taken here.
    PUI::of_set_string(find("label_life_count_number"), unlimited ? "T" : "-1");
    // One full turn every 10 seconds, repeated without end.
    if (eng::Node* sun = find("sp_sunlight_back"))
        sun->run_action(eng::RepeatForever::create(eng::RotateBy::create(10, 360)));
}

// Serves the close button of both layouts, so closing the confirm layout resumes play instead of
// going back to the pause layout.
void DialogPause::on_resume() {
    PFJava::of_static_call_pubfun_void("of_ad_interval_pause");
    of_click();
    of_send_action(DialogAction::kPauseResume);
}

void DialogPause::on_retry() {
    PFJava::of_static_call_pubfun_void("of_ad_interval_pause");
    of_click();
    // The listener acts on the answer before the tracking call. What follows uses only the global
    // manager, not this dialog's members.
    of_send_action(DialogAction::kPauseRetry);
    if (g != nullptr && g->ravik_track != nullptr) g->ravik_track->of_track_pause_retry();
}

void DialogPause::on_menu() {
    PFJava::of_static_call_pubfun_void("of_ad_interval_pause");
    of_click();
    // The side mode's quit is a lost side-mode level; it leaves the level as well, or the player
    // could never get out of it.
    if (g != nullptr && g->mode_id == "003") g->third_model_result = 0;
    // Sent after the side-mode result is set, so a listener that reads the result while handling
    // the quit already sees 0.
    of_send_action(DialogAction::kPauseQuit);
    if (g != nullptr && g->ravik_track != nullptr) g->ravik_track->of_track_pause_exit();
}

void DialogPause::on_sound() {
    if (g == nullptr) return;
    // The flag flips first, so the icons, the saved text and the click request that follow all go
    // by the new setting.
    g->sound_on = !g->sound_on;
    of_show_switches();
    PF::save_string("ib_sound", g->sound_on ? "true" : "false");
    of_click();
}

void DialogPause::on_music() {
    if (g == nullptr) return;
    g->music_on = !g->music_on;
    if (g->music_on) {
        // Music starts or stops at once, along with the saved setting; the second argument makes
        // the track loop.
        eng::Audio::play_music("music/music_gaming.mp3", true);
        PF::save_string("ib_music", "true");
    } else {
        eng::Audio::stop_music();
        PF::save_string("ib_music", "false");
    }
    of_click();
    of_show_switches();
}
