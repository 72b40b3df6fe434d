// Colour-bomb beams and fish flights: effects that travel across the board and hold the fall
// while they fly. Every beam and every fish raises the controller's need_stop_downing when it
// starts and lowers it when it is over.
#include "play/EffectGame.h"

#include "board/TiloCell.h"
#include "engine/Animate.h"
#include "engine/CallFunc.h"
#include "engine/ClippingNode.h"
#include "engine/DelayTime.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/Show.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"
#include "play/ArrowTo.h"
#include "play/PanelGame.h"
#include "play/SpriteTilo.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr char kSameSound[] = "music/sound_tool_same.mp3";
// of_play_effect_clearing_post builds the same name from this prefix, the row and the column. Both
// sides must keep the same format, or the lookup here finds no explosion to replay.
constexpr char kSameExplosionPrefix[] = "csbnode_effect_same_exp_";
constexpr char kSameExplosion[] = "csb_effect1/effect_same_exp.csb";
constexpr char kSameFly[] = "csb_effect1/effect_same_fly.csb";
constexpr char kSameHit[] = "csb_effect1/effect_same_exp_end.csb";
constexpr char kStripPiece[] = "effect_white_128.png";
constexpr char kStripHead[] = "effect_white_128_head.png";
constexpr float kDegreesPerRadian = 57.29578f;

eng::FiniteTimeAction* call(std::function<void()> step) {
    return eng::CallFunc::create(std::move(step));
}

}  // namespace

// Beams are scheduled here, not drawn: each target gets its own delayed step, and
// of_play_same_arrow looks at the target cell again when that step comes due.
void EffectGame::of_play_same_sequence(ToolNeeding& need) {
    if (panel == nullptr) return;
    const CellPoint source = need.point;
    const std::string name =
        kSameExplosionPrefix + std::to_string(source.row) + "_" + std::to_string(source.col);
    if (eng::Node* left = PUI::of_find_by_name(panel->layer_effect, name)) {
        // The explosion the bomb's clear left on its cell plays once more and then goes.
        left->stop_all_actions();
        if (eng::Timeline* timeline = eng::LayoutLoader::create_timeline(kSameExplosion)) {
            left->run_action(timeline);
            // The timeline plays without looping, so its last frame is the moment to take the node
            // away.
            timeline->set_last_frame_callback([left] { PUI::of_remove_now(left); });
            timeline->play(0, false);
        }
    }
    const float total = panel->line_cross_delay;
    for (const CellPoint& target : need.same_aims) {
        // A start delay from 0 up to just under 0.2 s, so the beams do not leave together; a draw
        // of 5000 gives 0.1 s. The same r is taken off the time handed on, so a beam that starts
        // later shakes its target for less: with a total of 1.5 that beam gets t = 1.4.
        const float r = static_cast<float>(PRandom::next() % 10000) / 10000.0f * 0.2f;
        const ToolDoingType kind = need.doing;
        // Everything is captured by value because the step runs after this method has returned,
        // when the caller's need may have changed.
        panel->of_run_step(r, [this, source, target, kind, total, r] {
            of_play_same_arrow(source, target, false, kind, total - r);
        });
    }
    if (g != nullptr) g->play_sound(kSameSound);
}

void EffectGame::of_play_same_arrow(CellPoint from, CellPoint to, bool unused, ToolDoingType kind,
                                    float t) {
    if (panel == nullptr || panel->layer_effect == nullptr || tile_at(to.row, to.col) == nullptr)
        return;
    const TiloCell* cell = panel->of_cell(to.row, to.col);
    // Beams go to symbols 0 to 5 alone. Like the checks above, this returns before
    // need_stop_downing is raised, so a skipped beam leaves no hold on the fall.
    if (cell == nullptr || cell->symbol < 0 || cell->symbol > 5) return;

    const eng::Vec2 a = panel->of_cell_centre(from.row, from.col);
    const eng::Vec2 b = panel->of_cell_centre(to.row, to.col);
    const float length = a.distance(b);
    const float angle = std::atan2(b.y - a.y, b.x - a.x);
    // Guards the division below when the cell height is not set.
    const float size = panel->cell_height > 0 ? panel->cell_height : 1;
    // One 128-unit piece for every cell height begun. A length of 250 with cells 100 high gives 3
    // pieces, and the scale below becomes 250 / 384, so the strip ends on the target's centre.
    const int pieces = static_cast<int>(std::ceil(length / size));

    eng::Node* strip = eng::Node::create();
    // Pieces are placed by their centres, at 64, 192, 320 and so on, so the strip starts at x = 0,
    // the point the beam turns about. The last piece is the head.
    for (int k = 0; k < pieces; ++k)
        PUI::of_create_sprite_by_position_frame(strip, 64.0f + 128.0f * static_cast<float>(k), 0,
                                                k == pieces - 1 ? kStripHead : kStripPiece, 0);
    // The strip serves as the stencil: it decides where the movie added below can be seen.
    eng::ClippingNode* beam = eng::ClippingNode::create(strip);
    if (beam == nullptr) return;
    beam->set_alpha_threshold(0);
    beam->set_anchor_point(eng::Vec2(0, 0.5f));
    beam->set_position(a);
    // atan2 counts counter-clockwise in radians, the node's rotation clockwise in degrees, hence
    // the minus: a target with dx = 0 and a positive dy gives -90.
    beam->set_rotation(-angle * kDegreesPerRadian);
    // A beam from a cell to itself has length 0 and no pieces, so the tile scale stands in and
    // avoids dividing by zero.
    beam->setScale(pieces > 0 ? length / (128.0f * static_cast<float>(pieces))
                              : panel->tile_scale_x);
    panel->layer_effect->add_child(beam, 0);
    // The head of the beam stays with it until the beam removes itself.
    if (eng::Node* fly = PUI::of_create_movie_by_csb_retain(
            beam, kSameFly, 128.0f * static_cast<float>(pieces), 0, 1, 1))
        fly->setScale(1, 0.7f);
    beam->set_visible(false);
    // Raised after the last early return, so it is always paired with the lowering queued below,
    // about 1.61 s later.
    ++panel->need_stop_downing;

    // The lowering goes through this copy, so it reaches the panel whose counter was raised even
    // if the member changes meanwhile.
    PanelGame* game = panel;
    beam->run_action(eng::Sequence::create(
        {eng::DelayTime::create(0.01f), eng::Show::create(), eng::DelayTime::create(0.1f),
         call([this, from, to, unused, kind, t] {
             of_play_same_arrow_end(from, to, unused, kind, t);
         }),
         eng::DelayTime::create(1.5f), call([game] { game->of_reduce_need_stop_downing(); }),
         eng::RemoveSelf::create()}));
}

// Runs 0.11 s into the beam and reads the cell afresh, since it may have emptied or changed since
// the beam was launched.
void EffectGame::of_play_same_arrow_end(CellPoint, CellPoint to, bool, ToolDoingType kind,
                                        float t) {
    if (panel == nullptr) return;
    const TiloCell* cell = panel->of_cell(to.row, to.col);
    if (cell == nullptr || cell->symbol < 0 || cell->symbol > 5) return;
    const eng::Vec2 b = panel->of_cell_centre(to.row, to.col);
    PUI::of_create_movie_by_csb_once(panel->layer_effect, kSameHit, b.x, b.y, 9,
                                     0.8f * panel->tile_scale_x);
    if (kind == 10 || kind == 11 || kind == 17) panel->of_init_symbol_single(to.row, to.col);
    // The sprite is looked up after the call above, so the shake goes to the one standing there
    // now. The shake time is t - 0.1 but at least 1.1: t = 1.5 gives 1.4, t = 1.0 gives 1.1.
    if (SpriteTilo* tile = tile_at(to.row, to.col)) tile->of_play_shake(t < 1.2f ? 1.1f : t - 0.1f);
}

void EffectGame::of_create_fish_active(ToolNeeding& need) {
    // Fish from an earlier call go first, so calling this twice does not stack them on the cell.
    for (eng::Node* fish : need.sprites)
        if (fish != nullptr) fish->remove_from_parent(true);
    need.sprites.clear();
    if (panel == nullptr || panel->layer_effect == nullptr) return;
    const eng::Vec2 at = panel->of_cell_centre(need.point.row, need.point.col);
    const std::string frame = "fish" + std::to_string(need.fish_color) + ".png";
    for (size_t i = 0; i < need.fish_aims.size(); ++i) {
        eng::Sprite* fish =
            PUI::of_create_sprite_by_position_frame(panel->layer_effect, at.x, at.y, frame, 999);
        if (fish == nullptr) continue;
        fish->setScale(panel->tile_scale_x, panel->tile_scale_y);
        fish->run_action(of_create_fish_fly(need.fish_color));
        // Pushed in the order of the aims, because of_play_fish_arrow sends sprites[i] to
        // fish_aims[i] and requires both lists to be equally long.
        need.sprites.push_back(fish);
    }
}

// Two frames of 0.1 s each, repeated without end; the loop stops when the fish is removed.
eng::Action* EffectGame::of_create_fish_fly(int kind) {
    const std::string base = "fish" + std::to_string(kind);
    return eng::RepeatForever::create(eng::Animate::create({base + ".png", base + "_1.png"}, 0.1f));
}

void EffectGame::of_play_fish_arrow(ToolNeeding& need) {
    if (panel == nullptr || need.fish_aims.empty() || need.fish_aims.size() != need.sprites.size())
        return;
    PanelGame* game = panel;
    for (size_t i = 0; i < need.sprites.size(); ++i) {
        eng::Node* fish = need.sprites[i];
        if (fish == nullptr) continue;
        // Raised after the null check, once per fish that really flies, to match the lowering in
        // that fish's own sequence.
        ++panel->need_stop_downing;
        const eng::Vec2 a = fish->position();
        const eng::Vec2 b = panel->of_cell_centre(need.fish_aims[i].row, need.fish_aims[i].col);
        const float dx = b.x - a.x;
        // Flight time grows with distance but stays between 1.0 and 1.2 s: 100 units would give
        // 0.625 and is raised to 1.0, 176 gives 1.1, and 300 would give 1.875 and is cut to 1.2.
        const float duration = std::min(1.2f, std::max(1.0f, a.distance(b) * 3 / 480));
        eng::BezierConfig curve;
        curve.end_position = b;
        // Both control points lie 50 below their end of the path and a fifth of the way in: flying
        // from x = 100 to x = 300 puts them at 140 and 260.
        curve.control_point_1 = eng::Vec2(a.x + 0.2f * dx, a.y - 50);
        curve.control_point_2 = eng::Vec2(b.x - 0.2f * dx, b.y - 50);
        // The end step runs before the hold is lowered, so its work is done while the fall is
        // still held. Removal comes last because the sequence lives on the fish itself.
        fish->run_action(eng::Sequence::create(
            {ArrowTo::create(duration, curve, 90), eng::DelayTime::create(0.2f),
             call([this] { of_play_fish_arrow_end(); }),
             call([game] { game->of_reduce_need_stop_downing(); }), eng::RemoveSelf::create()}));
    }
}
