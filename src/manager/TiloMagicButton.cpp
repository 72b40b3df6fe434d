#include "manager/TiloMagicButton.h"

#include "engine/Label.h"
#include "engine/Node.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "manager/TiloMagicOneCsb.h"

#include <string>
#include <string_view>

namespace {

eng::Node* find(eng::Node* node, const std::string& name) {
    return PUI::of_find_by_name(node, name);
}

}  // namespace

void TiloMagicButton::of_init_gaming(const TiloMagicOneCsb& booster) {
    eng::Node* button = booster.button;
    if (button == nullptr) return;
    if (eng::Node* pictures = find(button, "node_magic_normal")) {
        const std::string own = "magic_gaming_" + booster.name;
        for (eng::Node* child : pictures->children()) child->set_visible(child->name() == own);
    }
    // An in-level booster shows its selection glow, looping, under "node_magic_selected".
    if (booster.kind == 1) {
        PUI::of_create_movie_by_csb_repeatforever(
            find(button, "node_magic_selected"),
            "csb_effect1/effect_magic/csbeffect_magic_" + booster.name + "_selected.csb", 0, 0, 1,
            1);
    }
}

namespace {

// PUI::of_find_by_name's walk (the node itself, then each child's subtree in order) on a name
// that needs no string of its own.
eng::Node* find_part(eng::Node* node, std::string_view name) {
    if (node == nullptr) return nullptr;
    if (node->name() == name) return node;
    for (eng::Node* child : node->children())
        if (eng::Node* found = find_part(child, name)) return found;
    return nullptr;
}

void set_shown(eng::Node* node, bool on) {
    if (node != nullptr) node->set_visible(on);
}

// A button's parts, each looked up once per refresh: showing and hiding them, the count's text
// and the button's z order change no names below the button, so every lookup of a part during
// one refresh finds the same node. The bottom panel refreshes all three buttons on every use.
struct ButtonParts {
    explicit ButtonParts(eng::Node* button)
        : normal(find_part(button, "node_magic_normal")),
          selected(find_part(button, "node_magic_selected")),
          add(find_part(button, "sp_magic_add")),
          count_frame(find_part(button, "sp_magic_count_frame")),
          lock(find_part(button, "sp_lock")),
          free(find_part(button, "sp_free")),
          touch(find_part(button, "button_magic_for_touch")) {}

    eng::Node* normal;
    eng::Node* selected;
    eng::Node* add;
    eng::Node* count_frame;
    eng::Node* lock;
    eng::Node* free;
    eng::Node* touch;
};

}  // namespace

void TiloMagicButton::of_set_gaming_state(const TiloMagicOneCsb& booster) {
    eng::Node* button = booster.button;
    if (button == nullptr) return;
    const ButtonParts part(button);
    for (eng::Node* hidden :
         {part.normal, part.selected, part.add, part.count_frame, part.lock, part.free}) {
        set_shown(hidden, false);
    }
    set_shown(part.touch, true);
    if (auto* count = dynamic_cast<eng::Label*>(find_part(button, "label_magic_count"))) {
        count->set_string(PF::tostring(booster.own_count));
    }

    if (booster.kind == 1) {
        set_shown(find_part(part.selected, "sp_selected"), false);
        if (!booster.gaming_enabled) {
            set_shown(part.lock, true);
            set_shown(part.touch, false);
            return;
        }
        // A selected in-level booster is lifted above its neighbours.
        if (booster.selected) {
            set_shown(part.selected, true);
            button->set_local_z_order(9);
        } else {
            set_shown(part.normal, true);
            button->set_local_z_order(0);
        }
        if (booster.free_count >= 1) {
            set_shown(part.free, true);
        } else if (booster.own_count >= 1) {
            set_shown(part.count_frame, true);
        } else {
            set_shown(part.add, true);
        }
    } else if (booster.kind == 2) {
        set_shown(find_part(button, "sp_paopao"), false);
        if (!booster.select_enabled) {
            set_shown(part.lock, true);
            set_shown(part.touch, false);
            return;
        }
        set_shown(part.normal, true);
        if (booster.selected) {
            set_shown(part.selected, true);
        } else if (booster.own_count >= 1) {
            set_shown(part.count_frame, true);
        } else {
            set_shown(part.add, true);
        }
    }
}
