#include "frontend/DialogGiftShow.h"

#include "engine/BitmapText.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Sequence.h"
#include "foundation/ButtonBind.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

const char* const DialogGiftShow::kGrantedMark = "HAVE_AWARD";

std::vector<std::pair<std::string, std::string>> DialogGiftShow::of_shown_items(
    const std::string& text) {
    std::vector<std::pair<std::string, std::string>> items;
    for (const std::string& item : PF::spilt(text, ";")) {
        if (item.empty()) continue;
        const std::vector<std::string> fields = PF::spilt(item, ",");
        if (fields.size() != 2) continue;
        if (items.size() >= static_cast<size_t>(kSlots)) break;
        items.emplace_back(fields[0], "X" + fields[1] + (fields[0] == "life_unlimited" ? "h" : ""));
    }
    return items;
}

void DialogGiftShow::of_init_ui() {
    if (g != nullptr) {
        award_text = g->pending_string;
        g->pending_string.clear();
    }
    const std::string mark = kGrantedMark;
    if (award_text.size() >= mark.size() && award_text.compare(0, mark.size(), mark) == 0) {
        award_text.erase(0, mark.size());
    } else if (g != nullptr && g->magic != nullptr) {
        g->magic->of_award_by_string(award_text);
    }
    // No root for the base: the display closes at once when closed from outside.
    eng::Node* layout = PUI::of_create_dialog(this, "csb_ui999/dialog_award_show.csb", 0,
                                              g != nullptr ? g->ui_scale : 1, 105);
    if (g != nullptr) g->of_set_ui_by_country(layout);
    of_bind_button(layout, "button_close", [this] { on_button_close(); });
    for (int i = 0; i < kSlots; ++i)
        if (eng::Node* slot = PUI::of_find_by_name(layout, "node_gift" + std::to_string(i)))
            slot->set_visible(false);
    int k = 0;
    for (const auto& item : of_shown_items(award_text)) {
        eng::Node* slot = PUI::of_find_by_name(layout, "node_gift" + std::to_string(k));
        if (slot == nullptr) break;
        slot->set_visible(true);
        if (auto* label = dynamic_cast<eng::BitmapText*>(PUI::of_find_by_name(slot, "label_count")))
            label->set_string(item.second);
        ++k;
    }
}

void DialogGiftShow::on_button_close() {
    if (closing_started) return;
    closing_started = true;
    run_action(eng::Sequence::create(eng::DelayTime::create(0.8f),
                                     eng::CallFunc::create([this] { on_button_close_do(); })));
}

void DialogGiftShow::on_button_close_do() {
    if (listener != nullptr) {
        listener->doDialogAction(this, DialogAction::kGiftClosed);
    } else {
        of_close_dialog();
    }
}
