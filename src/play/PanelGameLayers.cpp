// The pictures of one cell, made from its model layer by layer: jelly, jelly bear, the tile with
// its overlays, oil, lock, wind, the covering panel and the big stone. A rebuild during a clear
// pass keeps the old pictures for the cell's clear-effect delay (rebuild_delay) and shows the new
// ones when it ends, so a cleared cell changes in step with its effect.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/ActionEase.h"
#include "engine/Animate.h"
#include "engine/BitmapText.h"
#include "engine/DelayTime.h"
#include "engine/FadeTo.h"
#include "engine/LayoutLoader.h"
#include "engine/MoveTo.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/RotateTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SkeletonNode.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "foundation/DelayedCall.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"
#include "play/BoardViewRules.h"
#include "play/SpriteTilo.h"
#include "play/TileLeave.h"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr char kNoPicture[] = "batch_back_128.png";
constexpr float kTileCentre = 64;  // the centre of a tile's own 128 x 128 space

// Goal indices of the targets read here.
constexpr int kGoalColour0 = 3;      // tiles of colour 0; colours 0..7 follow
constexpr int kGoalPlainStone = 23;  // plain stones

bool is_colour(int symbol) { return symbol >= 0 && symbol <= 7; }

template <class T>
T*& at(PanelMatrix<T*>& m, int row, int col) {
    return m[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

// Removes a picture after t seconds (at once for t 0 or less). A clear pass waits so for most
// pictures of the cells it clears: one action stepped per frame, not a Sequence and its parts.
void remove_after(eng::Node* node, float t) {
    if (node == nullptr) return;
    if (t <= 0) {
        PUI::of_remove_now(node);
        return;
    }
    node->run_action(DelayedCall::create(t, [node] { node->remove_from_parent(true); }));
}

// Shows a picture after t seconds; at once for t 0 or less. One action, as remove_after.
void show_after(eng::Node* node, float t) {
    if (node == nullptr || t <= 0) return;
    node->set_visible(false);
    node->run_action(DelayedCall::create(t, [node] { node->set_visible(true); }));
}

// A board picture of a frame at a point of a container, scaled to the cell.
eng::Sprite* board_picture(const PanelGame& game, eng::Node* parent, const eng::Vec2& p,
                           const std::string& frame, int z) {
    eng::Sprite* sprite = PUI::of_create_sprite_by_position_frame(parent, p.x, p.y, frame, z);
    if (sprite != nullptr) sprite->setScale(game.tile_scale_x, game.tile_scale_y);
    return sprite;
}

// The old picture of a layer leaves after t (raised to z first); the matrix forgets it.
void retire(eng::Sprite*& slot, int z, float t) {
    if (slot == nullptr) return;
    slot->set_local_z_order(z);
    remove_after(slot, t);
    slot = nullptr;
}

// A colour whose tiles the level still asks for.
bool colour_goal_open(int colour) {
    const TiloTarget* target = g != nullptr ? g->target.get() : nullptr;
    if (target == nullptr || !is_colour(colour)) return false;
    const int index = kGoalColour0 + colour;
    return target->goal[index] >= 1 && target->progress[index] < target->goal[index];
}

bool plain_stone_goal() {
    const TiloTarget* target = g != nullptr ? g->target.get() : nullptr;
    return target != nullptr && target->goal[kGoalPlainStone] > 0;
}

// The old tile of a cell leaves, each kind of piece its own way. True when the new tile is to
// grow in (the second-colour rule's change).
bool retire_tile(PanelGame& game, int row, int col, const TiloCell& cell, float d) {
    SpriteTilo*& slot = at(game.sp_symbol_matrix, row, col);
    SpriteTilo* old = slot;
    slot = nullptr;
    if (old == nullptr) return false;

    if (cell.symbol >= 0 && cell.color2 >= 0 && game.color2_changing) {
        old->run_action(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                              eng::ScaleTo::create(0.2f, 0),
                                              eng::RemoveSelf::create()));
        return true;
    }
    if (old->symbol >= 0 && old->symbol <= 8 && cell.tool != 5) {
        const TiloScreen* screen = game.of_screen();
        const CellPoint merge =
            screen != nullptr
                ? screen->tool_source[static_cast<size_t>(row)][static_cast<size_t>(col)]
                : CellPoint();
        if (is_colour(static_cast<int>(old->symbol)) &&
            colour_goal_open(static_cast<int>(old->symbol))) {
            PUI::of_remove_now(old);
        } else if (game.is_on_board(merge.row, merge.col)) {
            // The tile slides into the tool being made from its match.
            old->run_action(
                eng::Sequence::create(eng::ActionEase::cubic_in(eng::MoveTo::create(
                                          0.1f, game.of_cell_centre(merge.row, merge.col))),
                                      eng::RemoveSelf::create()));
        } else if (old->tool == 1 || old->tool == 2 || old->tool == 4 || old->tool == 5 ||
                   old->tool == 6 || old->tool == 7 || old->tool == 10) {
            PUI::of_remove_now(old);
        } else {
            old->run_action(TileLeave::create(d, 0.06f, 1.2f * game.tile_scale_x, 0.16f));
        }
        return false;
    }
    if (d > 0.0001f) {
        old->set_local_z_order(2);
        remove_after(old, d);
    } else {
        PUI::of_remove_now(old);
    }
    return false;
}

// The tile's picture name: the model's, the invisible frame for a piece without a picture
// (reported once per attempt) or with a skeleton face, and the stone without a goal mark.
std::string tile_frame(PanelGame& game, const TiloCell& cell, const std::string& face) {
    std::string name = cell.of_get_tex_file_symbol(g != nullptr && g->use_line_movie);
    if (name.size() <= 2) {
        name = kNoPicture;
        if (!game.error_tracked) {
            game.error_tracked = true;
            if (g != nullptr && g->ravik_track != nullptr)
                g->ravik_track->of_track_magic_use("ErrorLevel" + PF::tostring(g->current_level));
        }
    }
    if (!face.empty()) name = kNoPicture;
    // Told by length first: nearly every tile's name is another one.
    if (std::string_view(name) == "stone1.png" && !plain_stone_goal()) name = "stone1_none.png";
    return name;
}

eng::Node* looping_movie(eng::Node* tile, const std::string& csb, float x, float y, int z) {
    return PUI::of_create_movie_by_csb_repeatforever(tile, csb, x, y, z, 1);
}

// The skeleton face of a tool tile, and a colour bomb's glow.
void add_face(eng::Node* tile, const TiloCell& cell, const std::string& face) {
    if (face.empty() || g == nullptr) return;
    eng::SkeletonNode* spine = eng::SkeletonNode::create_with_data(g->symbol_skeleton);
    if (spine == nullptr) return;
    spine->set_name("spine_symbol");
    spine->set_skin(face);
    spine->set_animation(0, "normal", true);
    spine->set_position(kTileCentre, kTileCentre);
    tile->add_child(spine, 0);
    if (cell.tool != 5) return;
    eng::Node* glow =
        looping_movie(tile, "csb_effect1/effect_same_daiji.csb", kTileCentre, kTileCentre, -1);
    show_after(glow, 1);
    if (eng::ParticleSystem* stars =
            eng::ParticleSystem::create("particle/play_effect_particle_daoju_star.plist")) {
        stars->set_position(kTileCentre, kTileCentre);
        tile->add_child(stars, -1);
        show_after(stars, 1);
    }
}

void add_line_animation(eng::Node* tile, const TiloCell& cell) {
    eng::Sprite* line = PUI::of_create_sprite_by_position_frame(tile, kTileCentre, kTileCentre,
                                                                "symbol_line0.png", 2);
    if (line == nullptr) return;
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i) frames.push_back("symbol_line" + std::to_string(i) + ".png");
    line->run_action(eng::RepeatForever::create(eng::Animate::create(frames, 0.1f)));
    if (cell.tool == 2) line->set_rotation(90);
}

// The overlays of a tile, in their drawing order. True when a second-colour mark was added.
bool add_overlays(PanelGame& game, int row, int col, TiloCell& cell, SpriteTilo* tile,
                  const std::string& face) {
    add_face(tile, cell, face);
    if (cell.symbol == 9 && cell.hits > 0)
        game.of_init_symbol_single_stone_other1(row, col, cell, tile);
    if (cell.symbol == 10) {
        const char* csb = cell.chocolate == 2 ? "csb_symbol_spine1/factory/symbol_chocolate2.csb"
                                              : "csb_symbol_spine1/factory/symbol_chocolate1.csb";
        PUI::of_create_movie_by_csb_retain(tile, csb, kTileCentre, kTileCentre, 1, 1);
    }
    if (cell.symbol == 11 && cell.move_type == 1 && cell.move_hits == 1) {
        looping_movie(tile, "csb_symbol_spine1/factory/QW_mmc.csb", kTileCentre, kTileCentre, 9);
        tile->set_local_z_order(9);
    }
    const std::string label = cell.of_get_tex_file_tool();
    if (!label.empty()) {
        const eng::Vec2 spot = cell.tool == 10 ? game.timer_bomb_pos : eng::Vec2(80, 80);
        PUI::of_create_sprite_by_position_frame(tile, spot.x, spot.y, label, 1);
    }
    if (g != nullptr && g->use_line_movie && is_colour(cell.symbol) &&
        (cell.tool == 1 || cell.tool == 2))
        add_line_animation(tile, cell);
    if (cell.coin >= 1) {
        if (eng::Sprite* coin = PUI::of_create_sprite_by_position_frame(
                tile, 80, 30, cell.coin >= 2 ? "coin2.png" : "coin1.png", 3))
            coin->setScale(1.3f);
    }
    if (cell.collect >= 1) {
        const eng::Size size = tile->content_size();
        if (eng::Sprite* item = PUI::of_create_sprite_by_position_frame(
                tile, size.width / 2 + 32, size.height / 2 + 32,
                "target_collect" + std::to_string(cell.collect) + ".png", 1000))
            item->setScale(0.5f);
    }
    bool second_colour = false;
    if (is_colour(cell.color2) && is_colour(cell.symbol)) {
        PUI::of_create_sprite_by_position_frame(tile, kTileCentre, kTileCentre, "change.png", 4);
        second_colour = true;
    }
    if (cell.symbol >= 0 && cell.symbol <= 8 && (cell.tool == 4 || cell.tool == 7))
        looping_movie(tile, "csb_ui999/symbol/node_symbol_bomb_daiji.csb", kTileCentre, 60, 9);
    if (cell.symbol == 12 || cell.symbol == 13) {
        const char* csb = cell.symbol == 12 ? "csb_symbol_spine1/factory/QW_f12.csb"
                                            : "csb_symbol_spine1/factory/QW_f13.csb";
        looping_movie(tile, csb, kTileCentre, kTileCentre, 9);
    }
    return second_colour;
}

void add_tile(PanelGame& game, int row, int col, TiloCell& cell, const eng::Vec2& p, float d,
              bool grow_in) {
    if (cell.symbol < 0) return;
    // The tile's skeleton face decides its picture and its face overlay: worked out once.
    const std::string face = cell.of_get_spine_symbol_face();
    std::string name = tile_frame(game, cell, face);
    SpriteTilo* tile = SpriteTilo::createWithSpriteFrameName(name, &game);
    eng::Node* parent = cell.symbol == 9 ? static_cast<eng::Node*>(game.sp_effect_back)
                                         : static_cast<eng::Node*>(game.sp_clip_back);
    if (tile == nullptr || parent == nullptr) return;
    tile->frame_name = std::move(name);  // the name is not wanted here any more
    tile->symbol = cell.symbol;
    tile->symbol_sub = cell.subtype;
    tile->tool = cell.tool;
    tile->set_position(p);
    tile->setScale(game.tile_scale_x, game.tile_scale_y);
    parent->add_child(tile, cell.symbol == 9 ? -1 : 1);
    at(game.sp_symbol_matrix, row, col) = tile;

    if (add_overlays(game, row, col, cell, tile, face) && grow_in) {
        tile->setScale(0);
        tile->run_action(eng::Sequence::create(
            eng::DelayTime::create(0.4f),
            eng::ScaleTo::create(0.2f, game.tile_scale_x, game.tile_scale_y)));
    }
    if (cell.activated)
        tile->run_action(eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeTo::create(0.5f, 160), eng::FadeTo::create(0.5f, 255))));
    if (cell.moveoil >= 1)
        PUI::of_create_sprite_by_position_frame(
            tile, kTileCentre, kTileCentre, "moveoil" + std::to_string(cell.moveoil) + ".png", 99);
    if (cell.tool != 10) show_after(tile, d);
}

void rebuild_jelly(PanelGame& game, int row, int col, const TiloCell& cell, const eng::Vec2& p,
                   float d) {
    eng::Sprite*& slot = at(game.sp_jelly_matrix, row, col);
    retire(slot, 1, d + 0.1f);
    if (cell.jelly >= 1)
        slot = board_picture(game, game.sp_jelly_back, p,
                             "jelly" + std::to_string(cell.jelly) + ".png", 0);
}

void rebuild_bear(PanelGame& game, int row, int col, const TiloCell& cell) {
    eng::Sprite*& slot = at(game.sp_bear_matrix, row, col);
    // The bear leaves after a fixed while, whatever the cell's effect delay.
    remove_after(slot, 0.3f);
    slot = nullptr;
    if (cell.bear != 1 || game.sp_jelly_back == nullptr) return;
    const float w = static_cast<float>(cell.bear_width) * game.cell_width;
    const float h = static_cast<float>(cell.bear_height) * game.cell_height;
    slot = PUI::of_create_sprite_by_position_frame(
        game.sp_jelly_back, static_cast<float>(col) * game.cell_width + w / 2,
        static_cast<float>(row) * game.cell_height + h / 2, "jellybear.png", -1);
    if (slot == nullptr) return;
    const eng::Size picture = slot->content_size();
    if (picture.width != 0 && picture.height != 0)
        slot->setScale(std::min(w, h) / picture.width, std::max(w, h) / picture.height);
    if (w > h) slot->set_rotation(90);
}

// Oil and lock: the old picture leaves after d + 0.1 at z `old_z`, the new one shows after d.
void rebuild_cover(PanelGame& game, PanelMatrix<eng::Sprite*>& matrix, int row, int col, int level,
                   const char* stem, int old_z, int z, const eng::Vec2& p, float d) {
    eng::Sprite*& slot = at(matrix, row, col);
    retire(slot, old_z, d + 0.1f);
    if (level < 1) return;  // nearly always: no name is put together
    slot = board_picture(game, game.sp_clip_back, p,
                         std::string(stem) + std::to_string(level) + ".png", z);
    show_after(slot, d);
}

// A named child under a movie, searched depth first.
eng::Node* child(eng::Node* node, const std::string& name) {
    return PUI::of_find_by_name(node, name);
}

// The first node of each of the first `count` names in the subtree, depth first with the node
// itself first, as of_find_by_name finds each of them, in one walk that ends once all are found.
// A cake group's quarter is searched for up to 6 layers at every hit and refill of its group:
// one walk of its few nodes costs less than the 6 searches.
template <size_t N>
void find_first_of_each(eng::Node* node, const std::string (&names)[N], size_t count,
                        eng::Node* (&found)[N], size_t& missing) {
    for (size_t i = 0; i < count; ++i)
        if (found[i] == nullptr && node->name() == names[i]) {
            found[i] = node;
            --missing;
        }
    for (eng::Node* below : node->children()) {
        if (missing == 0) return;
        find_first_of_each(below, names, count, found, missing);
    }
}

void stone_group_quarters(PanelGame& game, int row, int col, int subtype, eng::Node* tile) {
    const TiloScreen* screen = game.of_screen();
    if (screen == nullptr || !game.is_on_board(row + 1, col + 1)) return;
    const char* csb = subtype == 10 ? "csb_ui999/symbol/cakebomb/node_symbol_cakebomb_a.csb"
                                    : "csb_ui999/symbol/cakebomb/node_symbol_cakebomb_b.csb";
    const int layers = subtype == 10 ? 3 : 6;
    eng::Node* movie = child(tile, "node_symbol_cakebomb_showing");
    if (movie == nullptr) {
        movie = looping_movie(tile, csb, 128, 128, 1);
        if (movie == nullptr) return;
        movie->set_name("node_symbol_cakebomb_showing");
    }
    const CellPoint parts[] = {CellPoint(row, col), CellPoint(row + 1, col),
                               CellPoint(row + 1, col + 1), CellPoint(row, col + 1)};
    // The names searched, made once: a group's tiles redraw its quarters at every hit and
    // refill, each time searching for 4 quarters and up to 24 layers.
    static const std::string kQuarters[] = {"node_angle0", "node_angle1", "node_angle2",
                                            "node_angle3"};
    static const std::string kLayers[] = {"sp_layer1", "sp_layer2", "sp_layer3",
                                          "sp_layer4", "sp_layer5", "sp_layer6"};
    for (int i = 0; i < 4; ++i) {
        const TiloCell* part = screen->of_cell(parts[i].row, parts[i].col);
        const int hits = part != nullptr ? part->hits : 0;
        eng::Node* quarter = child(movie, kQuarters[i]);
        if (quarter == nullptr) continue;
        eng::Node* found[std::size(kLayers)] = {};
        size_t missing = static_cast<size_t>(layers);
        find_first_of_each(quarter, kLayers, static_cast<size_t>(layers), found, missing);
        for (int j = 1; j <= layers; ++j)
            if (eng::Node* layer = found[j - 1]) layer->set_visible(j == hits);
    }
}

void factory_movie(TiloCell& cell, eng::Node* tile) {
    const int stage = factory_movie_stage(cell.hits);
    if (stage == 0 || !is_colour(cell.stone_color)) return;
    eng::Node* movie =
        looping_movie(tile,
                      "csb_symbol_spine1/factory/QW_Guo_" + std::to_string(cell.stone_color) + "_" +
                          std::to_string(stage) + ".csb",
                      kTileCentre, kTileCentre, 1);
    if (movie == nullptr) return;
    movie->set_name("node_color_factory");
    movie->run_action(eng::Spawn::create(
        eng::Sequence::create(eng::ScaleTo::create(0.2f, 1, 0.8f),
                              eng::ScaleTo::create(0.2f, 1, 1)),
        eng::Sequence::create(eng::MoveTo::create(0.2f, eng::Vec2(kTileCentre, 52.4f)),
                              eng::MoveTo::create(0.2f, eng::Vec2(kTileCentre, kTileCentre)))));
}

void charge_movie(const PanelGame& game, TiloCell& cell, eng::Node* tile) {
    if (!is_colour(cell.stone_color)) return;
    eng::Node* movie = looping_movie(tile, "csb_ui999/symbol/node_charge_frame_screen.csb",
                                     kTileCentre, kTileCentre, 1);
    if (movie == nullptr) return;
    movie->set_name("node_charge_gaming");
    if (eng::Sprite* tool = PUI::of_create_sprite_by_position_frame(
            child(movie, "node_tool"), 0, 0,
            "charge_tool_" + std::to_string(cell.charge_tool) + ".png", 1)) {
        tool->set_name("charge_tool_gaming");
        tool->setScale(0.96f);
    }
    PUI::of_create_sprite_by_position_frame(
        child(movie, "node_frame"), 0, 0,
        "symbol_charge_frame" + std::to_string(cell.stone_color) + ".png", 1);
    eng::Node* bar_holder = child(movie, "node_bar");
    eng::Sprite* circle =
        eng::Sprite::create_with_sprite_frame_name("symbol_charge_progress_circle.png");
    eng::ProgressTimer* ring = eng::ProgressTimer::create(circle);
    if (bar_holder == nullptr || ring == nullptr) return;
    ring->set_type(eng::ProgressTimer::Type::kRadial);
    ring->set_midpoint(eng::Vec2(0.5f, 0.5f));
    ring->setScale(1.6f);
    ring->set_name("bar_charge_circle_gaming");
    const TiloScreen* screen = game.of_screen();
    ring->set_percentage(
        charge_ring_percent(screen != nullptr ? screen->charge_screen_tool_need : 0, cell.hits));
    bar_holder->add_child(ring, 1);
}

void firefly_movie(TiloCell& cell, eng::Node* tile) {
    eng::Node* movie =
        looping_movie(tile, "csb_ui999/symbol/node_symbol_firfly.csb", kTileCentre, kTileCentre, 1);
    if (movie == nullptr) return;
    movie->set_name("node_firfly_gaming");
    movie->run_action(eng::Sequence::create(eng::RotateTo::create(0.1f, 8),
                                            eng::RotateTo::create(0.1f, -4),
                                            eng::RotateTo::create(0.1f, 0)));
    const std::vector<int> order = PF::of_get_rand_postions(9, 9);
    for (size_t i = static_cast<size_t>(std::max(cell.hits, 0)); i < order.size(); ++i)
        if (eng::Node* fly = child(movie, "sp_firfly" + std::to_string(order[i] + 1)))
            fly->set_visible(false);
    PUI::of_play_node_csb_action(movie, "node_bottle",
                                 "csb_ui999/symbol/node_symbol_firfly_bottle.csb", false);
}

}  // namespace

void PanelGame::of_init_symbol_single(int row, int col) {
    TiloCell* cell = of_cell(row, col);
    if (cell == nullptr || cell->kind != 1 || !is_on_board(row, col)) return;
    if (rebuild_delay < 0) rebuild_delay = 0;
    const float d = rebuild_delay;
    const eng::Vec2 p = of_cell_centre(row, col);

    rebuild_jelly(*this, row, col, *cell, p, d);
    rebuild_bear(*this, row, col, *cell);
    const bool grow_in = retire_tile(*this, row, col, *cell, d);
    add_tile(*this, row, col, *cell, p, d, grow_in);
    // Oil and lock only where there is one to show or one to take away (the rebuild's own
    // tests): nearly every cell of a refill has neither, and the call costs more than the tests.
    if (cell->oil >= 1 || at(sp_oil_matrix, row, col) != nullptr)
        rebuild_cover(*this, sp_oil_matrix, row, col, cell->oil, "oil", 3, 2, p, d);
    if (cell->lock >= 1 || at(sp_lock_matrix, row, col) != nullptr)
        rebuild_cover(*this, sp_lock_matrix, row, col, cell->lock, "lock", 4, 3, p, d);
    // The wind, covering and big-stone layers, each only where it has something to do (their
    // own first test): nearly every cell shows none of them, and each refresh would look the
    // cell up and test the position again, for every new tile of a refill.
    if (cell->wind >= 1 || at(sp_wind_matrix, row, col) != nullptr ||
        at(sp_wind_fan_matrix, row, col) != nullptr)
        of_reset_wind_single(row, col);
    if (cell->covering == 1 && cell->covering_anchor == 1) of_covering_ui_refresh(row, col, false);
    if (cell->symbol == 9 && cell->subtype == 100) of_bigstone_ui_refresh(row, col, false);
}

void PanelGame::of_init_symbol_single_stone_other1(int row, int col, TiloCell& cell,
                                                   eng::Node* tile) {
    if (tile == nullptr) return;
    const int subtype = cell.subtype;
    const CellPoint anchor = stone_group_anchor(row, col, subtype);
    if (anchor != CellPoint(row, col)) {
        TiloCell* anchor_cell = of_cell(anchor.row, anchor.col);
        if (anchor_cell == nullptr || !is_on_board(anchor.row, anchor.col)) return;
        SpriteTilo* anchor_tile = at(sp_symbol_matrix, anchor.row, anchor.col);
        // A part redraws the group's quarters on the anchor's tile; a part cannot be an anchor.
        if (anchor_tile != nullptr && anchor_cell->symbol == 9 &&
            (anchor_cell->subtype == 10 || anchor_cell->subtype == 20))
            of_init_symbol_single_stone_other1(anchor.row, anchor.col, *anchor_cell, anchor_tile);
        return;
    }
    if (subtype == 10 || subtype == 20) {
        stone_group_quarters(*this, row, col, subtype, tile);
    } else if (subtype == 30) {
        factory_movie(cell, tile);
    } else if (subtype == 40) {
        charge_movie(*this, cell, tile);
    } else if (subtype == 50) {
        firefly_movie(cell, tile);
    }
}

void PanelGame::of_reset_wind_single(int row, int col) {
    const TiloCell* cell = of_cell(row, col);
    if (cell == nullptr || !is_on_board(row, col)) return;
    eng::Sprite*& mark = at(sp_wind_matrix, row, col);
    eng::Sprite*& fan = at(sp_wind_fan_matrix, row, col);
    // Most cells have no wind and show none: nothing to take away, nothing to put up. A touch
    // asks this of every cell.
    if (cell->wind < 1 && mark == nullptr && fan == nullptr) return;
    PUI::of_remove_now(mark);
    PUI::of_remove_now(fan);
    mark = nullptr;
    fan = nullptr;
    const eng::Vec2 p = of_cell_centre(row, col);
    if (cell->wind >= 1) mark = board_picture(*this, sp_clip_back, p, "wind_broken.png", 4);
    if (cell->wind == 2) {
        fan = board_picture(*this, sp_clip_back, p, "wind.png", 5);
        if (fan != nullptr)
            fan->run_action(eng::RepeatForever::create(eng::RotateBy::create(1, 360)));
    }
}

void PanelGame::of_covering_ui_refresh(int row, int col, bool update) {
    const TiloCell* cell = of_cell(row, col);
    if (cell == nullptr || !is_on_board(row, col) || cell->covering != 1 ||
        cell->covering_anchor != 1)
        return;
    eng::Node*& panel = at(node_covering_matrix, row, col);
    if (panel != nullptr && !update) return;
    if (panel == nullptr) {
        panel = eng::LayoutLoader::create_node("csb_ui999/symbol/node_symbol_covering.csb");
        if (panel == nullptr || layer_effect == nullptr) {
            panel = nullptr;
            return;
        }
        panel->set_position(static_cast<float>(col) * cell_width,
                            static_cast<float>(row) * cell_height);
        layer_effect->add_child(panel, -1);
        const eng::Size area(static_cast<float>(cell->covering_width) * cell_width,
                             static_cast<float>(cell->covering_height) * cell_height);
        if (eng::Node* frame = child(panel, "sp_convering_frame")) frame->set_content_size(area);
        if (eng::Node* target = child(panel, "node_covering_collect_target")) {
            target->set_position(area.width / 2, area.height / 2);
            if (eng::Node* symbol = child(target, "node_symbol")) {
                eng::Node* demo = child(symbol, "sp_target_single_demo");
                const eng::Vec2 spot = demo != nullptr ? demo->position() : eng::Vec2();
                if (demo != nullptr) demo->set_visible(false);
                PUI::of_create_sprite_by_position_frame(
                    symbol, spot.x, spot.y, "f" + std::to_string(cell->covering_kind) + ".png", 1);
                symbol->setScale(0.4f);
            }
        }
    }
    auto* label = dynamic_cast<eng::BitmapText*>(child(panel, "label_real"));
    eng::Node* tick = child(panel, "sp_right");
    int shown = cell->covering_need;
    if (update && label != nullptr)
        shown = covering_label_step(PF::to_int(label->string()), cell->covering_need);
    if (label != nullptr) {
        label->set_string(PF::tostring(shown));
        label->set_visible(shown > 0);
    }
    if (tick != nullptr) tick->set_visible(shown < 1);
}

void PanelGame::of_bigstone_ui_refresh(int row, int col, bool) {
    const TiloCell* cell = of_cell(row, col);
    if (cell == nullptr || !is_on_board(row, col) || cell->symbol != 9 || cell->subtype != 100 ||
        cell->bigstone_type < 1 || cell->bigstone_type > 8 || cell->bigstone_anchor != 1)
        return;
    eng::Node*& movie = at(node_bigstone_matrix, row, col);
    if (movie == nullptr) {
        movie =
            eng::LayoutLoader::create_node("csb_ui999/symbol/bigstone/node_symbol_bigstone_type" +
                                           std::to_string(cell->bigstone_type) + ".csb");
        if (movie == nullptr || sp_clip_back == nullptr) {
            movie = nullptr;
            return;
        }
        movie->set_position(static_cast<float>(col) * cell_width,
                            static_cast<float>(row) * cell_height);
        movie->setScale(tile_scale_x, tile_scale_y);
        sp_clip_back->add_child(movie, 0);
    }
    for (int i = 0; i < 16; ++i)
        if (eng::Node* piece = child(movie, "sp_collect" + std::to_string(i)))
            piece->set_visible(i < cell->bigstone_hits);
}
