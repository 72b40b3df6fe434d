/*
 * Runs a dialog's life from init through of_show_layout to of_close_dialog, which either plays the
 * closing frames and removes the dialog from their callback or removes it at once. The flag
 * counted_ pairs each raise of the manager's open-dialog count with one decrease, whether the
 * dialog is closed or just destroyed; closing_ lets only the first close act.
 */
#include "foundation/DialogPub.h"

#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

#include <algorithm>

const char* const DialogPub::kBackdropName = "sprite_dialog_back";
const char* const DialogPub::kOpenSound = "music/sound_dialog_out.mp3";

namespace {

constexpr float kTinyWidth = 241;
constexpr float kTinyHeight = 321;

}  // namespace

DialogPub::DialogPub() = default;

DialogPub::~DialogPub() {
    if (counted()) give_count_back();
}

bool DialogPub::is_tiny_screen() {
    const eng::Size size =
        g != nullptr ? g->visible_size : eng::Director::instance()->visible_size();
    // 240 x 320 is tiny, 240 x 400 is not.
    return size.width < kTinyWidth && size.height < kTinyHeight;
}

void DialogPub::give_count_back() {
    counted_ = false;
    if (g != nullptr) g->open_dialog_count -= 1;
}

bool DialogPub::init() {
    if (!eng::Layer::init()) return false;
    listener = nullptr;
    root = nullptr;
    // The resets come before of_init_ui, which sets root, csb_name and the closing frame; later
    // they would wipe its work.
    csb_name.clear();
    close_start_frame = kDefaultCloseStartFrame;
    close_end_frame = -1;
    closing_ = false;

    // The counted_ test keeps a repeated init from counting the dialog twice.
    if (g != nullptr && !counted_) {
        if (g->open_dialog_count < 0) g->open_dialog_count = 0;
        g->open_dialog_count += 1;
        counted_ = true;
    }

    of_init_ui();

    if (is_tiny_screen())
        if (eng::Node* backdrop = PUI::of_find_by_name(this, kBackdropName))
            backdrop->remove_from_parent(true);

    if (g != nullptr) g->play_sound(kOpenSound);
    return true;
}

void DialogPub::of_close_dialog() {
    if (closing_) return;
    closing_ = true;
    if (counted_) give_count_back();

    if (root != nullptr && !is_tiny_screen() && close_end_frame == -1) {
        // The dialog stays on screen while the closing frames run, so its buttons must not report
        // another choice.
        PUI::of_set_buttons_disabled(this);
        eng::Timeline* timeline = eng::LayoutLoader::create_timeline(csb_name);
        // A negative start frame counts as 0. With a start of 100 and a last frame of 90 the
        // animation is skipped.
        const int64_t start = std::max<int64_t>(0, close_start_frame);
        // A timeline that ends before the closing frames would never call back: leave at once.
        if (timeline != nullptr && start <= timeline->last_frame()) {
            root->run_action(timeline);
            timeline->set_last_frame_callback([this] { PUI::of_remove_now(this); });
            timeline->play(static_cast<int>(start), false);
            return;
        }
    }
    // Gone from the parent, but alive until the button or timeline callback that closed it returns.
    PUI::of_remove_now(this);
}

void DialogPub::of_send_action(DialogAction action) {
    if (listener != nullptr) {
        // The dialog stays open here; closing it is left to the listener.
        listener->doDialogAction(this, action);
    } else {
        of_close_dialog();
    }
}

void DialogPub::of_show_layout(const std::string& layout, int opening_end_frame,
                               int64_t closing_start_frame) {
    root = PUI::of_create_dialog(this, layout, 0, g != nullptr ? g->ui_scale : 1.0f,
                                 opening_end_frame);
    if (g != nullptr) g->of_set_ui_by_country(root);
    csb_name = layout;
    close_start_frame = closing_start_frame;
}
