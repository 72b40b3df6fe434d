/*
 * Sets up the booster buttons and turns a tap on one into a change of the shared booster records,
 * after which the buttons are redrawn from those records. Set-up stores each button in its record
 * before binding it, then builds the charge ring and the videos. A tap selects, deselects or opens
 * the shop, and a running tutorial narrows which taps count.
 */
#include "level/PanelDown.h"

#include "board/TiloScreen.h"
#include "foundation/ButtonBind.h"
#include "foundation/PUI.h"
#include "frontend/DialogBuyMagic.h"
#include "level/LayerGame.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "play/PanelGame.h"

namespace {

constexpr char kRootName[] = "node_panel_down";
constexpr char kTouchButton[] = "button_magic_for_touch";
constexpr char kClickSound[] = "music/sound_button_clicked.mp3";
constexpr int kShopZ = 900;

struct BoosterButton {
    const char* name;
    const char* node;
};
// The in-level boosters in the order the panel handles them.
constexpr BoosterButton kBoosters[] = {
    {"hammer", "node_magic_hammer"}, {"bomb", "node_magic_bomb"}, {"same", "node_magic_same"}};

// The booster the level's tutorial asks for, or "".
std::string guide() {
    return g != nullptr && g->screen != nullptr ? g->screen->helping_magic_gaming : "";
}

}  // namespace

PanelDown::PanelDown(LayerGame* game) : layer_game(game) {
    of_init();
    of_refresh();
}

PanelDown::~PanelDown() = default;

void PanelDown::of_init() {
    if (layer_game == nullptr || g == nullptr || g->magic == nullptr) return;
    node_root = PUI::of_find_by_name(layer_game, kRootName);
    for (const BoosterButton& b : kBoosters)
        g->magic->of_get_magic(b.name)->button = PUI::of_find_by_name(node_root, b.node);
    for (const BoosterButton& b : kBoosters) g->magic->of_get_magic(b.name)->kind = 1;
    for (const BoosterButton& b : kBoosters) g->magic->of_get_magic(b.name)->of_init_gaming();
    for (const BoosterButton& b : kBoosters) {
        // The callback runs long after this loop, so it captures its own copy of the name.
        const std::string name = b.name;
        of_bind_button(g->magic->of_get_magic(name)->button, kTouchButton,
                       [this, name] { on_magic(name); });
    }
    of_init_charge();
    of_refresh();
    of_init_videos();
}

void PanelDown::of_refresh() {
    if (g == nullptr || g->magic == nullptr) return;
    for (const BoosterButton& b : kBoosters) g->magic->of_get_magic(b.name)->of_set_gaming_state();
    of_refresh_charge();
}

void PanelDown::on_magic(const std::string& name) {
    if (g == nullptr || g->magic == nullptr || layer_game == nullptr) return;
    PanelGame* board = layer_game->panel_game.get();
    // Checked apart from of_can_touch_button, because a guided tap skips that test and must still
    // wait for the board's lock.
    if (board != nullptr && board->touch_lock) return;
    const std::string guided = guide();
    // That test is false while the screen has help, so without the exception the tutorial's own
    // booster could not be tapped.
    if (!layer_game->of_can_touch_button() && guided.empty()) return;
    if (!guided.empty() && name != guided) return;

    g->play_sound(kClickSound);
    TiloMagicOneCsb* booster = g->magic->of_get_magic(name);
    // During the tutorial a second tap does not deselect: it falls through and selects the booster
    // again.
    if (booster->selected && guided.empty()) {
        booster->selected = false;
        if (board != nullptr) {
            // Cells picked for the booster lose their meaning with it, so their list and frames go
            // too.
            board->selected_cells.clear();
            board->of_reset_selected_frames();
        }
        of_refresh();
        return;
    }
    if (booster->own_count > 0 || booster->free_count > 0) {
        // Clearing all the records first leaves at most one booster selected.
        for (const BoosterButton& b : kBoosters) g->magic->of_get_magic(b.name)->selected = false;
        booster->selected = true;
        of_refresh();
        // Only the board's help ends here. The guided name stays set, and the layer's onTouchBegan
        // lets touches through now that the booster is selected.
        if (!guided.empty() && board != nullptr) board->of_help_end();
        return;
    }
    g->pending_string = name;
    layer_game->input_enabled = false;
    DialogBuyMagic::make(layer_game, kShopZ, layer_game);
    // With none left the guided step cannot be completed, so the guide is dropped; otherwise later
    // taps on the other boosters would still be refused.
    if (g->screen != nullptr) g->screen->helping_magic_gaming.clear();
    if (board != nullptr) board->of_help_end();
}
