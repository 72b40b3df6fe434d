#pragma once
// The result panel of a level: the fail or win dialog, the rewards and the way on (next level,
// retry or the map). The board controller creates it at the end of the level and the level
// scene owns it; it is no node itself, and it receives the outcomes of the dialogs it opens. For
// now a shell: it shows nothing.

#include "foundation/DialogListener.h"

namespace eng {
class Node;
}

class LayerGame;

class PanelFinish : public DialogListener {
public:
    LayerGame* layer_game = nullptr;   // the level scene; not owned
    eng::Node* node_result = nullptr;  // root of the fail or win dialog; null until one is built

    explicit PanelFinish(LayerGame* game);
    virtual ~PanelFinish();
    PanelFinish(const PanelFinish&) = delete;
    PanelFinish& operator=(const PanelFinish&) = delete;

    // Closes a non-null sender; nothing else yet.
    void doDialogAction(DialogPub* dialog, DialogAction action) override;
};
