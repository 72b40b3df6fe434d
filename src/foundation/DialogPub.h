#pragma once
// The base of every modal dialog: a layer showing one UI-editor layout, which plays the layout's
// opening frames when it opens and its closing frames when it goes, then removes itself. A dialog
// reports the player's choice as a DialogAction to its DialogListener (as a rule whoever opened
// it), which closes it and acts on the code. The base keeps the manager's count of open dialogs
// and plays the opening sound; on a tiny screen it drops the backdrop and closes at once.
//
// A concrete dialog overrides of_init_ui, which builds its layout as a child:
//     of_show_layout("csb_ui999/dialog/x.csb", 60, 100);
// (or sets root, csb_name and close_start_frame itself when its layout needs more);
// and has a static make(parent, z, listener) that returns make_dialog<ItsClass>(...). The
// dialog is owned by the scene graph; after it closes it lives until the end of the frame.
//
// The tiny-screen rule reads the manager's visible_size, which of_init_app_data sets; a test that
// skips it sets visible_size itself.

#include "engine/Layer.h"
#include "foundation/DialogListener.h"

#include <cstdint>
#include <new>
#include <string>

class DialogPub : public eng::Layer {
public:
    // The layer the dialog was added to (set by make; not owning). It hides the engine's
    // parent() for code that holds a DialogPub; Node::parent() still gives the node's parent.
    eng::Node* parent = nullptr;
    // Receiver of the dialog's actions; may be null (not owning).
    DialogListener* listener = nullptr;
    // The layout's root node (a child of the dialog), set by of_init_ui; null until then.
    eng::Node* root = nullptr;
    // The layout's path; its timeline is loaded again for the closing animation.
    std::string csb_name;
    // First frame of the closing animation in the layout's timeline.
    int64_t close_start_frame = kDefaultCloseStartFrame;
    // -1: play the closing animation to the timeline's last frame; anything else: close at once.
    int64_t close_end_frame = -1;

    static constexpr int64_t kDefaultCloseStartFrame = 45;
    static const char* const kBackdropName;  // "sprite_dialog_back"
    static const char* const kOpenSound;     // "music/sound_dialog_out.mp3"

    DialogPub();
    // A dialog counted as open that goes without being closed (its scene replaced, its parent
    // removed) lowers the open-dialog count then, once.
    ~DialogPub() override;

    // The layer's initialisation, then: fields back to their defaults, the open-dialog count
    // raised (from 0 when it was negative), of_init_ui, the backdrop removed on a tiny screen,
    // the opening sound. False only when the layer's own initialisation fails.
    bool init() override;
    // Builds the dialog's interface (see above). Runs inside init, before make sets listener and
    // parent: it must not use them.
    virtual void of_init_ui() = 0;
    // The usual start of of_init_ui: `layout` created as root (z 0, the manager's UI scale,
    // opening frames up to `opening_end_frame`), set up for the player's country, and
    // remembered with `closing_start_frame` for the closing animation.
    void of_show_layout(const std::string& layout, int opening_end_frame,
                        int64_t closing_start_frame);

    // Closes the dialog: lowers the open-dialog count at once, disables its buttons and plays
    // the layout's closing frames on root, then leaves its parent at the last frame. Without a
    // root, on a tiny screen, with close_end_frame other than -1, or when the timeline does not
    // reach close_start_frame, it leaves its parent at once. A second call does nothing.
    void of_close_dialog();
    // A button's report: to the listener when there is one, else the dialog closes itself.
    void of_send_action(DialogAction action);

    // of_close_dialog has run.
    bool closing() const { return closing_; }
    // The dialog is counted among the open dialogs: it has not given its count back yet.
    bool counted() const { return counted_; }

    // The visible size is below 241 points wide and below 321 points high (both).
    static bool is_tiny_screen();

    // Construct, init (on failure the dialog is destroyed) and hand to the release pool; null
    // when either step fails. For dialogs that a caller adds to a parent itself.
    template <class D>
    static D* create_dialog() {
        D* dialog = new (std::nothrow) D();
        if (dialog == nullptr) return nullptr;
        if (!dialog->init()) {
            dialog->release();
            return nullptr;
        }
        dialog->autorelease();
        return dialog;
    }

    // The steps every make takes: construct, init (on failure the dialog is destroyed and
    // nothing is added), hand to the release pool, set listener and parent, add to the parent at
    // z (999 for most dialogs). Null for a null parent or a failed init. The concrete class's
    // default constructor must be reachable from DialogPub (public, or DialogPub a friend).
    template <class D>
    static D* make_dialog(eng::Node* parent, int z, DialogListener* listener) {
        if (parent == nullptr) return nullptr;
        D* dialog = create_dialog<D>();
        if (dialog == nullptr) return nullptr;
        dialog->listener = listener;
        dialog->parent = parent;
        parent->add_child(dialog, z);
        return dialog;
    }

    std::string type_name() const override { return "DialogPub"; }

private:
    void give_count_back();

    bool counted_ = false;
    bool closing_ = false;
};
