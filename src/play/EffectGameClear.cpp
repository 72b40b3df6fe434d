// What a cleared cell shows: a burst for each layer or obstacle level that broke, a plain tile's
// colour explosion, the sound of the material, the knock on a big stone and the neighbours'
// recoil. Each cell plays after its own clear-effect delay, so a blast sweeps outward. Also the
// particle budget of a crowded pass, the light on cells swept by a tool and a luck cell's coins.
#include "play/EffectGame.h"

#include "board/TiloCell.h"
#include "board/TiloCellClear.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/Animate.h"
#include "engine/JumpTo.h"
#include "engine/Node.h"
#include "engine/ParticleBatchNode.h"
#include "engine/ParticleSystem.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "foundation/DelayedCall.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"
#include "play/BoardObstacleRules.h"
#include "play/FadeAway.h"
#include "play/PanelGame.h"
#include "play/ShowFramesOnce.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr char kBurst1[] = "particle_clear/particle_zhangaiwu_01.plist";
constexpr char kBurst2[] = "particle_clear/particle_zhangaiwu_02.plist";
constexpr char kStoneSound[] = "music/sound_clear_stone.mp3";
constexpr char kLockSound[] = "music/sound_clear_lock.mp3";
// Marks the knock so that a new one can stop the old without touching other actions on the stone.
constexpr int kBigStoneKnockTag = 10000;

// Goal indices of the targets that change what a breaking obstacle shows.
constexpr int kGoalOilStones = 24;
constexpr int kGoalChocolate = 28;
constexpr int kGoalLocks = 29;
constexpr int kGoalOil = 30;
constexpr int kGoalFirefly = 32;
constexpr int kGoalStaticMovingStones = 33;

// A plain tile's explosion: the frame it shows first and the seven it plays after.
struct BoxExpMovie {
    std::string first_frame;
    // Frames 1 to 7 at 0.04 s each, 0.28 s in all; frame 0 is kept apart in first_frame because
    // the sprite is created from it.
    eng::Animation animation;
    // The first frame as the frame cache held it at its stamp: a pass makes one explosion for
    // nearly every tile it empties, each otherwise looking the frame up by name. Looked up again
    // once the stamp moves on (a frame added, replaced or removed).
    const eng::SpriteFrame* frame = nullptr;
    uint64_t stamp = 0;
    // Needed beside the stamp because neither a zero stamp nor a null frame can tell "not looked
    // up yet" from a real result.
    bool looked_up = false;
};

// The first frame's sprite, as of_create_sprite_by_position_frame makes it: the sprite of the
// cached frame, or by name when the cache lacks it (a missing frame is noted as by any name).
eng::Sprite* box_exp_sprite(BoxExpMovie& movie, eng::Node* parent, const eng::Vec2& p) {
    if (parent == nullptr) return nullptr;
    const uint64_t stamp = eng::SpriteFrameCache::stamp();
    // A miss is remembered as well: while the stamp stands still, a null frame sends the call down
    // the by-name path without asking the cache here again.
    if (!movie.looked_up || movie.stamp != stamp) {
        movie.frame = eng::SpriteFrameCache::get(movie.first_frame);
        movie.stamp = stamp;
        movie.looked_up = true;
    }
    if (movie.frame == nullptr)
        return PUI::of_create_sprite_by_position_frame(parent, p.x, p.y, movie.first_frame, 0);
    eng::Sprite* sprite = eng::Sprite::create_with_sprite_frame(*movie.frame);
    if (sprite == nullptr) return nullptr;
    parent->add_child(sprite, 0);
    sprite->set_position(p.x, p.y);
    return sprite;
}

BoxExpMovie make_box_exp_movie(int colour) {
    // Colour 3 gives the stem "movie_f3_0000", so the first frame is "movie_f3_00000.png" and the
    // rest run from "movie_f3_00001.png" to "movie_f3_00007.png".
    const std::string stem = "movie_f" + std::to_string(colour) + "_0000";
    BoxExpMovie movie;
    movie.first_frame = stem + "0.png";
    for (int k = 1; k <= 7; ++k)
        movie.animation.frames.push_back(stem + std::to_string(k) + ".png");
    movie.animation.delay_per_frame = 0.04f;
    return movie;
}

// The names depend on the colour alone and a clear pass plays one for nearly every tile it
// empties: the eight colours' names are built once.
BoxExpMovie& box_exp_movie(int colour, BoxExpMovie& other) {
    // Filled on first use and not resized afterwards, so the references handed out stay valid. The
    // entries are shared and changeable: box_exp_sprite stores its frame lookup in them.
    static std::vector<BoxExpMovie> colours = [] {
        std::vector<BoxExpMovie> all;
        for (int c = 0; c < 8; ++c) all.push_back(make_box_exp_movie(c));
        return all;
    }();
    if (colour >= 0 && static_cast<size_t>(colour) < colours.size())
        return colours[static_cast<size_t>(colour)];
    // A colour outside 0 to 7 is built into the caller's object, which must therefore outlive the
    // returned reference. Its frame lookup is not kept from one explosion to the next.
    other = make_box_exp_movie(colour);
    return other;
}

// Level k was crossed: the counter stood at k or more before and is below k now.
bool crossed(int before, int after, int k) { return before >= k && after < k; }

void play(const std::string& sound) {
    if (g != nullptr) g->play_sound(sound);
}

// Null when the panel, the screen or its targets are absent; the goal checks below read that as a
// level without goals.
const TiloTarget* targets(const PanelGame* panel) {
    const TiloScreen* screen = panel != nullptr ? panel->of_screen() : nullptr;
    return screen != nullptr ? screen->target : nullptr;
}

// The level has no such goal, or its count has already reached it.
bool goal_done_or_absent(const TiloTarget* t, int goal) {
    // With a goal of 20 this turns true at a count of 20, while goal_passed_or_absent waits for
    // 21.
    return t == nullptr || t->goal[goal] <= 0 || t->progress[goal] >= t->goal[goal];
}

// The level has no such goal, or its count has gone beyond it.
bool goal_passed_or_absent(const TiloTarget* t, int goal) {
    return t == nullptr || t->goal[goal] <= 0 || t->progress[goal] > t->goal[goal];
}

}  // namespace

void EffectGame::of_play_effect_clearing(CellPoint cell, const TiloCell& before,
                                         const TiloCell& after, const TiloCellClear& record) {
    // Without a noticeable delay, or without a node to run the action on, the effect plays at once
    // instead of being lost.
    if (record.effect_time < 0.0001f || run_node == nullptr) {
        of_play_effect_clearing_post(cell, before, after, record);
        return;
    }
    // Copies: the live cell and record change again before the effect plays.
    run_node->run_action(
        DelayedCall::create(record.effect_time, [this, cell, before, after, record] {
            of_play_effect_clearing_post(cell, before, after, record);
        }));
}

// Compares the two copies of the cell and plays whatever went down between them. The numbered
// sections are independent, so one clear can set off several, such as a lock and the jelly under
// it. The screen, the goals and the merge table are not copied: they are read as they stand when
// the effect plays, after any delay.
void EffectGame::of_play_effect_clearing_post(CellPoint cell, const TiloCell& before,
                                              const TiloCell& after, const TiloCellClear& record) {
    if (panel == nullptr) return;
    const int row = cell.row, col = cell.col;
    const TiloScreen* screen = panel->of_screen();
    // Must come before tool_source is indexed: it rejects cells off the board, while the size
    // checks below cover a table smaller than the board.
    if (screen == nullptr || !screen->is_on_board(row, col)) return;
    const TiloTarget* goals = targets(panel);
    const CellPoint merge = static_cast<size_t>(row) < screen->tool_source.size() &&
                                    static_cast<size_t>(col) < screen->tool_source[row].size()
                                ? screen->tool_source[row][col]
                                : CellPoint();
    // An on-board source means the cell's tile is merging into a new tool. That silences the
    // jelly, lock and oil sections; the others do not look at it.
    const bool merging = screen->is_on_board(merge.row, merge.col);
    auto burst = [&](const std::string& frame, int kind) {
        of_play_particle_other(row, col, frame, kind);
    };

    // 1. Jelly.
    if (!merging && before.jelly >= 1) {
        // A loss that leaves some jelly shows the second picture once, however many layers went: 3
        // to 1 gives one burst. Reaching zero shows the first picture instead, so 2 to 0 gives
        // just that one.
        if (after.jelly >= 1 && after.jelly <= before.jelly - 1) burst("particle_jelly2.png", 2);
        if (after.jelly <= 0) burst("particle_jelly1.png", 2);
    }
    // 2. Lock.
    if (before.lock >= 1 && !merging && after.lock < before.lock) {
        if (before.lock > 2) burst("particle_lock3.png", 1);
        if (before.lock > 1) burst("particle_lock2.png", 1);
        // The last layer's burst is held back while the level still collects locks: with a goal of
        // 10 it is missing at a count of 7 and shown from 10 on. The sound plays either way.
        if (after.lock <= 0 && goal_done_or_absent(goals, kGoalLocks))
            burst("particle_lock1.png", 1);
        play(kLockSound);
    }
    // 3. Shield.
    if (after.moveoil < before.moveoil) {
        burst("particle_moveoil1.png", 2);
        play(kLockSound);
    }
    // 4. Oil.
    if (before.oil >= 1 && !merging && after.oil < before.oil) {
        if (before.oil > 1) burst("particle_oil2.png", 1);
        // Same rule as for the last lock layer, with the oil goal.
        if (after.oil <= 0 && goal_done_or_absent(goals, kGoalOil)) burst("particle_oil1.png", 1);
        play("music/sound_clear_oil.mp3");
    }
    // 5. Movable goods.
    const int goods_after = after.symbol == 11 ? after.move_hits : 0;
    if (before.symbol == 11 && goods_after < before.move_hits) {
        const int b = before.move_hits, a = goods_after;
        // Counts above 5 have no picture of their own: 7 to 6 plays just the sound for types 0 and
        // 3, and this burst comes when the count drops to 4 or lower.
        const bool level5 = b > 4 && a <= 4;
        if (before.move_type == 0) {
            if (level5) burst("particle_move_stone5.png", 2);
            // Every level passed gets its burst, so a drop from 4 to 1 shows 4, 3 and 2. The loop
            // is split because levels 4 and 3 use the second particle kind and levels 2 and 1 the
            // first.
            for (int k = 4; k >= 3; --k)
                if (crossed(b, a, k)) burst("particle_move_stone" + std::to_string(k) + ".png", 2);
            for (int k = 2; k >= 1; --k)
                if (crossed(b, a, k)) burst("particle_move_stone" + std::to_string(k) + ".png", 1);
            play("music/sound_clear_move_stone.mp3");
        } else if (before.move_type == 3) {
            if (level5) burst("particle_hard_move_stone5.png", 2);
            for (int k = 4; k >= 1; --k)
                if (crossed(b, a, k))
                    burst("particle_hard_move_stone" + std::to_string(k) + ".png", 2);
            play("music/sound_clear_move_stone.mp3");
        } else if (before.move_type == 2) {
            if (level5) {
                burst("particle_move_static_stone5.png", 1);
                play(kLockSound);
            }
            for (int k = 4; k >= 1; --k) {
                if (!crossed(b, a, k)) continue;
                burst("particle_move_static_stone" + std::to_string(k) + ".png", 1);
                // The sound sits inside the loop here, so a hit that takes several levels plays
                // one for each, unlike types 0 and 3, which play a single sound per hit.
                play(k >= 3 ? "music/sound_clear_stone_oil.mp3" : kStoneSound);
            }
            // The piece is thrown when the last level goes and the level has no such goal or its
            // count is already beyond it; a count that has just reached the goal throws nothing.
            if (crossed(b, a, 1) && goal_passed_or_absent(goals, kGoalStaticMovingStones) &&
                panel->layer_effect != nullptr) {
                const eng::Vec2 p = panel->of_cell_centre(row, col);
                if (eng::Sprite* thrown = PUI::of_create_sprite_by_position_frame(
                        panel->layer_effect, p.x, p.y, "target_move_static_stone.png", 1)) {
                    thrown->setScale(panel->tile_scale_x, panel->tile_scale_y);
                    thrown->run_action(create_throw(p));
                }
            }
        }
    }
    // 6. Chocolate.
    const int choc_after = after.symbol == 10 ? after.chocolate : 0;
    if (before.symbol == 10 && choc_after < before.chocolate) {
        if (before.chocolate == 2) burst("particle_chocolate2.png", 2);
        // This looks at whether a chocolate goal exists, not at its progress: with such a goal the
        // last burst stays off even after the goal is met. Without one, 2 to 0 shows both pictures
        // and 2 to 1 just the first of them.
        if (choc_after == 0 && (goals == nullptr || goals->goal[kGoalChocolate] <= 0))
            burst("particle_chocolate1.png", 2);
        play("music/sound_clear_chocolate.mp3");
    }
    // 7. The stone family.
    const int hits_after = after.symbol == 9 ? after.hits : 0;
    if (before.symbol == 9 && hits_after < before.hits) {
        // The default for the whole family. Subtypes 1 and 50 may replace it, and it is played
        // after the chain, so a hit that matches no burst is still heard.
        std::string sound = kStoneSound;
        const int b = before.hits, a = hits_after, sub = before.subtype;
        if (sub == 1) {
            // On a level that collects these stones there is no burst, and the plain stone sound
            // stays.
            if (goals == nullptr || goals->goal[kGoalOilStones] <= 0) {
                burst("particle_stone_oil.png", 1);
                sound = "music/sound_clear_stone_oil.mp3";
            }
        } else if (sub == 0 && before.stone_color < 0) {
            // Levels 5 to 2 use the second particle kind and level 1 the first. A hit from 5 to 3
            // shows levels 5 and 4; a hit from 6 to 5 shows nothing.
            for (int k = 5; k >= 2; --k)
                if (crossed(b, a, k)) burst("particle_stone" + std::to_string(k) + ".png", 2);
            if (crossed(b, a, 1)) burst("particle_stone1.png", 1);
        } else if (sub == 0 && before.stone_color <= 7) {
            const std::string c = std::to_string(before.stone_color);
            if (crossed(b, a, 1)) burst("particle_stone_color" + c + ".png", 1);
            // Shown when the count comes down to 1 or less from above. A hit from 3 to 1 gives
            // this burst and one leaf burst, a hit from 3 to 0 adds the coloured one, and a hit
            // from 1 to 0 shows the coloured one alone.
            if (b > 1 && a <= 1) burst("particle_stone_color_pub.png", 1);
            for (int k = 3; k <= 5; ++k)
                if (crossed(b, a, k)) burst("particle_stone_color" + c + "_leaf.png", 2);
        } else if (sub == 60) {
            for (int k = 5; k >= 1; --k)
                if (crossed(b, a, k)) burst("particle_hardstone" + std::to_string(k) + ".png", 1);
        } else if (sub >= 10 && sub <= 13) {
            burst("particleother_symbol_light.png", 1);
        } else if (sub >= 20 && sub <= 23) {
            // Pictures run one behind the count here: losing level 5 shows picture 4, and losing
            // level 2 shows picture 1. Any hit from 6 or more shows picture 5, and a hit from 1 to
            // 0 has no burst.
            if (b >= 6) burst("particle_stone5.png", 2);
            if (crossed(b, a, 5)) burst("particle_stone4.png", 2);
            if (crossed(b, a, 4)) burst("particle_stone3.png", 2);
            if (crossed(b, a, 3)) burst("particle_stone2.png", 2);
            if (crossed(b, a, 2)) burst("particle_stone1.png", 1);
        } else if (sub == 50) {
            if (goal_passed_or_absent(goals, kGoalFirefly) && panel->layer_effect != nullptr) {
                const eng::Vec2 p = panel->of_cell_centre(row, col);
                if (eng::Sprite* fly = PUI::of_create_sprite_by_position_frame(
                        panel->layer_effect, p.x, p.y, "target_firefly_0.png", 1)) {
                    fly->setScale(panel->tile_scale_x);
                    // Runs beside the jump started below; it has no end of its own and stops when
                    // the jump's sequence removes the sprite.
                    fly->run_action(eng::RepeatForever::create(eng::Animate::create(
                        std::vector<std::string>{"target_firefly_0.png", "target_firefly_1.png",
                                                 "target_firefly_2.png"},
                        0.02f)));
                    fly->run_action(
                        eng::Sequence::create(eng::JumpTo::create(4, eng::Vec2(200, 800), 100, 1),
                                              eng::RemoveSelf::create()));
                }
                // The box is thrown away only if the hit emptied the cell; while the box stands,
                // just the firefly leaves.
                if (after.symbol < 0)
                    PUI::of_create_movie_by_csb_once(
                        panel->layer_effect, "csb_ui999/symbol/node_symbol_firfly_box_throw.csb",
                        p.x, p.y, 9, panel->tile_scale_x);
            }
            sound = "music/sound_firefly.mp3";
        } else if (sub == 70) {
            // Chosen by the count before the hit, not by levels crossed, so a hit shows one
            // picture at most.
            if (b == 2) burst("particle_mushroom2.png", 2);
            if (b == 1) burst("particle_mushroom1.png", 2);
        }
        play(sound);
    }
    // 8. The knock on a big stone.
    if (before.symbol == 9 && before.subtype == 100 && before.bigstone_anchor == 1 &&
        after.bigstone_hits < before.bigstone_hits &&
        static_cast<size_t>(row) < panel->node_bigstone_matrix.size() &&
        static_cast<size_t>(col) < panel->node_bigstone_matrix[row].size()) {
        // Reached from the anchor cell alone, so a stone covering several cells is knocked once,
        // through the node stored at that cell.
        if (eng::Node* stone = panel->node_bigstone_matrix[row][col]) {
            stone->stop_all_actions_by_tag(kBigStoneKnockTag);
            // A knock cut short can leave the stone off its place. It is put back on its grid
            // position first, so repeated hits do not make it drift.
            stone->set_position(static_cast<float>(col) * panel->cell_width,
                                static_cast<float>(row) * panel->cell_height);
            eng::Action* knock = create_shake(0.3f, 0.1f * panel->cell_width, 1);
            knock->set_tag(kBigStoneKnockTag);
            stone->run_action(knock);
            play(kStoneSound);
        }
    }
    // 9. A plain tile that is gone.
    if (before.symbol >= 0 && before.symbol <= 7 && after.symbol < 0) {
        const std::string colour = std::to_string(before.symbol);
        // The tool on the tile picks the show: 10 to 12 replace the colour explosion with their
        // own burst or sound, and tools not listed fall through to the plain explosion.
        switch (before.tool) {
            case 6:
                break;  // the fish activation has its own effect
            case 10:
                play(kStoneSound);
                break;
            case 11:
                burst("particle_egg" + colour + ".png", 1);
                play(kStoneSound);
                break;
            case 12:
                burst("particle_luck" + colour + ".png", 2);
                play("music/sound_clear_luck.mp3");
                break;
            default:
                of_play_movie_box_exp(row, col, before.symbol);
                break;
        }
        // Line and bomb tiles recoil through their own activation.
        const int t = before.tool;
        // Tool 6 is left out along with the line and bomb tiles, so a fish tile causes no recoil
        // here either.
        if (t == 0 || t == 8 || t == 9 || t == 10 || t == 11 || t == 12)
            of_play_phisical_effect(row, col, 0);
    }
    // 10. A colour bomb that is gone, unless it went off in a pair: its activation replays this
    // movie, found by its name.
    if (before.symbol == 8 && before.tool == 5 && after.symbol < 0 && !record.of_has_reason(9) &&
        !record.of_has_reason(8) && panel->layer_effect != nullptr) {
        // The name set below is how of_play_same_sequence finds this movie again in layer_effect,
        // so prefix, row, underscore and column must match what it builds.
        const eng::Vec2 p = panel->of_cell_centre(row, col);
        if (eng::Node* movie = PUI::of_create_movie_by_csb_once(
                panel->layer_effect, "csb_effect1/effect_same_exp.csb", p.x, p.y, 99,
                1.5f * panel->tile_scale_x))
            movie->set_name("csbnode_effect_same_exp_" + std::to_string(row) + "_" +
                            std::to_string(col));
    }
    // 11. Fruit.
    if ((before.symbol == 12 || before.symbol == 13) && after.symbol < 0)
        play("music/sound_clear_fruit.mp3");
}

// A new system with a prototype's settings; the count is set by the caller.
static void copy_burst_settings(const eng::ParticleSystem& from, eng::ParticleSystem& to) {
    // A setting missing from this list would stay at the new system's default and make bursts
    // differ from the plist. The texture is not copied, since of_play_particle_other sets it.
    to.set_duration(from.duration());
    to.set_life(from.life());
    to.set_life_var(from.life_var());
    to.set_emission_rate(from.emission_rate());
    to.set_angle(from.angle());
    to.set_angle_var(from.angle_var());
    to.set_speed(from.speed());
    to.set_speed_var(from.speed_var());
    to.set_emitter_mode(from.emitter_mode());
    to.set_radial_accel(from.radial_accel());
    to.set_radial_accel_var(from.radial_accel_var());
    to.set_gravity(from.gravity());
    to.set_source_position(from.source_position());
    to.set_pos_var(from.pos_var());
    to.set_start_size(from.start_size());
    to.set_start_size_var(from.start_size_var());
    to.set_end_size(from.end_size());
    to.set_end_size_var(from.end_size_var());
    to.set_start_color(from.start_color());
    to.set_start_color_var(from.start_color_var());
    to.set_end_color(from.end_color());
    to.set_end_color_var(from.end_color_var());
    to.set_position_type(from.position_type());
    to.set_additive(from.additive());
}

// Reads each plist once, keeps it as a prototype and builds every burst from that, so a crowded
// pass does not read files again. Kind 2 takes the second prototype, any other value the first.
eng::ParticleSystem* EffectGame::new_burst(int burst, int64_t clearing, int rows) {
    std::shared_ptr<eng::ParticleSystem>& prototype = burst_prototypes_[burst == 2 ? 1 : 0];
    if (!prototype) {
        eng::ParticleSystem* read = eng::ParticleSystem::create(burst == 2 ? kBurst2 : kBurst1);
        // Nothing is stored on failure, so the next burst of this kind tries the file again.
        if (read == nullptr) return nullptr;
        // Takes a reference of our own so the prototype outlives this call; the deleter below
        // gives it back.
        read->retain();
        prototype.reset(read, [](eng::ParticleSystem* p) { p->release(); });
    }
    // The particle count is settled at creation from the prototype's total, the number of cells
    // clearing and the rows, which is how a crowded pass gets its own budget.
    eng::ParticleSystem* particle = eng::ParticleSystem::create_with_total_particles(
        particle_budget(prototype->total_particles(), clearing, rows));
    if (particle != nullptr) copy_burst_settings(*prototype, *particle);
    return particle;
}

eng::ParticleSystem* EffectGame::of_play_particle_other(int row, int col, const std::string& frame,
                                                        int burst) {
    if (panel == nullptr || panel->particle_batch == nullptr) return nullptr;
    const TiloScreen* screen = panel->of_screen();
    eng::ParticleSystem* particle =
        new_burst(burst, panel->clearing_cell_count, screen != nullptr ? screen->row_count : 0);
    if (particle == nullptr) return nullptr;
    PUI::of_scale_particle(particle, 3 * panel->tile_scale_x);
    // Systems in a batch node share its texture, so the frame supplies just its rectangle and must
    // lie on that same texture. For an unknown frame the whole texture is used.
    if (const eng::SpriteFrame* f = eng::SpriteFrameCache::get(frame))
        particle->set_texture_with_rect(panel->particle_batch->texture(), f->rect);
    else
        particle->set_texture(panel->particle_batch->texture());
    particle->set_position(panel->of_cell_centre(row, col));
    // Nobody keeps track of a burst, so it has to leave the batch by itself once its particles are
    // gone.
    particle->set_auto_remove_on_finish(true);
    panel->particle_batch->add_child(particle);
    return particle;
}

void EffectGame::of_play_movie_box_exp(int row, int col, int colour) {
    if (panel == nullptr || panel->sp_effect_back == nullptr) return;
    const TiloScreen* screen = panel->of_screen();
    if (screen == nullptr) return;
    // A negative row or column turns into a huge number in the cast and fails the test, so it does
    // not index the table.
    if (static_cast<size_t>(row) < screen->tool_source.size() &&
        static_cast<size_t>(col) < screen->tool_source[row].size()) {
        const CellPoint merge = screen->tool_source[row][col];
        if (screen->is_on_board(merge.row, merge.col)) return;  // it merges into a new tool
    }
    // Must live as long as names, which refers to it when the colour is outside 0 to 7.
    BoxExpMovie other;
    BoxExpMovie& names = box_exp_movie(colour, other);
    eng::Sprite* movie =
        box_exp_sprite(names, panel->sp_effect_back, panel->of_cell_centre(row, col));
    if (movie == nullptr) return;
    movie->setScale(1.8f * panel->tile_scale_x);
    movie->set_opacity(220);
    // A random turn from 0 to 359 degrees, so neighbouring explosions of one colour do not look
    // identical.
    movie->set_rotation(static_cast<float>(PRandom::below(360)));
    // Starts hidden, and nothing here shows it again: that is left to ShowFramesOnce.
    movie->set_visible(false);
    movie->run_action(ShowFramesOnce::create(0.15f, names.animation));
}

void EffectGame::of_play_tool_area_light(int row, int col) {
    if (panel == nullptr) return;
    // Built once: a tool's sweep lights every cell it crosses.
    static const std::string kLight = "effect_map_cell_light.png";
    const eng::Vec2 p = panel->of_cell_centre(row, col);
    eng::Sprite* light =
        PUI::of_create_sprite_by_position_frame(panel->sp_map_back, p.x, p.y, kLight, 99);
    if (light == nullptr) return;
    light->setScale(panel->tile_scale_x);
    light->run_action(FadeAway::create(0.5f));
}

void EffectGame::of_play_add_coin(int kind, int row, int col, int count) {
    if (panel == nullptr || panel->layer_effect == nullptr) return;
    const std::string frame = kind == 2 ? "coin2.png" : "coin1.png";
    const eng::Vec2 p = panel->of_cell_centre(row, col);
    // At most ten coins fly however large the count, so 25 shows 10. A count of zero or less shows
    // none, though the sound below still plays.
    for (int i = 0; i < std::min(count, 10); ++i) {
        eng::Sprite* coin =
            PUI::of_create_sprite_by_position_frame(panel->layer_effect, p.x, p.y, frame, 1);
        if (coin == nullptr) continue;
        const float r = static_cast<float>(PRandom::below(10000)) / 10000.0f;
        // r runs from 0 to just under 1, so coins land up to 64 units to either side of the centre
        // and 30 above it; r = 0.25 lands 32 to the left.
        const eng::Vec2 to(p.x + (r - 0.5f) * 128, p.y + 30);
        coin->run_action(
            eng::Sequence::create(eng::JumpTo::create(0.5f, to, 80, 1), eng::RemoveSelf::create()));
    }
    play("music/sound_coin.mp3");
}
