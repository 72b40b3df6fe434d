// Things the board gets from a source, each drawn as a flight: charge stones that fill with
// cleared tiles of their colour and then fire, factories that throw new tiles, the charge bar's
// gift tool, and the video gift box a new tool may release. Every flight of a new piece holds
// the fall (flight_hold) while it is in the air.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "engine/ActionEase.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Hide.h"
#include "engine/JumpTo.h"
#include "engine/MoveTo.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/RemoveSelf.h"
#include "engine/RotateBy.h"
#include "engine/RotateTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SkeletonNode.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/Widget.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "play/BoardObstacleRules.h"
#include "play/BoardViewRules.h"
#include "play/EffectGame.h"
#include "play/SpriteTilo.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kChargeStone = 40;
constexpr int kFactory = 30;
// Serves both as the number of tiles asked for at a firing and as the hits value the factory
// restarts from. A factory fires at hits 1, so after a firing the count has to come down from 4 to
// 1 again.
constexpr int kFactoryPieces = 4;
constexpr char kChargeParticle[] = "particle/particle_juneng_adding.plist";
constexpr char kVideoBoxButton[] = "button_video_box_gaming";

// Says nothing about the fill state, so callers also test hits: above 1 the stone is still
// filling, 1 means full and waiting to fire, and 0 is left behind once it has fired.
bool is_charge_stone(const TiloCell& k) {
    return k.kind == 1 && k.symbol == 9 && k.subtype == kChargeStone;
}

std::string piece_frame(int colour) { return "f" + std::to_string(colour) + ".png"; }

// Length in the units of the effect layer. The flights divide it by 480 to get seconds, so a
// longer path takes longer.
float distance(const eng::Vec2& a, const eng::Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A node of the bottom panel by name, or null while the panel has none.
eng::Node* panel_down_node(LayerGame* game, const std::string& name) {
    if (game == nullptr || game->panel_down == nullptr) return nullptr;
    return PUI::of_find_by_name(game->panel_down->node_root, name);
}

// A borrowed pointer: g keeps ownership. It is null without g or without a wallet in it, so
// callers check before use.
TiloMagic* wallet() { return g != nullptr ? g->magic.get() : nullptr; }

}  // namespace

// ---- charge stones ---------------------------------------------------------------------------

void PanelGame::do_clear_symbol_add_charge(const TiloCell& before, const TiloCell& after, int row,
                                           int col) {
    // Counts a tile only if it had a plain colour from 0 to 7 and its cell is now empty. A cell
    // that still holds a symbol afterwards charges nothing.
    const int colour = before.symbol;
    if (colour < 0 || colour > 7 || after.symbol >= 0 || !is_on_board(row, col)) return;
    TiloScreen* screen = of_screen();
    // Row by row from the bottom, as of_cell would hand them out: this runs for every tile a
    // pass clears, so the board's cells are walked in their own order.
    const size_t columns = static_cast<size_t>(screen->column_count);
    const size_t count = static_cast<size_t>(screen->row_count) * columns;
    for (size_t i = 0; i < count; ++i) {
        TiloCell& stone = screen->cells[i];
        // A full stone (hits 1) is passed over, so this loop never takes hits below 1, and the
        // next stone of that colour starts to fill. One cleared tile feeds one stone at most,
        // because the loop returns after the first match.
        if (!is_charge_stone(stone) || stone.hits <= 1 || stone.stone_color != colour) continue;
        // Cells lie row after row in one flat array. With 9 columns, index 20 gives row 2 and
        // column 2.
        const int r = static_cast<int>(i / columns), c = static_cast<int>(i % columns);
        // The model counts the tile before its picture flies, so further clears during the flight
        // already see the lower number. Without an effect layer the charge still counts and just
        // has no flight.
        stone.hits -= 1;
        if (layer_effect == nullptr) return;
        const eng::Vec2 from = of_cell_centre(row, col), to = of_cell_centre(r, c);
        eng::Sprite* piece = PUI::of_create_sprite_by_position_frame(layer_effect, from.x, from.y,
                                                                     piece_frame(colour), 1);
        if (piece == nullptr) return;
        piece->setScale(tile_scale_x);
        // The hop lasts distance / 480 seconds, so 240 units take half a second, with an arc two
        // cells high. No new board piece is involved, so flight_hold is left alone.
        piece->run_action(eng::Sequence::create(
            eng::JumpTo::create(distance(from, to) / 480.0f, to, 2 * cell_width, 1),
            eng::CallFunc::create([this, r, c] { do_clear_symbol_add_charge_end(r, c); }),
            eng::RemoveSelf::create()));
        return;
    }
}

// Runs when a piece reaches the stone. It reads hits from the model as it is now, not as it was at
// launch, so when several pieces are in the air each landing shows the latest count.
void PanelGame::do_clear_symbol_add_charge_end(int row, int col) {
    const TiloCell* stone = of_cell(row, col);
    if (stone == nullptr || row >= static_cast<int>(sp_symbol_matrix.size()) ||
        col >= static_cast<int>(sp_symbol_matrix[row].size()))
        return;
    SpriteTilo* tile = sp_symbol_matrix[row][col];
    if (tile == nullptr) return;
    // The cast gives null both when the name isn't found and when the node is of another type, so
    // the one check below covers both.
    auto* ring =
        dynamic_cast<eng::ProgressTimer*>(PUI::of_find_by_name(tile, "bar_charge_circle_gaming"));
    if (ring == nullptr) return;
    ring->set_percentage(charge_ring_percent(of_screen()->charge_screen_tool_need, stone->hits));
}

// Fires one full stone per call, the first in row order, and returns true once its blast is
// scheduled. Other full stones keep hits 1 and stay ready for a later call. False means no stone
// was full.
bool PanelGame::do_clear_charge_screen() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return false;
    for (int r = 0; r < screen->row_count; ++r) {
        for (int c = 0; c < screen->column_count; ++c) {
            TiloCell& stone = *screen->of_cell(r, c);
            if (!is_charge_stone(stone) || stone.hits != 1) continue;
            // Copied here and captured by value, because the blast comes 2.5 seconds later and
            // shouldn't depend on what the cell holds by then.
            const int tool = stone.charge_tool, colour = stone.stone_color;
            // The model forgets the stone at once; its picture stays until the redraw.
            stone.hits = 0;
            stone.symbol = -1;
            // The icon waits 1 second, pulses twice for 0.1 each and turns for 1 more, 2.2 seconds
            // in all, so it is finished before the blast at 2.5.
            if (r < static_cast<int>(sp_symbol_matrix.size()))
                if (SpriteTilo* tile = sp_symbol_matrix[r][c])
                    if (eng::Node* icon = PUI::of_find_by_name(tile, "charge_tool_gaming"))
                        icon->run_action(eng::Sequence::create(
                            eng::DelayTime::create(1), eng::ScaleTo::create(0.1f, 1.3f),
                            eng::ScaleTo::create(0.1f, 1.1f), eng::RotateBy::create(1, 360)));
            // The second step is nested so that its 0.3 seconds count from the blast. The stone's
            // cell is redrawn from the model before do_clear(1) starts the next pass, 2.8 seconds
            // after firing.
            of_run_step(2.5f, [this, r, c, tool, colour] {
                do_clear_charge_screen_end(r, c, tool, colour);
                of_run_step(0.3f, [this, r, c] {
                    of_init_symbol_single(r, c);
                    do_clear(1);
                });
            });
            return true;
        }
    }
    return false;
}

// Carries out the blast: tool 1 clears the stone's row, 2 its column and 4 the three by three
// square around it. Other values do nothing. The board is checked again because this runs from a
// delayed step.
void PanelGame::do_clear_charge_screen_end(int row, int col, int tool, int colour) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || !is_on_board(row, col) || screen->screen_clear == nullptr) return;
    TiloScreenClear& clear = *screen->screen_clear;
    if (tool == 1 || tool == 2) {
        // A row is as long as the column count and a column as long as the row count, so the two
        // limits are crossed on purpose.
        const int length = tool == 1 ? screen->column_count : screen->row_count;
        for (int i = 0; i < length; ++i) {
            if (tool == 1) {
                clear.do_clear_cell_by_magic(row, i, false, false);
            } else {
                clear.do_clear_cell_by_magic(i, col, false, false);
            }
        }
        if (effect_game) effect_game->of_play_movie_line(row, col, tool, colour);
        if (g != nullptr) g->play_sound("music/sound_tool_line.mp3");
    } else if (tool == 4) {
        // Each cell of the square is cleared eight times in a row, where a line clears once. The
        // bounds test trims the square at the edges: a stone at row 0, column 0 reaches four
        // cells, which makes 32 calls.
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = col - 1; c <= col + 1; ++c)
                if (is_on_board(r, c))
                    for (int hit = 0; hit < 8; ++hit)
                        clear.do_clear_cell_by_magic(r, c, false, false);
        if (effect_game) effect_game->of_play_movie_bomb(row, col, colour);
        if (g != nullptr) g->play_sound("music/sound_tool_bomb.mp3");
    }
}

// ---- factories -------------------------------------------------------------------------------

bool PanelGame::do_clear_factory_create(float& delay) {
    TiloScreen* screen = of_screen();
    if (screen == nullptr) return false;
    // The cells the factories' pieces take, made at the first factory that fires: the pass
    // runs at every clear, and most boards hold no factory ready to fire.
    std::vector<std::vector<int>> reserved;
    float longest = 0.7f;
    bool any = false;
    for (int r = 0; r < screen->row_count; ++r) {
        for (int c = 0; c < screen->column_count; ++c) {
            TiloCell& factory = *screen->of_cell(r, c);
            if (factory.kind != 1 || factory.symbol != 9 || factory.subtype != kFactory ||
                factory.hits != 1 || factory.stone_color < 0 || factory.stone_color > 7)
                continue;
            // The grid is sized once, while any is still false. Assigning it again for a second
            // factory would wipe what it held from the first and let the two aim at the same
            // cells.
            if (!any)
                reserved.assign(static_cast<size_t>(screen->row_count),
                                std::vector<int>(screen->column_count, 0));
            any = true;
            const int colour = factory.stone_color;
            if (g != nullptr) g->play_sound("music/sound_create_factory.mp3");
            // Leaving hits at 1 would make the factory fire again on the next call. The redraw
            // below shows the restarted count at once, before the pieces land.
            factory.hits = kFactoryPieces;
            of_init_symbol_single(r, c);
            const std::vector<CellPoint> targets =
                screen->of_get_pos_create_symbol_or_tool(kFactoryPieces, colour, reserved);
            const eng::Vec2 centre = of_cell_centre(r, c);
            // Runs over the cells actually returned rather than a fixed four, so a shorter or
            // empty list just throws fewer tiles.
            for (size_t k = 0; k < targets.size(); ++k) {
                const CellPoint t = targets[k];
                TiloCell* target = of_cell(t.row, t.col);
                if (target == nullptr) continue;
                // The new tile enters the model at launch, while its picture changes on landing.
                // Clearing tool and color2 makes it a plain tile whatever the cell held before.
                target->symbol = colour;
                target->tool = 0;
                target->color2 = -1;
                if (layer_effect == nullptr) continue;
                // The offset is in fractions of a cell and depends on the piece's index, so it is
                // scaled by the cell size before being added to the factory's centre.
                const eng::Vec2 offset = factory_piece_offset(static_cast<int>(k));
                const eng::Vec2 from(centre.x + offset.x * cell_width,
                                     centre.y + offset.y * cell_height);
                const eng::Vec2 to = of_cell_centre(t.row, t.col);
                eng::Sprite* piece = PUI::of_create_sprite_by_position_frame(
                    layer_effect, from.x, from.y, piece_frame(colour), 1);
                if (piece == nullptr) continue;
                piece->setScale(0.5f * tile_scale_x);
                // Raised only once the sprite exists, because the release comes from the callback
                // in its action. A hold taken without a running action would never be given back.
                flight_hold += 1;
                // Twice the time of a charge piece over the same path: 240 units take a full
                // second.
                const float jump = distance(from, to) * 2 / 480.0f;
                // Each Spawn lasts as long as its longer part, 0.3 and then 0.2 seconds, so the
                // hop starts at 0.5. On landing the cell is redrawn before the piece hides, which
                // avoids a gap, and the hold is released 0.1 later. RemoveSelf must stay last,
                // since removing the node ends its remaining actions.
                piece->run_action(eng::Sequence::create(
                    eng::Spawn::create(eng::ScaleTo::create(0.3f, 1.1f * tile_scale_x),
                                       eng::RotateTo::create(0.2f, 90)),
                    eng::Spawn::create(eng::ScaleTo::create(0.1f, tile_scale_x),
                                       eng::RotateTo::create(0.2f, 0)),
                    eng::JumpTo::create(jump, to, 2 * cell_width, 1),
                    eng::CallFunc::create([this, t] { of_init_symbol_single(t.row, t.col); }),
                    eng::Hide::create(), eng::DelayTime::create(0.1f),
                    eng::CallFunc::create([this] { do_clear_factory_create_end_one(); }),
                    eng::RemoveSelf::create()));
                longest = std::max(longest, jump);
            }
        }
    }
    // With a longest hop of 2 seconds the caller's delay becomes at least 2.1. The starting value
    // of 0.7 gives a minimum of 0.8 even when the hops are short or no piece flew.
    if (any) delay = std::max(delay, longest + 0.1f);
    return any;
}

// ---- the charge bar and its gift -------------------------------------------------------------

bool PanelGame::do_clear_charge_magic(float& delay) {
    TiloMagic* magic = wallet();
    TiloScreen* screen = of_screen();
    if (magic == nullptr || screen == nullptr ||
        magic->magic_charge_points < magic->magic_charge_need)
        return false;
    eng::Node* effect_spot = panel_down_node(layer_game, "node_effect");
    PUI::of_create_movie_by_csb_once(effect_spot, "csb_effect1/effect_juneng_full.csb", 0, 0, 2,
                                     0.3f);
    std::vector<std::vector<int>> none(static_cast<size_t>(screen->row_count),
                                       std::vector<int>(screen->column_count, 0));
    const std::vector<CellPoint> targets = screen->of_get_pos_create_symbol_or_tool(1, -1, none);
    // Leaves before any points are taken, so a full bar keeps its charge when there is no place
    // for the gift.
    if (targets.empty()) return false;
    const CellPoint t = targets.front();
    // Takes off the price instead of setting zero, so any surplus carries over: 25 points with a
    // need of 20 leave 5.
    magic->magic_charge_points -= magic->magic_charge_need;
    of_refresh_charge_panel();
    TiloCell& gift = *screen->of_cell(t.row, t.col);
    gift.symbol = magic->magic_charge_color;
    gift.color2 = -1;
    gift.tool = magic->magic_charge_tool;
    if (gift.tool == 4) gift.bomb_state = 1;

    if (layer_effect != nullptr) {
        // The start lies in the bottom panel and the flight in the effect layer, so the point goes
        // through world space to be usable here. Without the panel node the flight starts from the
        // layer's origin.
        const eng::Vec2 start =
            effect_spot != nullptr
                ? layer_effect->convert_to_node_space(effect_spot->convert_to_world_space({}))
                : eng::Vec2();
        const eng::Vec2 to = of_cell_centre(t.row, t.col);
        // Taken before the movie is created, so both branches below must end in
        // do_clear_factory_create_end_one, which gives it back.
        flight_hold += 1;
        eng::Node* fly = PUI::of_create_movie_by_csb_repeatforever(
            layer_effect, "csb_effect1/effect_juneng_fly.csb", start.x, start.y, 9, 0.38f);
        if (fly == nullptr) {
            // Without the movie the gift still lands and the hold is given back.
            of_run_step(1.5f, [this, t] {
                of_init_symbol_single(t.row, t.col);
                do_clear_factory_create_end_one();
            });
        } else {
            if (eng::Sprite* back = PUI::of_create_sprite_by_position_frame(
                    fly, 0, 0, "symbol_charge_progress_down.png", -1))
                back->setScale(2.4f);
            if (g != nullptr) g->play_sound("music/sound_starshow.mp3");
            // The gift lands after 0.1 + 1.2 + 0.1 = 1.4 seconds and the hold is released at 1.5,
            // the same moment as in the branch without a movie.
            fly->run_action(eng::Sequence::create(
                eng::DelayTime::create(0.1f),
                eng::ActionEase::quadratic_in(eng::JumpTo::create(1.2f, to, 200, 1)),
                eng::DelayTime::create(0.1f), eng::CallFunc::create([this, t] {
                    of_init_symbol_single(t.row, t.col);
                    if (effect_game) effect_game->of_play_movie_juneng_create(t.row, t.col);
                    if (g != nullptr) g->play_sound("music/sound_create.mp3");
                }),
                eng::Hide::create(), eng::DelayTime::create(0.1f),
                eng::CallFunc::create([this] { do_clear_factory_create_end_one(); }),
                eng::RemoveSelf::create()));
        }
        // The sparks use the same wait, easing and hop as the gift so that they travel together,
        // one layer above it. They carry no callback, so the gift doesn't depend on them.
        if (eng::ParticleSystem* sparks = eng::ParticleSystem::create(kChargeParticle)) {
            sparks->set_position(start);
            layer_effect->add_child(sparks, 10);
            sparks->run_action(eng::Sequence::create(
                eng::DelayTime::create(0.1f),
                eng::ActionEase::quadratic_in(eng::JumpTo::create(1.2f, to, 200, 1)),
                eng::DelayTime::create(0.2f), eng::RemoveSelf::create()));
        }
    } else {
        // With no layer to fly in, the gift is drawn at once and no hold is taken.
        of_init_symbol_single(t.row, t.col);
    }
    // Slightly longer than the 1.5 seconds of the flight, so the caller's wait outlasts the
    // release of the hold.
    delay = std::max(delay, 1.6f);
    return true;
}

void PanelGame::do_clear_combine_charge_magic(int row, int col, int value) {
    // Comes before the charge checks, so the video box gets its chance even when the charge bar is
    // not in use.
    do_video_active_begin(row, col);
    TiloMagic* magic = wallet();
    if (magic == nullptr || !magic->magic_charge_use || !is_on_board(row, col)) return;
    eng::Node* charge_node = panel_down_node(layer_game, "node_charge_down");
    eng::ParticleSystem* sparks =
        layer_effect != nullptr ? eng::ParticleSystem::create(kChargeParticle) : nullptr;
    // The sparks are decoration, but their callback delivers the points. Without them the points
    // are credited directly, so they aren't lost.
    if (sparks == nullptr) {
        do_clear_combine_charge_magic_play_end(row, col, value);
        return;
    }
    const eng::Vec2 from = of_cell_centre(row, col);
    // Aims at the point (64, 64) in the panel node's own space. If the node is absent the sparks
    // stay where they are, and the points still arrive after the same second.
    const eng::Vec2 to = charge_node != nullptr
                             ? layer_effect->convert_to_node_space(
                                   charge_node->convert_to_world_space(eng::Vec2(64, 64)))
                             : from;
    sparks->set_position(from);
    layer_effect->add_child(sparks, 1);
    sparks->run_action(eng::Sequence::create(
        eng::MoveTo::create(1, to), eng::CallFunc::create([this, row, col, value] {
            do_clear_combine_charge_magic_play_end(row, col, value);
        }),
        eng::DelayTime::create(0.3f), eng::RemoveSelf::create()));
}

// Credits the points when the sparks arrive, so the bar's value changes in step with the picture.
// The wallet is fetched again because up to a second has passed since launch.
void PanelGame::do_clear_combine_charge_magic_play_end(int row, int col, int value) {
    TiloMagic* magic = wallet();
    if (magic == nullptr) return;
    magic->magic_charge_points =
        charge_after_gain(magic->magic_charge_points, value, magic->magic_charge_need);
    of_refresh_charge_panel();
    if (eng::Node* icon = panel_down_node(layer_game, "charge_tool_pub_down"))
        icon->run_action(eng::Sequence::create(eng::RotateBy::create(0.2f, 60),
                                               eng::RotateBy::create(0.3f, -60)));
    if (g != nullptr) g->play_sound("music/sound_add_charge.mp3");
    TiloScreen* screen = of_screen();
    // With touch_lock set no pass is started from here; the points simply stay in the wallet.
    if (screen != nullptr && magic->magic_charge_points >= magic->magic_charge_need &&
        !touch_lock) {
        // Asks the same question as do_clear_charge_magic, one place of any sort with nothing
        // reserved, so a pass isn't started for a gift that would find no place.
        std::vector<std::vector<int>> none(static_cast<size_t>(screen->row_count),
                                           std::vector<int>(screen->column_count, 0));
        // An idle board gets its gift at once: a pass drops it.
        if (!screen->of_get_pos_create_symbol_or_tool(1, -1, none).empty()) do_clear(1);
    }
    PUI::of_create_movie_by_csb_once(panel_down_node(layer_game, "node_effect"),
                                     "csb_effect1/effect_juneng_adding.csb", 0, 0, 2, 0.3f);
    (void)row;
    (void)col;
}

void PanelGame::of_refresh_charge_panel() {}

// ---- the video gift box ----------------------------------------------------------------------

void PanelGame::do_video_active_begin(int row, int col) {
    eng::Node* button = panel_down_node(layer_game, kVideoBoxButton);
    if (button == nullptr || layer_game == nullptr) return;
    // Goes on for one value of the draw out of three, so most new tools release no box.
    if (PRandom::below(3) != 1) return;
    PFJava::of_set_page("packageReward");
    if (!PFJava::of_vedio_can_play() || video_box_shown) return;
    PFJava::of_static_of_SarvoAnalysis_more_log("T0R", "I:packageReward;R:1;E:1;S:1");
    // Set before the flight starts, so another tool made while the box is in the air can't release
    // a second one.
    video_box_shown = true;
    video_box_ready = false;
    if (layer_effect == nullptr) return;
    const eng::Vec2 from = of_cell_centre(row, col);
    eng::SkeletonNode* box =
        eng::SkeletonNode::create_with_file("spine/ad/lihe.json", "spine/ad/lihe.atlas");
    if (box == nullptr) return;
    box->set_position(from);
    box->setScale(0.5f);
    layer_effect->add_child(box);
    // The opening plays once, and the looping animation is queued behind it on the same track.
    // Setting the second instead of adding it would cut the opening short.
    box->set_animation(0, "act_open", false);
    box->add_animation(0, "act_normal", true);
    eng::Node* spot = PUI::of_find_by_name(button, "node_spine_parent");
    const eng::Vec2 to = layer_effect->convert_to_node_space(
        (spot != nullptr ? spot : button)->convert_to_world_space(eng::Vec2()));
    // The box stands for 1 second while it opens, then hops for half a second. do_video_active_end
    // is called on arrival, before the box removes itself.
    box->run_action(eng::Sequence::create(
        eng::DelayTime::create(1), eng::JumpTo::create(0.5f, to, 150, 1),
        eng::CallFunc::create([this] { do_video_active_end(); }), eng::RemoveSelf::create()));
    if (g != nullptr) g->play_sound("music/sound_gift_get.mp3");
}
