#pragma once
// Binds a handler to a button of a layout, found by exact name (depth first): the handler runs
// on every click. Nothing happens when the node is missing or is no button, as for every caller
// that finds its nodes by name.

#include "engine/Button.h"
#include "foundation/PUI.h"

#include <functional>
#include <string>

inline eng::Button* of_bind_button(eng::Node* root, const std::string& name,
                                   std::function<void()> handler) {
    auto* button = dynamic_cast<eng::Button*>(PUI::of_find_by_name(root, name));
    if (button != nullptr) button->add_click_event_listener([handler](eng::Ref*) { handler(); });
    return button;
}
