/*
 * Builds the board's shared visual effects from engine actions and short-lived nodes. The shake
 * and throw builders return actions for the caller to run, while the coin flight starts its own
 * nodes inside the given parent. The effects tied to a cell first look up its tile through tile_at
 * and do nothing when there is none, then place their nodes at the cell's centre or on the tile
 * itself. They read the panel's tile matrix and layout but leave the board's cells unchanged.
 */
#include "play/EffectGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "engine/ActionEase.h"
#include "engine/Animate.h"
#include "engine/BezierTo.h"
#include "engine/CallFunc.h"
#include "engine/ClippingNode.h"
#include "engine/DelayTime.h"
#include "engine/JumpTo.h"
#include "engine/MotionStreak.h"
#include "engine/MoveBy.h"
#include "engine/ParticleSystem.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Show.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"
#include "play/PanelGame.h"
#include "play/SpriteTilo.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

const char* const EffectGame::kToolCreateMovie = "csb_effect1/effect_hecheng.csb";
const char* const EffectGame::kNoSwapSound = "music/sound_no_swap.mp3";
const char* const EffectGame::kTouchLight = "pic/white_rect_light.png";

namespace {

// A random fraction 0 <= r < 1 in steps of 1 / 10000.
float fraction() { return static_cast<float>(PRandom::next() % 10000) / 10000.0f; }

// The columns of the play board; the throw's unit needs at least one.
int board_columns() {
    // The manager or its screen may be absent; the fallback of one column keeps the division in
    // create_throw valid.
    const TiloScreen* screen = g != nullptr ? g->screen.get() : nullptr;
    return screen != nullptr ? std::max(1, screen->column_count) : 1;
}

constexpr char kCoinFrame[] = "effect_coin_0.png";
constexpr char kCoinTrail[] = "pic/steak.png";
constexpr char kCoinSparkles[] = "particle/particle_coin_collect_fly.plist";
constexpr int kCoinFrames = 10;

// The coin's spin: the ten coin frames from a random one on, wrapping, 0.03 s each.
eng::Action* coin_spin() {
    // The random first frame lets coins launched together show different phases of the same spin.
    // Starting at 7, the frames run 7, 8, 9, 0 and on to 6, one turn in 0.3 s.
    const int first = PRandom::next() % kCoinFrames;
    std::vector<std::string> frames;
    for (int i = 0; i < kCoinFrames; ++i)
        frames.push_back("effect_coin_" + std::to_string((first + i) % kCoinFrames) + ".png");
    return eng::RepeatForever::create(eng::Animate::create(frames, 0.03f));
}

}  // namespace

EffectGame::EffectGame(eng::Node* node, PanelGame* game) : run_node(node), panel(game) {}

eng::ActionInterval* EffectGame::create_shake(float d, float strength, int count) {
    const int cycles = std::max(1, count);
    // Each cycle has four moves, so d is split by cycles and then by four: 0.4 s with a count of 2
    // gives 0.05 s per move.
    const float step = d / static_cast<float>(cycles) * 0.25f;
    std::vector<eng::FiniteTimeAction*> moves;
    for (int i = 0; i < cycles; ++i) {
        // Drawn once per cycle, because the four moves cancel out only when they share the same c.
        // A fresh value for each move would leave the node displaced.
        const float c = (fraction() + 0.5f) * strength;
        moves.push_back(eng::MoveBy::create(step, eng::Vec2(c, -c)));
        moves.push_back(eng::MoveBy::create(step, eng::Vec2(-c, c)));
        moves.push_back(eng::MoveBy::create(step, eng::Vec2(-c, -c)));
        moves.push_back(eng::MoveBy::create(step, eng::Vec2(c, c)));
    }
    return eng::Sequence::create(moves);
}

eng::ActionInterval* EffectGame::create_throw(const eng::Vec2& p) {
    // The unit shrinks as columns grow. With 8 columns u is 60: the piece lands 240 to one side
    // and between 300 and 360 below p, after a jump height of 180.
    const float u = 480.0f / static_cast<float>(board_columns());
    const float side = PRandom::next() % 2 == 0 ? 4 * u : -4 * u;
    const float r = fraction();
    const eng::Vec2 target(p.x + side, p.y + u * (r - 6));
    // The jump goes to an absolute target, so p must be the node's own position in its parent's
    // space. The removal sits after the spawn, which ends when both 0.8 s parts are done.
    return eng::Sequence::create(eng::Spawn::create(eng::JumpTo::create(0.8f, target, 3 * u, 1),
                                                    eng::RotateBy::create(0.8f, 720)),
                                 eng::RemoveSelf::create());
}

void EffectGame::of_play_coin_add_one(eng::Node* parent, const eng::Vec2& from, const eng::Vec2& to,
                                      eng::FiniteTimeAction* on_arrive, bool curved) {
    if (parent == nullptr) return;
    const float dy = to.y - from.y;
    eng::BezierConfig curve;
    // BezierTo takes absolute points, so the end and both control points are in the parent's
    // space, like from and to.
    curve.end_position = to;
    float t = 0.5f;
    float w = 0;
    if (curved) {
        const float r0 = fraction();
        const float r1 = fraction();
        const float r2 = fraction();
        const float r3 = fraction();
        const float r4 = fraction();
        // r0 picks the side and r1 the width, from 60 to just under 140. Both control points use
        // the same a, so the path bulges to one side instead of crossing over.
        const float a = (60 + 80 * r1) * (r0 < 0.5f ? 1.0f : -1.0f);
        curve.control_point_1 = eng::Vec2(from.x + a, from.y + 60 * r2 - 200);
        curve.control_point_2 = eng::Vec2(to.x + a + 10 * r3, from.y + 0.618f * dy + 60 * r4);
        // The time grows with distance from a base of 0.8 s: a distance of 480 takes 2.3 s, plus
        // the 0.3 s wait in w.
        t = from.distance(to) / 480.0f * 1.5f + 0.8f;
        w = 0.3f;
    } else {
        curve.control_point_1 = eng::Vec2(from.x - 50, from.y - 0.1f * dy);
        curve.control_point_2 = eng::Vec2(to.x - 20, from.y + 0.618f * dy);
    }
    // Each node flies its own copy of the one curve.
    auto flight = [&]() -> eng::ActionInterval* {
        eng::ActionInterval* fly = eng::BezierTo::create(t, curve);
        // Coin, trail and sparkles share the same duration and easing; a difference in either
        // would pull the trail away from the coin.
        return curved ? eng::ActionEase::sine_in(fly) : fly;
    };

    eng::Sprite* coin =
        PUI::of_create_sprite_by_position_frame(parent, from.x, from.y, kCoinFrame, 999);
    if (coin != nullptr) {
        coin->setScale(0.52f);
        coin->set_rotation(0);
        // The spin never ends, so it runs beside the flight rather than inside its sequence, which
        // could then never reach the removal.
        if (curved) coin->run_action(coin_spin());
        // The arrival action is part of the coin's sequence alone, so it runs once per coin,
        // whether or not the trail and the sparkles could be made. The coin stays 0.1 s longer
        // before it is removed.
        coin->run_action(eng::Sequence::create(
            eng::DelayTime::create(w),
            eng::Spawn::create(flight(), eng::ScaleTo::create(t, coin->scale() * 0.7f)), on_arrive,
            eng::DelayTime::create(0.1f), eng::RemoveSelf::create()));
    }

    // The trail and the sparkles join the flight once it is under way.
    auto follow = [&](eng::Node* node, float show_after) {
        node->set_position(from);
        node->set_visible(false);
        parent->add_child(node, 998);
        node->run_action(eng::Sequence::create(eng::DelayTime::create(w), flight(),
                                               eng::DelayTime::create(0.1f),
                                               eng::RemoveSelf::create()));
        // The reveal runs in parallel with the flight, timed as a share of t. On a curved flight
        // of 2.3 s the trail appears after 0.76 s and the sparkles after 1.68 s, both counting the
        // initial wait.
        node->run_action(eng::Sequence::create(eng::DelayTime::create(w),
                                               eng::DelayTime::create(show_after * t),
                                               eng::Show::create()));
    };
    if (eng::MotionStreak* trail =
            eng::MotionStreak::create(0.13f, 10, 60, eng::Color3B(255, 255, 0), kCoinTrail)) {
        trail->set_blend_additive(true);
        follow(trail, 0.2f);
    }
    if (eng::ParticleSystem* sparkles = eng::ParticleSystem::create(kCoinSparkles))
        follow(sparkles, 0.6f);
}

SpriteTilo* EffectGame::tile_at(int row, int col) const {
    // A non-null result also proves that panel is set, which the callers rely on when they use it
    // without a further test. The matrix size is checked separately from the board bounds, and an
    // entry may itself be null.
    if (panel == nullptr || !panel->is_on_board(row, col)) return nullptr;
    const auto& m = panel->sp_symbol_matrix;
    if (static_cast<size_t>(row) >= m.size() || static_cast<size_t>(col) >= m[row].size())
        return nullptr;
    return m[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void EffectGame::of_play_exchange_without_do(CellPoint a, CellPoint b) {
    SpriteTilo* tile_a = tile_at(a.row, a.col);
    SpriteTilo* tile_b = tile_at(b.row, b.col);
    // A falling tile is already being moved, and a second movement would compete with the fall for
    // its position. Either tile falling cancels the effect for both, sound included.
    if (tile_a == nullptr || tile_b == nullptr || tile_a->falling || tile_b->falling) return;
    const eng::Vec2 centre_a = panel->of_cell_centre(a.row, a.col);
    const eng::Vec2 centre_b = panel->of_cell_centre(b.row, b.col);
    // The two tiles get the same centres in opposite order. The 0.15 s is one leg, so out and back
    // takes 0.3 s.
    tile_a->do_move_without_exchange(0.15f, centre_a, centre_b);
    tile_b->do_move_without_exchange(0.15f, centre_b, centre_a);
    if (g != nullptr) g->play_sound(kNoSwapSound);
}

eng::ClippingNode* EffectGame::of_play_touch_light_clipping(int row, int col) {
    SpriteTilo* tile = tile_at(row, col);
    const TiloCell* cell = panel != nullptr ? panel->of_cell(row, col) : nullptr;
    if (tile == nullptr || cell == nullptr || !cell->can_move() || panel->layer_effect == nullptr)
        return nullptr;
    // The stencil uses the tile's current picture, so the light takes the shape of what is shown
    // at the moment of the touch.
    eng::Sprite* stencil = eng::Sprite::create_with_sprite_frame_name(tile->frame_name);
    eng::ClippingNode* light = eng::ClippingNode::create(stencil);
    if (light == nullptr) return nullptr;
    const eng::Size size = tile->content_size();
    // Children are placed from the clipping node's lower-left corner, so half the size centres the
    // stencil; the light picture below uses the same point, keeping the two aligned.
    if (stencil != nullptr) stencil->set_position(size.width / 2, size.height / 2);
    // Stencil pixels with an alpha of 0.6 or less do not let the light through, which trims soft
    // edges and shadows of the picture.
    light->set_alpha_threshold(0.6f);
    light->setScale(tile->scale_x());
    light->set_content_size(size);
    // Centred on the tile, as the tile itself is.
    light->set_anchor_point(eng::Vec2(0.5f, 0.5f));
    // The position is copied once, so the light does not follow a tile that moves afterwards.
    light->set_position(tile->position());
    panel->layer_effect->add_child(light, 0);
    PUI::of_create_sprite_by_position(light, size.width / 2, size.height / 2, kTouchLight, 1);
    return light;
}

void EffectGame::of_play_movie_tool_create(int row, int col) {
    if (row < 0 || col < 0) return;
    SpriteTilo* tile = tile_at(row, col);
    if (tile == nullptr) return;
    tile->of_play_create_tool();
    // The movie is placed at the cell's centre rather than the tile's position, so a tile still in
    // motion does not displace it.
    const eng::Vec2 at = panel->of_cell_centre(row, col);
    PUI::of_create_movie_by_csb_once(panel->layer_effect, kToolCreateMovie, at.x, at.y, 9,
                                     panel->tile_scale_y * 1.5f);
}

void EffectGame::of_play_movie_tool_create_do(float x, float y, int) {
    if (panel == nullptr) return;
    // Layer order 9 and the scale match of_play_movie_tool_create, so both calls look the same
    // apart from the tile's pulse.
    PUI::of_create_movie_by_csb_once(panel->layer_effect, kToolCreateMovie, x, y, 9,
                                     panel->tile_scale_y * 1.5f);
}

void EffectGame::of_play_score_adding(CellPoint, int64_t, int) {}
