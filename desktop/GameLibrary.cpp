#include "GameLibrary.h"

#include "foundation/TiloApplication.h"

namespace plat {

NativeLibrary game_library() {
    NativeLibrary library;
    // The phone's loader hands the hook its native-interface environment; the host has none.
    library.on_load = [] { tilo_start_hook(nullptr); };
    library.buy_item_ok = [](const char* product_id) { buyItemOk(product_id); };
    library.buy_item_fail = [] { buyItemFail(); };
    return library;
}

}  // namespace plat
