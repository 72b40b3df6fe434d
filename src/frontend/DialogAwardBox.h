#pragma once
// The award box: presents a reward already granted, read from the pending string (which it
// leaves as it is). It never changes the wallet. A tap on the box ends it: a box made with a
// removing callback runs it and removes itself, one made with a plain callback runs it and
// stays, and one made with a listener reports DialogAction 24 to it.

#include "foundation/DialogPub.h"

#include <functional>
#include <string>

class DialogAwardBox : public DialogPub {
public:
    std::string award_text;                   // the reward shown
    std::function<void()> removing_callback;  // set only by make_with_callback
    std::function<void()> plain_callback;     // set only by make_callback

    static DialogAwardBox* make(eng::Node* parent, int z, DialogListener* listener);
    static DialogAwardBox* make_with_callback(eng::Node* parent, int z,
                                              std::function<void()> callback);
    static DialogAwardBox* make_callback(eng::Node* parent, int z, std::function<void()> callback);

    void of_init_ui() override;
    void on_touch();
    std::string type_name() const override { return "DialogAwardBox"; }
    DialogAwardBox() = default;

private:
    bool ended_ = false;
};
