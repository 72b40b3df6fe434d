// The follow-ups of a win around the win dialog: the level gift box, the win-streak display, the
// building task, the star chest, the photo piece, the sale offer and the building gift display at
// the end of the leave sequence.
#include "level/PanelFinish.h"

#include "engine/ActionEase.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Hide.h"
#include "engine/JumpTo.h"
#include "engine/LoadingBar.h"
#include "engine/Node.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Show.h"
#include "engine/Spawn.h"
#include "events/DialogPhoto.h"
#include "events/PanelBuildingLittle.h"
#include "events/TiloBuildingLittle.h"
#include "events/TiloPhotoCollect.h"
#include "events/TiloTreasure.h"
#include "foundation/ButtonBind.h"
#include "foundation/DialogPub.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogAskPlayerGetMoreAward.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/DialogBuyCoin1.h"
#include "frontend/DialogGiftShow.h"
#include "level/LayerGame.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

namespace {

constexpr long kSaleCoinsLimit = 899;  // more coins than this: no sale offer
// Handed to of_show_sale_dialog as its chance; no random draw is made in the panel itself.
constexpr float kSaleChance = 0.1f;

eng::Node* find(eng::Node* root, const std::string& name) {
    return PUI::of_find_by_name(root, name);
}

// A name that is not found is ignored, which lets callers loop over variants that a layout may not
// contain.
void set_visible(eng::Node* root, const std::string& name, bool visible) {
    if (eng::Node* node = find(root, name)) node->set_visible(visible);
}

// The box button of a building-task reward: box 0, 1 or 2 for the 2nd, 6th and 12th counted win.
int building_box_of_wins(int64_t wins) {
    // Only the exact counts match. Three wins give -1, so a box is reported on the win that earns
    // it and not again on the next.
    if (wins == 2) return 0;
    if (wins == 6) return 1;
    if (wins == 12) return 2;
    return -1;
}

}  // namespace

// ---- the level gift box ------------------------------------------------------------------------

void PanelFinish::of_succ_award_do() {
    // Decides whether a gift box comes before the win dialog. Every path that shows no box must
    // call of_init_succ, or the win would stop here.
    if (g == nullptr || g->achievement == nullptr) {
        of_init_succ();
        return;
    }
    // Mode "002" has its own series of boxes; all other modes share the plain one.
    const std::string kind = g->mode_id == "002" ? "succ_box_002" : "succ_box";
    // The data are reset for the current level before the entry is fetched, and the check below
    // compares that entry with the same level. Keep this order.
    g->achievement->of_reset_data(g->current_level);
    TiloAchievementOne* entry = g->achievement->of_get_last(kind);
    // The target has to equal the level just won. With a target of 20, a win of level 19 or 21
    // goes straight to the win dialog.
    if (entry == nullptr || entry->target != g->current_level || entry->awarded) {
        of_init_succ();
        return;
    }
    // The reward is granted before its dialog opens, so what follows is display and leaving the
    // dialog unclaimed costs the player nothing.
    g->of_achievement_award_do(*entry);
    of_show_gift_dialog(*entry);
}

// The entry is taken by value and copied again into the button's handler, so the dialog does not
// depend on the manager's pointer staying valid.
void PanelFinish::of_show_gift_dialog(TiloAchievementOne entry) {
    if (g == nullptr || layer_game == nullptr) return;
    eng::Node* dialog = PUI::of_create_dialog(layer_game, kGiftBoxLayout, 900, g->ui_scale, 105);
    if (dialog == nullptr) {
        of_init_succ();  // the reward is paid; without its layout the win dialog follows
        return;
    }
    g->of_set_ui_by_country(dialog);
    dialog->set_name(kGiftBoxName);
    // Stored for of_show_gift_result, which builds its text from this field and leaves its own
    // parameter unused.
    box_reward = entry.reward;
    set_visible(dialog, "sp_box_pub", false);
    // All variants are hidden first, so at most one box remains. Mode "001" shows the common box;
    // mode "002" with id 3 shows sp_box_3, and an id outside 0 to 4 shows none.
    for (int i = 0; i <= 4; ++i) set_visible(dialog, "sp_box_" + PF::tostring(i), false);
    if (g->mode_id == "001") set_visible(dialog, "sp_box_pub", true);
    if (g->mode_id == "002" && entry.id >= 0 && entry.id <= 4)
        set_visible(dialog, "sp_box_" + PF::tostring(entry.id), true);
    of_bind_button(dialog, "button_clame", [this, entry] { of_show_gift_result(entry); });
    g->play_sound("music/sound_gift_boxshow.mp3");
}

void PanelFinish::of_show_gift_result(TiloAchievementOne) {
    // A second press would open a second gift display, so gift_claimed lets the first one through
    // alone.
    if (gift_claimed || g == nullptr || layer_game == nullptr) return;
    gift_claimed = true;
    // Just the inner panel is hidden. The dialog itself stays until of_show_gift_close removes it.
    set_visible(layer_game->child_by_name(kGiftBoxName), "panel_pub", false);
    g->pending_string = "HAVE_AWARD" + box_reward;
    // This panel is the listener of two gift displays, this one and the building gift, and the
    // field tells which of them is open. It is set before the display is made.
    gift_source = "succ_box";
    if (DialogGiftShow::make(layer_game, 999, this) == nullptr) {
        // No display to close: go on as its close would.
        gift_source.clear();
        of_show_gift_close();
        of_init_succ();
    }
}

void PanelFinish::of_show_gift_close() {
    if (layer_game != nullptr) PUI::of_remove_now(layer_game->child_by_name(kGiftBoxName));
}

// ---- the win streak ----------------------------------------------------------------------------

void PanelFinish::of_treasure_get_show() {
    // Shown by of_init_succ when the streak has reached a higher tier. Closing it calls
    // of_init_succ a second time to build the win dialog.
    if (g == nullptr || layer_game == nullptr) return;
    eng::Node* dialog =
        PUI::of_create_dialog_with_start_end(layer_game, kTreasureLayout, 999, 1, 0, 100);
    // Going back to of_init_succ does not loop: streak_handled is already set there, so the second
    // call skips the streak.
    if (dialog == nullptr) {
        of_init_succ();
        return;
    }
    dialog->set_position(0, 0);
    // Width and height are scaled separately, unlike the other dialogs here, which take one common
    // scale.
    dialog->setScale(g->scale_x, g->scale_y);
    g->of_set_ui_by_country(dialog);
    dialog->set_name(kTreasureName);
    of_bind_button(dialog, "button_close_treasure", [this] { of_treasure_get_close(); });
    const int tier = g->treasure != nullptr ? g->treasure->of_get_gift() : 0;
    // Tier 3 leaves node_box3 visible and hides the other four. Without a streak manager the tier
    // is 0 and no box shows.
    for (int i = 1; i <= 5; ++i) set_visible(dialog, "node_box" + PF::tostring(i), i == tier);
    g->play_sound("music/sound_gift_boxshow.mp3");
}

void PanelFinish::of_treasure_get_close() {
    if (layer_game == nullptr) return;
    eng::Node* dialog = layer_game->child_by_name(kTreasureName);
    // After the first press the dialog is gone, so a repeated press stops here instead of building
    // a second win dialog.
    if (dialog == nullptr) return;
    PUI::of_remove_now(dialog);
    of_init_succ();
}

// ---- what a fresh win dialog adds --------------------------------------------------------------

void PanelFinish::of_init_succ_follow_ups() {
    // Needs node_result, so of_init_succ calls it after the dialog has been built.
    if (g == nullptr || node_result == nullptr) return;
    // Read once, before anything below is counted, so that the building task, the star and the
    // photo piece all act on the same answer.
    const bool first = first_win();
    // The building task counts the first win of a level in its window.
    TiloBuildingLittle* building = g->building_little.get();
    // The test for an existing building_panel keeps one win from being counted twice, should this
    // method run again.
    if (building != nullptr && building->of_is_in_task() && first && building_panel == nullptr) {
        // The reward is credited at once but shown much later: on_next_do_post takes the same text
        // for the gift display and must not pay it again.
        building_reward = building->of_add_level_passed();
        if (!building_reward.empty() && g->magic != nullptr)
            g->magic->of_award_by_string(building_reward);
        building_panel = new PanelBuildingLittle(layer_game);
        // Read after of_add_level_passed, so the stage shown includes this win.
        const int wins = static_cast<int>(building->level_passed);
        building_panel->of_set_stage(wins, true);
        const int box = building_box_of_wins(wins);
        // A win that earns a box makes its button pulse without end: the 6th counted win gives box
        // 1, so button_box1 swings between 1.6 and 1.3 times its size.
        if (box >= 0) {
            if (eng::Node* button = find(building_panel->root, "button_box" + PF::tostring(box))) {
                button->run_action(eng::RepeatForever::create(eng::Sequence::create(
                    eng::ScaleTo::create(0.2f, 1.6f), eng::ScaleTo::create(0.2f, 1.3f))));
            }
        }
    }
    // The star chest: collecting is read before this win's star is counted.
    if (eng::Node* box = find(node_result, "node_award_box")) {
        // Bound even while the button is hidden, because of_refresh_award_box merely switches its
        // visibility.
        of_bind_button(box, "button_open_box", [this] { on_award_box_open(); });
        PUI::of_play_node_csb_action(node_result, "node_award_box",
                                     "csb_ui_awardbox/node_box_button.csb", true);
    }
    // This refresh draws the bar with the old count. The star is added right after, and the second
    // refresh, when the flying star lands, makes the bar move.
    const bool collecting = of_refresh_award_box();
    if (first) {
        TiloAchievement::of_add_key(TiloAchievement::kCountStars);
        // A chest that is already full or not there gets no flying star, though the star has been
        // counted all the same.
        if (collecting) {
            node_result->run_action(eng::Sequence::create(
                eng::DelayTime::create(1.2f),
                eng::CallFunc::create([this] { of_play_award_box_star_begin(); })));
        }
        of_later(1.0f, &PanelFinish::of_photo_award_dialog);
    }
    // Unlike the star and the photo piece, the sale offer is also tried on a win that is not the
    // level's first.
    of_later(1.0f, &PanelFinish::of_show_coin_buy);
}

// ---- the star chest ----------------------------------------------------------------------------

bool PanelFinish::of_refresh_award_box() {
    // Draws the star chest from the saved count and returns true while stars are still missing. A
    // missing chest, one already awarded and a full one all return false.
    if (node_result == nullptr || g == nullptr || g->achievement == nullptr) return false;
    eng::Node* box = find(node_result, "node_award_box");
    if (box == nullptr) return false;
    TiloAchievementOne* entry = g->achievement->of_get_last("star");
    // With no open chest left the whole node is hidden, not just its button.
    if (entry == nullptr || entry->awarded) {
        box->set_visible(false);
        return false;
    }
    const int64_t stars = TiloAchievement::of_load_key(TiloAchievement::kCountStars);
    // Progress is measured between the entry's own start and target, so the total star count need
    // not be reset from one chest to the next.
    const AwardBoxProgress bar = finish_award_box_progress(stars, entry->from, entry->target);
    if (auto* loading = dynamic_cast<eng::LoadingBar*>(find(box, "loadingbar_progress")))
        loading->set_percent(bar.percent());
    PUI::of_set_string(find(box, "label_current"), PF::tostring(bar.shown));
    PUI::of_set_string(find(box, "label_needed"), PF::tostring(bar.needed));
    eng::Node* open = find(box, "button_open_box");
    eng::Node* frame = find(box, "sp_doing_frame");
    // Frame and open button exclude each other. While collecting the frame shows; once the chest
    // is full and its button already visible, the button simply stays.
    if (bar.collecting || (open != nullptr && open->visible())) {
        if (frame != nullptr) frame->set_visible(bar.collecting);
        if (open != nullptr) open->set_visible(!bar.collecting);
        return bar.collecting;
    }
    // Full, its open button still hidden: the button comes a second later.
    if (frame != nullptr)
        frame->run_action(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::Hide::create()));
    if (open != nullptr)
        open->run_action(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::Show::create()));
    return false;
}

// Flies a star from the win effect to the chest and leaves the redrawing of the bar to
// of_play_award_box_star_end.
void PanelFinish::of_play_award_box_star_begin() {
    eng::Node* start = find(node_result, "node_pos_sp_start1");
    eng::Node* effect = find(node_result, "node_win_effect");
    if (start == nullptr || effect == nullptr) return;
    // The star becomes a child of the start node, so the effect's place is converted into that
    // node's space. The flight then ends at (0, 0), the node's own origin.
    const eng::Vec2 from =
        start->convert_to_node_space(effect->convert_to_world_space(eng::Vec2()));
    eng::Node* star = PUI::of_create_movie_by_csb_retain(
        start, "csb_effect1/effect_win_star_add.csb", from.x, from.y, 9, 1);
    // Without the movie there is no flight to wait for, so the end is called directly and the bar
    // still gets its new star.
    if (star == nullptr) {
        of_play_award_box_star_end();
        return;
    }
    // Jump, shrinking and one full turn run together for 1.2 s; the callback follows when they are
    // done.
    star->run_action(eng::Sequence::create(
        eng::Spawn::create(
            eng::ActionEase::create(eng::JumpTo::create(1.2f, eng::Vec2(0, 0), 50, 1),
                                    eng::ActionEase::Curve::kQuadraticIn),
            eng::ScaleTo::create(1.2f, 0.25f), eng::RotateBy::create(1.2f, 360)),
        eng::CallFunc::create([this] { of_play_award_box_star_end(); })));
}

void PanelFinish::of_play_award_box_star_end() {
    if (g != nullptr) g->play_sound("music/sound_awardbox_addstar.mp3");
    if (eng::Node* start = find(node_result, "node_pos_sp_start1"))
        PUI::of_create_movie_by_csb_once(start, "csb_effect1/effect_win_particle.csb", 0, 0, 10,
                                         0.5f);
    // Draws the star counted in of_init_succ_follow_ups. If it fills the chest, this call starts
    // the delayed change from frame to open button.
    of_refresh_award_box();
}

void PanelFinish::on_award_box_open() {
    if (g == nullptr || g->achievement == nullptr || layer_game == nullptr) return;
    TiloAchievementOne* entry = g->achievement->of_get_last("star");
    if (entry == nullptr || entry->awarded) return;  // nothing left to open
    // Copied before the grant, so the text for the display does not depend on what the grant does
    // to the entry.
    const std::string reward = entry->reward;
    g->of_achievement_award_do(*entry);
    // Looks the chest up again after the grant: it shows the next one, or hides the node when none
    // is open.
    of_refresh_award_box();
    g->pending_string = reward;
    DialogAwardBox::make_with_callback(layer_game, 999, [this] {
        if (is_live()) on_award_box_open_next();
    });
}

// The offer of a further reward is optional. If a video is pending or none can play, nothing opens
// and the win dialog stays as it is.
void PanelFinish::on_award_box_open_next() {
    PFJava::of_set_page("StarChest");
    if (layer_game != nullptr && !VideoPoll::is_pending() && PFJava::of_vedio_can_play())
        DialogAskPlayerGetMoreAward::make(layer_game, 999, nullptr);
}

// ---- the photo piece ---------------------------------------------------------------------------

void PanelFinish::of_photo_award_dialog() {
    // Asks the album for this win's piece. An empty name means there is none, and the method ends
    // without a dialog.
    if (g == nullptr || g->photo_collect == nullptr || layer_game == nullptr) return;
    TiloPhotoCollect* album = g->photo_collect.get();
    const std::string piece = album->of_get_award_piece_png();
    if (piece.empty()) return;
    // The number in the event is how many photos have been started: completing the current one
    // with three started reports n_photo_3_collect.
    if (album->of_is_current_done())
        g->of_track_function("n_photo_" + PF::tostring(album->started_photos.size()) + "_collect");
    eng::Node* dialog = PUI::of_create_dialog(layer_game, kPhotoLayout, 1999, g->ui_scale, 45);
    if (dialog == nullptr) return;
    dialog->set_name(kPhotoName);
    g->of_set_ui_by_country(dialog);
    if (eng::Node* holder = find(dialog, "node_pos_photo_piece")) {
        // sp_demo marks where the piece belongs. Its position is taken over and the marker hidden;
        // if it is missing, the piece sits at the holder's origin.
        eng::Node* demo = find(holder, "sp_demo");
        const eng::Vec2 at = demo != nullptr ? demo->position() : eng::Vec2();
        if (demo != nullptr) demo->set_visible(false);
        PUI::of_create_sprite_by_position(holder, at.x, at.y, piece, 1);
    }
    of_bind_button(dialog, "button_close", [this] { of_photo_award_dialog_close(); });
    of_bind_button(dialog, "button_open", [this] { of_photo_award_dialog_open(); });
    g->of_track_function("n_photo_collect_piece");
    g->play_sound("music/sound_gift_get.mp3");
}

void PanelFinish::of_photo_award_dialog_close() {
    // The dialog is hidden and stays a child of the game layer, where of_photo_award_dialog_open
    // finds it by name in the same way.
    if (layer_game != nullptr) set_visible(layer_game, kPhotoName, false);
}

void PanelFinish::of_photo_award_dialog_open() {
    if (g == nullptr || layer_game == nullptr) return;
    set_visible(layer_game, kPhotoName, false);
    // The photo's name travels through pending_string, as make has no argument for it, so it is
    // set before the call.
    if (g->photo_collect != nullptr) g->pending_string = g->photo_collect->current_photo;
    DialogPhoto::make(layer_game, 1999, nullptr);
}

// ---- the sale offer ----------------------------------------------------------------------------

void PanelFinish::of_show_coin_buy() {
    if (g == nullptr || g->magic == nullptr || layer_game == nullptr) return;
    // A wallet of 899 still qualifies, 900 does not. Award coins waiting for the next button are
    // not in the wallet yet and do not count.
    if (g->magic->pub_money1 > kSaleCoinsLimit) return;
    DialogBuyCoin1::of_show_sale_dialog(layer_game, nullptr, kSaleChance);
}

// ---- the building gift at the end of the leave sequence ----------------------------------------

void PanelFinish::on_next_do_post() {
    // Ends the leave sequence by way of the building gift, if this win earned one, or directly
    // with on_finish_show_competition.
    if (node_result != nullptr) node_result->set_visible(false);
    // The reward text is filled by of_init_succ_follow_ups when this win was counted and brought
    // something, so the gift needs both it and the panel, and mode "001".
    const bool gift = building_panel != nullptr && !building_reward.empty() && g != nullptr &&
                      g->mode_id == "001";
    if (!gift) {
        on_finish_show_competition();
        return;
    }
    const int64_t wins = g->building_little != nullptr ? g->building_little->level_passed : 0;
    // The same count as in the follow-ups leads to the same button: 12 wins give box 2, the last
    // one, which alone is tracked.
    const int box = building_box_of_wins(wins);
    if (box == 2) g->of_track_level(153, 0);
    if (box >= 0) {
        if (eng::Node* button = find(building_panel->root, "button_box" + PF::tostring(box))) {
            // The button disappears 0.6 s later while on_box runs at once, so the two overlap.
            button->run_action(
                eng::Sequence::create(eng::DelayTime::create(0.6f), eng::Hide::create()));
        }
        building_panel->on_box(box);
    }
    // For display only; the reward went to the player when the win dialog was built.
    g->pending_string = "HAVE_AWARD" + building_reward;
    gift_source = "building_award";
    // Normally the closing of the display carries the sequence on. If it could not be made, the
    // source is cleared and the next step is called here, or the sequence would stop.
    if (DialogGiftShow::make(layer_game, 999, this) == nullptr) {
        gift_source.clear();
        on_finish_show_competition();
    }
}
