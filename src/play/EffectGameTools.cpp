// Tool activation effects: the dispatcher of a pending activation's movie and sound, the movies
// of lines and bombs, the recoil of the tiles around a blast, and the tool effects the turn end,
// the boosters and the charge use (the pie-group gathering and blast, the timer-bomb explosion,
// the charge burst, the rolling wheel).
#include "play/EffectGame.h"

#include "board/TiloScreen.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "foundation/DelayedCall.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"
#include "play/PanelGame.h"
#include "play/SpriteTilo.h"

#include <algorithm>
#include <string>

namespace {

constexpr char kLineSound[] = "music/sound_tool_line.mp3";
constexpr char kBombSound[] = "music/sound_tool_bomb.mp3";
constexpr char kLittleBombSound[] = "music/sound_tool_fish.mp3";
constexpr char kBombLineSound[] = "music/sound_tool_bomb_line.mp3";
constexpr char kFishSound[] = "music/sound_pop_star.mp3";
constexpr char kCoolWord[] = "music/word/word_cool.mp3";
constexpr char kPowerCollectSound[] = "music/sound_power_collect.mp3";
constexpr char kFullScreenSound[] = "music/sound_tool_samesame.mp3";
constexpr char kLineParticles[] = "particle_clear/particle_hengshuxiao_bomb.plist";
constexpr char kBombMovie[] = "csb_effect1/effect_bomb.csb";
constexpr char kLittleBombMovie[] = "csb_effect1/effect_fish_bomb.csb";
constexpr char kBigBombMovie[] = "csb_effect1/effect_bomb_big.csb";
constexpr char kChargeMovie[] = "csb_effect1/effect_juneng_end.csb";
constexpr char kTimerExpFrame[] = "effect_bomb_timer_exp.png";
constexpr char kWheelFrame[] = "wheel.png";
constexpr const char* kPowerCollectParticles[] = {"particle/particle_power_collect1.plist",
                                                  "particle/particle_power_collect2.plist"};

// Stays silent while there is no manager (g is null), so callers need no check of their own.
void play(const char* sound) {
    if (g != nullptr) g->play_sound(sound);
}

// One action stepped per frame while it waits, in place of a Sequence and its two parts.
eng::FiniteTimeAction* after(float delay, std::function<void()> step) {
    return DelayedCall::create(delay, std::move(step));
}

// The node leaves its parent after the delay, as a Sequence of a DelayTime and a RemoveSelf.
eng::FiniteTimeAction* remove_after(eng::Node* node, float delay) {
    // The step holds a bare pointer to the node. Run the action on that same node, as the callers
    // here do, so that it goes when the node goes.
    return DelayedCall::create(delay, [node] { node->remove_from_parent(true); });
}

}  // namespace

// Half the width, in cells, of the square whose tiles recoil from a blast: radius 2 means 5 x 5
// cells less the four corners, so 21 cells with the middle one. A kind not listed gets 0, which
// of_play_phisical_effect takes as no recoil.
int EffectGame::of_get_phisical_radius(ToolDoingType kind) {
    switch (kind) {
        case 0:
            return 1;
        case 1:
        case 2:
        case 3:
        case 5:
        case 25:
            return 2;
        case 4:
            return 4;
        case 6:
            return 5;
        case 7:
        case 8:
        case 26:
            return 3;
        // These two have no case in of_play_tool_needing, so from there they get the recoil alone,
        // and with it the board shake that of_play_phisical_effect keeps for them.
        case 12:
        case 24:
            return 9;
        default:
            return 0;
    }
}

// Chooses movie and sound by the kind of activation, then pushes the tiles around it. The push
// stands after the switch, so a kind without a case, such as 25 or 26, still moves its neighbours.
void EffectGame::of_play_tool_needing(ToolNeeding& need) {
    const int row = need.point.row;
    const int col = need.point.col;
    switch (need.doing) {
        case 1:
        case 2:
            play(kLineSound);
            of_play_movie_line(row, col, need.doing, need.color);
            break;
        // A cross is the two line movies on one cell; the sound is played once for both.
        case 3:
            of_play_movie_line(row, col, 1, need.color);
            of_play_movie_line(row, col, 2, need.color);
            play(kLineSound);
            break;
        case 4:
            play(kBombSound);
            of_play_movie_bomb(row, col);
            break;
        case 5:
            play(kLittleBombSound);
            of_play_movie_bomb_little(row, col);
            break;
        case 6:
            of_play_movie_bomb_big(row, col);
            play(kBombSound);
            break;
        case 7:
        case 8:
            // The step runs after this call has returned, so it keeps its own copy of the
            // activation: the reference may no longer hold the same values, or be valid, 0.6 s
            // later. Only the movies and their sound wait.
            if (need.stage == 2) {
                // The second blast shows its lines once the first has had its moment.
                ToolNeeding copy = need;
                if (run_node != nullptr)
                    run_node->run_action(
                        after(0.6f, [this, copy] { of_play_bomb_line_effect(copy); }));
            } else {
                of_play_bomb_line_effect(need);
            }
            break;
        case 9:
        case 10:
        case 11:
        case 17:
            of_play_same_sequence(need);
            break;
        case 13:
        case 14:
        case 15:
        case 16:
            of_play_fish_arrow(need);
            play(kFishSound);
            break;
        default:
            break;
    }
    // Not delayed, even for a second blast whose lines come 0.6 s later. For the kinds sent to
    // of_play_same_sequence and of_play_fish_arrow the radius is 0 and this does nothing.
    of_play_phisical_effect(row, col, need.doing);
}

// The colour goes into the file name, so colour 3 loads effect_line_03.csb. The movie is used as
// it is drawn for direction 1 and turned by 90 degrees for direction 2. The particles follow 0.2 s
// later, whether or not the movie could be created.
void EffectGame::of_play_movie_line(int row, int col, int dir, int colour) {
    if (panel == nullptr) return;
    const eng::Vec2 at = panel->of_cell_centre(row, col);
    const std::string movie = "csb_effect1/effect_line_0" + std::to_string(colour) + ".csb";
    if (eng::Node* node = PUI::of_create_movie_by_csb_once(panel->layer_effect, movie, at.x, at.y,
                                                           9, 1.3f * panel->tile_scale_x))
        if (dir == 2) node->set_rotation(90);
    if (run_node != nullptr)
        run_node->run_action(after(0.2f, [this, row, col, dir, colour] {
            of_play_movie_line_post(row, col, dir, colour);
        }));
}

// The particle half of a line. It checks the panel again because it runs from a delayed step, and
// it ignores the colour: one particle file serves all of them.
void EffectGame::of_play_movie_line_post(int row, int col, int dir, int) {
    if (panel == nullptr || panel->layer_effect == nullptr) return;
    eng::ParticleSystem* particles = eng::ParticleSystem::create(kLineParticles);
    if (particles == nullptr) return;
    particles->set_position(panel->of_cell_centre(row, col));
    particles->setScale(2 * panel->tile_scale_x);
    if (dir == 2) particles->set_rotation(90);
    panel->layer_effect->add_child(particles, 1);
    // Taken off after a fixed 2 s, without asking whether the particles have finished.
    particles->run_action(remove_after(particles, 2.0f));
}

void EffectGame::of_play_movie_bomb(int row, int col, int) {
    if (panel == nullptr) return;
    const eng::Vec2 at = panel->of_cell_centre(row, col);
    PUI::of_create_movie_by_csb_once(panel->layer_effect, kBombMovie, at.x, at.y, 9,
                                     1.2f * panel->tile_scale_x);
}

// Goes on sp_effect_back, which is drawn below the tiles; the ordinary bomb goes on layer_effect,
// above them.
void EffectGame::of_play_movie_bomb_little(int row, int col, int) {
    if (panel == nullptr) return;
    const eng::Vec2 at = panel->of_cell_centre(row, col);
    PUI::of_create_movie_by_csb_once(panel->sp_effect_back, kLittleBombMovie, at.x, at.y, 9,
                                     panel->tile_scale_x);
}

// The scale is a fixed 0.3 and does not follow the cell size as the smaller blasts do. The spoken
// word comes 0.1 s after the movie, as a timed step of the board.
void EffectGame::of_play_movie_bomb_big(int row, int col, int) {
    if (panel == nullptr) return;
    const eng::Vec2 at = panel->of_cell_centre(row, col);
    PUI::of_create_movie_by_csb_once(panel->sp_effect_back, kBigBombMovie, at.x, at.y, 9, 0.3f);
    panel->of_play_sound_post(0.1f, kCoolWord);
}

// Three parallel lines: kind 7 at row 4 plays rows 3, 4 and 5, and kind 8 does the same with
// columns. The activation is taken by value because a delayed step may be the caller. Any other
// kind returns before the sound.
void EffectGame::of_play_bomb_line_effect(ToolNeeding need) {
    const int row = need.point.row;
    const int col = need.point.col;
    // Lines beyond the board's edge are played too: they show nothing harmful.
    if (need.doing == 7)
        for (int r = row - 1; r <= row + 1; ++r) of_play_movie_line(r, col, 1, need.color);
    else if (need.doing == 8)
        for (int c = col - 1; c <= col + 1; ++c) of_play_movie_line(row, c, 2, need.color);
    else
        return;
    play(kBombLineSound);
}

// Tells each tile in the blast's square where the blast was and how far it reaches; the tile works
// out its own movement. The middle tile is told too.
void EffectGame::of_play_phisical_effect(int row, int col, ToolDoingType kind) {
    const int r = of_get_phisical_radius(kind);
    if (r == 0 || panel == nullptr) return;
    // Comes before the board is looked up, so the shake does not depend on there being tiles to
    // push.
    if (kind == 12 || kind == 24) panel->play_panel_shake(0);
    const TiloScreen* screen = panel->of_screen();
    if (screen == nullptr) return;
    // The cells tile_at answers for (on the board and in the view's matrices), bounded once
    // per row instead of asked cell by cell: a blast visits up to 19 x 19 cells. Rows beyond the
    // tile matrix hold no tile to push and are not visited.
    const auto& tiles = panel->sp_symbol_matrix;
    const auto& cleared = panel->last_clear_time;
    // The smallest of the three sizes keeps every index below valid. If one of them is empty, rows
    // is 0, the last row becomes -1 and the loop does not run.
    const int rows = std::min(
        {static_cast<int>(tiles.size()), screen->row_count, static_cast<int>(cleared.size())});
    for (int rr = std::max(row - r, 0); rr <= std::min(row + r, rows - 1); ++rr) {
        const auto& line = tiles[static_cast<size_t>(rr)];
        const int cols = std::min({static_cast<int>(line.size()), screen->column_count,
                                   static_cast<int>(cleared[static_cast<size_t>(rr)].size())});
        for (int cc = std::max(col - r, 0); cc <= std::min(col + r, cols - 1); ++cc) {
            // Measured from the full square, not from the part left on the board. For a blast at
            // (1, 1) with radius 2 only (3, 3) is left out; (0, 0) is where the board ends, not a
            // corner, and is pushed. With radius 1 a plus of five cells remains.
            const bool corner =
                (rr == row - r || rr == row + r) && (cc == col - r || cc == col + r);
            if (corner) continue;
            if (SpriteTilo* tile = line[static_cast<size_t>(cc)])
                tile->of_play_phisical(rr, cc, row, col, r);
        }
    }
}

void EffectGame::of_play_power_collect(float x, float y) {
    if (panel == nullptr) return;
    if (panel->layer_effect != nullptr)
        for (const char* file : kPowerCollectParticles)
            if (eng::ParticleSystem* particles = eng::ParticleSystem::create(file)) {
                particles->set_position(x, y);
                // These take themselves off when they finish, so no timed removal is added.
                particles->set_auto_remove_on_finish(true);
                panel->layer_effect->add_child(particles);
            }
    // Eight movies at the same point, 0.2 s apart: the first at 0 s, the last at 1.4 s.
    if (run_node != nullptr)
        for (int i = 0; i < 8; ++i)
            run_node->run_action(after(0.2f * static_cast<float>(i),
                                       [this, x, y] { of_play_movie_tool_create_do(x, y, 5); }));
    play(kPowerCollectSound);
}

// Takes a point instead of a cell, so the blast need not be centred on one.
void EffectGame::of_play_movie_bomb_full_screen(float x, float y) {
    if (panel == nullptr) return;
    PUI::of_create_movie_by_csb_once(panel->sp_effect_back, kBigBombMovie, x, y, 9, 0.5f);
    play(kFullScreenSound);
    // Noted as a shake although none is started here.
    panel->last_shake_time = eng::Clock::now();
}

// Shows the flash where the bomb's count sits. Off the board there is no tile to ask and the
// cell's centre is used; a board cell without a tile gets no flash and returns null.
eng::Node* EffectGame::of_play_movie_bomb_timer_exp(int row, int col) {
    if (panel == nullptr || panel->layer_effect == nullptr) return nullptr;
    eng::Vec2 at = panel->of_cell_centre(row, col);
    if (panel->is_on_board(row, col)) {
        SpriteTilo* tile = tile_at(row, col);
        if (tile == nullptr) return nullptr;
        // Through world space, because the spot is given in the tile's own space and the flash
        // hangs on the effect layer. This way the tile's present position and scale are counted
        // in.
        at = panel->layer_effect->convert_to_node_space(
            tile->convert_to_world_space(panel->timer_bomb_pos));
    }
    eng::Sprite* flash =
        PUI::of_create_sprite_by_position_frame(panel->layer_effect, at.x, at.y, kTimerExpFrame, 0);
    if (flash == nullptr) return nullptr;
    // Swells to 3 times its size in 0.1 s, drops back to 1 at once and starts again, about 30
    // times before it is removed.
    flash->run_action(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.1f, 3), eng::ScaleTo::create(0, 1))));
    // The pulsing never ends by itself; this ends it by removing the sprite. A caller that keeps
    // the returned pointer must not use it beyond these 3 s.
    flash->run_action(remove_after(flash, 3));
    return flash;
}

// The movie is a child of the tile, placed at the middle of its content, so it moves with the tile
// and leaves with it.
void EffectGame::of_play_movie_juneng_create(int row, int col) {
    SpriteTilo* tile = tile_at(row, col);
    if (tile == nullptr) return;
    const eng::Size size = tile->content_size();
    PUI::of_create_movie_by_csb_once(tile, kChargeMovie, size.width / 2, size.height / 2, 9, 1);
}

// Turns once every 2 s without end. No removal is scheduled here, so whoever takes the returned
// node has to remove it. Null when there is no effect layer or no picture.
eng::Node* EffectGame::of_create_wheel_active(CellPoint cell) {
    if (panel == nullptr || panel->layer_effect == nullptr) return nullptr;
    const eng::Vec2 at = panel->of_cell_centre(cell.row, cell.col);
    eng::Sprite* wheel =
        PUI::of_create_sprite_by_position_frame(panel->layer_effect, at.x, at.y, kWheelFrame, 0);
    if (wheel == nullptr) return nullptr;
    wheel->setScale(panel->tile_scale_x, panel->tile_scale_y);
    wheel->run_action(eng::RepeatForever::create(eng::RotateBy::create(2, 360)));
    return wheel;
}
