// The result panel's creation, its screen hub, the fail dialog, the leave sequence of a win, the
// outcomes of the dialogs it opens, and the pure rules the other files use.
#include "level/PanelFinish.h"

#include "board/TiloTarget.h"
#include "engine/Audio.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/FadeOut.h"
#include "engine/Hide.h"
#include "engine/MoveBy.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/SkeletonNode.h"
#include "events/DialogCompetitionResult.h"
#include "events/PanelBuildingLittle.h"
#include "events/TiloCompetition.h"
#include "foundation/ButtonBind.h"
#include "foundation/DialogPub.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "frontend/DialogRate.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "level/PanelUp.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"
#include "manager/TiloStage.h"
#include "manager/TiloTask.h"
#include "manager/TiloUser.h"
#include "play/PanelGame.h"

#include <algorithm>
#include <cstdlib>

const char* const PanelFinish::kFailLayout = "csb_ui999/dialog_fail.csb";
const char* const PanelFinish::kWinLayout = "csb_ui999/dialog_succ.csb";
const char* const PanelFinish::kVideoBoxLayout = "csb_ui999/dialog_finish_show_video_box.csb";
const char* const PanelFinish::kVideoBoxName = "csb_dialog_finish_show_video_box";
const char* const PanelFinish::kHardLayout = "csb_ui999/dialog_hardlevel_success.csb";
const char* const PanelFinish::kHardName = "nodecsb_dialog_hardlevel_success";
const char* const PanelFinish::kGiftBoxLayout = "csb_ui999/dialog_succ_box_gift.csb";
const char* const PanelFinish::kGiftBoxName = "dialog_succ_box_gift";
const char* const PanelFinish::kTreasureLayout = "csb_ui_treasure/dialog_treasure_get.csb";
const char* const PanelFinish::kTreasureName = "nodecsb_dialog_treasure_get";
const char* const PanelFinish::kPhotoLayout = "csb_ui_photo/dialog_photo_get_piece.csb";
const char* const PanelFinish::kPhotoName = "csbnode_dialog_photo_get_piece";

namespace {

constexpr int kNoAdvertLevel = 7;  // the level of the first tutorial run: no full-screen advert

// The character skeleton under `holder` with `animation` looped, in the boss skin on a boss level.
void add_girl(eng::Node* holder, const char* animation) {
    // Without a holder or loaded skeleton data the dialog simply has no character. With no stage
    // data the level counts as an ordinary one and gets skin1.
    if (holder == nullptr || g == nullptr || g->girl_skeleton == nullptr) return;
    eng::SkeletonNode* girl = eng::SkeletonNode::create_with_data(g->girl_skeleton);
    if (girl == nullptr) return;
    girl->set_position(0, 0);
    girl->set_animation(0, animation, true);
    holder->add_child(girl, 0);
    const bool boss = g->stage != nullptr && g->stage->of_is_boss_stage(g->current_level);
    girl->set_skin(boss ? "skin2" : "skin1");
}

// The delay is an action on the node, so the step is tied to that node's life, unlike of_later,
// which schedules on the level scene. A null node drops the step.
void run_after(eng::Node* node, float delay, std::function<void()> step) {
    if (node == nullptr) return;
    node->run_action(eng::Sequence::create(eng::DelayTime::create(delay),
                                           eng::CallFunc::create(std::move(step))));
}

}  // namespace

// ---- pure rules ------------------------------------------------------------------------------

std::vector<int64_t> finish_coin_chunks(int64_t award) {
    std::vector<int64_t> chunks;
    if (award < 1) return chunks;
    const int64_t chunk = std::max<int64_t>(award / 10, 1);
    for (int64_t left = award; left > 0; left -= std::min(chunk, left))
        chunks.push_back(std::min(chunk, left));
    return chunks;
}

// Leading digits are enough: "12abc" counts as 12, while text without a number, or a negative
// value, counts as 0. With "12" stored, level 9 returns 12 and level 13 returns 13. Passing level
// 0 therefore reads the stored progress without raising it.
int64_t finish_passed_level(const std::string& stored, int64_t level) {
    int64_t current = 0;
    if (!stored.empty()) {
        char* end = nullptr;
        const long long value = std::strtoll(stored.c_str(), &end, 10);
        if (end != stored.c_str() && value > 0) current = value;
    }
    return std::max(current, level);
}

// With stars 14, base 10 and target 20 the bar is 5 of 11 and still collecting; at 20 stars it is
// 11 of 11 and complete. Stars below the base give 0 shown. A target at or below the base gives
// needed 1, so percent() never divides by zero. Stars above the target are not capped: 22 gives 13
// of 11.
AwardBoxProgress finish_award_box_progress(int64_t stars, int64_t base, int64_t target) {
    AwardBoxProgress bar;
    const int64_t p = std::max<int64_t>(stars - base, -1);
    const int64_t n = std::max<int64_t>(target - base, 0);
    bar.shown = p + 1;
    bar.needed = n + 1;
    bar.collecting = p < n;
    return bar;
}

// The balance passed in must already include the coins, as nothing is added here. Player abc,
// level 12, 60 coins and a balance of 200 give "U:abc;M:0;G:12;E:3;I:1;C:60;A:200;O:0".
std::string finish_hard_grant_record(const std::string& player, int64_t level, int64_t coins,
                                     int64_t wallet_after) {
    return "U:" + player + ";M:0;G:" + PF::tostring(level) + ";E:3;I:1;C:" + PF::tostring(coins) +
           ";A:" + PF::tostring(wallet_after) + ";O:0";
}

// ---- creation and the screen hub ---------------------------------------------------------------

PanelFinish::PanelFinish(LayerGame* game) : layer_game(game) {
    // The outcome is read once, before the first screen is built, and the adverts, page names and
    // screens below all depend on it. Missing level data counts as a fail.
    passed = g != nullptr && g->target != nullptr && g->target->is_passed();
    const int64_t level = g != nullptr ? g->current_level : 0;
    // When the advert is skipped, full_ad_requested stays false, and on_fail_continue then leaves
    // out its own advert call too.
    if (level != kNoAdvertLevel) {
        PFJava::of_static_call_pubfun_void(passed ? "of_show_full_ad_0_succ"
                                                  : "of_show_full_ad_0_fail");
        full_ad_requested = true;
    }
    // The page is switched to the video page for the readiness question and then to the result
    // page, so the order of these calls matters.
    PFJava::of_satcic_track_new_set_page(passed ? "video_finish_dialog_succ"
                                                : "video_finish_dialog_fail");
    PFJava::of_set_page("packageReward");
    const bool video_ready = PFJava::of_vedio_can_play();
    PFJava::of_satcic_track_new_set_page(passed ? "LayerGame_succing" : "LayerGame_failing");
    const bool even = PRandom::next() % 2 == 0;
    const PanelGame* board = game != nullptr ? game->panel_game.get() : nullptr;
    // The video box comes first when the board has it ready, the draw is even and a video can
    // play, so about half of the eligible results show it. Otherwise the hub opens directly.
    if (board != nullptr && board->video_box_ready && even && video_ready)
        of_init_ui_show_gaming_video_box();
    else
        of_init_ui();
    if (g != nullptr && g->user != nullptr) g->user->of_save();
}

PanelFinish::~PanelFinish() { delete building_panel; }

// Comparing the scene's pointer with this panel also rejects a panel that the scene has not taken
// over yet or has replaced by another one.
bool PanelFinish::is_live() const {
    return layer_game != nullptr && !layer_game->closing() &&
           layer_game->panel_finish.get() == this;
}

void PanelFinish::of_later(float delay, void (PanelFinish::*step)()) {
    if (layer_game == nullptr) return;
    // The panel is tested when the step fires, not when it is scheduled. A step requested while
    // the constructor is still running can thus run once the scene holds the panel.
    layer_game->of_run_step(delay, [this, step] {
        if (is_live()) (this->*step)();
    });
}

bool PanelFinish::first_win() const { return g != nullptr && g->level_never_passed; }

// The hub can run more than once for one panel, as after an offer that came before the result.
// hard_offer_shown and per_panel_counted_ keep a later pass from repeating the offer and the
// counters.
void PanelFinish::of_init_ui() {
    if (g == nullptr || layer_game == nullptr) return;
    PFJava::of_set_page("packageReward");
    // The board and both panels are hidden so that the result stands alone. Each is tested
    // separately, since a missing one must not keep the others visible.
    if (layer_game->panel_game != nullptr && layer_game->panel_game->node_board != nullptr)
        layer_game->panel_game->node_board->set_visible(false);
    if (layer_game->panel_up != nullptr && layer_game->panel_up->node_root != nullptr)
        layer_game->panel_up->node_root->set_visible(false);
    if (layer_game->panel_down != nullptr && layer_game->panel_down->node_root != nullptr)
        layer_game->panel_down->node_root->set_visible(false);
    const int64_t level = g->current_level;
    if (passed) {
        const std::string stored = PF::read_string("passed_lv");
        const int64_t before = finish_passed_level(stored, 0);
        // Progress is written and reported only when it rises: with 12 stored, winning level 9
        // again changes nothing. It also keeps a second pass through the hub from reporting the
        // same level twice, because the first pass has already stored it.
        if (level > before) {
            PF::save_string("passed_lv", PF::tostring(level));
            PFJava::call_void("of_firebase_level_up_log", "(Ljava/lang/String;)V",
                              {PF::tostring(level)});
        }
        PFJava::of_set_page("specialLevel");
        // The offer needs at least kHardFailCount earlier fails and a ready video. It returns
        // before the award, the score and the counters, which are left for the next call of this
        // method; the flag is set before the offer opens so that call goes past it.
        if (!hard_offer_shown && g->fail_count >= kHardFailCount && PFJava::of_vedio_can_play()) {
            PFJava::of_static_of_SarvoAnalysis_more_log("T0R", "I:specialLevel;R:1;E:1;S:1");
            hard_offer_shown = true;
            of_ad_hard_show();
            return;
        }
        of_succ_award_do();
        PFJava::of_static_call_submit_score(0, level, false);
        if (g->ravik_track != nullptr) g->ravik_track->of_track_succ();
    } else {
        of_init_fail();
        if (g->music_on) eng::Audio::play_music("music/music_fail.mp3", false);
        if (g->ravik_track != nullptr) g->ravik_track->of_track_fail();
    }
    // Everything below runs once per panel, for a fail as well as a win. The flag is set before
    // the counting starts.
    if (per_panel_counted_) return;
    per_panel_counted_ = true;
    if (g->task != nullptr) {
        g->task->today_real_play += 1;
        g->task->of_save();
        if (passed) {
            g->task->today_real_succ += 1;
            g->task->of_save();
        }
        if (g->target != nullptr && g->target->stars >= 3) {
            g->task->today_real_3star += 1;
            g->task->of_save();
        }
    }
    PFJava::call_void("of_add_norrit_level", PFJava::kVoid);
    // Stored after a fail too. The bottom panel's coin gift reads this key for the level in its
    // usage record, and uses "0" when it is empty.
    PF::save_string("last_finish_gamelevel", PF::tostring(level));
}

// ---- the fail dialog ---------------------------------------------------------------------------

void PanelFinish::of_init_fail() {
    if (g == nullptr || layer_game == nullptr) return;
    eng::Node* dialog = PUI::of_create_dialog(layer_game, kFailLayout, 900, 1, 120);
    if (dialog == nullptr) return;
    g->of_set_ui_by_country(dialog);
    dialog->setScale(g->scale_x, g->scale_y);
    dialog->set_position(0, 0);
    // Stored before the buttons are bound, because on_fail_continue finds the nodes it animates
    // through node_result.
    node_result = dialog;
    of_bind_button(dialog, "button_retry", [this] { on_fail_continue(); });
    add_girl(PUI::of_find_by_name(dialog, "node_role_position"), "UI_fail");
    if (eng::Node* effect = PUI::of_find_by_name(dialog, "node_win_effect")) {
        PUI::of_create_movie_by_csb_retain(effect, "csb_effect1/effect_failed.csb", 0, 0, 1, 1);
        g->of_set_ui_by_country(effect);
        // The glow starts after 0.5 s and the coin offer follows at 1.5 s. Both hang on the effect
        // node, so a layout without it shows neither.
        effect->run_action(eng::Sequence::create(
            eng::DelayTime::create(0.5f),
            eng::CallFunc::create([this, effect] { of_play_effect_star(effect, 2); }),
            eng::DelayTime::create(1.0f), eng::CallFunc::create([this] { of_show_coin_buy(); })));
    }
    // While lives are free a fail costs none, so the mark for a lost life is hidden.
    if (g->magic != nullptr && g->magic->is_life_free_time())
        if (eng::Node* mark = PUI::of_find_by_name(dialog, "sp_life_reduce"))
            mark->set_visible(false);
}

// The dialog parts leave within 0.3 s and the retry is sent at 0.5 s, after the animations have
// ended. The effect node is hidden rather than faded.
void PanelFinish::on_fail_continue() {
    if (full_ad_requested && !passed) PFJava::of_static_call_pubfun_void("of_ad_interval_failed");
    for (const char* name : {"sp_life_reduce", "sp_text_continue", "sprite_dialog_back"})
        if (eng::Node* node = PUI::of_find_by_name(node_result, name))
            node->run_action(eng::FadeOut::create(0.3f));
    if (eng::Node* girl = PUI::of_find_by_name(node_result, "node_girl"))
        girl->run_action(eng::MoveBy::create(0.3f, eng::Vec2(-300, 0)));
    if (eng::Node* effect = PUI::of_find_by_name(node_result, "node_win_effect"))
        effect->run_action(
            eng::Sequence::create(eng::DelayTime::create(0.3f), eng::Hide::create()));
    if (g != nullptr) g->play_sound("music/sound_button_clicked.mp3");
    if (layer_game == nullptr) return;
    // The delayed step captures the scene and not this panel, so it does not touch the panel when
    // it fires.
    LayerGame* game = layer_game;
    game->of_run_step(0.5f, [game] { game->doDialogAction(nullptr, DialogAction::kRetry); });
}

// ---- the leave sequence ------------------------------------------------------------------------

void PanelFinish::on_next_do() {
    for (const char* name : {"sp_coin_frame", "node_award_box"})
        if (eng::Node* node = PUI::of_find_by_name(node_result, name))
            node->run_action(eng::MoveBy::create(0.3f, eng::Vec2(0, 100)));
    if (eng::Node* girl = PUI::of_find_by_name(node_result, "node_girl"))
        girl->run_action(eng::MoveBy::create(0.3f, eng::Vec2(-300, 0)));
    for (const char* name : {"node_win_effect", "panel_pub", "sprite_dialog_back"})
        if (eng::Node* node = PUI::of_find_by_name(node_result, name))
            node->run_action(eng::FadeOut::create(0.3f));
    if (eng::Node* effect = PUI::of_find_by_name(node_result, "node_win_effect"))
        effect->run_action(
            eng::Sequence::create(eng::DelayTime::create(0.3f), eng::Hide::create()));
    of_later(0.5f, &PanelFinish::on_next_do_post);
}

void PanelFinish::on_finish_show_competition() {
    // The leave sequence ends once: a second arrival (a late gift display) sends nothing more.
    if (competition_asked_ || layer_game == nullptr) return;
    competition_asked_ = true;
    TiloCompetition* competition = g != nullptr ? g->competition.get() : nullptr;
    // The result dialog opens only when the model has something to show: pending lines while
    // the competition runs, or a prize waiting to be collected.
    if (competition != nullptr && competition->of_need_show_result()) {
        // The source has to be in pending_string before the dialog is created. If the dialog
        // opens, the method returns without asking for the next level; if its creation fails,
        // control falls through to that request so the player is not held on the result.
        g->pending_string = "from_panel_finish";
        DialogCompetitionResult* dialog =
            DialogPub::make_dialog<DialogCompetitionResult>(layer_game, 999, layer_game);
        if (dialog != nullptr) {
            LayerGame* game = layer_game;
            game->of_run_step(0.2f, [game] { game->of_play_yuanhua(4); });
            return;
        }
    }
    layer_game->doDialogAction(nullptr, DialogAction::kNextLevel);
}

// ---- dialog outcomes, labels, glows ------------------------------------------------------------

void PanelFinish::doDialogAction(DialogPub* dialog, DialogAction action) {
    if (dialog != nullptr) dialog->of_close_dialog();
    of_refresh_coin_count();
    of_refresh_award_box();
    if (action != DialogAction::kGiftClosed) return;
    // The source is copied and cleared before the next step runs, because that step may open
    // another gift display with its own source. A repeated close then finds an empty source and
    // does nothing more.
    const std::string source = gift_source;
    gift_source.clear();
    // A gift from the box comes before the win dialog, so that dialog is built now. A building
    // gift comes during the leave sequence, which continues with the competition result.
    if (source == "succ_box") {
        of_show_gift_close();
        of_init_succ();
    } else if (source == "building_award") {
        on_finish_show_competition();
    }
}

void PanelFinish::of_refresh_coin_count() {
    if (layer_game == nullptr || g == nullptr || g->magic == nullptr) return;
    // The label is searched from the scene's root, not from node_result, so it is found even when
    // it lies outside the result dialog. A missing label is skipped.
    eng::Node* label = PUI::of_find_by_name(layer_game, "label_coin_count_pub");
    if (label != nullptr) PUI::of_set_string(label, PF::tostring(g->magic->pub_money1));
}

void PanelFinish::of_rate() {
    if (layer_game != nullptr) DialogRate::make(layer_game, 999, nullptr);
}

// Kind 2 gets the looping fail glow and returns early, so a fail has no particles. Any other kind
// gets the win glow and the particle bursts.
void PanelFinish::of_play_effect_star(eng::Node* node, int kind) {
    if (node == nullptr) return;
    if (kind == 2) {
        PUI::of_create_movie_by_csb_repeatforever(node, "csb_effect1/effect_failed_glow_xh.csb", 0,
                                                  0, 0, 1);
        return;
    }
    PUI::of_create_movie_by_csb_repeatforever(node, "csb_effect1/effect_win_glow_xh.csb", 0, 0, 0,
                                              1);
    of_play_effect_star_particle(node, kind);
}

// Each call starts its own chain of bursts, so a second call on the same node would double them.
// The chain has no stop flag and ends with the node.
void PanelFinish::of_play_effect_star_particle(eng::Node* node, int kind) {
    if (node == nullptr) return;
    PUI::of_create_movie_by_csb_once(node, "csb_effect1/effect_win_particle.csb", 0, 0, 0, 1);
    // A burst every 3 s for as long as the node lives: the next one is an action on the node.
    run_after(node, 3.0f, [this, node, kind] { of_play_effect_star_particle(node, kind); });
}
