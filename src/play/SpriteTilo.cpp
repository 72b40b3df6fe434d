#include "play/SpriteTilo.h"

#include "engine/ActionEase.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/MoveTo.h"
#include "engine/RotateTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

namespace {

// Pieces of the tile space a tile picture fills when the controller is missing.
constexpr float kPicturePoints = 128;

// One step of the landing bounce: time, scale factors, vertical offset (in tile scales).
struct LandStep {
    float time;
    float scale_x;
    float scale_y;
    float offset;
};
constexpr LandStep kLandSteps[] = {
    {0.08f, 1.2f, 0.8f, -12}, {0.12f, 0.9f, 1.1f, 5}, {0.12f, 1.06f, 0.94f, -6},
    {0.12f, 0.97f, 1.03f, 2}, {0.12f, 1.0f, 1.0f, 0},
};

eng::CallFunc* call(std::function<void()> f) { return eng::CallFunc::create(std::move(f)); }

}  // namespace

SpriteTilo* SpriteTilo::createWithSpriteFrameName(const std::string& frame, PanelGame* panel) {
    auto* tile = new (std::nothrow) SpriteTilo();
    if (tile == nullptr) return nullptr;
    tile->panel = panel;
    if (!tile->initWithSpriteFrameName(frame)) {
        delete tile;
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

SpriteTilo::~SpriteTilo() = default;

float SpriteTilo::rest_scale() const { return panel != nullptr ? panel->tile_scale_x : 1.0f; }

void SpriteTilo::exclusive_start(bool move, bool swap_move, bool jump, bool push) {
    // A tile that runs nothing tagged has nothing to stop: a landing finds the list empty, the
    // fall having stopped and cleared it when the tile set off.
    if (!action_tags.empty()) stop_all_actions_by_tags(action_tags);
    setScale(rest_scale());
    set_rotation(0);
    action_tags.clear();
    moving = move;
    swap_moving = swap_move;
    jumping = jump;
    pushing = push;
}

void SpriteTilo::run_tagged(eng::ActionInterval* action, int tag) {
    if (action == nullptr) return;
    action->set_tag(tag);
    action_tags.push_back(tag);
    run_action(action);
}

int SpriteTilo::do_move(PanelGame*, float d, const eng::Vec2& to) {
    const float s = rest_scale();
    exclusive_start(true, true, false, false);
    run_tagged(eng::Sequence::create(eng::MoveTo::create(d, to), call([this, s] { setScale(s); }),
                                     call([this] { down_end(); }), call([this] { down_end_2(); })),
               kTagMove);
    run_tagged(eng::Sequence::create(eng::ScaleTo::create(d, 1.2f * s), eng::ScaleTo::create(d, s)),
               kTagMovePulse);
    return 1;
}

int SpriteTilo::do_move_without_exchange(float d, const eng::Vec2& home, const eng::Vec2& other) {
    const float s = rest_scale();
    exclusive_start(true, true, false, false);
    auto* there_and_back =
        eng::Sequence::create(eng::MoveTo::create(d, other), eng::MoveTo::create(d, home),
                              call([this] { down_end(); }), call([this] { down_end_2(); }));
    auto* pulse =
        eng::Sequence::create(eng::ScaleTo::create(d, 1.2f * s), eng::ScaleTo::create(d, s));
    run_tagged(eng::Spawn::create(there_and_back, pulse), kTagMoveBack);
    return 1;
}

int SpriteTilo::do_jump(const eng::Vec2& to) {
    exclusive_start(false, false, true, false);
    run_tagged(eng::Sequence::create(eng::MoveTo::create(0.5f, to), call([this] { jump_end(); })),
               kTagJump);
    return 1;
}

void SpriteTilo::of_play_shake(float d) {
    // The integer part of the cycle count; the small margin keeps 1.5 s at 15 cycles whatever
    // the rounding of 0.05.
    const int cycles = std::max(1, static_cast<int>(std::floor(d * 0.5 / 0.05 + 1e-6)));
    std::vector<eng::FiniteTimeAction*> steps;
    for (int i = 0; i < cycles; ++i) {
        steps.push_back(eng::RotateTo::create(0.05f, 10));
        steps.push_back(eng::RotateTo::create(0.05f, -10));
    }
    steps.push_back(eng::RotateTo::create(0.05f, 0));
    run_tagged(eng::Sequence::create(steps), kTagBeamWobble);
}

void SpriteTilo::of_play_create_tool() {
    const float s = rest_scale();
    auto* turn =
        eng::Sequence::create(eng::RotateTo::create(0.2f, 20), eng::RotateTo::create(0.1f, 0));
    auto* swell =
        eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.3f * s), eng::DelayTime::create(0.2f),
                              eng::ScaleTo::create(0.2f, s));
    run_tagged(eng::Spawn::create(turn, swell), kTagCreateTool);
}

void SpriteTilo::of_play_cant_swap() {
    run_tagged(EffectGame::create_shake(0.2f, 1, 1), kTagCantSwap);
}

void SpriteTilo::of_play_phisical(int row, int col, int src_row, int src_col, int radius) {
    if (falling || !can_push) return;
    // Cleared even when the request goes no further: a tile is asked once per clear pass.
    can_push = false;
    const int dr = row - src_row;
    const int dc = col - src_col;
    if (radius < 1 || std::abs(dr) > radius || std::abs(dc) > radius) return;
    if (dr == 0 && dc == 0) return;
    if (symbol == 9 && symbol_sub >= 10 && symbol_sub <= 13) return;

    const float l = std::sqrt(static_cast<float>(dr * dr + dc * dc));
    const float cell_w = panel != nullptr ? panel->cell_width : kPicturePoints;
    const float cell_h = panel != nullptr ? panel->cell_height : kPicturePoints;
    const float h = 0.12f * cell_h * (radius > 1 ? 3.0f : 1.0f);
    const float k = (static_cast<float>(radius) + 1 - l) * h * 0.3f + h * 0.7f;
    const eng::Vec2 home((static_cast<float>(col) + 0.5f) * cell_w,
                         (static_cast<float>(row) + 0.5f) * cell_h);
    const eng::Vec2 away(home.x + static_cast<float>(dc) * k / l,
                         home.y + static_cast<float>(dr) * k / l);
    const float s = rest_scale();

    exclusive_start(false, false, false, true);
    run_tagged(push_recoil(l * 0.1f, away, home, s), kTagPush);
}

eng::ActionInterval* SpriteTilo::push_recoil(float delay, const eng::Vec2& away,
                                             const eng::Vec2& home, float s) {
    constexpr float kOut = 0.12f, kHold = 0.08f, kBack = 0.12f;
    TileRecoil* kept = push_recoil_.get();
    // Only this tile holds it: the push that ran it has ended or was stopped and let it go.
    if (kept == nullptr || kept->reference_count() != 1) {
        push_recoil_ = eng::Retained<TileRecoil>(
            TileRecoil::create(kOut, kHold, kBack, [this] { physical_exp_end(); }));
        kept = push_recoil_.get();
        if (kept == nullptr) return nullptr;
    }
    kept->aim(away, 1.05f * s, home, s, delay);
    return kept;
}

void SpriteTilo::aim_fall() {
    const float dx = fall_to.x - fall_from.x;
    const float dy = fall_to.y - fall_from.y;
    fall_sign = eng::Vec2(dx >= 0 ? 1.0f : -1.0f, dy >= 0 ? 1.0f : -1.0f);
    fall_dist = eng::Vec2(std::abs(dx), std::abs(dy));
    fall_ratio = dy == 0 ? 1.0f : std::abs(dx) / std::abs(dy);
    fall_path_.from_x = fall_from.x;
    fall_path_.from_y = fall_from.y;
    fall_path_.step_x = static_cast<double>(fall_ratio) * fall_sign.x;
    fall_path_.step_y = fall_sign.y;
    fall_path_.accel = fall_dist.x == 0 ? kStraightAcceleration : 0;
}

void SpriteTilo::dd_init_downing_state(const eng::Vec2& target) {
    exclusive_start(false, false, false, false);
    fall_from = position();
    fall_to = target;
    aim_fall();
    const float s = rest_scale();
    setScale(0.94f * s, 1.06f * s);
    falling = true;
    fall_time = 0;
}

void SpriteTilo::dd_reset_downing_to(const eng::Vec2& target) {
    fall_to = target;
    aim_fall();
}

void SpriteTilo::dd_end_downing() {
    falling = false;
    set_position(fall_to);
    exclusive_start(false, false, false, false);
    eng::ActionInterval* bounce = land_bounce(fall_to);
    const float s = rest_scale();
    setScale(0.98f * s, 1.02f * s);
    run_tagged(bounce, kTagLand);
}

eng::ActionInterval* SpriteTilo::get_land_action(const eng::Vec2& at) const {
    TileBounce::Step steps[TileBounce::kSteps];
    land_steps(at, rest_scale(), steps);
    return TileBounce::create(steps);
}

void SpriteTilo::land_steps(const eng::Vec2& at, float s,
                            TileBounce::Step (&steps)[TileBounce::kSteps]) {
    static_assert(std::size(kLandSteps) == TileBounce::kSteps);
    // The steps of a landing at the origin, kept for the last rest scale asked (by its bits):
    // the board's tiles share one scale, and tiles land in most frames of a fall. Moved to `at`
    // they are the same floats as made afresh: x is at's, and y adds the same scaled offset.
    static uint32_t scaled_for = 0;
    static bool scaled = false;
    static TileBounce::Step at_origin[TileBounce::kSteps];
    uint32_t bits;
    static_assert(sizeof bits == sizeof s);
    std::memcpy(&bits, &s, sizeof bits);
    if (!scaled || bits != scaled_for) {
        for (size_t i = 0; i < std::size(kLandSteps); ++i) {
            const LandStep& k = kLandSteps[i];
            TileBounce::Step& step = at_origin[i];
            step.time = k.time;
            step.scale_x = k.scale_x * s;
            step.scale_y = k.scale_y * s;
            step.to = eng::Vec2(0, k.offset * s);
            step.eased = i < 2;  // out of the landing, then in and out of the rebound
            step.curve =
                i == 0 ? eng::ActionEase::Curve::kSineOut : eng::ActionEase::Curve::kSineInOut;
        }
        scaled_for = bits;
        scaled = true;
    }
    for (size_t i = 0; i < std::size(kLandSteps); ++i) {
        steps[i] = at_origin[i];
        steps[i].to = eng::Vec2(at.x, at.y + at_origin[i].to.y);
    }
}

eng::ActionInterval* SpriteTilo::land_bounce(const eng::Vec2& at) {
    TileBounce::Step steps[TileBounce::kSteps];
    land_steps(at, rest_scale(), steps);
    TileBounce* kept = land_bounce_.get();
    // Only this tile holds it: the last bounce has ended or was stopped, nothing steps it.
    if (kept == nullptr || kept->reference_count() != 1) {
        land_bounce_ = eng::Retained<TileBounce>(TileBounce::create(steps));
        return land_bounce_.get();
    }
    kept->aim(steps);
    return kept;
}
