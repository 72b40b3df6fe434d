#pragma once
// What owns dialogs: the scenes, panels and dialogs that open a dialog inherit this beside their
// main base and receive its outcome. A receiver closes a non-null sender (of_close_dialog) before
// it acts on the code; a null sender is an owner sending a code to itself.
//
// A plain interface: no fields, no constructor, and no virtual destructor (nothing is ever
// deleted through it).

#include "foundation/DialogAction.h"

class DialogPub;

class DialogListener {
public:
    virtual void doDialogAction(DialogPub* dialog, DialogAction action) = 0;

protected:
    ~DialogListener() = default;
};
