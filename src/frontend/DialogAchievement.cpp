/*
 * Fills the achievements dialog from the four lists kept by g->achievement and pays out the one
 * being collected. Opening rebuilds those lists, binds one collect button per section and draws
 * every section from its list's current entry. A collect shows the reward, pays it, then rebuilds
 * the lists and redraws, so what is on screen comes from the lists and no copy is kept here. The
 * rebuild has to come before the redraw, or the sections would show the state from before the
 * payment.
 */
#include "frontend/DialogAchievement.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Hide.h"
#include "engine/LoadingBar.h"
#include "engine/RotateBy.h"
#include "engine/Sequence.h"
#include "engine/Widget.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

const char* const DialogAchievement::kLayout = "csb_ui888/dialog_achievement.csb";

namespace {

const char* const kClickSound = "music/sound_button_clicked.mp3";
const char* const kCollectSound = "music/sound_gift_get.mp3";

// Of the icon node's children only the one named "icon_" + item shows.
void show_icon(eng::Node* icons, const std::string& item) {
    if (icons == nullptr) return;
    // An item without a matching child hides all the icons.
    for (eng::Node* icon : icons->children()) icon->set_visible(icon->name() == "icon_" + item);
}

}  // namespace

// The two names differ for boosters: the node is "sp_achieve_magicuse", while the list is asked
// for by "magicused".
const std::vector<DialogAchievement::Section>& DialogAchievement::of_sections() {
    static const std::vector<Section> sections = {
        {"level", "level"}, {"star", "star"}, {"ad", "ad"}, {"magicuse", "magicused"}};
    return sections;
}

DialogAchievement* DialogAchievement::make(eng::Node* parent, int z,
                                           DialogListener* achievement_listener) {
    return make_dialog<DialogAchievement>(parent, z, achievement_listener);
}

void DialogAchievement::reset_lists() {
    if (g == nullptr || g->achievement == nullptr) return;
    // The highest opened index becomes a progress by adding one: index 11 gives 12, and without a
    // stage manager the progress is 1.
    const int64_t opened = g->stage != nullptr ? g->stage->of_get_opened_index_max() : 0;
    g->achievement->of_reset_data(opened + 1);
}

void DialogAchievement::of_init_ui() {
    if (g == nullptr) return;
    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);
    close_end_frame = -1;

    // The layout is up by now, so root can be searched, and the lists are fresh before the first
    // of_refresh reads them.
    reset_lists();
    PShop::of_bind(root, "button_close", [this] { on_menu(); });
    for (const Section& section : of_sections()) {
        eng::Node* node = PUI::of_find_by_name(root, std::string("sp_achieve_") + section.section);
        // A string of its own, so that each button's callback keeps its kind after the loop has
        // ended.
        const std::string kind = section.kind;
        PShop::of_bind(node, "button_getit", [this, kind] { on_getit(kind); });
    }
    PShop::of_set_visible(PUI::of_find_by_name(root, "node_result"), false);
    of_refresh();
}

void DialogAchievement::of_refresh() {
    if (g == nullptr || g->achievement == nullptr) return;
    TiloAchievement& lists = *g->achievement;
    // The sections are spelled out again here: one added to of_sections gets its button bound, but
    // stays unfilled until it has a line here too.
    of_refresh("level", lists.level_list);
    of_refresh("star", lists.star_list);
    of_refresh("ad", lists.ad_list);
    of_refresh("magicuse", lists.magicused_list);
}

void DialogAchievement::of_refresh(const std::string& section_name,
                                   std::vector<TiloAchievementOne>& list) {
    eng::Node* section = PUI::of_find_by_name(root, "sp_achieve_" + section_name);
    const TiloAchievementOne* one = TiloAchievement::of_get_last(list);
    if (section == nullptr || one == nullptr) return;

    PUI::of_set_string(PUI::of_find_by_name(section, "label_target"), PF::tostring(one->target));
    PUI::of_set_string(PUI::of_find_by_name(section, "label_award"),
                       "*" + PF::tostring(one->count));
    PUI::of_set_string(PUI::of_find_by_name(section, "label_progress"),
                       PF::tostring(one->progress) + "/" + PF::tostring(one->target));
    PShop::of_set_visible(PUI::of_find_by_name(section, "sp_checked"), one->awarded);
    eng::Node* collect = PUI::of_find_by_name(section, "button_getit");
    // The check mark and the collect button exclude each other; an entry not yet awarded shows the
    // button, greyed until the target is met.
    PShop::of_set_visible(collect, !one->awarded);
    if (auto* button = dynamic_cast<eng::Widget*>(collect))
        button->set_enabled(one->progress >= one->target);
    // A target of 0 would divide by zero: the bar keeps what it shows.
    if (one->target > 0) {
        // Whole percent, rounded down: 7 of 9 gives 700 / 9 = 77.
        if (auto* bar =
                dynamic_cast<eng::LoadingBar*>(PUI::of_find_by_name(section, "loadingbar_percent")))
            bar->set_percent(static_cast<float>(one->progress * 100 / one->target));
    }
    show_icon(PUI::of_find_by_name(section, "node_icon"), one->item);
}

void DialogAchievement::on_getit(const std::string& kind) {
    if (g == nullptr || g->achievement == nullptr) return;
    // This pointer is used up before reset_lists runs, because rebuilding the lists may leave it
    // dangling.
    TiloAchievementOne* one = g->achievement->of_get_last(kind);
    if (one == nullptr) return;

    if (eng::Node* result = PUI::of_find_by_name(root, "node_result")) {
        // The light needs 3 s for a full turn but the result hides after 2.6 s, so about 312
        // degrees of it are seen.
        if (eng::Node* light = PUI::of_find_by_name(result, "sp_light"))
            light->run_action(eng::RotateBy::create(kLightTurnSeconds, 360));
        result->set_visible(true);
        result->run_action(
            eng::Sequence::create(eng::DelayTime::create(kResultSeconds), eng::Hide::create()));
        show_icon(PUI::of_find_by_name(result, "node_icon_effect"), one->item);
        PUI::of_set_string(PUI::of_find_by_name(result, "label_award"),
                           "*" + PF::tostring(one->count));
    }
    // Outside the block above, so the reward is paid even when the layout has no result node.
    g->of_achievement_award_do(*one);
    reset_lists();
    of_refresh();
    g->play_sound(kCollectSound);
}

void DialogAchievement::on_menu() {
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::kListClosed);
    of_close_dialog();
    if (g != nullptr) g->play_sound(kClickSound);
}
