/*
 * Turns a level scene's top panel into a few lines of text, read from the panel's own labels and
 * fields. The scene's layer is looked up by name through the director, and the printer then walks
 * that layer's panel. Only the stars and the target icons come from the global manager `g`, so
 * both places check it for null first.
 */
#include "PanelPrint.h"

#include "board/TiloTarget.h"
#include "engine/BitmapText.h"
#include "engine/Director.h"
#include "engine/LoadingBar.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SkeletonNode.h"
#include "level/LayerGame.h"
#include "level/PanelUp.h"
#include "manager/TiloManager.h"

#include <cstdio>
#include <sstream>

namespace plat {

namespace {

// Keeps a missing label ("-") apart from one that is there but not shown ("(hidden)").
std::string text_of(const eng::BitmapText* label) {
    if (label == nullptr) return "-";
    return label->visible() ? label->string() : "(hidden)";
}

std::string percent_text(float percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(percent));
    return text;
}

}  // namespace

LayerGame* running_level_scene() {
    eng::Scene* scene = eng::Director::instance()->running_scene();
    if (scene == nullptr) return nullptr;
    // The cast gives null both when no child has the name and when the child is of another type.
    return dynamic_cast<LayerGame*>(scene->child_by_name(LayerGame::kLayerName));
}

std::string print_panel(const LayerGame* layer) {
    if (layer == nullptr || layer->panel_up == nullptr) return "no level scene is running\n";
    const PanelUp& up = *layer->panel_up;
    std::ostringstream out;
    out << "level " << text_of(up.label_level) << ", score " << text_of(up.label_score);
    if (up.progress_score != nullptr)
        out << ", bar " << percent_text(up.progress_score->percent()) << "%";
    if (g != nullptr && g->target != nullptr) out << ", stars " << g->target->stars;
    out << "\n";
    // A missing or hidden moves label selects the time line, so one of the two is printed in
    // either case.
    if (up.label_moves != nullptr && up.label_moves->visible())
        out << "moves " << text_of(up.label_moves) << "\n";
    else
        out << "time " << text_of(up.label_time) << "\n";
    const TiloTargetList* list =
        g != nullptr && g->target != nullptr ? &g->target->target_list : nullptr;
    // Items and targets are paired by index; an item beyond the list's end gets "?" as its icon.
    for (size_t i = 0; i < up.target_items.size(); ++i) {
        const TargetItem& item = up.target_items[i];
        out << "target " << (list != nullptr && i < list->size() ? (*list)[i]->icon : "?") << ": ";
        // A visible check mark wins over the count, whatever the label still holds.
        if (item.sp_right != nullptr && item.sp_right->visible())
            out << "done";
        else
            out << text_of(item.label_count);
        out << "\n";
    }
    out << "bottle " << up.bottle_level;
    if (up.sp_girl != nullptr) out << ", character " << up.sp_girl->current_animation();
    out << ", coins " << up.coin_counter << "\n";
    return out.str();
}

}  // namespace plat
