#pragma once
// One booster of the wallet: its name, counts and the per-level flags, held by value in the
// wallet's booster map. Only the owned count is saved; the free count, the flags, the kind and the
// button node live for the current level and scene.

#include <string>

namespace eng {
class Node;
}

class TiloMagicOneCsb {
public:
    TiloMagicOneCsb() = default;
    TiloMagicOneCsb(const std::string& name, long price, long buy_count, const std::string& text);

    std::string name;
    std::string text;
    long price = 100;     // coins for one purchase of buy_count pieces
    long buy_count = 3;   // pieces one purchase for coins gives
    long own_count = 1;   // pieces owned; the only saved field
    long free_count = 0;  // free uses for the current level, spent before owned pieces
    bool selected = false;
    bool gaming_enabled = true;
    bool select_enabled = false;
    int kind = 1;                 // 1 in-level booster, 2 pre-level booster
    eng::Node* button = nullptr;  // the button showing it in the current scene (not owned)

    // The booster's record in the wallet file: LF, "[name_csb]", own count, "[name_csb]", LF.
    std::string of_get_save_string() const;
    // The same record appended to out: the wallet is saved on every booster use.
    void append_save_string(std::string& out) const;
    // Sets own_count from the "name_csb" record of the wallet file; an absent or empty record
    // keeps the current count.
    void of_load(const std::string& file_text);

    // The button drawing; both do nothing while no button is set.
    // Shows the booster's own picture on its button.
    void of_init_gaming();
    // Refreshes the button's parts (count, lock, free mark, selection) from counts and flags.
    void of_set_gaming_state();
};
