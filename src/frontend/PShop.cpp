#include "frontend/PShop.h"

#include "engine/BitmapText.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Text.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

#include <limits>

const char* const PShop::kLastLevelKey = "last_finish_gamelevel";

std::string PShop::of_level_text() {
    const std::string level = PF::read_string(kLastLevelKey);
    return level.empty() ? "0" : level;
}

std::string PShop::of_current_level_text() {
    return g != nullptr ? PF::tostring(g->current_level) : "0";
}

std::string PShop::of_player_id() { return PFJava::of_get_guid_current(); }

void PShop::of_send_record(const std::string& code, const std::string& payload) {
    PFJava::of_static_of_SarvoAnalysis_more_log(code, payload);
}

bool PShop::of_set_text(eng::Node* node, const std::string& text) {
    if (auto* bitmap = dynamic_cast<eng::BitmapText*>(node)) {
        bitmap->set_string(text);
    } else if (auto* label = dynamic_cast<eng::Label*>(node)) {
        label->set_string(text);
    } else if (auto* layout_text = dynamic_cast<eng::Text*>(node)) {
        layout_text->set_string(text);
    } else {
        return false;
    }
    return true;
}

std::string PShop::of_get_text(const eng::Node* node) {
    if (auto* bitmap = dynamic_cast<const eng::BitmapText*>(node)) return bitmap->string();
    if (auto* label = dynamic_cast<const eng::Label*>(node)) return label->string();
    if (auto* layout_text = dynamic_cast<const eng::Text*>(node)) return layout_text->string();
    return "";
}

void PShop::of_set_visible(eng::Node* node, bool visible) {
    if (node != nullptr) node->set_visible(visible);
}

int32_t PShop::of_clamp_int32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

bool PShop::of_bind(eng::Node* root, const std::string& name, std::function<void()> handler) {
    auto* button = dynamic_cast<eng::Button*>(PUI::of_find_by_name(root, name));
    if (button == nullptr) return false;
    button->add_click_event_listener([handler](eng::Ref*) { handler(); });
    return true;
}
