/*
 * Offers one random booster and credits a free use of it once a video has been watched. of_init_ui
 * takes the mode from the pending string, and that value then decides which half of the booster
 * list is drawn from, which page name goes with the video and which action is reported. on_video
 * starts the shared poll, whose callback on_video_waiting credits and saves before it looks at the
 * listener, so the credit stands even when the dialog is already closing.
 */
#include "frontend/DialogFreeItem.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"

const char* const DialogFreeItem::kLayout = "csb_ui1/dialog_freeitem.csb";

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";
constexpr int kChoices = 3;  // three boosters per mode

}  // namespace

// The order carries meaning: of_init_ui takes the first three for in-level offers and adds
// kChoices to reach the pre-level ones.
const std::vector<std::string>& DialogFreeItem::of_boosters() {
    static const std::vector<std::string> boosters = {
        "hammer", "same", "bomb", "beforelineline", "beforebombbomb", "beforesame"};
    return boosters;
}

DialogFreeItem* DialogFreeItem::make(eng::Node* parent, int z, DialogListener* item_listener) {
    return make_dialog<DialogFreeItem>(parent, z, item_listener);
}

// A mode other than "out" counts as "in", here and in the other tests of mode.
std::string DialogFreeItem::page() const {
    return mode == "out" ? "propsGameBegin" : "propsLevelFail";
}

void DialogFreeItem::of_init_ui() {
    if (g == nullptr) return;
    // The root stays off the dialog base: the dialog closes at once.
    eng::Node* layout = PUI::of_create_dialog(this, kLayout, 0, g->ui_scale, kOpeningEndFrame);
    mode = g->pending_string;

    const int n = PRandom::below(kChoices);
    const bool before_level = mode == "out";
    // With n = 1, mode "out" gives index 4, beforebombbomb; otherwise it is index 1, same.
    item = of_boosters()[static_cast<size_t>(before_level ? kChoices + n : n)];
    PShop::of_set_visible(PUI::of_find_by_name(layout, "sp_magic_text"), before_level);
    // Hides the sprites of both modes first, so the result does not depend on what the layout file
    // left visible.
    for (const std::string& name : of_boosters())
        PShop::of_set_visible(PUI::of_find_by_name(layout, "sprite_magic_" + name), false);
    PShop::of_set_visible(PUI::of_find_by_name(layout, "sprite_magic_" + item), true);

    PShop::of_bind(layout, "button_close", [this] { on_close(); });
    PShop::of_bind(layout, "button_goon", [this] { on_video(); });
    if (layout != nullptr) {
        if (eng::Timeline* timeline = eng::LayoutLoader::create_timeline(kLayout)) {
            layout->run_action(timeline);
            timeline->play(0, false);
        }
    }
}

void DialogFreeItem::on_video() {
    PFJava::of_set_page(page());
    // The poll is shared, so a tap while a video is pending starts nothing new.
    if (!VideoPoll::is_pending() && PFJava::of_vedio_can_play()) {
        VideoPoll::of_track_started(page());
        VideoPoll::of_start(this, [this](bool rewarded) { on_video_waiting(rewarded); });
    }
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogFreeItem::on_video_waiting(bool rewarded) {
    if (g == nullptr) return;
    if (rewarded && g->magic != nullptr) {
        if (TiloMagicOneCsb* booster = g->magic->of_get_magic(item)) booster->free_count += 1;
        g->magic->of_save();
    }
    // Closed by its own button meanwhile: nobody waits for the report.
    if (listener == nullptr || closing()) return;
    if (mode == "out") {
        // The booster's name only for a watched video: a cancelled one granted nothing.
        if (rewarded) g->pending_string = item;
        // Comes after the pending string is set, so that the listener can read the booster's name
        // while it handles the action.
        listener->doDialogAction(this, DialogAction::kFreeItemVideoOut);
    } else {
        listener->doDialogAction(this, DialogAction::kFreeItemVideoIn);
    }
}

void DialogFreeItem::on_close() {
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}
