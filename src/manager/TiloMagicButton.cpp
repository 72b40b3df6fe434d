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

// A button's parts, found in one walk of the button per refresh, each the node that
// PUI::of_find_by_name would find (the first in the walk's order): showing and hiding them, the
// count's text and the button's z order change no names below the button, so every lookup of a
// part during one refresh finds the same node. The bottom panel refreshes all three buttons on
// every use.
struct ButtonParts {
    enum Part {
        kNormal,
        kSelected,
        kAdd,
        kCountFrame,
        kLock,
        kFree,
        kTouch,
        kCount,
        kPaopao,
        kParts
    };

    explicit ButtonParts(eng::Node* button) { collect(button); }

    eng::Node* operator[](Part part) const { return found[part]; }

    eng::Node* found[kParts] = {};
    int missing = kParts;

private:
    void collect(eng::Node* node) {
        if (node == nullptr) return;
        static constexpr std::string_view kNames[kParts] = {"node_magic_normal",
                                                            "node_magic_selected",
                                                            "sp_magic_add",
                                                            "sp_magic_count_frame",
                                                            "sp_lock",
                                                            "sp_free",
                                                            "button_magic_for_touch",
                                                            "label_magic_count",
                                                            "sp_paopao"};
        const std::string& name = node->name();
        for (int i = 0; i < kParts; ++i) {
            if (found[i] == nullptr && name == kNames[i]) {
                found[i] = node;
                --missing;
                break;
            }
        }
        for (eng::Node* child : node->children()) {
            if (missing == 0) return;
            collect(child);
        }
    }
};

}  // namespace

void TiloMagicButton::of_set_gaming_state(const TiloMagicOneCsb& booster) {
    eng::Node* button = booster.button;
    if (button == nullptr) return;
    const ButtonParts part(button);
    for (ButtonParts::Part hidden :
         {ButtonParts::kNormal, ButtonParts::kSelected, ButtonParts::kAdd, ButtonParts::kCountFrame,
          ButtonParts::kLock, ButtonParts::kFree}) {
        set_shown(part[hidden], false);
    }
    set_shown(part[ButtonParts::kTouch], true);
    if (auto* count = dynamic_cast<eng::Label*>(part[ButtonParts::kCount])) {
        count->set_string(PF::tostring(booster.own_count));
    }

    if (booster.kind == 1) {
        set_shown(find_part(part[ButtonParts::kSelected], "sp_selected"), false);
        if (!booster.gaming_enabled) {
            set_shown(part[ButtonParts::kLock], true);
            set_shown(part[ButtonParts::kTouch], false);
            return;
        }
        // A selected in-level booster is lifted above its neighbours.
        if (booster.selected) {
            set_shown(part[ButtonParts::kSelected], true);
            button->set_local_z_order(9);
        } else {
            set_shown(part[ButtonParts::kNormal], true);
            button->set_local_z_order(0);
        }
        if (booster.free_count >= 1) {
            set_shown(part[ButtonParts::kFree], true);
        } else if (booster.own_count >= 1) {
            set_shown(part[ButtonParts::kCountFrame], true);
        } else {
            set_shown(part[ButtonParts::kAdd], true);
        }
    } else if (booster.kind == 2) {
        set_shown(part[ButtonParts::kPaopao], false);
        if (!booster.select_enabled) {
            set_shown(part[ButtonParts::kLock], true);
            set_shown(part[ButtonParts::kTouch], false);
            return;
        }
        set_shown(part[ButtonParts::kNormal], true);
        if (booster.selected) {
            set_shown(part[ButtonParts::kSelected], true);
        } else if (booster.own_count >= 1) {
            set_shown(part[ButtonParts::kCountFrame], true);
        } else {
            set_shown(part[ButtonParts::kAdd], true);
        }
    }
}
