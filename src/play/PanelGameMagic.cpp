// Boosters on the board: while the bottom panel has an in-level booster selected, each touch on
// the board goes to the booster instead of the selection. The hammer breaks one cell, the bomb
// booster hits the touched row and column, the colour booster sets off a colour bomb on the
// touched colour and the pair swap exchanges two coloured cells anywhere on the board. A booster
// that acts is used up, counted, deselected, and starts a clear chain that ends as a swap's.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/JumpTo.h"
#include "engine/RemoveSelf.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"
#include "manager/TiloTask.h"
#include "manager/TiloUser.h"
#include "play/EffectGame.h"
#include "play/SpriteTilo.h"

#include <string>

namespace {

// A touch is offered to the boosters in g->magic->magic_map one after another until one acts. Each
// branch of do_magic_clicked makes its own checks and returns false if it cannot act, so a refused
// touch never reaches of_booster_used and costs nothing. After a branch succeeds, the booster is
// booked as used, touch_lock is raised and do_clear(1) is scheduled after that booster's delay.
// The pair swap needs two touches and keeps its first pick in selected_cells between them.
constexpr char kHammerMovie[] = "csb_effect1/effect_magic/csbeffect_magic_hammer_do.csb";
constexpr char kBombMovie[] = "csb_effect1/effect_magic/csbeffect_magic_bomb_do.csb";
constexpr char kSameMovie[] = "csb_effect1/effect_magic/csbeffect_magic_same_do.csb";
constexpr char kBugMovie[] = "csb_symbol_spine1/factory/QW_mmc.csb";
constexpr char kCoolWord[] = "music/word/word_cool.mp3";
constexpr char kHammerSound[] = "music/sound_magic_hammer.mp3";
constexpr char kBombLineSound[] = "music/sound_tool_bomb_line.mp3";
constexpr int kMovieZ = 9;
constexpr int kBoosterTrackCode = 301;
constexpr int kChargeStone = 40;  // the stone subtype of a charge stone
// Delays before the booster's first clear pass.
constexpr float kPairClear = 0.3f;
// Zero still goes through of_run_step like the other delays.
constexpr float kSameClear = 0;
constexpr float kBombClear = 1.5f;
constexpr float kHammerClear = 0.8f;

// The last branch of do_magic_clicked takes whatever name is left over as the hammer, so a name
// added here without its own branch there would act as a hammer.
bool is_booster_name(const std::string& name) {
    return name == "hammer" || name == "bomb" || name == "same" || name == "exchange";
}

}  // namespace

// True means a booster used the touch. The loop stops at the first one that acts, so one touch
// spends at most one booster.
bool PanelGame::do_touch_apptype_1_magic(int row, int col, bool is_move) {
    TiloScreen* screen = of_screen();
    const TiloCell* cell = of_cell(row, col);
    if (screen == nullptr || cell == nullptr || cell->kind != 1 || g == nullptr ||
        g->magic == nullptr)
        return false;
    if (!screen->of_check_help_region_can_clicked(row, col)) return false;
    for (auto& entry : g->magic->magic_map)
        if (do_magic_clicked(entry.second, row, col, is_move)) return true;
    return false;
}

bool PanelGame::do_magic_clicked(TiloMagicOneCsb& booster, int row, int col, bool is_move) {
    TiloScreen* screen = of_screen();
    TiloCell* cell = of_cell(row, col);
    if (screen == nullptr || cell == nullptr || cell->kind != 1 || screen->screen_clear == nullptr)
        return false;
    if (!booster.gaming_enabled || !booster.selected || !is_booster_name(booster.name))
        return false;
    // Refusing here, before any branch runs, keeps a touch flagged as a move from spending the
    // booster.
    if (is_move) return false;

    // This happens before the branches decide, so can_push is set on the tiles even when the
    // booster then refuses the cell.
    for (auto& line : sp_symbol_matrix)
        for (SpriteTilo* tile : line)
            if (tile != nullptr) tile->can_push = true;

    const std::string& name = booster.name;
    const eng::Vec2 centre = of_cell_centre(row, col);
    TiloScreenClear& rules = *screen->screen_clear;
    bool start_clear = true;
    float delay = 0;

    if (name == "exchange") {
        // A first pick also returns false here, which leaves the booster selected and unspent
        // while it waits for the second cell.
        if (!magic_pair_swap(row, col, start_clear)) return false;
        delay = kPairClear;
    } else if (name == "same") {
        const int colour = cell->of_get_color();
        if (colour < 0) return false;
        ToolNeeding need(9);
        need.point = CellPoint(row, col);
        need.color = colour;
        need.same_color = colour;
        need.same_aims = screen->of_get_same_aims(colour, CellPoint(-1, -1), CellPoint(-1, -1));
        // Nothing is cleared in this branch. The request waits in tool_needs for the clear pass
        // scheduled at the end.
        screen->tool_needs.push_back(need);
        PUI::of_create_movie_by_csb_once(layer_effect, kSameMovie, centre.x, centre.y, kMovieZ,
                                         tile_scale_x);
        of_play_sound_post(1.8f, kCoolWord);
        of_track_booster_use(name, false);
        delay = kSameClear;
    } else if (name == "bomb") {
        // The hits are registered at once, while the line movies and the first clear pass both
        // wait 1.5 seconds.
        magic_bomb_hits(row, col);
        PUI::of_create_movie_by_csb_once(layer_effect, kBombMovie, centre.x, centre.y, kMovieZ,
                                         1.5f * tile_scale_x);
        // The delayed steps test effect_game again when they run, because it may have changed
        // since the touch.
        of_run_step(1.5f, [this, row, col] {
            if (effect_game == nullptr) return;
            effect_game->of_play_movie_line(row, col, 1, 0);
            effect_game->of_play_movie_line(row, col, 2, 0);
        });
        of_play_sound_post(1, kBombLineSound);
        of_run_step(1.3f, [this, row, col] {
            if (effect_game != nullptr) effect_game->of_play_phisical_effect(row, col, 26);
        });
        of_track_booster_use(name, true);
        delay = kBombClear;
    } else {  // "hammer"
        // A cell without a symbol is worth a hammer only if it has jelly: symbol -1 with jelly 0
        // is refused, with jelly 1 it is accepted. Charge stones are refused as well.
        const bool empty = cell->symbol < 0;
        if ((empty && cell->jelly < 1) || (cell->symbol == 9 && cell->subtype == kChargeStone))
            return false;
        PUI::of_create_movie_by_csb_once(layer_effect, kHammerMovie, centre.x, centre.y, kMovieZ,
                                         tile_scale_x);
        // The clear rules must see the cell before do_kill_bug, which empties a ghost cell by
        // setting its symbol to -1.
        rules.do_clear_cell_by_magic(row, col, true, true);
        do_kill_bug(row, col);
        of_play_sound_post(0.5f, kHammerSound);
        of_play_sound_post(1, kCoolWord);
        of_run_step(0.7f, [this, row, col] {
            if (effect_game != nullptr) effect_game->of_play_phisical_effect(row, col, 25);
        });
        of_track_booster_use(name, true);
        delay = kHammerClear;
    }

    of_booster_used(booster);
    // Only the pair swap can leave start_clear false. The swap then stands and the booster is
    // spent, but no chain starts and touch_lock is not raised here.
    if (start_clear) {
        touch_lock = true;
        // The per-move tallies restart from zero, so the booster's chain does not add to those of
        // the previous move.
        if (TiloTarget* target = g->target.get()) {
            target->move_clear_steps = 0;
            target->move_cells_cleared = 0;
            target->move_cascades = 0;
            target->move_combo_count = 0;
        }
        of_run_step(delay, [this] { do_clear(1); });
    }
    return true;
}

// Collects cells in selected_cells and swaps once there are two; they need not be neighbours.
// Touching the first pick again adds nothing, nor does a cell that has no colour or cannot move.
// start_clear is written only when the swap happens. The caller must already have checked the
// screen and its screen_clear.
bool PanelGame::magic_pair_swap(int row, int col, bool& start_clear) {
    const TiloCell* cell = of_cell(row, col);
    const CellPoint touched(row, col);
    const bool first_is_touched = selected_cells.size() == 1 && selected_cells.front() == touched;
    if (cell != nullptr && cell->of_get_color() >= 0 && cell->can_move() && !first_is_touched)
        selected_cells.push_back(touched);
    of_help_end();
    if (selected_cells.size() < 2) return false;

    const CellPoint first = selected_cells[0];
    const CellPoint second = selected_cells[1];
    // The picks are copied out first, and clearing before the board check means a failed pair does
    // not linger in the selection.
    selected_cells.clear();
    if (!is_on_board(first.row, first.col) || !is_on_board(second.row, second.col)) return false;
    do_exchange(first, second, 0.18f);
    TiloScreen* screen = of_screen();
    // The number of matches decides whether a chain follows, so this must come after the exchange.
    start_clear = screen->screen_clear->do_clear_auto() > 0;
    return true;
}

// The caller guarantees a valid screen, its screen_clear and a touched cell on the board, since
// none is tested here.
void PanelGame::magic_bomb_hits(int row, int col) {
    TiloScreen* screen = of_screen();
    TiloScreenClear& rules = *screen->screen_clear;
    for (int r = 0; r < screen->row_count; ++r) rules.do_clear_cell_by_magic(r, col, false, false);
    // The column loop has already hit the touched cell, so it is skipped here. A 9 by 9 board gets
    // 9 + 8 = 17 hits.
    for (int c = 0; c < screen->column_count; ++c)
        if (c != col) rules.do_clear_cell_by_magic(row, c, false, false);

    // Carpet spreads outwards along each arm from the first carpeted cell met, the touched cell
    // included.
    const bool carpet_here = of_cell(row, col)->footcloth > 0;
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : steps) {
        // Each arm starts afresh from the touched cell, so carpet found on one arm does not carry
        // over to another. With a bare touched cell in column 4 and the first carpet in column 6,
        // columns 6, 7 and 8 are marked but 5 is not.
        bool carpet = carpet_here;
        for (int r = row, c = col; is_on_board(r, c); r += step[0], c += step[1]) {
            const TiloCell* on_arm = of_cell(r, c);
            if (on_arm->kind == 1 && on_arm->footcloth > 0) carpet = true;
            // Cells of another kind are passed over without stopping the spread. The touched cell
            // is visited by all four arms, which is harmless because the mark is set to 1, not
            // added up.
            if (carpet && on_arm->kind == 1)
                screen->cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)].footcloth = 1;
        }
    }
}

void PanelGame::of_track_booster_use(const std::string& name, bool count_in_level) {
    g->of_track_tool(kBoosterTrackCode, 1, 1, name);
    if (g->ravik_track != nullptr) g->ravik_track->of_add_magic_used(name);
    if (count_in_level && g->user != nullptr) ++g->user->current_record.boosters_used;
}

void PanelGame::of_booster_used(TiloMagicOneCsb& booster) {
    // The wallet, the achievements and the daily task each save here: one round of syncs for all.
    PF::SaveBatch saves;
    if (TiloScreen* screen = of_screen()) screen->helping_magic_gaming.clear();
    of_help_end();
    // Deselecting and spending come before the panel refresh, so the panel is redrawn from the
    // updated state.
    booster.selected = false;
    const std::string name = booster.name;  // the record stays in the map; copy for safety
    g->magic->of_use_magic(name);
    TiloAchievement::of_add_key(TiloAchievement::kCountMagicUsed);
    if (layer_game != nullptr && layer_game->panel_down != nullptr)
        layer_game->panel_down->of_refresh();
    if (g->task != nullptr) {
        ++g->task->today_real_use_magic;
        g->task->of_save();
    }
}

// Does nothing unless the cell holds a ghost. The symbol and move fields are reset before
// of_init_symbol_single, so it works from the emptied cell.
void PanelGame::do_kill_bug(int row, int col) {
    TiloCell* cell = of_cell(row, col);
    if (cell == nullptr || !cell->is_ghost()) return;
    cell->symbol = -1;
    cell->move_type = 0;
    cell->move_hits = 0;
    of_init_symbol_single(row, col);
    const eng::Vec2 centre = of_cell_centre(row, col);
    eng::Node* bug = PUI::of_create_movie_by_csb_repeatforever(
        layer_effect, kBugMovie, centre.x, centre.y, kMovieZ, 1.6f * tile_scale_x);
    // The cell is already updated by now, so a movie that fails to load costs only the animation.
    if (bug == nullptr) return;
    // The movie repeats forever, so it has to be removed explicitly, here after 0.7 + 1 = 1.7
    // seconds.
    bug->run_action(eng::Sequence::create(eng::DelayTime::create(0.7f),
                                          eng::JumpTo::create(1, eng::Vec2(200, 800), 100, 1),
                                          eng::RemoveSelf::create()));
}
