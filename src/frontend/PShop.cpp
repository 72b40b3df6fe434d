/*
 * Thin adapters without state of their own, which answer missing input (empty text, no manager,
 * null node) with a default or by doing nothing, so callers need no checks first.
 */
#include "frontend/PShop.h"

#include "engine/Button.h"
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

void PShop::of_set_visible(eng::Node* node, bool visible) {
    if (node != nullptr) node->set_visible(visible);
}

// Compared in 64 bits before the cast, so 3000000000 gives 2147483647 and not a negative number.
int32_t PShop::of_clamp_int32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

bool PShop::of_bind(eng::Node* root, const std::string& name, std::function<void()> handler) {
    // The cast gives null both for a missing node and for one that is not a button.
    auto* button = dynamic_cast<eng::Button*>(PUI::of_find_by_name(root, name));
    if (button == nullptr) return false;
    // The listener keeps its own copy of the handler; whatever the handler captures must still
    // exist at each click.
    button->add_click_event_listener([handler](eng::Ref*) { handler(); });
    return true;
}
