// The top panel's character, whose moods follow the play under a 2 s throttle, and the coin
// counter that replaces the targets row after a win.
#include "level/PanelUp.h"

#include "engine/BitmapText.h"
#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/LayoutLoader.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"

namespace {

// Measured from the last mood accepted by of_play_girl, not from the last one asked for, so a
// stream of refused requests does not prolong the wait.
constexpr double kMoodGapSeconds = 2.0;
constexpr int64_t kNervousMoves = 4;
constexpr int64_t kNervousSeconds = 10;
constexpr char kPigLayout[] = "csb_ui999/ui_game/pig/node_coin_add_pig.csb";

// A mood asked for within the gap after the last one shows nothing.
bool too_soon_after(double last_mood) { return eng::Clock::now() - last_mood < kMoodGapSeconds; }

// The number is looked up with a comma on both sides, so level 5 matches in ",5,15," but not in
// ",15,50,". The list therefore needs a comma before its first entry and after its last.
bool is_boss_level() {
    if (g == nullptr || g->stage == nullptr) return false;
    return g->stage->boss_list.find("," + std::to_string(g->current_level) + ",") !=
           std::string::npos;
}

}  // namespace

void PanelUp::of_init_girl() {
    eng::Node* holder = PUI::of_find_by_name(node_root, "node_girl");
    // Without a holder or the shared skeleton data there is no character: sp_girl stays null, and
    // the methods that animate it test for that.
    if (holder == nullptr || g == nullptr || g->girl_skeleton == nullptr) return;
    sp_girl = eng::SkeletonNode::create_with_data(g->girl_skeleton);
    if (sp_girl == nullptr) return;
    sp_girl->set_position(0, 0);
    sp_girl->add_animation(0, "normal1", true, 0);
    holder->add_child(sp_girl, 0);
    sp_girl->set_skin(is_boss_level() ? "skin2" : "skin1");
}

void PanelUp::of_play_girl(std::vector<std::string> moods) {
    if (too_soon_after(girl_last_time)) return;
    // Stamped before the win check, so a request made after a win also starts a new gap although
    // it shows nothing.
    girl_last_time = eng::Clock::now();
    const PanelGame* board = layer_game != nullptr ? layer_game->panel_game.get() : nullptr;
    if ((board != nullptr && board->succ_running) || girl_succ_played) return;
    // Adds to this call's own copy of the list, which is why moods is taken by value. A request
    // for kaixin1 becomes kaixin1, normal1, or kaixin1, jinzhang1, jinzhang2 when little is left.
    of_play_girl_add_state_action(moods);
    if (sp_girl == nullptr || moods.empty()) return;
    // A lone entry can only be the loop itself, so it repeats at once.
    if (moods.size() == 1) {
        sp_girl->set_animation(0, moods.front(), true);
        return;
    }
    // Setting replaces whatever track 0 is playing, while adding queues behind it. The first entry
    // cuts in, the middle ones play once each and the last repeats until the next request.
    sp_girl->set_animation(0, moods.front(), false);
    for (size_t i = 1; i + 1 < moods.size(); ++i) sp_girl->add_animation(0, moods[i], false, 0);
    sp_girl->add_animation(0, moods.back(), true, 0);
}

void PanelUp::of_play_girl_add_state_action(std::vector<std::string>& moods) {
    // Each limit counts only if its total is set; otherwise a level without a clock, whose time
    // left may be 0, would look nervous from the start.
    const bool nervous = g != nullptr && ((g->moves_total >= 1 && g->moves_left <= kNervousMoves) ||
                                          (g->time_total >= 1 && g->time_left <= kNervousSeconds));
    if (nervous) {
        moods.push_back("jinzhang1");
        moods.push_back("jinzhang2");
    } else {
        moods.push_back("normal1");
    }
}

void PanelUp::of_play_girl_enter() { of_play_girl({"normal2"}); }
void PanelUp::of_play_girl_help() { of_play_girl({"normal2"}); }
void PanelUp::of_play_girl_tool() { of_play_girl({"kaixin1"}); }
void PanelUp::of_play_girl_combo() { of_play_girl({"kaixin1"}); }
// Asked for every collected piece, mostly within the gap after the last mood: told before the
// list of moods is made.
void PanelUp::of_play_girl_collect() {
    if (too_soon_after(girl_last_time)) return;
    of_play_girl({"kaixin2"});
}
void PanelUp::of_play_girl_xingfen() { of_play_girl({"shengli"}); }
void PanelUp::of_play_girl_magic() { of_play_girl({"shengli"}); }

void PanelUp::of_play_girl_succ() {
    if (girl_succ_played) return;
    // Also silences of_play_girl from here on, so a late mood cannot cut off the success
    // animation. It is set even when there is no character.
    girl_succ_played = true;
    if (sp_girl == nullptr) return;
    sp_girl->set_animation(0, "shengli", false);
    sp_girl->add_animation(0, "normal1", true, 0);
}

void PanelUp::of_play_girl_fail() {
    if (sp_girl == nullptr) return;
    sp_girl->set_animation(0, "shibai1", false);
    sp_girl->add_animation(0, "shibai2", true, 0);
}

// Asked each second of a time level and by the gift placement; the character shows nothing for
// them.
void PanelUp::of_play_girl_dangerous() {}
void PanelUp::of_play_girl_throw() {}

void PanelUp::of_succ_ui_reset() {
    if (label_coin_award != nullptr) label_coin_award->set_string(std::to_string(coin_counter));
    if (eng::Node* coin = PUI::of_find_by_name(node_root, "node_coin")) coin->set_visible(true);
    // Looked up by name again because of_init_target points node_targets at one of the rows
    // instead of this node.
    if (eng::Node* row = PUI::of_find_by_name(node_root, "node_target")) row->set_visible(false);
}

void PanelUp::of_play_coin_add(int row, int col, int count) {
    // The index shifts each coin's start sideways; a count of 0 or less sends none.
    for (int i = 0; i < count; ++i) of_play_coin_add_one(row, col, i);
}

void PanelUp::of_play_coin_add_one(int row, int col, int index) {
    PanelGame* board = layer_game != nullptr ? layer_game->panel_game.get() : nullptr;
    eng::Node* target = PUI::of_find_by_name(node_root, "node_pos_coin_in");
    if (board == nullptr || board->layer_effect == nullptr || target == nullptr) return;
    eng::Node* effects = board->layer_effect;
    eng::Node* parent = target->parent();
    // The target's position is in its parent's space, so it goes through world space to reach that
    // of the effects layer, where the coin moves.
    const eng::Vec2 world =
        parent != nullptr ? parent->convert_to_world_space(target->position()) : target->position();
    const eng::Vec2 to = effects->convert_to_node_space(world);
    // Starts at the cell's middle, moved right by half a cell height per index. With cells of 80
    // by 80, row 3, column 2 and index 1 give x = 200 + 40 = 240 and y = 280.
    const eng::Vec2 from((static_cast<float>(col) + 0.5f) * board->cell_width +
                             0.5f * board->cell_height * static_cast<float>(index),
                         (static_cast<float>(row) + 0.5f) * board->cell_height);
    // The counter rises in the landing callback, not at take-off, so the number follows the coins
    // the player sees arrive.
    EffectGame::of_play_coin_add_one(
        effects, from, to, eng::CallFunc::create([this] { of_succ_coin_add_one(); }), true);
}

void PanelUp::of_succ_coin_add_one() {
    coin_counter += 1;
    if (label_coin_award != nullptr) label_coin_award->set_string(std::to_string(coin_counter));
    if (eng::Node* coin = PUI::of_find_by_name(node_root, "node_coin")) {
        // Coins can land close together; stopping the previous run lets each landing play the
        // animation from its first frame.
        coin->stop_all_actions();
        if (eng::Timeline* timeline = eng::LayoutLoader::create_timeline(kPigLayout)) {
            coin->run_action(timeline);
            timeline->play(0, false);
        }
    }
    if (g != nullptr) g->play_sound("music/sound_coin_add.mp3");
}
