// The level start: the entry chooser, the pre-level dialog, the target panel, the pre-level step
// (boosters chosen before the level become tools on the board, the start gift, the win-streak
// chest and its tools) and the start that hands the board to the player. Each step is a call of
// the next after a delay on the layer, or a dialog outcome routed through the hub.
#include "level/LayerGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/Audio.h"
#include "engine/BitmapText.h"
#include "engine/Button.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/JumpTo.h"
#include "engine/LayoutLoader.h"
#include "engine/Panel.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SkeletonNode.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "events/DialogBuildingLittleStart.h"
#include "events/DialogCompetitionStart.h"
#include "events/TiloBuildingLittle.h"
#include "events/TiloCompetition.h"
#include "events/TiloTreasure.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "frontend/DialogSevenDayGift.h"
#include "level/DialogSelect.h"
#include "level/PanelUp.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"
#include "manager/TiloStage.h"
#include "manager/TiloUser.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"

#include <string>
#include <vector>

namespace {

constexpr char kTargetLayout[] = "csb_ui999/panel_target.csb";
constexpr char kTopNodeName[] = "panel_up_node_gaming";
constexpr char kGiftBoxLayout[] = "csb_ui999/symbol/effect_node_ad_gift_box.csb";
constexpr char kGiftBoxName[] = "csbnode_effect_node_ad_gift_box";
constexpr char kTreasureName[] = "nodecsb_node_box_treasure";
constexpr char kStartGiftRequest[] = "start_gift_one";
// The panel closes by itself after this time unless the player presses its button first.
constexpr float kTargetPanelSeconds = 3;
constexpr int kEntryDialogZ = 1999;
constexpr int kSevenDayGiftZ = 999;
constexpr int kSelectDialogZ = 900;

// Falls back to the director's size while the manager is absent or its stored size has a zero
// side, so the scales built on it do not become zero through an unset field.
eng::Size visible_area() {
    if (g != nullptr && g->visible_size.width > 0 && g->visible_size.height > 0)
        return g->visible_size;
    return eng::Director::instance()->visible_size();
}

// Layouts are scaled against a width of 480: a visible width of 720 gives 1.5.
float width_scale() { return visible_area().width / 480; }

float ui_scale() { return g != nullptr && g->ui_scale > 0 ? g->ui_scale : width_scale(); }

void play_sound(const char* sound) {
    if (g != nullptr) g->play_sound(sound);
}

// Tools 1 and 2 are the two line tools; each call draws afresh, so a pair may come out alike or
// mixed.
int line_tool() { return PRandom::below(2) == 0 ? 1 : 2; }

// A new layout node with its timeline playing frames start..end (end < 0: to its last frame)
// once; `done` runs at the last frame.
eng::Timeline* play_layout(eng::Node* node, const std::string& layout, int start, int end,
                           std::function<void()> done = nullptr) {
    // A null result means that nothing was started and that `done` will not run. A caller that
    // relies on `done` for its clean-up must then do that work itself, as of_show_target_end does.
    if (node == nullptr) return nullptr;
    eng::Timeline* timeline = eng::LayoutLoader::create_timeline(layout);
    if (timeline == nullptr) return nullptr;
    node->run_action(timeline);
    if (done) timeline->set_last_frame_callback(std::move(done));
    timeline->play(start, end < 0 ? timeline->last_frame() : end, false);
    return timeline;
}

// A cell without a symbol takes a colour below the board's colour count (0 with none).
void give_random_colour(TiloCell& cell, const TiloScreen& screen) {
    if (cell.symbol < 0) cell.symbol = PRandom::below(screen.color_count);
}

}  // namespace

// ---- pure rules ------------------------------------------------------------------------------

std::vector<int> LayerGame::of_get_treasure_tools(int tier) {
    // The line tool is drawn only for tiers 1, 2 and 4, which use it, so tiers 3 and 5 take no
    // number from the random source.
    const int line = tier >= 1 && tier <= 4 && tier != 3 ? line_tool() : 0;
    switch (tier) {
        case 1:
            return {line};
        case 2:
            return {line, 4};
        case 3:
            return {4, 5};
        case 4:
            return {line, 4, 5};
        case 5:
            return {4, 5, 5};
        default:
            return {};
    }
}

// These names run parallel to of_get_treasure_tools: of_start_treasure uses one index for both
// lists, so each tier needs the same length and order in both. Tier 4 pairs the line tool, 4 and 5
// with the line, bomb and same nodes. Tier 5 holds two tools 5, and each has a node name of its
// own to fly from.
std::vector<std::string> LayerGame::of_get_treasure_sprites(int tier) {
    switch (tier) {
        case 1:
            return {"sp_magic_line"};
        case 2:
            return {"sp_magic_line", "sp_magic_bomb"};
        case 3:
            return {"sp_magic_bomb", "sp_magic_same"};
        case 4:
            return {"sp_magic_line", "sp_magic_bomb", "sp_magic_same"};
        case 5:
            return {"sp_magic_bomb", "sp_magic_same1", "sp_magic_same2"};
        default:
            return {};
    }
}

// The first rule that matches wins, so the order is the priority. In mode "001", level 32 with
// both a building task and a competition gets the building dialog. Level 20 with language "zh" and
// a seven_day of 1 passes the competition by and gets the seven-day gift. The same facts at level
// 14 give no entry.
int LayerGame::of_choose_entry(const EntryFacts& facts) {
    if (facts.mode_id == "003") return kEntrySelect;
    if (facts.mode_id != "001") return kEntryNone;
    if (facts.level >= 30 && facts.building_task) return kEntryBuilding;
    if (facts.competition && facts.language != "zh") return kEntryCompetition;
    if (facts.seven_day >= 1 && facts.level >= 15) return kEntrySevenDay;
    return kEntryNone;
}

// ---- entry dialogs and the pre-level dialog ----------------------------------------------------

void LayerGame::of_show_competiton_start() {
    EntryFacts facts;
    facts.seven_day = DialogSevenDayGift::of_get_seven_day_number();
    if (g != nullptr) {
        facts.mode_id = g->mode_id;
        facts.level = g->current_level;
        facts.language = g->language;
        facts.building_task =
            g->building_little != nullptr && g->building_little->of_need_open_task();
        facts.competition = g->competition != nullptr && g->competition->of_need_start_competition(
                                                             static_cast<int>(g->current_level));
    }
    // An entry dialog receives this layer and reports back through doDialogAction, where the
    // building, competition and seven-day outcomes lead on to of_selectmagic_show. The chooser
    // therefore returns after opening one and continues by itself only when there is none to show.
    switch (of_choose_entry(facts)) {
        case kEntrySelect:
            DialogSelect::make(this, kSelectDialogZ, this);
            return;
        case kEntryBuilding:
            DialogPub::make_dialog<DialogBuildingLittleStart>(this, kEntryDialogZ, this);
            return;
        case kEntryCompetition:
            DialogPub::make_dialog<DialogCompetitionStart>(this, kEntryDialogZ, this);
            return;
        case kEntrySevenDay:
            DialogSevenDayGift::make(this, kSevenDayGiftZ, this);
            return;
        default:
            of_selectmagic_show();
    }
}

void LayerGame::of_selectmagic_show() {
    const int64_t level = g != nullptr ? g->current_level : 0;
    // Skipping the dialog takes the same route as its play outcome, with a null sender because
    // there is nothing to close. Without a manager the level counts as 0 and is skipped too. Mode
    // "003" opens the dialog straight from the chooser and so does not meet this test.
    if (!show_select_dialog || level < 5) {
        doDialogAction(nullptr, DialogAction::kPlay);
        return;
    }
    DialogSelect::make(this, kSelectDialogZ, this);
}

// ---- the target panel
// ----------------------------------------------------------------------------

void LayerGame::of_show_target_pre_loading_disappear() {
    // Levels count from 1 and points from 0, so level 1 raises points[0], and a level past the end
    // of the list is left uncounted. The raise belongs before play: of_send_level_end_record
    // treats a count below 2 as a first play, so a count going from 0 to 1 here still reports one.
    if (g != nullptr && g->stage != nullptr && g->current_level >= 1 &&
        static_cast<size_t>(g->current_level) <= g->stage->points.size()) {
        g->stage->points[static_cast<size_t>(g->current_level - 1)].play_count += 1;
        g->stage->of_save_stage();
    }
    if (eng::Node* top = child_by_name(kTopNodeName)) top->set_visible(true);
    of_show_target();
}

void LayerGame::of_show_target() {
    // A non-null target_panel means the panel is open; a second call must not add another panel or
    // another closing step.
    if (target_panel != nullptr) return;
    if (eng::Node* board = PUI::of_find_by_name(this, "panel_game")) {
        if (auto* panel = dynamic_cast<eng::Panel*>(board))
            panel->set_background_color_type(eng::Panel::BackgroundColorType::kNone);
        board->set_visible(true);
    }
    eng::Node* panel =
        PUI::of_create_dialog_with_start_end(this, kTargetLayout, 99, ui_scale(), 0, 80);
    play_sound("music/sound_dialog_out.mp3");
    if (panel == nullptr) {
        // Without its layout the panel has nothing to show: the level goes on at once.
        of_start_pre();
        return;
    }
    // This step and the button below both call of_show_target_end. Whichever comes first clears
    // target_panel, and the later one returns at the null check there.
    of_run_step(kTargetPanelSeconds, [this] { of_show_target_end(); });
    if (g != nullptr) g->of_set_ui_by_country(panel);
    // The layer takes its own reference because target_panel outlives this call;
    // of_show_target_end gives it back with the matching release.
    panel->retain();
    target_panel = panel;
    if (auto* button = dynamic_cast<eng::Button*>(PUI::of_find_by_name(panel, "button_target")))
        button->add_click_event_listener([this](eng::Ref*) { of_show_target_end(); });
    of_fill_target_panel(panel);
}

void LayerGame::of_fill_target_panel(eng::Node* panel) { of_fill_target_groups(panel); }

float LayerGame::of_get_target_icon_scale(const std::string& icon) {
    return of_target_icon_scale(icon);
}

void LayerGame::of_show_target_end() {
    if (target_panel == nullptr) return;
    // The member is cleared before anything else happens, so the timer and the button cannot both
    // close the panel, release it twice or start the pre-level step again.
    eng::Node* panel = target_panel;
    target_panel = nullptr;
    // Ends the opening animation so that it does not run against the closing one, which starts at
    // frame 100.
    panel->stop_all_actions();
    // The panel on its way out takes no more touches: the board is the player's now.
    PUI::of_set_buttons_disabled(panel);
    // With a timeline the panel stays a child of the layer until the last frame and is removed by
    // the callback. Without one it goes at once, and the reference taken in of_show_target keeps
    // the pointer valid until the release below. The level does not wait for the animation:
    // of_start_pre follows in the same call.
    if (play_layout(panel, kTargetLayout, 100, -1, [panel] { panel->remove_from_parent(true); }) ==
        nullptr)
        panel->remove_from_parent(true);
    panel->release();
    of_start_pre();
}

// ---- the pre-level step
// --------------------------------------------------------------------------

std::vector<LayerGame::StartTool> LayerGame::of_collect_select_tools() {
    // The list keeps tools of one booster next to each other, which of_use_select_boosters needs
    // to handle them as one group. With all three boosters chosen it holds four tools: 4, 5 and
    // two line tools. Their cells are still open here; a negative row stands for no place.
    std::vector<StartTool> tools;
    if (g == nullptr || g->magic == nullptr) return tools;
    static const char* const kBoosters[] = {"beforebombbomb", "beforesame", "beforelineline"};
    for (const char* name : kBoosters) {
        TiloMagicOneCsb* record = g->magic->of_get_magic(name);
        if (!record->selected) continue;
        // The mark is cleared as it is read, so a choice applies to one start and does not carry
        // over to the next level.
        record->selected = false;
        const std::string booster = name;
        if (booster == "beforebombbomb") {
            tools.push_back({booster, 4, CellPoint()});
        } else if (booster == "beforesame") {
            tools.push_back({booster, 5, CellPoint()});
        } else {
            tools.push_back({booster, line_tool(), CellPoint()});
            tools.push_back({booster, line_tool(), CellPoint()});
        }
    }
    return tools;
}

// Writes the tool into the cell data and draws nothing; of_show_start_tool must follow to make it
// visible.
void LayerGame::of_place_start_tool(int row, int col, int tool) {
    if (g == nullptr || g->screen == nullptr) return;
    TiloCell* cell = g->screen->of_cell(row, col);
    if (cell == nullptr) return;
    cell->tool = tool;
    // Tool 5 goes with symbol 8 and must get it before the colour test below, which would
    // otherwise give a cell without a symbol a random colour. Other tools keep the colour already
    // in the cell.
    if (tool == 5) cell->symbol = 8;
    if (tool == 4) cell->bomb_state = 1;
    if (cell->symbol < 0) cell->symbol = g->screen->of_get_rand_symbol(row, col);
}

// Redraws the cell from its current data, so the tool must be in the cell before this runs. The
// gift and the chest write the cell first and call this when the flying icon lands.
void LayerGame::of_show_start_tool(int row, int col) {
    if (panel_game == nullptr) return;
    panel_game->of_init_symbol_single(row, col);
    if (panel_game->effect_game != nullptr)
        panel_game->effect_game->of_play_movie_tool_create(row, col);
}

void LayerGame::of_use_select_boosters() {
    std::vector<StartTool> tools = of_collect_select_tools();
    // A non-empty list also proves that g->magic exists, since the collection returns an empty one
    // without it; the use of g->magic below rests on that.
    if (tools.empty() || g == nullptr || g->screen == nullptr) return;
    // The cells come first: a booster is spent only when at least one of its tools has a place.
    const std::vector<CellPoint> cells =
        g->screen->of_get_start_game_tool_create(static_cast<int>(tools.size()));
    // Places are handed out in list order. With a bomb and a line pair there are three tools; if
    // two cells come back, the bomb and the first line tool get them and the second line tool
    // keeps its negative row.
    for (size_t i = 0; i < tools.size(); ++i)
        if (i < cells.size() && g->screen->is_on_board(cells[i].row, cells[i].col))
            tools[i].cell = cells[i];
    size_t first = 0;
    // Each round takes one run of equal booster names, from first up to but not including end. In
    // the list bomb, line, line the runs are 0 to 1 and 1 to 3.
    while (first < tools.size()) {
        size_t end = first;
        bool placed_any = false;
        while (end < tools.size() && tools[end].booster == tools[first].booster) {
            placed_any = placed_any || tools[end].cell.row >= 0;
            ++end;
        }
        const std::string& booster = tools[first].booster;
        // The place is tested first, so of_use_magic is not called for a booster that has nowhere
        // to go. If the call refuses, none of the group's tools reaches the board. A line pair is
        // spent once, even when just one of its two tools has a cell.
        if (placed_any && g->magic->of_use_magic(booster)) {
            of_count_booster_used(booster);
            for (size_t i = first; i < end; ++i) {
                if (tools[i].cell.row < 0) continue;
                of_place_start_tool(tools[i].cell.row, tools[i].cell.col, tools[i].tool);
                of_show_start_tool(tools[i].cell.row, tools[i].cell.col);
            }
        }
        first = end;
    }
}

// Runs once per spent booster, not per tool, so a line pair counts as one use. The caller has
// already checked g.
void LayerGame::of_count_booster_used(const std::string& booster) {
    TiloAchievement::of_add_key("pub_save_key_achieve_count_magicused");
    g->of_track_tool(301, 1, 1, booster);
    if (g->ravik_track != nullptr) g->ravik_track->of_add_magic_used(booster);
    if (g->user != nullptr) g->user->current_record.boosters_used += 1;
}

void LayerGame::of_start_pre() {
    // The pre-level step spends boosters and queues the start, so it may run just once for a
    // layer.
    if (pre_started) return;
    pre_started = true;
    if (g != nullptr && g->music_on) eng::Audio::play_music("music/music_gaming.mp3", true);
    play_sound("music/music_gaming_start.mp3");
    of_use_select_boosters();
    if (panel_up != nullptr) panel_up->of_reset_moves_added();
    const eng::Size size = visible_area();
    if (g != nullptr && g->time_total >= 1) {
        if (eng::Node* word =
                PUI::of_create_movie_by_csb_once(this, "csb_effect1/word/effect_word_readgo.csb",
                                                 size.width / 2, size.height / 2, 999, ui_scale()))
            g->of_set_ui_by_country(word);
        play_sound("music/sound_readygo.mp3");
    }
    // The delays chain the shows one after another. With neither gift nor chest of_start comes
    // after 0.5 seconds, with the gift alone after 3.5. With both, the chest appears at 4 seconds,
    // opens at 7 and the level starts at 8.
    const float gift_delay = of_start_pre_deal_ad_gift() ? 3.0f : 0.0f;
    const int tier = g != nullptr && g->treasure != nullptr ? g->treasure->of_get_gift() : 0;
    if (tier < 1) {
        of_run_step(gift_delay + 0.5f, [this] { of_start(); });
    } else {
        of_run_step(gift_delay + 1.0f, [this] { of_start_treasure_pre(); });
    }
    play_layout(child_by_name(kTopNodeName), kTopLayout, 0, 100);
    of_run_step(1, [this] {
        if (panel_up != nullptr) panel_up->of_play_girl_enter();
    });
}

// ---- the start gift
// --------------------------------------------------------------------------------

bool LayerGame::of_start_pre_deal_ad_gift() {
    // Returns true once a cell for the gift has been found, even if the box or the icon cannot be
    // shown, and the caller then waits the 3 seconds. It returns false when no gift was requested
    // or no place exists.
    if (g == nullptr || g->start_gift != kStartGiftRequest) return false;
    // The request is cleared before the place is looked for, so it is used up by this attempt
    // whatever comes of it.
    g->start_gift.clear();
    if (g->screen == nullptr) return false;
    const std::vector<CellPoint> cells = g->screen->of_get_start_game_tool_create(1);
    if (cells.empty()) return false;
    const int r1 = PRandom::next();
    const int r2 = PRandom::next();
    // A second number divisible by 4 gives the bomb; otherwise the parity of the first picks the
    // line tool. With r1 = 6 and r2 = 5 the remainder is 1 and r1 is even, so the tool is 2.
    const int tool = r2 % 4 == 0 ? 4 : (r1 % 2 == 0 ? 2 : 1);
    const CellPoint at = cells.front();
    if (TiloCell* cell = g->screen->of_cell(at.row, at.col)) {
        // The cell holds the tool from here on, while its picture changes only at the end of the
        // icon's flight.
        cell->tool = tool;
        give_random_colour(*cell, *g->screen);
        if (tool == 4) cell->bomb_state = 1;
    }

    const eng::Size size = visible_area();
    eng::Node* box = PUI::of_create_movie_by_csb_retain(this, kGiftBoxLayout, size.width / 2,
                                                        size.height / 2, 999, 0.7f * width_scale());
    play_sound("music/sound_dialog_out.mp3");
    if (box == nullptr) return true;
    box->set_name(kGiftBoxName);
    if (eng::Node* holder = PUI::of_find_by_name(box, "node_gift_box"))
        if (eng::SkeletonNode* spine = eng::SkeletonNode::create_with_file(
                "spine/ad/lihe.json", "spine/ad/lihe.atlas", 1)) {
            spine->set_position(0, -100);
            spine->set_name("spine_gift");
            spine->set_animation(0, "act_normal", false);
            // Queued on the same track, so it begins after act_normal has played once.
            spine->add_animation(0, "act_close", false);
            holder->add_child(spine);
        }
    eng::Node* pos = PUI::of_find_by_name(box, "node_pos_icon");
    if (pos == nullptr || panel_game == nullptr || panel_game->layer_effect == nullptr) return true;
    eng::Sprite* icon = PUI::of_create_sprite_by_position_frame(
        pos, 0, 0, tool == 4 ? "target_bomb.png" : "target_line.png", 1);
    if (icon == nullptr) return true;
    // Nearly invisible at this size while the box plays; the sequence enlarges it after 1.5
    // seconds.
    icon->setScale(0.01f);
    // The half added to the column and row gives the middle of the cell: with cells of 40 by 40,
    // row 2 and column 3 lie at (140, 100) in the effect layer.
    const eng::Vec2 centre((at.col + 0.5f) * panel_game->cell_width,
                           (at.row + 0.5f) * panel_game->cell_height);
    // The icon is a child of pos, so its jump target must be in that node's space; the point goes
    // there by way of world space.
    const eng::Vec2 target =
        pos->convert_to_node_space(panel_game->layer_effect->convert_to_world_space(centre));
    const int row = at.row, col = at.col;
    // The sequence takes 1.5 + 0.2 + 0.5 = 2.2 seconds and so ends within the 3 seconds the caller
    // allows for the gift. Lengthening it means raising that delay as well, or the chest or the
    // start may overlap the flight.
    icon->run_action(eng::Sequence::create(
        eng::DelayTime::create(1.5f),
        eng::CallFunc::create([this] { of_start_pre_deal_ad_gift_post(); }),
        eng::ScaleTo::create(0.2f, 1.2f),
        eng::Spawn::create(eng::ScaleTo::create(0.5f, 0.5f),
                           eng::JumpTo::create(0.5f, target, 200, 1)),
        eng::CallFunc::create([this, row, col] { of_show_start_tool(row, col); }),
        eng::RemoveSelf::create()));
    return true;
}

void LayerGame::of_start_pre_deal_ad_gift_post() {
    // Looked up by name because this runs 1.5 seconds after the box was made; a box that has gone
    // by then is simply passed over.
    eng::Node* box = child_by_name(kGiftBoxName);
    if (box == nullptr) return;
    PUI::of_create_movie_by_csb_once(PUI::of_find_by_name(box, "node_pos_effect"),
                                     "csb_effect1/effect_lihe.csb", 0, 0, 9, 1);
    play_sound("music/sound_gift_boxshow.mp3");
}

// ---- the win-streak chest
// ----------------------------------------------------------------------------

void LayerGame::of_start_treasure_pre() {
    // The tier selects the layout, so tier 2 loads node_box2.csb. A chest that fails to load does
    // not hold up the level, as the next step is queued either way.
    const int tier = g != nullptr && g->treasure != nullptr ? g->treasure->of_get_gift() : 0;
    const eng::Size size = visible_area();
    eng::Node* chest = PUI::of_create_movie_by_csb_retain(
        this, "csb_ui_treasure/node_box" + std::to_string(tier) + ".csb", size.width / 2,
        size.height / 2, 999, width_scale());
    if (chest != nullptr) {
        chest->set_name(kTreasureName);
        if (eng::Node* message = PUI::of_find_by_name(chest, "node_gift_message"))
            message->set_visible(false);
    }
    play_sound("music/sound_gift_boxshow.mp3");
    of_run_step(3, [this] { of_start_treasure(); });
}

void LayerGame::of_start_treasure() {
    // Queued before the checks, so the level starts a second later even when the chest or the
    // board is absent and the rest is left out.
    of_run_step(1, [this] { of_start(); });
    eng::Node* chest = child_by_name(kTreasureName);
    if (chest == nullptr || g == nullptr || g->screen == nullptr) return;
    const int tier = g->treasure != nullptr ? g->treasure->of_get_gift() : 0;
    g->of_track_level(190, tier);
    const std::vector<int> tools = of_get_treasure_tools(tier);
    const std::vector<std::string> sprites = of_get_treasure_sprites(tier);
    if (!tools.empty() && g->ravik_track != nullptr)
        g->ravik_track->of_add_magic_used("treasure" + std::to_string(tier));
    const std::vector<CellPoint> cells =
        g->screen->of_get_start_game_tool_create(static_cast<int>(tools.size()));
    // Stops at the shorter list: with three tools and two cells, the third tool is dropped.
    for (size_t i = 0; i < tools.size() && i < cells.size(); ++i) {
        const int row = cells[i].row, col = cells[i].col;
        TiloCell* cell = g->screen->of_cell(row, col);
        if (cell == nullptr) continue;
        cell->tool = tools[i];
        if (tools[i] == 5) {
            cell->symbol = 8;
        } else {
            give_random_colour(*cell, *g->screen);
        }
        if (tools[i] == 4) cell->bomb_state = 1;
        of_fly_treasure_tool(PUI::of_find_by_name(chest, sprites[i]), row, col, tools[i]);
    }
    // The chest goes last because each flight reads its starting point from a node inside it. The
    // icons belong to the effect layer and carry on without it.
    chest->remove_from_parent(true);
}

void LayerGame::of_fly_treasure_tool(eng::Node* from, int row, int col, int tool) {
    eng::Sprite* effects = panel_game != nullptr ? panel_game->layer_effect : nullptr;
    // With no place to fly from or no layer to fly in, the tool is shown at once, so a cell
    // already changed does not keep its old picture.
    if (from == nullptr || effects == nullptr) {
        of_show_start_tool(row, col);
        return;
    }
    // The origin of the chest's node, converted through world space into the effect layer, where
    // the icon will live.
    const eng::Vec2 start =
        effects->convert_to_node_space(from->convert_to_world_space(eng::Vec2()));
    const char* frame = tool == 4   ? "target_bomb.png"
                        : tool == 5 ? "target_same.png"
                                    : "target_line.png";
    eng::Sprite* icon =
        PUI::of_create_sprite_by_position_frame(effects, start.x, start.y, frame, 10);
    if (icon == nullptr) {
        of_show_start_tool(row, col);
        return;
    }
    const eng::Vec2 centre((col + 0.5f) * panel_game->cell_width,
                           (row + 0.5f) * panel_game->cell_height);
    // Jump and scaling run together for 0.5 seconds, so the tool is drawn before the start queued
    // one second after the chest opened.
    icon->run_action(eng::Sequence::create(
        eng::Spawn::create(eng::JumpTo::create(0.5f, centre, 100 * width_scale(), 1),
                           eng::ScaleTo::create(0.5f, panel_game->tile_scale_x)),
        eng::CallFunc::create([this, row, col] { of_show_start_tool(row, col); }),
        eng::RemoveSelf::create()));
}

// ---- the start
// ---------------------------------------------------------------------------------------

void LayerGame::of_start() {
    // Guards the start events, the clock and the frame update against being set going twice.
    if (game_started) return;
    input_enabled = true;
    game_started = true;
    if (panel_game != nullptr) panel_game->of_create_help();
    // The clock step begins a second after input is enabled.
    of_run_step(1, [this] { of_timing(); });
    if (g != nullptr && g->treasure != nullptr)
        g->treasure->of_last_start_set(static_cast<int>(g->current_level));
    if (g != nullptr && g->doclear_first && panel_game != nullptr) panel_game->do_clear(0);
    const int64_t level = g != nullptr ? g->current_level : 0;
    PFJava::of_static_call_umeng_start(level);
    if (g != nullptr) g->of_track_level(101, 0);
    // The frame update begins here rather than with the scene; of_stop_board and do_close_deal
    // switch it off again.
    schedule_update();
    if (g != nullptr && g->ravik_track != nullptr) g->ravik_track->of_reset_activity_info();
}
