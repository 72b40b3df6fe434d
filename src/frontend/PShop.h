#pragma once
// Static helpers the shop and the reward dialogs share: the level text and player id of their
// analytics records, the record itself, showing an optional node, and the clamp that keeps a
// 64-bit amount in the 32-bit fields some of them keep. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class Node;
}

class PShop {
public:
    // The key file the level scene's result view writes with the number of the level last
    // finished.
    static const char* const kLastLevelKey;  // "last_finish_gamelevel"

    // The level text of the purchase and coin records: the content of "last_finish_gamelevel",
    // "0" when it is empty or missing.
    static std::string of_level_text();
    // The manager's current level as decimal text ("0" without a manager).
    static std::string of_current_level_text();
    // The player id the platform side answers (" " when it cannot be asked).
    static std::string of_player_id();
    // One in-house analytics record.
    static void of_send_record(const std::string& code, const std::string& payload);

    // Shows or hides the node; nothing for a null node (an optional node the layout lacks).
    static void of_set_visible(eng::Node* node, bool visible);

    // The value, or the nearest end of the 32-bit range when it lies outside: an amount is never
    // wrapped into a wrong number.
    static int32_t of_clamp_int32(int64_t value);

    // The first button of that name under the root (depth first) calls the handler at each
    // click; false when there is no such button.
    static bool of_bind(eng::Node* root, const std::string& name, std::function<void()> handler);
};
