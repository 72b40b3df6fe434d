#pragma once
// The video chest dialog: shows the next of the day's three chests with the time until it is
// due, refreshed every second, and pays it for a watched rewarded video (offer page "FreeChest"
// and the chest's number), shown in an award box over the dialog. The top bar opens it without a
// listener; it reports nothing and closes itself.
//
// The chest is paid through the model's of_take_award, which pays only a chest that is due, and
// the button goes off while a video plays: a tap just after a chest, or a video that ends inside
// the wait, pays nothing.

#include "foundation/DialogPub.h"

#include <string>

class DialogWatchVideoGetBox : public DialogPub {
public:
    static constexpr const char* kLayout = "csb_ui999/dialog_watch_video_get_award_box.csb";
    static constexpr const char* kTimeLabel = "fnt_remain_time_chr";
    static constexpr const char* kPagePrefix = "FreeChest";
    static constexpr int kOpeningEndFrame = 80;
    static constexpr int kClosingStartFrame = 100;
    static constexpr float kCountdownSeconds = 1.0f;

    static DialogWatchVideoGetBox* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    // The countdown and the button now, and again in a second, for as long as the dialog lives.
    void on_update_remain_time();
    // The video for the chest found when the dialog was built.
    void on_video(int chest);
    // The video's outcome: a due chest is paid when the reward came.
    void on_video_waiting(bool rewarded);
    void on_close();

    // The chest the dialog was built for: its page and its picture.
    int chest_shown = 1;
    // This dialog's video has not answered yet.
    bool video_playing = false;

    std::string type_name() const override { return "DialogWatchVideoGetBox"; }

    DialogWatchVideoGetBox() = default;

private:
    eng::Node* find(const std::string& name) const;
    // The countdown text and the button from the model's time to the next chest.
    void refresh_remain_time();
    // The chest's goods into the wallet, its record and its award box.
    void pay_chest(int chest);
};
