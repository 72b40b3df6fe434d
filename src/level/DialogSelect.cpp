// The pre-level dialog: set-up, boosters, play (with a life or after a video), the fail hint,
// the win-streak treasure pop-up and map, and the target groups it shares with the target panel.
#include "level/DialogSelect.h"

#include "board/TiloTarget.h"
#include "engine/Button.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeTo.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "events/PanelBuildingLittle.h"
#include "events/TiloBuildingLittle.h"
#include "events/TiloThirdModel.h"
#include "events/TiloTreasure.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "frontend/DialogBuyLife.h"
#include "frontend/DialogBuyMagic.h"
#include "frontend/PanelCoinPub.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

#include <algorithm>
#include <string>

// Builds the pre-level dialog from a layout, wires its buttons by node name, and turns each press
// into a change in the shared manager g or a report to the listener. Booster choices live in the
// wallet's records under g->magic, so a tap flips a record there and the buttons are then redrawn
// from the records. Play and the video path both end in on_play, which checks lives before it
// reports. Waiting is done with delayed actions that call a method again, as in the video poll and
// the treasure countdown. The set-up has to wire the records before the hint runs, because the
// hint reads them.
const char* const DialogSelect::kLayout = "csb_ui999/dialog_selectmagic.csb";
const char* const DialogSelect::kName = "dialog_select_magic_doing";

namespace {

constexpr const char* kBoosters[] = {"beforebombbomb", "beforesame", "beforelineline"};
// The hint draws a random index into this list, so its order decides which booster a draw means.
// It differs from kBoosters, and the two are not interchangeable.
constexpr const char* kHintOrder[] = {"beforelineline", "beforebombbomb", "beforesame"};
constexpr char kVideoPage[] = "propsGameBegin";
constexpr char kStartGiftRequest[] = "start_gift_one";
constexpr char kClickSound[] = "music/sound_button_clicked.mp3";
constexpr char kHandName[] = "csb_hand_click";
constexpr char kTreasureStart[] = "csb_ui_treasure/dialog_treasure_start.csb";
constexpr char kTreasureStartName[] = "csbnode_dialog_treasure_start";
constexpr char kTreasureMap[] = "csb_ui_treasure/layer_treasure_show.csb";
constexpr char kTreasureMapName[] = "csbnode_layer_treasure_show";
constexpr float kPollSeconds = 0.1f;

eng::Size visible_area() {
    // The stored size counts only when both sides are positive; otherwise the director is asked,
    // so the scale divisions below do not start from an unset size.
    if (g != nullptr && g->visible_size.width > 0 && g->visible_size.height > 0)
        return g->visible_size;
    return eng::Director::instance()->visible_size();
}

void play_sound(const char* sound) {
    if (g != nullptr) g->play_sound(sound);
}

void show_node(eng::Node* node, bool visible) {
    if (node != nullptr) node->set_visible(visible);
}

// A missing node or one that is not a button fails the cast and is skipped silently, so a layout
// may lack a button without breaking the set-up.
void bind_button(eng::Node* node, std::function<void()> handler) {
    if (auto* button = dynamic_cast<eng::Button*>(node))
        button->add_click_event_listener([handler](eng::Ref*) { handler(); });
}

// A result of 0 also covers a missing manager or treasure model, which lets callers test tier > 0
// without checking for null themselves.
int treasure_tier() {
    return g != nullptr && g->treasure != nullptr ? g->treasure->of_get_gift() : 0;
}

}  // namespace

// ---- shared target groups
// ------------------------------------------------------------------------

float of_target_icon_scale(const std::string& icon) {
    // Matching is by exact file name: "oil1.png" gives 0.318, while a name outside the list, such
    // as "oil2.png", falls through to 0.4.
    static const char* const kBigTiles[] = {"oil1.png",           "lock1.png",     "jelly1.png",
                                            "stone1.png",         "stone_oil.png", "footcloth.png",
                                            "target_stone_10.png"};
    for (const char* name : kBigTiles)
        if (icon == name) return 0.318f;
    return 0.4f;
}

void of_fill_target_groups(eng::Node* root) {
    if (root == nullptr || g == nullptr || g->target == nullptr) return;
    const TiloTargetList& targets = g->target->target_list;
    const int n = static_cast<int>(targets.size());
    static const char* const kGroups[] = {"node_one_targets", "node_two_targets",
                                          "node_three_targets", "node_four_targets"};
    for (const char* name : kGroups) show_node(PUI::of_find_by_name(root, name), false);
    // One to three targets pick the group at index n - 1, so 2 targets show "node_two_targets".
    // Zero targets, or four and more, use the last group.
    eng::Node* group = PUI::of_find_by_name(root, kGroups[n >= 1 && n <= 3 ? n - 1 : 3]);
    if (group == nullptr) return;
    group->set_visible(true);
    // Slots are numbered from 0, so hiding starts at n itself: with 2 targets, slots 0 and 1 stay
    // and 2 to 4 are hidden.
    for (int i = n; i <= 4; ++i)
        show_node(PUI::of_find_by_name(group, "sp_target_single_" + std::to_string(i)), false);
    for (int i = 0; i < n; ++i) {
        eng::Node* slot =
            PUI::of_find_by_name(group, "sp_target_single_" + std::to_string(std::min(i, 4)));
        if (slot == nullptr) continue;
        const TiloTargetSingle& target = *targets[static_cast<size_t>(i)];
        if (eng::Node* symbol = PUI::of_find_by_name(slot, "node_symbol")) {
            eng::Node* demo = PUI::of_find_by_name(symbol, "sp_target_single_demo");
            // The demo sprite only marks where the icon belongs: its position is read before it is
            // hidden, and the real icon is added beside it under the same symbol node. Each call
            // adds new icons, so the function expects a freshly created layout.
            const eng::Vec2 at = demo != nullptr ? demo->position() : eng::Vec2();
            if (eng::Sprite* icon =
                    PUI::of_create_sprite_by_position_frame(symbol, at.x, at.y, target.icon, 0))
                icon->setScale(of_target_icon_scale(target.icon));
            show_node(demo, false);
        }
        show_node(PUI::of_find_by_name(slot, "sp_right"), false);
        PUI::of_set_string(PUI::of_find_by_name(slot, "label_real"),
                           std::to_string(target.goal != nullptr ? *target.goal : 0));
    }
}

// ---- set-up
// -------------------------------------------------------------------------------------------

DialogSelect::DialogSelect() = default;
DialogSelect::~DialogSelect() {
    // The boosters' button nodes go with the dialog: the wallet's records must not keep them.
    if (g == nullptr || g->magic == nullptr) return;
    eng::Node* magic = find("node_magic");
    for (const char* name : kBoosters) {
        TiloMagicOneCsb* record = g->magic->of_get_magic(name);
        // The parent check clears a record only if it still points into this dialog. A record
        // already wired to another dialog's button is left alone.
        if (magic != nullptr && record->button != nullptr && record->button->parent() == magic)
            record->button = nullptr;
    }
}

eng::Node* DialogSelect::find(const std::string& name) const {
    return PUI::of_find_by_name(root, name);
}

// The handler keeps a plain pointer to this dialog, which holds because the buttons found here sit
// under the dialog's own root.
void DialogSelect::of_bind(const std::string& button, void (DialogSelect::*handler)()) {
    bind_button(find(button), [this, handler] { (this->*handler)(); });
}

void DialogSelect::of_init_ui() {
    if (g == nullptr) return;
    // This field passes a name between screens: on_magic puts the booster to buy in it, and the
    // level scene reads its opened-from-map mark from it. Clearing it keeps an old value from
    // being taken for a new request.
    g->pending_string.clear();
    hint_shown = false;
    play_pressed = false;
    building_panel.reset();

    // Opened on the map, the dialog draws the level's target icons; in the level scene, the top
    // bar's pictures. Each scene's preload may have left one of them out.
    for (const char* atlas : {"tex/target_tex", "tex/ui_coin"})
        if (!eng::SpriteFrameCache::has_atlas(std::string(atlas) + ".plist"))
            PUI::of_add_cache(atlas);

    const eng::Size size = visible_area();
    // The layout is designed for 480 x 800, and the smaller ratio keeps all of it on screen. At
    // 1080 x 1920 the ratios are 2.25 and 2.4, so 2.25 is used.
    const float scale = std::min(size.width / 480, size.height / 800);
    root = PUI::of_create_dialog(this, kLayout, 0, scale, kOpenEndFrame);
    if (root != nullptr) g->of_set_ui_by_country(root);
    csb_name = kLayout;
    close_start_frame = kCloseStartFrame;
    set_name(kName);

    if (eng::Node* highlight = find("panel_important_show")) {
        highlight->set_visible(false);
        // The opacity swings between 100 and 255, half a second each way. The loop starts while
        // the panel is hidden, so showing the node later is enough to make it pulse.
        highlight->run_action(eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeTo::create(0.5f, 100), eng::FadeTo::create(0.5f, 255))));
    }
    of_bind("button_close", &DialogSelect::on_close);
    for (const char* play : {"button_play", "button_play_two", "button_retry"})
        of_bind(play, &DialogSelect::on_play);
    of_bind("button_play_video", &DialogSelect::on_play_video);
    show_node(find("button_play"), true);
    show_node(find("button_retry"), false);

    const int tier = treasure_tier();
    of_bind("button_treasure_map", &DialogSelect::of_treasure_map_show);
    show_node(find("button_treasure_map"), tier > 0);
    // Only the box whose number equals the tier is shown; tier 0 matches none, so all five are
    // hidden.
    for (int i = 1; i <= 5; ++i) show_node(find("sp_treasure_box" + std::to_string(i)), i == tier);
    show_node(find("sp_activity_frame_pic"), tier > 0);

    int64_t level = g->current_level;
    // The third model counts its levels from 0, so index 0 is shown as level 1. Other modes show
    // the manager's level number as it is.
    if (g->mode_id == "003" && g->third_model != nullptr) level = g->third_model->current_index + 1;
    PUI::of_set_string(find("label_level"), std::to_string(level));

    eng::Node* magic = find("node_magic");
    for (const char* name : kBoosters) {
        TiloMagicOneCsb* record = g->magic->of_get_magic(name);
        // The record is pointed at this dialog's button before its state is initialised and drawn.
        // The destructor undoes this link.
        record->button = PUI::of_find_by_name(magic, std::string("node_magic_") + name);
        record->kind = 2;
        record->of_init_gaming();
        // The handler captures its own string copy, so it does not depend on the loop variable.
        const std::string booster = name;
        bind_button(PUI::of_find_by_name(record->button, "button_magic_for_touch"),
                    [this, booster] { on_magic(booster); });
    }
    of_refresh_magic();

    // Levels count from 1 and points from 0, so level 1 reads points[0]. The range test must come
    // before that access. The panel appears only while the level has no best score above 0.
    if (g->building_little != nullptr && g->building_little->of_is_in_task() &&
        g->stage != nullptr && g->current_level >= 1 && g->current_level <= g->stage->of_count() &&
        g->stage->points[static_cast<size_t>(g->current_level - 1)].best_score <= 0) {
        building_panel = std::make_unique<PanelBuildingLittle>(this);
        building_panel->of_set_stage(static_cast<int>(g->building_little->level_passed), false);
    }
    of_init_targets();
    if (PanelCoinPub* bar = PanelCoinPub::of_add_to(this, 990, this)) bar->of_close_other();
    // This has to follow the booster loop, since the hint reads the record's own count and looks
    // for the hand's holder inside record->button.
    if (is_hint_due(g->fail_count)) of_give_hint();

    // The page is set before the availability question, here and again in on_play_video, so that
    // the question is asked for this page.
    PFJava::of_set_page(kVideoPage);
    const bool video = PFJava::of_vedio_can_play();
    if (video) {
        PFJava::of_static_of_SarvoAnalysis_more_log("T0R", "I:propsGameBegin;R:1;E:1;S:1");
        g->of_track_function("n_video_select_button");
    }
    // Exactly one of the two button groups is visible: the one with the video button when a video
    // can play, otherwise the one without it.
    show_node(find("node_button_two_pos"), video);
    show_node(find("node_button_one_pos"), !video);
    // The treasure check runs 0.1 s later as an action on the dialog, so the set-up has returned
    // before another layout may be opened on top.
    run_action(eng::Sequence::create(eng::DelayTime::create(0.1f),
                                     eng::CallFunc::create([this] { of_treasure_start_show(); })));
}

void DialogSelect::of_init_targets() { of_fill_target_groups(root); }

// ---- boosters and the hint
// ---------------------------------------------------------------------------

void DialogSelect::of_refresh_magic() {
    if (g == nullptr || g->magic == nullptr) return;
    for (const char* name : kBoosters) g->magic->of_get_magic(name)->of_set_gaming_state();
}

// A tap on a selected booster only deselects it. Otherwise the owned and free counts are added: 0
// owned and 1 free can be selected, while 0 and 0 opens the purchase dialog. Nothing is spent
// here; only the selected flag changes.
void DialogSelect::on_magic(const std::string& name) {
    if (g == nullptr || g->magic == nullptr) return;
    TiloMagicOneCsb* record = g->magic->of_get_magic(name);
    if (!record->select_enabled) return;
    if (record->selected) {
        record->selected = false;
        of_refresh_magic();
        return;
    }
    // The hand has done its work once the player picks a booster. Its timed removal is an action
    // on the hand itself, so it goes away with the hand.
    if (eng::Node* hand = PUI::of_find_by_name(this, kHandName)) hand->remove_from_parent(true);
    if (record->own_count + record->free_count < 1) {
        // The booster's name is left in the manager before the purchase dialog is made. This
        // dialog is passed as listener, so the outcome arrives in doDialogAction.
        g->pending_string = name;
        DialogBuyMagic::make(this, 990, this);
        return;
    }
    record->selected = true;
    of_refresh_magic();
}

// Fail counts 3, 6 and 9 are due, 4 and 5 are not. The lower bound is needed because 0 is also
// divisible by 3.
bool DialogSelect::is_hint_due(int fail_count) { return fail_count >= 3 && fail_count % 3 == 0; }

void DialogSelect::of_give_hint() {
    const char* name = kHintOrder[PRandom::below(3)];
    // There is a single draw: if the player owns none of the drawn booster, no hand appears and no
    // other booster is tried. The message is still shown and the hint still counts as given.
    if (g != nullptr && g->magic != nullptr && g->magic->of_get_magic(name)->own_count >= 1)
        of_play_auto_selected_hand(name);
    hint_shown = true;
    if (eng::Node* message = PUI::of_create_message_top(this, "text_tryusemagic"))
        if (g != nullptr) g->of_set_ui_by_country(message);
}

void DialogSelect::of_play_auto_selected_hand(const std::string& name) {
    if (g == nullptr || g->magic == nullptr) return;
    TiloMagicOneCsb* record = g->magic->of_get_magic(name);
    if (!record->select_enabled) return;
    eng::Node* holder = PUI::of_find_by_name(record->button, "node_hand_effect");
    if (holder == nullptr) return;
    eng::Node* hand = PUI::of_create_movie_by_csb_repeatforever(
        holder, "csb_symbol_spine1/help_hand/hand_click.csb", 0, 0, 0, 1);
    if (hand != nullptr) {
        hand->set_name(kHandName);
        // The hand removes itself after 3 s. The action runs on the hand, so the captured pointer
        // is used only while the hand exists.
        hand->run_action(eng::Sequence::create(
            eng::DelayTime::create(3),
            eng::CallFunc::create([hand] { hand->remove_from_parent(true); })));
    }
    show_node(find("panel_important_show"), true);
}

// The sender is closed whatever the outcome was, then the buttons are redrawn because the counts
// may have changed. Set-up already gives a hint that is due, so one follows here only if the fail
// count became due while the dialog was open.
void DialogSelect::doDialogAction(DialogPub* sender, DialogAction) {
    if (sender != nullptr) sender->of_close_dialog();
    of_refresh_magic();
    if (!hint_shown && g != nullptr && is_hint_due(g->fail_count)) of_give_hint();
}

// ---- play and close
// ------------------------------------------------------------------------------------

void DialogSelect::of_send(DialogAction action) {
    if (listener == nullptr) return;
    // The listener may close this dialog during the call, so nothing after it may use a member.
    // The click sound needs only the manager, and on_play and on_close make this call their last
    // step.
    listener->doDialogAction(this, action);
    play_sound(kClickSound);
}

void DialogSelect::on_play() {
    if (g == nullptr || g->magic == nullptr) return;
    // Lives are recalculated first so that the test below sees the current number.
    g->magic->of_cal_life();
    // This test stands before the play_pressed guard on purpose of order: with 0 lives and no free
    // time, the purchase dialog opens and play_pressed stays false, so play can be pressed again
    // afterwards. No listener is passed, so buying a life does not start the level by itself.
    if (!g->magic->is_life_free_time() && g->magic->pub_life < 1) {
        DialogBuyLife::make(this, 999, nullptr);
        return;
    }
    if (play_pressed) return;
    play_pressed = true;
    if (building_panel != nullptr) {
        // Actions on the panel's root are stopped before the panel object is deleted, so no queued
        // step can run against a deleted panel.
        if (building_panel->root != nullptr) building_panel->root->stop_all_actions();
        building_panel.reset();
    }
    of_send(DialogAction::kPlay);
}

void DialogSelect::on_play_video() {
    PFJava::of_set_page(kVideoPage);
    // Availability is asked again at the press, since it may have changed after the button was
    // shown.
    if (!PFJava::of_vedio_can_play()) return;
    PFJava::of_static_of_SarvoAnalysis_more_log("T0O", "I:propsGameBegin;R:1;S:1");
    // The first poll comes 0.1 s after the press. By then the video state must read 1, because any
    // other value ends the wait.
    run_action(eng::Sequence::create(eng::DelayTime::create(kPollSeconds),
                                     eng::CallFunc::create([this] { on_video_waiting(); })));
    PFJava::of_vedio_play();
    TiloAchievement::of_add_key("pub_save_key_achieve_count_ad");
    PFJava::of_static_call_umeng_use("vedio", 1, 10);
}

// State 1 means keep waiting and poll again in 0.1 s. State 2 also leaves the start gift request
// for the level scene, and every other state goes on without a gift. The state is set back to 0
// before play, and on_play still applies its life check.
void DialogSelect::on_video_waiting() {
    if (g == nullptr || g->magic == nullptr) return;
    if (g->magic->video_state == 1) {
        run_action(eng::Sequence::create(eng::DelayTime::create(kPollSeconds),
                                         eng::CallFunc::create([this] { on_video_waiting(); })));
        return;
    }
    if (g->magic->video_state == 2) g->start_gift = kStartGiftRequest;
    g->magic->video_state = 0;
    on_play();
}

void DialogSelect::on_close() {
    if (building_panel != nullptr) {
        if (building_panel->root != nullptr) building_panel->root->stop_all_actions();
        // Unlike the play path, closing lets the panel play its hide step before the object is
        // deleted.
        building_panel->of_play_hide();
        building_panel.reset();
    }
    of_send(DialogAction::kSelectClosed);
}

// ---- the win-streak treasure
// ------------------------------------------------------------------------------

void DialogSelect::of_treasure_start_show() {
    // The pop-up belongs to mode "001" only, and the treasure model decides whether the current
    // level should offer it.
    if (g == nullptr || g->mode_id != "001" || g->treasure == nullptr) return;
    if (!g->treasure->of_need_start(static_cast<int>(g->current_level))) return;
    const float scale = visible_area().width / 480;
    eng::Node* pop = PUI::of_create_dialog(this, kTreasureStart, 500, scale, 100);
    if (pop != nullptr) {
        g->of_set_ui_by_country(pop);
        pop->set_name(kTreasureStartName);
        bind_button(PUI::of_find_by_name(pop, "button_start_treasure"),
                    [this] { of_treasure_start_close(); });
    }
    g->of_track_function("n_treasure_start");
    play_sound("music/sound_dialog_out.mp3");
}

void DialogSelect::of_treasure_start_close() {
    if (eng::Node* pop = child_by_name(kTreasureStartName)) pop->remove_from_parent(true);
    if (g == nullptr || g->treasure == nullptr) return;
    // The treasure must be started before the map is opened, because of_treasure_map_show returns
    // at once unless a treasure is running.
    g->treasure->of_start_treasure();
    g->of_track_level(192, 0);
    of_treasure_map_show();
}

void DialogSelect::of_treasure_map_show() {
    if (g == nullptr || g->treasure == nullptr || !g->treasure->of_is_doing()) return;
    // The node name serves as the guard against a second map, so the name set below must stay the
    // same one that is looked up here.
    if (child_by_name(kTreasureMapName) != nullptr) return;
    play_sound("music/sound_gift_boxshow.mp3");
    const eng::Size size = visible_area();
    eng::Node* map = PUI::of_create_dialog(this, kTreasureMap, 5000, size.width / 480, 100);
    if (map == nullptr) return;
    g->of_set_ui_by_country(map);
    map->set_name(kTreasureMapName);
    map->set_position(0, 0);
    // This replaces the uniform scale from creation so the map fills the screen: 1080 x 1920 gives
    // 2.25 across and 2.4 down.
    map->setScale(size.width / 480, size.height / 800);
    bind_button(PUI::of_find_by_name(map, "button_close"), [this] { of_treasure_map_close(); });
    show_node(PUI::of_find_by_name(map, "button_play"), false);
    const int tier = g->treasure->of_get_gift();
    const int streak = g->treasure->level_succ_continue_count;
    for (int i = 1; i <= 5; ++i)
        if (auto* box = dynamic_cast<eng::Button*>(
                PUI::of_find_by_name(map, "button_box" + std::to_string(i))))
            box->set_enabled(i >= tier);
    for (int i = 1; i <= 15; ++i)
        if (auto* step = dynamic_cast<eng::Button*>(
                PUI::of_find_by_name(map, "button_step" + std::to_string(i))))
            step->set_enabled(i <= streak);
    // The countdown finds the map by name, so it can start only after the map has been named.
    of_treasure_map_refresh_timing();
    g->of_track_function("n_treasure_map_show");
}

// Writes the time left and schedules itself again after 1 s. The map is looked up afresh on each
// tick instead of being kept as a pointer, so the chain ends at the first tick that finds no map.
void DialogSelect::of_treasure_map_refresh_timing() {
    eng::Node* map = child_by_name(kTreasureMapName);
    if (map == nullptr || g == nullptr || g->treasure == nullptr) return;
    PUI::of_set_string(PUI::of_find_by_name(map, "label_treasure_time_left"),
                       g->treasure->of_get_time_left_string());
    run_action(eng::Sequence::create(eng::DelayTime::create(1), eng::CallFunc::create([this] {
                                         of_treasure_map_refresh_timing();
                                     })));
}

void DialogSelect::of_treasure_map_close() {
    if (eng::Node* map = child_by_name(kTreasureMapName)) map->remove_from_parent(true);
}
