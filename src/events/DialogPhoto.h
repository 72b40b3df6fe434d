#pragma once
// The photo album dialog: the album of all photos ("show_all" in the pending string) or one
// photo by its id. It takes the pending string and empties it. For now it shows its layout; its
// close button reports DialogAction 25 to the listener with the dialog as sender, or closes it
// without one.

#include "foundation/DialogPub.h"

#include <string>

class DialogPhoto : public DialogPub {
public:
    std::string view_mode = "show_one";  // "show_all" or "show_one"
    std::string photo_id;                // the photo shown in "show_one"

    static DialogPhoto* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    void on_close() { of_send_action(DialogAction::kPhotoClosed); }
    std::string type_name() const override { return "DialogPhoto"; }
    DialogPhoto() = default;
};
