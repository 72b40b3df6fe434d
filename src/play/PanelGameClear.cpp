// The clear pass driver. A pass applies on the model and the view everything the clear engine
// marked: it clears the marked cells (score, target progress, carpet, eggs, bonus items), creates
// the tools the matches earned and turns tools that went off into pending activations. Then it
// works the activations off batch by batch (the colour-bomb pair, other tools, colour bombs,
// fish), each batch followed by another pass after its own delay, and at the end hands the board
// over to falling.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloRadio.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "foundation/PRandom.h"
#include "level/LayerGame.h"
#include "level/PanelUp.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "play/EffectGame.h"
#include "play/SpriteTilo.h"

#include <algorithm>
#include <string>

namespace {

constexpr char kCarpetIcon[] = "footcloth.png";
constexpr char kBonusSound[] = "music/sound_starshow.mp3";
constexpr char kBearSound[] = "music/sound_clear_bear.mp3";
constexpr char kClearSound[] = "music/sound_clear_box.mp3";
constexpr char kCreateSound[] = "music/sound_create.mp3";
constexpr char kPairSound[] = "music/sound_tool_samesame.mp3";
constexpr char kCoolWord[] = "music/word/word_cool.mp3";
constexpr int kCarpetGoal = 37;  // the targets' carpet count, set from the board

// Delays before the pass after a batch: the colour-bomb pair, other tools (a bomb with line's
// second blast waits longer), fish. Colour bombs wait the controller's line_cross_delay.
constexpr float kPairNext = 0.4f;
constexpr float kToolsNext = 0.2f;
constexpr float kBombLineNext = 0.75f;
constexpr float kFishNext = 1.2f;
constexpr float kHandOver = 0.33f;
constexpr float kHandOverRetry = 0.05f;

// The colours a pass starts from, kept from pass to pass: a turn runs several, and each would
// otherwise allocate a row per board row. A pass begun while another still reads them (none is
// today) takes a matrix of its own.
struct PassColours {
    ColorMatrix matrix;
    bool in_use = false;
};
PassColours g_pass_colours;

bool is_colour_or_carrier(int symbol) { return symbol >= 0 && symbol <= 8; }

// A line, bomb, colour-bomb or fish hit among the record's reasons: the tool's area lights up.
bool hit_by_tool_area(const TiloCellClear& record) {
    for (ClearReason r : record.reasons)
        if (r >= 3 && r <= 6) return true;
    return false;
}

// The group of a pending activation's batch: 3 colour bombs, 2 fish, 1 every other kind.
int batch_group(ToolDoingType kind) {
    if (kind == 9 || kind == 10 || kind == 11 || kind == 17) return 3;
    if (kind >= 13 && kind <= 16) return 2;
    return 1;
}

// The wheel activation kind of a wheel carrying that tool.
ToolDoingType wheel_kind(int wheel_tool) {
    switch (wheel_tool) {
        case 1:
            return 19;
        case 2:
            return 21;
        case 3:
            return 23;
        case 4:
            return 20;
        case 5:
            return 22;
        default:
            return 18;
    }
}

// A charge stone that still takes pieces, or a covering that still takes tiles, anywhere on the
// board (the tests of do_clear_symbol_add_charge and of_covering_collect). A clear pass only
// lowers their counts and makes neither, so a board that has none at the start of the pass has
// none until its end: the pass then spares each cleared tile the two looks over the board.
bool any_charge_stone_taking(const TiloScreen& screen) {
    for (const TiloCell& k : screen.cells)
        if (k.kind == 1 && k.symbol == 9 && k.subtype == 40 && k.hits > 1) return true;
    return false;
}

bool any_covering_taking(const TiloScreen& screen) {
    for (const TiloCell& k : screen.cells)
        if (k.covering == 1 && k.covering_need > 0) return true;
    return false;
}

// The first column from col on in the row whose playable cell has a record to apply, or the
// row's width. A pass visits every cell and most have none: the search reads the row in place.
int next_record_to_apply(const TiloScreen& screen, int row, int col) {
    const TiloCell* cells = screen.cells.data() + screen.cell_index(row, 0);
    const TiloCellClear* records = screen.cell_clears[static_cast<size_t>(row)].data();
    const int width = screen.column_count;
    while (col < width && (cells[col].kind != 1 || records[col].reasons.empty())) ++col;
    return col;
}

// The first column from col on in the row whose playable cell holds a bear's anchor, or the
// row's width.
int next_bear(const TiloScreen& screen, int row, int col) {
    const TiloCell* cells = screen.cells.data() + screen.cell_index(row, 0);
    const int width = screen.column_count;
    while (col < width && (cells[col].kind != 1 || cells[col].bear != 1)) ++col;
    return col;
}

}  // namespace

void PanelGame::do_clear(ClearAction action) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || g == nullptr) return;
    if ((layer_game != nullptr && layer_game->skip_to_result) || ii_count_stop_clearing > 0) return;

    touch_lock = true;
    can_downing = false;
    clearing_cell_count = screen->of_count_clearing();
    float delay = kHandOver;
    for (auto& row : sp_symbol_matrix)
        for (SpriteTilo* tile : row)
            if (tile != nullptr) tile->can_push = true;

    PanelUp* panel_up = layer_game != nullptr ? layer_game->panel_up.get() : nullptr;
    TiloTarget* target = g->target.get();
    if (target != nullptr) {
        if (target->move_cascades == 2 && panel_up != nullptr) panel_up->of_play_girl_combo();
        ++target->move_clear_steps;
    }
    of_bigstone_reset_clearing_reason();

    ColorMatrix own_colours;
    const bool shared_colours = !g_pass_colours.in_use;
    ColorMatrix& colours = shared_colours ? g_pass_colours.matrix : own_colours;
    screen->of_get_color_matrix(colours);
    if (shared_colours) g_pass_colours.in_use = true;
    std::vector<CellPoint> eggs;
    std::vector<CellPoint> lucks;
    do_clear_symbol(eggs, lucks);
    do_clear_break_eggs(eggs, lucks);
    do_clear_combine(colours, delay);
    if (shared_colours) g_pass_colours.in_use = false;

    auto refresh_carpet = [&] {
        of_footcloth_reset();
        if (target != nullptr) target->progress[kCarpetGoal] = screen->of_cal_footcolth_real();
        if (panel_up != nullptr) panel_up->of_refresh_target(true, kCarpetIcon);
    };
    if (screen->screen_clear != nullptr) screen->screen_clear->do_remove_clear_and_combine_status();
    do_clear_restore_symbol();
    refresh_carpet();
    if (target != nullptr && target->is_passed()) {
        if (panel_up != nullptr) panel_up->of_play_girl_succ();
        g->targets_met = true;
    }

    auto again = [this, action](float after) {
        of_run_step(after, [this, action] { do_clear(action); });
    };
    const ToolNeeding* pair = screen->tool_need_same_same.get();
    if (pair != nullptr && pair->doing == 12 && !pair->pair_aims.empty()) {
        do_clear_same_same_all();
        again(kPairNext);
        return;
    }
    const bool second_blast_pending = screen->is_have_tool_need_doing(screen->tool_needs, 7, 2) ||
                                      screen->is_have_tool_need_doing(screen->tool_needs, 8, 2);
    if (do_tool_need_doing_new(1) > 0) {
        if (panel_up != nullptr) panel_up->of_play_girl_tool();
        again(second_blast_pending ? kBombLineNext : kToolsNext);
        return;
    }
    if (do_tool_need_doing_new(3) > 0) {
        again(line_cross_delay);
        return;
    }
    if (do_tool_need_doing_new(2) > 0) {
        again(kFishNext);
        return;
    }
    if (do_clear_charge_screen()) return;  // it schedules its own continuation

    do_clear_factory_create(delay);
    do_clear_charge_magic(delay);
    refresh_carpet();
    for (const auto& row : sp_symbol_matrix)
        for (const SpriteTilo* tile : row)
            if (tile != nullptr && tile->pushing) delay = std::max(delay, 0.5f);
    if (of_bigstone_check_and_clear()) delay = std::max(delay, 0.5f);
    of_run_step(delay, [this] { dd_set_can_downing(); });
}

void PanelGame::do_clear_symbol(std::vector<CellPoint>& eggs, std::vector<CellPoint>& lucks) {
    TiloScreen* screen = of_screen();
    TiloTarget* target = g != nullptr ? g->target.get() : nullptr;
    if (screen == nullptr || target == nullptr) return;
    PanelUp* panel_up = layer_game != nullptr ? layer_game->panel_up.get() : nullptr;
    const double now = eng::Clock::now();
    int cleared = 0;
    bool plain = true;
    const bool charge_stones = any_charge_stone_taking(*screen);
    const bool coverings = any_covering_taking(*screen);

    // Score, target icons and the panel for one changed cell; one icon list serves every cell.
    std::vector<std::string> icons;
    auto count_cell = [&](const TiloCell& before, const TiloCell& after, int row, int col) {
        std::int64_t score = target->of_cal(before, after);
        score = target->of_cal_score_by_config(before, after, score);
        if (panel_up != nullptr) {
            target->of_get_target_play_imgs_symbol(before, after, icons);
            if (!icons.empty()) panel_up->of_play_target_add(icons, row, col, &before);
        }
        return score;
    };
    // The score, moves and time labels show what the pass leaves: nothing reads them while it
    // runs, so they are written once at its end, not once for every cell it clears. The score
    // goal's refresh writes its fixed count and ticks it once the score has reached it (a tick
    // that stays): while the score only rises, the refresh at the end of the rise ticks it if
    // any refresh within it would have. So it is made once before a cell that lowers the score
    // and once at the end, not once for every cell.
    bool scored = false;
    bool score_goal_due = false;
    auto refresh_score_goal = [&] {
        if (score_goal_due && panel_up != nullptr) panel_up->of_refresh_target(false, "");
        score_goal_due = false;
    };
    auto add_score = [&](std::int64_t score) {
        if (score < 0) refresh_score_goal();
        target->of_add_score(score);
        scored = true;
        score_goal_due = true;
    };

    for (int row = 0; row < screen->row_count; ++row)
        for (int col = next_record_to_apply(*screen, row, 0); col < screen->column_count;
             col = next_record_to_apply(*screen, row, col + 1)) {
            TiloCell* cell = &screen->cells[screen->cell_index(row, col)];
            TiloCellClear& record =
                screen->cell_clears[static_cast<size_t>(row)][static_cast<size_t>(col)];

            const TiloCell before = *cell;
            if (hit_by_tool_area(record) && effect_game != nullptr)
                of_run_step(record.effect_time,
                            [this, row, col] { effect_game->of_play_tool_area_light(row, col); });
            cell->do_clear(record);
            const TiloCell& after = *cell;

            if (record.footcloth == 1) {
                const bool bomb_waiting =
                    after.tool == 4 && (after.bomb_state == 2 || after.bomb_state == 4);
                const bool tool_fired = after.tool >= 1 && after.activated;
                if (after.symbol == -1 || bomb_waiting || tool_fired) cell->footcloth = 1;
            }
            last_clear_time[static_cast<size_t>(row)][static_cast<size_t>(col)] = now;
            const std::int64_t score = count_cell(before, after, row, col);
            if (charge_stones) do_clear_symbol_add_charge(before, after, row, col);
            if (coverings) of_covering_collect(before, after, row, col);

            if (is_colour_or_carrier(before.symbol) && after.symbol == -1) {
                if (before.tool == 11 && !record.of_has_reason(12)) eggs.emplace_back(row, col);
                if (before.tool == 12 && !record.of_has_reason(12)) lucks.emplace_back(row, col);
                for (ClearReason r : record.reasons)
                    if (r != 1) plain = false;
                if (screen->tool_create[static_cast<size_t>(row)][static_cast<size_t>(col)] > 0)
                    plain = false;
                if (before.tool == 8 || before.tool == 9) {
                    if (before.tool == 8) {
                        g->time_left += 5;
                    } else {
                        g->moves_left += 5;
                        g->moves_added += 5;  // the top panel shows what was just added
                    }
                    g->play_sound(kBonusSound);
                }
                ++cleared;
            }
            if (before.wind == 2 && after.wind == 1) screen->wind_counts.push_back(0);
            if (before.symbol == 10 &&
                (after.symbol == -1 ||
                 (after.symbol == 10 && after.chocolate < before.chocolate))) {
                chocolate_idle_moves = 0;
                chocolate_hit_moves = 0;
            }
            if (do_clear_symbol_add_needing(before, after, row, col, record)) plain = false;
            add_score(score);
            if (effect_game != nullptr)
                effect_game->of_play_effect_clearing(CellPoint(row, col), before, after, record);
            if (succ_running && g->level_never_passed && after.symbol == -1 &&
                before.of_get_tool_award_finish() > 0 && panel_up != nullptr)
                panel_up->of_play_coin_add(row, col, before.of_get_tool_award_finish());

            rebuild_delay = record.effect_time;
            of_init_symbol_single(row, col);
            rebuild_delay = 0;
        }

    bool bear_cleared = false;
    for (int row = 0; row < screen->row_count; ++row)
        for (int col = next_bear(*screen, row, 0); col < screen->column_count;
             col = next_bear(*screen, row, col + 1)) {
            TiloCell* cell = &screen->cells[screen->cell_index(row, col)];
            if (!screen->is_bear_can_clear(row, col)) continue;
            const TiloCell before = *cell;
            cell->bear = 0;
            cell->bear_height = 0;
            cell->bear_width = 0;
            add_score(count_cell(before, *cell, row, col));
            of_init_symbol_single(row, col);
            bear_cleared = true;
        }

    refresh_score_goal();
    if (scored && panel_up != nullptr) panel_up->of_refresh_base();

    if (bear_cleared) {
        g->play_sound(kBearSound);
    } else if (cleared > 0 && plain) {
        const std::int64_t cascades = target->move_combo_count;
        if (cascades != combo_sound_level) {
            combo_sound_level = static_cast<int>(cascades);
            if (cascades >= 1)
                g->play_sound("music/sound_combo" +
                              std::to_string(std::min<std::int64_t>(cascades, 5)) + ".mp3");
            else
                g->play_sound(kClearSound);
        } else if (cascades <= 0) {
            g->play_sound(kClearSound);
        }
    }
    target->move_cells_cleared += cleared;
}

void PanelGame::do_clear_break_eggs(std::vector<CellPoint>& eggs, std::vector<CellPoint>& lucks) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || g == nullptr) return;
    for (const CellPoint& p : eggs) {
        TiloCell* cell = of_cell(p.row, p.col);
        if (cell == nullptr || g->radio_egg == nullptr) continue;
        if (std::unique_ptr<TiloCell> hatched =
                g->radio_egg->of_create_cell_by_tool_11(screen->color_count)) {
            TiloCell::of_copy_dynamic(hatched.get(), cell);
            of_init_symbol_single(p.row, p.col);
        }
    }
    for (const CellPoint& p : lucks) {
        TiloCell* cell = of_cell(p.row, p.col);
        if (cell == nullptr || g->radio_egg_good == nullptr) continue;
        std::unique_ptr<TiloCell> hatched =
            g->radio_egg_good->of_create_cell_by_tool_12(screen->color_count);
        if (hatched == nullptr) continue;
        if (hatched->coin == 1 || hatched->coin == 2) {
            // Coins go straight into the wallet; the cell stays empty.
            if (g->magic != nullptr) {
                g->magic->pub_money1 += hatched->coin;
                g->magic->of_save();
            }
            if (effect_game != nullptr)
                effect_game->of_play_add_coin(1, p.row, p.col, hatched->coin);
            hatched->symbol = -1;
        }
        TiloCell::of_copy_dynamic(hatched.get(), cell);
        of_init_symbol_single(p.row, p.col);
    }
}

void PanelGame::do_clear_combine(const ColorMatrix& colours, float& delay) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    for (int row = 0; row < screen->row_count; ++row) {
        // Most rows of a pass make no tool: their cells are passed at once.
        const auto r = static_cast<size_t>(row);
        if (r >= screen->tool_create.size() ||
            std::none_of(screen->tool_create[r].begin(), screen->tool_create[r].end(),
                         [](int code) { return code > 0; }))
            continue;
        for (int col = 0; col < screen->column_count; ++col) {
            const auto c = static_cast<size_t>(col);
            const int code = c < screen->tool_create[r].size() ? screen->tool_create[r][c] : 0;
            TiloCell* cell = screen->of_cell(row, col);
            if (code <= 0 || cell == nullptr) continue;
            const int colour = r < colours.size() && c < colours[r].size() ? colours[r][c] : -1;
            if (!cell->of_create_tool(colour, code)) continue;

            if (succ_running) {
                cell->activated = true;
            } else if (r < screen->tool_area_size.size() && c < screen->tool_area_size[r].size() &&
                       screen->tool_area_size[r][c] > 0) {
                // A tool made from a match feeds the level's charge bar by the match's size.
                do_clear_combine_charge_magic(row, col, screen->tool_area_size[r][c]);
            }
            const auto& now = screen->tool_activate_now;
            if (std::find(now.begin(), now.end(), CellPoint(row, col)) != now.end()) {
                cell->activated = true;
                cell->second_blast = true;
            }
            of_init_symbol_single(row, col);
            if (effect_game != nullptr) effect_game->of_play_movie_tool_create(row, col);
            const CellPoint lands = dd_find_pos_to(row, col);
            if (is_on_board(lands.row, lands.col)) delay = std::max(delay, 0.4f);
            if (g != nullptr && (code == 1 || code == 2 || code == 4 || code == 5 || code == 6))
                g->play_sound(kCreateSound);
        }
    }
    screen->tool_activate_now.clear();
}

bool PanelGame::do_clear_symbol_add_needing(const TiloCell& before, const TiloCell& after, int row,
                                            int col, const TiloCellClear& record) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || record.of_has_reason(8)) return false;
    const CellPoint at(row, col);
    ToolNeeding need(0);
    need.point = at;
    need.color = before.symbol;
    need.by_wind = record.of_has_reason(12);
    bool added = false;

    if (is_colour_or_carrier(before.symbol) && after.symbol == -1 && !before.combined) {
        switch (before.tool) {
            case 1:
            case 2:
                need.doing = before.tool;
                break;
            case 4:
                need.doing = before.bomb_state >= 3 ? 6 : 4;
                break;
            case 5:
                need.doing = 9;
                need.same_color = screen->of_get_same_color_random(row, col);
                need.same_aims = screen->of_get_same_aims(need.same_color, at, at);
                break;
            case 6:
                need.doing = 13;
                need.fish_color = before.symbol;
                need.fish_count = record.of_has_reason(7) ? 3 : 1;
                need.fish_aims = screen->of_get_fish_positions(at, at, need.fish_count, 13);
                if (effect_game != nullptr) effect_game->of_create_fish_active(need);
                break;
            case 7:
                need.doing = wheel_kind(before.wheel_tool);
                need.wheel_dir = before.wheel_dir != -1 ? before.wheel_dir
                                                        : 1 + static_cast<int>(PRandom::next() % 4);
                if (effect_game != nullptr)
                    need.wheel_node = effect_game->of_create_wheel_active(at);
                screen->tool_needs_wheel.push_back(need);
                return false;
            default:
                break;
        }
    }
    // A bomb that lived through its first blast goes off again.
    const bool bomb_both = before.symbol >= 0 && before.symbol <= 7 && before.tool == 4 &&
                           after.symbol >= 0 && after.symbol <= 7 && after.tool == 4;
    if (!before.combined && bomb_both) {
        if (before.bomb_state == 1 && after.bomb_state == 2) need.doing = 4;
        if (before.bomb_state == 3 && after.bomb_state == 4) need.doing = 6;
    }

    if (need.doing != 0) {
        screen->tool_needs.push_back(need);
        if (need.doing == 13) {
            ToolNeeding bomb(record.of_has_reason(7) ? 4 : 5);
            bomb.point = at;
            bomb.color = before.symbol;
            screen->tool_needs.push_back(bomb);
        }
        added = true;
    }
    if (record.follow_tool == 14 || record.follow_tool == 15) {
        ToolNeeding follow(4);
        if (record.follow_tool == 15) follow.doing = PRandom::next() % 2 == 0 ? 2 : 1;
        follow.point = record.follow_point;
        follow.color = before.symbol >= 0 && before.symbol <= 7 ? before.symbol : 0;
        screen->tool_needs.push_back(follow);
        added = true;
    }
    return added;
}

float PanelGame::do_clear_same_same_all() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || screen->tool_need_same_same == nullptr) return kPairNext;
    ToolNeeding& pair = *screen->tool_need_same_same;
    auto record_at = [screen](CellPoint p) -> TiloCellClear& {
        return screen->cell_clears[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)];
    };
    for (const CellPoint& p : pair.pair_aims) {
        const TiloCell* cell = of_cell(p.row, p.col);
        if (cell == nullptr || !cell->can_clear_by_same_same()) continue;
        record_at(p).of_add_reason(5);
        record_at(p).of_set_effect_time_post(p, pair.point, 5);
    }
    const bool carpet = screen->of_get_footcolth_by_region({pair.point2, pair.point3});
    for (int row = 0; row < screen->row_count; ++row)
        for (int col = 0; col < screen->column_count; ++col) {
            TiloCellClear& record = record_at(CellPoint(row, col));
            if (record.reasons.empty()) continue;
            if (carpet) record.footcloth = 1;
            record.of_set_effect_time_post(CellPoint(row, col), pair.point2, 5);
        }
    if (effect_game != nullptr)
        effect_game->of_play_phisical_effect(pair.point2.row, pair.point2.col, 12);
    pair.doing = 0;
    pair.pair_aims.clear();
    if (g != nullptr) g->play_sound(kPairSound);
    of_play_sound_post(0.8f, kCoolWord);
    return kPairNext;
}

int PanelGame::do_tool_need_doing_new(int group) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || screen->tool_needs.empty()) return 0;
    std::vector<ToolNeeding>& needs = screen->tool_needs;

    if (group == 2)
        for (size_t i = needs.size(); i-- > 0;) {
            ToolNeeding& fish = needs[i];
            if (fish.doing < 13 || fish.doing > 16) continue;
            fish.fish_aims.clear();
            fish.fish_aims =
                screen->of_get_fish_positions(fish.point, fish.point, fish.fish_count, fish.doing);
            if (effect_game != nullptr) effect_game->of_create_fish_active(fish);
        }
    if (group == 3)
        for (ToolNeeding& bomb : needs)
            if (batch_group(bomb.doing) == 3)
                bomb.same_aims = screen->of_get_same_aims(bomb.same_color, bomb.point, bomb.point);

    int started = 0;
    bool shakes = false;
    for (size_t i = needs.size(); i-- > 0;) {
        if (batch_group(needs[i].doing) != group) continue;
        if (screen->screen_clear != nullptr) screen->screen_clear->do_need_tool_clearing(needs[i]);
        if (effect_game != nullptr) effect_game->of_play_tool_needing(needs[i]);
        ++started;
        const ToolDoingType kind = needs[i].doing;
        if (kind == 4 || kind == 6 || kind == 12) shakes = true;
        if ((kind == 7 || kind == 8) && needs[i].stage == 1) {
            // The bomb with line stays for its second blast, across the other way.
            needs[i].stage = 2;
            needs[i].doing = kind == 7 ? 8 : 7;
        } else {
            needs.erase(needs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    const double now = eng::Clock::now();
    if (shakes && now - last_shake_time >= 2) {
        last_shake_time = now;
        eng::Node* board = node_board;
        of_run_step(0.1f, [board] {
            if (board != nullptr) board->run_action(EffectGame::create_shake(0.5f, 8, 2));
        });
    }
    return started;
}

void PanelGame::dd_set_can_downing() {
    if (flight_hold < 1) {
        can_downing = true;
        downing_start_time = eng::Clock::now();
        return;
    }
    of_run_step(kHandOverRetry, [this] { dd_set_can_downing(); });
}
