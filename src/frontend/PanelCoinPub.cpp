/*
 * Builds the coin bar from its layout and redraws it from the models in g: wallet, treasure,
 * achievements and video chest. The rules at the top work on plain numbers, and the refresh
 * methods turn their results into labels, sprites and visibility. Each refresh looks its nodes up
 * by name again, so no node pointer but the layout root is kept and a node absent from the layout
 * is skipped. Button handlers open dialogs or the treasure view; dialogs given the bar as listener
 * answer through doDialogAction, while other changes appear with the next timed refresh.
 */
#include "frontend/PanelCoinPub.h"

#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Hide.h"
#include "engine/LayoutLoader.h"
#include "engine/LoadingBar.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Show.h"
#include "engine/Timeline.h"
#include "events/LayerThirdModel.h"
#include "events/TiloThirdModel.h"
#include "events/TiloTreasure.h"
#include "events/TiloWatchVideoGetAward.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/DialogBuyLife.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

#include <algorithm>
#include <new>

namespace top_bar_rules {

// With from 10, target 19 and 14 stars: done 4, span 9, percent 5 x 100 / 10 = 50, shown as 5 of
// 10 and not ready. At 19 stars it is 10 of 10, 100 percent and ready. Nothing caps the result
// above the target.
StarChestProgress star_chest_progress(int64_t stars, int64_t from, int64_t target) {
    StarChestProgress p;
    // The floor of -1 turns a count below the record's start into 0 shown and 0 percent instead of
    // negative numbers.
    p.done = std::max<int64_t>(stars - from, -1);
    // Keeping the span at 0 or more keeps the divisor below at 1 or more, even for a record whose
    // target lies under its start.
    p.span = std::max<int64_t>(target - from, 0);
    p.percent = static_cast<float>(p.done + 1) * 100.0f / static_cast<float>(p.span + 1);
    p.current = p.done + 1;
    p.needed = p.span + 1;
    p.ready = p.done >= p.span;
    return p;
}

std::string video_chest_sprite(int level) {
    const int shown = (level == 2 || level == 3) ? level : 1;
    return "sprite_video_for_box_" + PF::tostring(shown);
}

bool christmas_button_shown(int64_t date) {
    // Drops the year: 20231215 leaves 1215, which is inside the range, and a date of 0 leaves 0,
    // which hides the button.
    const int64_t month_day = date % 10000;
    return month_day >= 1201 && month_day <= 1230;
}

}  // namespace top_bar_rules

namespace {

constexpr char kTreasureSound[] = "music/sound_gift_boxshow.mp3";
constexpr int kTreasureChests = 5;
constexpr int kTreasureSteps = 15;
// The refresh hides sprites 1 up to this number, so it must not be lower than the highest number
// video_chest_sprite can return.
constexpr int kVideoChestSprites = 3;

void show_node(eng::Node* node, bool on) {
    if (node != nullptr) node->set_visible(on);
}

// The cast gives null both for a missing node and for one that is no widget, and either is left
// alone.
void enable_node(eng::Node* node, bool on) {
    if (auto* w = dynamic_cast<eng::Widget*>(node)) w->set_enabled(on);
}

}  // namespace

// A failed init gives the new object back with release. A finished bar is handed to the
// autorelease pool, so the caller must add it to a parent to keep it.
PanelCoinPub* PanelCoinPub::create() {
    auto* bar = new (std::nothrow) PanelCoinPub();
    if (bar == nullptr) return nullptr;
    if (!bar->init()) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

// The owner and the listener are set only after create has run init, of_init_ui and the first
// refreshes, so nothing in the build may use layer_owner or listener_outer.
PanelCoinPub* PanelCoinPub::of_add_to(eng::Node* owner, int z, DialogListener* outer) {
    if (owner == nullptr) return nullptr;
    PanelCoinPub* bar = create();
    if (bar == nullptr) return nullptr;
    bar->layer_owner = owner;
    bar->listener_outer = outer;
    owner->add_child(bar, z, kName);
    return bar;
}

bool PanelCoinPub::init() {
    if (!eng::Layer::init()) return false;
    if (g == nullptr) return false;
    // Must come before of_init_ui, whose refresh already asks for the last star record. The data
    // is set for one past the highest opened index, or for 1 without a stage list.
    g->achievement->of_reset_data(g->stage ? g->stage->of_get_opened_index_max() + 1 : 1);
    of_init_ui();
    return true;
}

eng::Node* PanelCoinPub::find(const std::string& name) const {
    return PUI::of_find_by_name(node_root, name);
}

// The handler is kept as a member pointer and called on this bar; the button sits under node_root,
// a child of the bar. A name that is missing or no widget stays unbound.
void PanelCoinPub::bind(const std::string& name, void (PanelCoinPub::*handler)()) {
    if (auto* button = dynamic_cast<eng::Widget*>(find(name)))
        button->add_click_event_listener([this, handler](eng::Ref*) { (this->*handler)(); });
}

// The layout has to be loaded first, because bind and find search below node_root.
void PanelCoinPub::of_init_ui() {
    node_root = eng::LayoutLoader::create_node(kLayout);
    if (node_root != nullptr) {
        g->of_set_ui_by_country(node_root);
        node_root->set_position(0, 0);
        node_root->setScale(g->scale_x, g->scale_y);
        add_child(node_root);
    }

    bind("button_add_coin_pub", &PanelCoinPub::on_add_coin1);
    bind("button_add_life_pub", &PanelCoinPub::on_add_life);
    bind("button_spin", &PanelCoinPub::on_spin);
    bind("button_video_for_box", &PanelCoinPub::on_watch_video_get_awardbox);
    bind("button_treasure", &PanelCoinPub::of_treasure_map_show);
    bind("button_open_box", &PanelCoinPub::on_awardbox);
    bind("button_christmas", &PanelCoinPub::on_christmas);
    bind("button_photoes", &PanelCoinPub::on_photoes);
    bind("button_valentine", &PanelCoinPub::on_valentine);
    bind("button_valentine_discount", &PanelCoinPub::on_valentine_discount);
    bind("button_third_model_activity", &PanelCoinPub::on_third_model_activity);
    // The side-mode and carnival buttons show only when their events decide so.
    show_node(find("button_third_model_activity"), false);
    show_node(find("button_coin_carnival"), false);
    // This and the next call may show the buttons hidden just above, so they have to follow the
    // hiding.
    of_init_third_model();
    of_init_offer_buttons();

    of_refresh();
    of_refresh_award_box();
    PUI::of_play_node_csb_action(node_root, "node_award_box", kAwardBoxTimeline, true);
    of_timing();
}

void PanelCoinPub::of_timing() {
    of_refresh();
    // A repeating timer of the bar: it stops when the bar goes.
    schedule([this](float) { of_refresh(); }, kRefreshSeconds, "of_timing");
}

void PanelCoinPub::of_close_other() { show_node(find("node_other"), false); }

// The outcome itself is not looked at: each one leads to the same three steps. The outer listener
// gets null for the dialog because the bar has already closed it.
void PanelCoinPub::doDialogAction(DialogPub* dialog, DialogAction) {
    if (dialog != nullptr) dialog->of_close_dialog();
    if (listener_outer != nullptr) listener_outer->doDialogAction(nullptr, kForwardedAction);
    of_refresh();
}

// ---- Refresh -----------------------------------------------------------------------------------

void PanelCoinPub::of_refresh() {
    of_refresh_coin();
    of_refresh_award_box();
    of_refresh_watch_video_get_awardbox();
    refresh_lives();
    refresh_timers();
    refresh_treasure();
    refresh_christmas();
}

void PanelCoinPub::of_refresh_coin() {
    PUI::of_set_string(find("label_coin_count_pub"), PF::tostring(g->magic->pub_money1));
}

void PanelCoinPub::refresh_lives() {
    TiloMagic& wallet = *g->magic;
    // Brings the lives up to date before they are read, so that the count and the timer text below
    // belong to the same moment.
    wallet.of_cal_life();
    // While the free-life time runs the label shows the letter T instead of a number.
    PUI::of_set_string(find("label_life_count_pub"), wallet.is_life_free_time()
                                                         ? std::string("T")
                                                         : PF::tostring(wallet.pub_life));
    PUI::of_set_string(find("label_life_time_pub"), wallet.of_get_life_second_string(g->language));
}

// The wheel's countdown and its free sign exclude each other: exactly one of the two is switched
// on per refresh. The side mode's time is written only while its button is visible.
void PanelCoinPub::refresh_timers() {
    const bool wheel_free = g->magic->is_tiger_enabeld();
    eng::Node* spin_time = find("label_spin_time");
    PUI::of_set_string(spin_time, g->magic->of_get_tiger_second_string());
    show_node(spin_time, !wheel_free);
    show_node(find("sp_spin_free"), wheel_free);

    eng::Node* side_mode = find("button_third_model_activity");
    if (side_mode != nullptr && side_mode->visible() && g->third_model != nullptr)
        PUI::of_set_string(find("label_third_model_time"),
                           g->third_model->of_get_activity_remian_time_as_string());
}

void PanelCoinPub::refresh_treasure() {
    const TiloTreasure& treasure = *g->treasure;
    eng::Node* button = find("button_treasure");
    if (treasure.of_is_doing()) {
        const std::string left = treasure.of_get_time_left_string();
        PUI::of_set_string(PUI::of_find_by_name(button, "label_treasure_left_time_button"), left);
        PUI::of_set_string(find("label_treasure_time_left"), left);
    } else {
        // Nothing shows it again: a bar built while no treasure runs keeps it hidden.
        show_node(button, false);
    }
}

void PanelCoinPub::refresh_christmas() {
    show_node(find("button_christmas"),
              top_bar_rules::christmas_button_shown(PFJava::of_get_today_number_or_tiny()));
}

// Draws the chest from the star record that of_get_last returns, and hides the whole box when
// there is none or it has been awarded. The star count is loaded from its stored key at each call.
void PanelCoinPub::of_refresh_award_box() {
    eng::Node* box = find("node_award_box");
    if (box == nullptr) return;
    const TiloAchievementOne* record = g->achievement->of_get_last("star");
    if (record == nullptr || record->awarded) {
        box->set_visible(false);
        return;
    }
    const top_bar_rules::StarChestProgress progress = top_bar_rules::star_chest_progress(
        TiloAchievement::of_load_key(TiloAchievement::kCountStars), record->from, record->target);
    if (auto* bar =
            dynamic_cast<eng::LoadingBar*>(PUI::of_find_by_name(box, "loadingbar_progress")))
        bar->set_percent(progress.percent);
    PUI::of_set_string(PUI::of_find_by_name(box, "label_current"), PF::tostring(progress.current));
    PUI::of_set_string(PUI::of_find_by_name(box, "label_needed"), PF::tostring(progress.needed));

    eng::Node* frame = PUI::of_find_by_name(box, "sp_doing_frame");
    eng::Node* open = PUI::of_find_by_name(box, "button_open_box");
    // The chest has become ready while its open button is still hidden, so frame and button change
    // places after a delay. In the other cases, not ready or button already visible, both are set
    // at once below.
    if (progress.ready && open != nullptr && !open->visible()) {
        if (frame != nullptr)
            frame->run_action(eng::Sequence::create(eng::DelayTime::create(kChestSwitchSeconds),
                                                    eng::Hide::create()));
        open->run_action(eng::Sequence::create(eng::DelayTime::create(kChestSwitchSeconds),
                                               eng::Show::create()));
    } else {
        show_node(frame, !progress.ready);
        show_node(open, progress.ready);
    }
}

// The red dot shows when no time is left to the next award. Nothing is touched unless the button,
// the dot and the chest model all exist.
void PanelCoinPub::of_refresh_watch_video_get_awardbox() {
    TiloWatchVideoGetAward* chest = g->watch_video_get_award.get();
    eng::Node* dot = find("sprite_video_for_box_red_dot");
    if (dynamic_cast<eng::Button*>(find("button_video_for_box")) == nullptr || dot == nullptr ||
        chest == nullptr)
        return;
    dot->set_visible(chest->of_get_time_to_next_award() == 0);
    const std::string shown = top_bar_rules::video_chest_sprite(chest->of_get_next_award_level());
    // Walks through all the sprites so that the one of the previous level is hidden as the new one
    // appears; for level 2 only sprite 2 stays visible.
    for (int n = 1; n <= kVideoChestSprites; ++n) {
        const std::string name = "sprite_video_for_box_" + PF::tostring(n);
        show_node(find(name), name == shown);
    }
}

// ---- Buttons -----------------------------------------------------------------------------------

void PanelCoinPub::of_treasure_map_show() {
    // A button still visible after the treasure has ended opens nothing.
    const TiloTreasure& treasure = *g->treasure;
    if (!treasure.of_is_doing()) return;
    g->play_sound(kTreasureSound);
    eng::Node* view =
        PUI::of_create_dialog(this, kTreasureLayout, kTreasureZ, g->scale_x, kTreasureEndFrame);
    if (view == nullptr) return;
    g->of_set_ui_by_country(view);
    view->set_name(kTreasureName);
    view->set_position(0, 0);
    view->setScale(g->scale_x, g->scale_y);

    if (auto* close = dynamic_cast<eng::Widget*>(PUI::of_find_by_name(view, "button_close")))
        close->add_click_event_listener([this](eng::Ref*) { of_treasure_map_close(); });
    show_node(PUI::of_find_by_name(view, "button_play"), false);
    const int tier = treasure.of_get_gift();
    // Chests below the current tier are switched off: with tier 3, boxes 1 and 2 are off and 3 to
    // 5 on; with tier 0 all five stay on.
    for (int n = 1; n <= kTreasureChests; ++n)
        enable_node(PUI::of_find_by_name(view, "button_box" + PF::tostring(n)), n >= tier);
    // Steps are on up to the win streak: a streak of 4 enables steps 1 to 4, and one of 15 or more
    // enables them all.
    for (int n = 1; n <= kTreasureSteps; ++n)
        enable_node(PUI::of_find_by_name(view, "button_step" + PF::tostring(n)),
                    n <= treasure.level_succ_continue_count);
    g->of_track_function("n_treasure_map_show");
}

// The view hangs on the bar itself and not below node_root, so find would not reach it.
void PanelCoinPub::of_treasure_map_close() { PUI::of_remove_now(child_by_name(kTreasureName)); }

// The current scene stays when no side-mode scene could be made.
void PanelCoinPub::on_third_model_activity() {
    if (eng::Scene* scene = LayerThirdModel::createScene(2))
        eng::Director::instance()->replace_scene(scene);
}

// Needs layer_owner, which is set after the build. The shop's outcomes come back through
// doDialogAction.
void PanelCoinPub::on_add_coin1() { DialogBuyCoin1::of_open_from_top_bar(layer_owner, this); }

// The bar is not passed as listener here; new lives show up with the next timed refresh.
void PanelCoinPub::on_add_life() { DialogBuyLife::of_open_from_top_bar(layer_owner); }

// The dialogs behind these buttons come with their own screens.

void PanelCoinPub::of_add_coin_show(long amount) {
    coins_shown = std::min(coins_shown + amount, g->magic->pub_money1);
    PUI::of_set_string(find("label_coin_count_pub"), PF::tostring(coins_shown));
}
