#pragma once
// What tests that run the game under the fake phone host share: the game's native entry points
// as the host loads them, and the analytics records the game sent through the platform.

#include "foundation/TiloApplication.h"
#include "platform/NativeLibrary.h"
#include "platform/Registry.h"

#include <string>

namespace tk {

// The game's library for plat::Host: purchase and video results come back through its entry
// points, as on the phone.
inline plat::NativeLibrary game_library() {
    plat::NativeLibrary library;
    library.buy_item_ok = buyItemOk;
    library.buy_item_fail = buyItemFail;
    return library;
}

// The payload of the last in-house analytics record with this code; "" when none was sent.
inline std::string last_record(const std::string& code) {
    for (auto call = plat::Registry::calls().rbegin(); call != plat::Registry::calls().rend();
         ++call)
        if (call->name == "of_SarvoAnalysis_more_log" && call->args.size() == 2 &&
            call->args[0].text == code)
            return call->args[1].text;
    return "";
}

}  // namespace tk
