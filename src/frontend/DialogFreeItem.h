#pragma once
// The free-item offer: one randomly chosen booster for a rewarded video. The pending string names
// the mode when it is built: "in" offers one of the three in-level boosters (after a failed
// level), "out" one of the three pre-level boosters (before a level). A watched video adds one
// free use of the booster. When the video has ended, watched or not, the dialog reports 29
// ("in") or 30 ("out") with itself as sender, leaving the close to its listener; in mode "out"
// the pending string then names the booster, but only after a watched video. Its close button
// closes it without a report; it closes without animation. Nothing in the game opens it yet:
//     g->pending_string = "out";
//     DialogFreeItem::make(layer, 999, nullptr);

#include "foundation/DialogPub.h"

#include <string>
#include <vector>

class DialogFreeItem : public DialogPub {
public:
    static const char* const kLayout;  // "csb_ui1/dialog_freeitem.csb"
    static constexpr int kOpeningEndFrame = 40;

    // "hammer", "same", "bomb" (in-level), "beforelineline", "beforebombbomb", "beforesame".
    static const std::vector<std::string>& of_boosters();

    static DialogFreeItem* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    // With a video ready (and none pending) starts it through the shared poll; click either way.
    void on_video();
    // The video's end: a watched one adds a free use and saves; then the report to the listener.
    void on_video_waiting(bool rewarded);
    // Closes at once; click.
    void on_close();

    // The booster offered.
    std::string item;
    // "in" or "out", as the pending string held it when the dialog was built.
    std::string mode;

    std::string type_name() const override { return "DialogFreeItem"; }

    DialogFreeItem() = default;

private:
    // The offer page of the mode: "propsGameBegin" for "out", "propsLevelFail" otherwise.
    std::string page() const;
};
