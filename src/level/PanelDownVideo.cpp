// The bottom panel's rewarded videos. The free-coins button pays 30 coins for a video and pays
// them when the video starts, whatever its outcome. The gift box, enabled once the board has
// flown it onto the panel, holds one gift per attempt, chosen at the first tap: 30 coins paid
// here, or a line or bomb tool that the board places at its next turn end.
#include "level/PanelDown.h"

#include "engine/Bridge.h"
#include "engine/Button.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/RepeatForever.h"
#include "engine/RotateTo.h"
#include "engine/Sequence.h"
#include "engine/SkeletonNode.h"
#include "foundation/ButtonBind.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/DialogGiftShow.h"
#include "level/LayerGame.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "play/PanelGame.h"

#include <string>

namespace {

constexpr char kFreeCoinsButton[] = "button_freecoins";
constexpr char kGiftButton[] = "button_video_box_gaming";
constexpr char kGiftSpineParent[] = "node_spine_parent";
constexpr char kGiftSkeleton[] = "spine_lihe_panel_down";
constexpr char kOfferLayout[] = "csb_ui999/dialog_ad_gift.csb";
constexpr char kOfferName[] = "nodecsb_dialog_ad_gift";
constexpr char kGiftPage[] = "packageReward";
// This award text carries its own 30 beside kVideoCoins, the amount added to the wallet. Change
// both together, or the gift display is handed a different sum from the one paid.
constexpr char kCoinsAward[] = "HAVE_AWARDcoin_big,30";
constexpr char kClickSound[] = "music/sound_button_clicked.mp3";
constexpr int kVideoCoins = 30;
constexpr int kOfferOpenEnd = 30;
constexpr int kTopZ = 999;

// Gives null both when no node has the name and when the node found is not a button, because
// dynamic_cast maps either case to null. Callers test the result before use.
eng::Button* find_button(eng::Node* root, const char* name) {
    return dynamic_cast<eng::Button*>(PUI::of_find_by_name(root, name));
}

// The usage records every started or answered in-level video sends.
void track_video(const char* record) {
    g->of_track_function("n_video_all");
    g->of_track_function(record);
    PFJava::of_static_call_umeng_use("vedio", 1, 100);
}

// The coins are added and saved before the gift display is created, so the payment does not depend
// on how or whether that display ends. The award text has to be in pending_string before the
// dialog is made.
void pay_coins_and_show(LayerGame* layer) {
    g->magic->pub_money1 += kVideoCoins;
    g->magic->of_save();
    g->pending_string = kCoinsAward;
    DialogGiftShow::make(layer, kTopZ, nullptr);
}

}  // namespace

// Returns 0 for coins, 4 for the bomb, 1 or 2 for the line tool. A success run gives coins, as
// does a state with both at most 10 moves and at most 30 seconds left: 10 and 30 give 0, but 10
// and 31 go on to the draws. There the first draw picks 2 when even and 1 when odd, then a second
// draw with both low bits clear replaces either with 4. With uniform draws that is 3/8, 3/8 and
// 1/4.
int panel_down_choose_gift_kind(bool success_run, long long moves_left, long long seconds_left) {
    if (success_run || (moves_left <= 10 && seconds_left <= 30)) return 0;
    int kind = 1;
    if (PRandom::next() % 2 == 0) kind = 2;
    if ((PRandom::next() & 3) == 0) kind = 4;
    return kind;
}

void PanelDown::of_init_videos() {
    if (g == nullptr) return;
    eng::Button* coins = of_bind_button(node_root, kFreeCoinsButton, [this] { on_freecoins(); });
    // The button stays hidden unless a video is ready and the count is below the set-up limit. A
    // missing button skips this block alone; the gift box is still prepared.
    if (coins != nullptr) {
        coins->set_visible(false);
        if (PFJava::of_vedio_can_play() && g->video_count < kMaxVideosAtSetUp) {
            coins->set_visible(true);
            g->of_track_function("n_video_gaming_button");
        }
        // The wobble is started even for a hidden button, so one that of_freecoins_state_refresh
        // shows later has it already. One round lasts 5.3 s: a 5 s rest and three turns of 0.1 s,
        // the last back to 0.
        coins->run_action(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(5), eng::RotateTo::create(0.1f, -10),
            eng::RotateTo::create(0.1f, 10), eng::RotateTo::create(0.1f, 0))));
    }

    eng::Button* box = of_bind_button(node_root, kGiftButton, [this] { on_clicked_gift_box(); });
    if (box == nullptr) return;
    // Disabled, and with its skeleton's parent hidden below, until the box has arrived on the
    // panel; before that a tap must not fix the gift.
    box->set_enabled(false);
    eng::Node* parent = PUI::of_find_by_name(box, kGiftSpineParent);
    if (parent == nullptr) return;
    if (eng::SkeletonNode* gift =
            eng::SkeletonNode::create_with_file("spine/ad/lihe.json", "spine/ad/lihe.atlas", 1)) {
        gift->set_position(0, 0);
        gift->set_animation(0, "act_normal", true);
        gift->set_name(kGiftSkeleton);
        parent->add_child(gift);
    }
    parent->set_visible(false);
}

void PanelDown::on_freecoins() {
    eng::Node* button = PUI::of_find_by_name(node_root, kFreeCoinsButton);
    if (button == nullptr || g == nullptr || g->magic == nullptr) return;
    // Hidden before anything is paid, so a quick second tap cannot collect the coins again. The
    // refresh 0.1 s later decides whether it comes back.
    button->set_visible(false);
    // One video at a time: an offer still waiting for its answer keeps the platform busy.
    if (VideoPoll::is_pending() || !PFJava::of_vedio_can_play()) return;
    // The action belongs to the button, and its delayed refresh reads video_count after the
    // increment below, so the video just started already counts towards the limit.
    button->run_action(
        eng::Sequence::create(eng::DelayTime::create(0.1f),
                              eng::CallFunc::create([this] { of_freecoins_state_refresh(); })));
    PFJava::of_vedio_play();

    // Paid when the video starts, whatever its outcome.
    ++g->video_count;
    g->magic->pub_money1 += kVideoCoins;
    g->magic->of_save();
    PFJava::of_static_call_umeng_use("vedio", 1, 100);
    g->of_track_function("n_video_all");
    g->of_track_function("n_video_gaming");
    TiloAchievement::of_add_key(TiloAchievement::kCountAd);
    g->play_sound(kClickSound);
    g->pending_string = kCoinsAward;
    DialogGiftShow::make(layer_game, kTopZ, nullptr);
}

// Takes the video's readiness and the count afresh at each call and sets visibility both ways, so
// it can hide the button as well as show it. The limit here is a separate constant from the one
// used at set-up.
void PanelDown::of_freecoins_state_refresh() {
    eng::Node* button = PUI::of_find_by_name(node_root, kFreeCoinsButton);
    if (button == nullptr || g == nullptr) return;
    button->set_visible(PFJava::of_vedio_can_play() && g->video_count < kMaxVideosOnRefresh);
}

void PanelDown::on_clicked_gift_box() {
    if (layer_game == nullptr || layer_game->panel_game == nullptr || g == nullptr) return;
    PanelGame& board = *layer_game->panel_game;
    // A kind of -1 means that no gift is chosen yet. Once drawn, the kind stays on the board, so
    // closing the offer and tapping again, or retrying after an unrewarded video, cannot redraw
    // it.
    if (board.gift_box_kind == -1)
        board.gift_box_kind =
            panel_down_choose_gift_kind(board.succ_running, static_cast<long long>(g->moves_left),
                                        static_cast<long long>(g->time_left));
    const auto answer =
        eng::Bridge::call_long(PFJava::kClassPath, "of_can_show_reward_ui", PFJava::kLong);
    // A present answer other than 1 starts the video directly. An answer of 1, or none at all when
    // the call fails, opens the offer dialog first.
    if (answer.has_value() && *answer != 1)
        on_video_box_ad();
    else
        of_ad_gift_show();
}

void PanelDown::of_ad_gift_show() {
    if (layer_game == nullptr || g == nullptr) return;
    const float scale = g->ui_scale > 0 ? g->ui_scale : 1;
    eng::Node* offer = PUI::of_create_dialog(layer_game, kOfferLayout, 0, scale, kOfferOpenEnd);
    if (offer == nullptr) return;
    g->of_set_ui_by_country(offer);
    offer->set_name(kOfferName);
    of_bind_button(offer, "button_close", [this] { of_ad_gift_close(); });
    of_bind_button(offer, "button_play", [this] { on_video_box_ad(); });
    // The picture follows the kind already stored on the board: 4 shows the bomb, 0 the coins, and
    // 1 and 2 share the line picture. All three are hidden first so that one at most remains
    // visible. Without a board the coins are shown.
    const int kind = layer_game->panel_game != nullptr ? layer_game->panel_game->gift_box_kind : 0;
    for (const char* name : {"bomb_reward", "line_reward", "coin_reward"})
        if (eng::Node* picture = PUI::of_find_by_name(offer, name)) picture->set_visible(false);
    const char* shown = kind == 4 ? "bomb_reward" : (kind == 0 ? "coin_reward" : "line_reward");
    if (eng::Node* picture = PUI::of_find_by_name(offer, shown)) picture->set_visible(true);
    offer->set_local_z_order(kTopZ);
}

void PanelDown::of_ad_gift_close() {
    if (layer_game == nullptr) return;
    // The offer is looked up by name, so this also works when the video was started without one:
    // nothing is removed and the click sound still plays.
    if (eng::Node* offer = layer_game->child_by_name(kOfferName)) offer->remove_from_parent(true);
    if (g != nullptr) g->play_sound(kClickSound);
}

void PanelDown::on_video_box_ad() {
    if (layer_game == nullptr || g == nullptr) return;
    eng::Button* box = find_button(node_root, kGiftButton);
    PFJava::of_set_page(kGiftPage);
    if (VideoPoll::is_pending() || !PFJava::of_vedio_can_play()) return;
    // Reached once a video can start; a refusal above leaves the box enabled and any offer open.
    // From here the box takes no taps until the answer, which enables it again if there was no
    // reward.
    if (box != nullptr) box->set_enabled(false);
    ++g->video_count;
    VideoPoll::of_track_started(kGiftPage);
    // The poll keeps the scene alive and reaches the panel through it: the scene may close, and
    // delete its panels, before the video answers.
    LayerGame* layer = layer_game;
    VideoPoll::of_start(layer, [layer](bool rewarded) {
        if (layer->panel_down != nullptr) layer->panel_down->on_video_box_ad_waiting(rewarded);
    });
    track_video("n_video_gaming_box");
    TiloAchievement::of_add_key(TiloAchievement::kCountAd);
}

void PanelDown::on_video_box_ad_waiting(bool rewarded) {
    if (layer_game == nullptr || layer_game->panel_game == nullptr || g == nullptr) return;
    PanelGame& board = *layer_game->panel_game;
    of_ad_gift_close();
    eng::Button* box = find_button(node_root, kGiftButton);
    if (!rewarded) {
        if (box != nullptr) box->set_enabled(true);  // the player may try again; the kind stays
    } else if (board.gift_box_kind >= 1) {
        // A tool is not placed here. The flag leaves it to the board, and do_clear is started at
        // once when touch is free; under a touch lock the flag simply waits. The box stays
        // disabled in this branch.
        board.video_gift_pending = true;
        if (!board.touch_lock) board.do_clear(0);
    } else {
        const std::string guid = PFJava::of_get_guid_current();
        std::string level = PF::read_string("last_finish_gamelevel");
        if (level.empty()) level = "0";
        // The record is written before the coins are paid, so it adds them to the balance itself:
        // a wallet of 120 is logged as A:150. Moving the payment above this call would count the
        // 30 twice.
        PFJava::of_static_of_SarvoAnalysis_more_log(
            "T0G", "U:" + (guid.empty() ? std::string(" ") : guid) + ";M:0;G:" + level +
                       ";E:3;I:1;C:" + std::to_string(kVideoCoins) +
                       ";A:" + std::to_string(g->magic->pub_money1 + kVideoCoins) + ";O:0");
        pay_coins_and_show(layer_game);
        if (box != nullptr) box->set_visible(false);
    }
    ++g->video_count;
    track_video("n_video_gaming_box");
}
