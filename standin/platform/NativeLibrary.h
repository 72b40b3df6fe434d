#pragma once
// The game's native library as the platform side sees it: the library-load hook and the two
// native entry points that carry purchase and video results back into the game. The booting
// program (the host program, a test) fills them with the game's functions; the stand-in itself
// never names the game.

#include <functional>

namespace plat {

struct NativeLibrary {
    // The platform's start hook, run once the library is loaded.
    std::function<void()> on_load;
    // `buyItemOk(productId)`: a purchase or video result. Null is the platform's null text.
    std::function<void(const char* product_id)> buy_item_ok;
    // `buyItemFail()`: a failed purchase.
    std::function<void()> buy_item_fail;
};

}  // namespace plat
