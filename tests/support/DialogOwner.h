#pragma once
// A dialog owner for tests: it closes a non-null sender first, as every receiver does, and notes
// what it received; and a stage with a layer to open dialogs on and a click by name.

#include "engine/Layer.h"
#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"
#include "platform/Drive.h"
#include "support/GameStage.h"

#include <string>
#include <utility>
#include <vector>

namespace tk {

class DialogOwner : public DialogListener {
public:
    void doDialogAction(DialogPub* dialog, DialogAction action) override {
        if (dialog != nullptr) dialog->of_close_dialog();
        received.emplace_back(dialog, action);
    }
    std::vector<std::pair<DialogPub*, DialogAction>> received;
};

class DialogStage : public GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        layer_ = eng::Layer::create();
        scene()->add_child(layer_);
    }
    eng::Layer* layer() const { return layer_; }
    // Clicks the first button of that name under the dialog once its opening has played.
    static bool click_in(eng::Node* dialog, const std::string& name) {
        plat::tick(130);
        eng::Node* node = plat::find(name, dialog);
        return node != nullptr && plat::click(node);
    }

private:
    eng::Layer* layer_ = nullptr;
};

}  // namespace tk
