#include "manager/TiloMagicButton.h"

#include "engine/Label.h"
#include "engine/Node.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "manager/TiloMagicOneCsb.h"

#include <string>

namespace {

eng::Node* find(eng::Node* node, const std::string& name) {
    return PUI::of_find_by_name(node, name);
}

void show(eng::Node* below, const std::string& name, bool on) {
    if (eng::Node* node = find(below, name)) node->set_visible(on);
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

void TiloMagicButton::of_set_gaming_state(const TiloMagicOneCsb& booster) {
    eng::Node* button = booster.button;
    if (button == nullptr) return;
    for (const char* part : {"node_magic_normal", "node_magic_selected", "sp_magic_add",
                             "sp_magic_count_frame", "sp_lock", "sp_free"}) {
        show(button, part, false);
    }
    show(button, "button_magic_for_touch", true);
    if (auto* count = dynamic_cast<eng::Label*>(find(button, "label_magic_count"))) {
        count->set_string(PF::tostring(booster.own_count));
    }

    if (booster.kind == 1) {
        show(find(button, "node_magic_selected"), "sp_selected", false);
        if (!booster.gaming_enabled) {
            show(button, "sp_lock", true);
            show(button, "button_magic_for_touch", false);
            return;
        }
        // A selected in-level booster is lifted above its neighbours.
        if (booster.selected) {
            show(button, "node_magic_selected", true);
            button->set_local_z_order(9);
        } else {
            show(button, "node_magic_normal", true);
            button->set_local_z_order(0);
        }
        if (booster.free_count >= 1) {
            show(button, "sp_free", true);
        } else if (booster.own_count >= 1) {
            show(button, "sp_magic_count_frame", true);
        } else {
            show(button, "sp_magic_add", true);
        }
    } else if (booster.kind == 2) {
        show(button, "sp_paopao", false);
        if (!booster.select_enabled) {
            show(button, "sp_lock", true);
            show(button, "button_magic_for_touch", false);
            return;
        }
        show(button, "node_magic_normal", true);
        if (booster.selected) {
            show(button, "node_magic_selected", true);
        } else if (booster.own_count >= 1) {
            show(button, "sp_magic_count_frame", true);
        } else {
            show(button, "sp_magic_add", true);
        }
    }
}
