// Gift tools flown onto the board: the bottom panel's gift-box gift after its video and, in mode
// "002", the luck tool of every tenth move, each flown in from outside the board onto a free cell
// at a turn end; and the arrival of the video gift box on the bottom panel, after which it opens.
// While a gift is in the air flight_hold is above 0: the fall and the next turn end wait.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "engine/Button.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Hide.h"
#include "engine/JumpTo.h"
#include "engine/MoveTo.h"
#include "engine/ParticleSystem.h"
#include "engine/RemoveSelf.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "level/PanelUp.h"
#include "manager/TiloManager.h"
#include "play/EffectGame.h"

#include <string>

namespace {

constexpr char kFlightMovie[] = "csb_effect1/effect_juneng_fly.csb";
constexpr char kTrailParticle[] = "particle/particle_juneng_full.plist";
constexpr char kBoxOpenMovie[] = "csb_effect1/effect_lihe.csb";
constexpr char kBoxArriveMovie[] = "csb_effect1/effect_hecheng.csb";
constexpr char kGiftSkeleton[] = "spine_lihe_panel_down";
constexpr char kGiftStart[] = "node_panel_down_gift_pos_effect";
constexpr char kGiftButton[] = "button_video_box_gaming";
constexpr char kGiftSpineParent[] = "node_spine_parent";
constexpr char kBoxShowSound[] = "music/sound_gift_boxshow.mp3";
constexpr char kStarSound[] = "music/sound_starshow.mp3";
constexpr char kCreateSound[] = "music/sound_create.mp3";
constexpr char kChargeSound[] = "music/sound_add_charge.mp3";
constexpr int kLuckTool = 12;
constexpr int kBombTool = 4;

// A random colour of the board; colour 0 on a board that deals none.
int random_colour(const TiloScreen& screen) {
    return screen.color_count > 0 ? PRandom::below(screen.color_count) : 0;
}

}  // namespace

// Passes a board-sized matrix of zeros to the screen's own search and takes the first cell it
// returns. With no screen or no free cell the result is a default CellPoint, so callers must test
// what of_cell returns for it before they touch the board.
CellPoint PanelGame::of_gift_cell() const {
    const TiloScreen* screen = of_screen();
    if (screen == nullptr) return CellPoint();
    std::vector<std::vector<int>> marks(
        static_cast<size_t>(screen->row_count),
        std::vector<int>(static_cast<size_t>(screen->column_count), 0));
    const std::vector<CellPoint> cells = screen->of_get_pos_create_symbol_or_tool(1, -1, marks);
    return cells.empty() ? CellPoint() : cells.front();
}

// Returns true when a gift has taken off, so a flight is then pending. False covers both a start
// that was impossible and the coins gift, whose box does open here. The model is changed at
// take-off and the picture at landing, about 1.4 s later.
bool PanelGame::do_down_deal_video_gift_create() {
    const CellPoint at = of_gift_cell();
    TiloCell* cell = of_cell(at.row, at.col);
    if (cell == nullptr || layer_game == nullptr || layer_effect == nullptr) return false;
    auto* skeleton =
        dynamic_cast<eng::SkeletonNode*>(PUI::of_find_by_name(layer_game, kGiftSkeleton));
    // Every lookup that can refuse the gift comes before the first visible change, so a refusal
    // here leaves the box closed and the cell as it was.
    if (skeleton == nullptr) return false;

    // The start node and the flight hang under different parents, so its origin goes through world
    // space into layer_effect's space. If the node is missing, the gift starts at that layer's
    // origin and still flies.
    eng::Node* start_node = PUI::of_find_by_name(layer_game, kGiftStart);
    const eng::Vec2 start =
        start_node != nullptr
            ? layer_effect->convert_to_node_space(start_node->convert_to_world_space(eng::Vec2()))
            : eng::Vec2();
    const eng::Vec2 end = of_cell_centre(at.row, at.col);

    skeleton->set_animation(0, "act_close", false);
    if (start_node != nullptr)
        PUI::of_create_movie_by_csb_once(start_node, kBoxOpenMovie, 0, 0, 1, 1);
    g->play_sound(kBoxShowSound);
    if (gift_box_kind == 0) return false;  // the coins gift: the bottom panel pays it itself

    const int row = at.row;
    const int col = at.col;
    const int tool = gift_box_kind;
    // A tile already in the cell keeps its colour and gains the tool; an empty cell needs a colour
    // first, since add_tile draws nothing for a symbol below 0.
    if (cell->symbol < 0) cell->symbol = random_colour(*of_screen());
    cell->tool = tool;
    if (tool == kBombTool) cell->bomb_state = 1;
    cell->color2 = -1;
    // Raised before of_fly_gift, because that method can land the gift and call
    // do_clear_factory_create_end_one within the same call when there is no movie.
    ++flight_hold;

    // The movie starts at a hundredth of its size and the ScaleTo below grows it in 0.3 s: with
    // tile_scale_x 0.5 it goes from 0.005 to 0.5.
    eng::Node* flight = PUI::of_create_movie_by_csb_repeatforever(
        layer_effect, kFlightMovie, start.x, start.y, 9, tile_scale_x * 0.01f);
    if (flight != nullptr) {
        if (eng::Sprite* picture = eng::Sprite::create_with_sprite_frame_name(
                tool == kBombTool ? "target_bomb.png" : "target_line.png"))
            flight->add_child(picture);
    }
    // The same jump is built twice because the flight and its trail each run their own sequence.
    of_fly_gift(flight, eng::ScaleTo::create(0.3f, tile_scale_x),
                eng::JumpTo::create(1, end, 200, 1), eng::JumpTo::create(1, end, 200, 1), start,
                row, col);
    return true;
}

// Works like the video gift but needs no box on the panel: the gift enters from above the screen.
// Returns false, with nothing changed, when no cell is free.
bool PanelGame::do_down_deal_christmas_create_box() {
    const CellPoint at = of_gift_cell();
    TiloCell* cell = of_cell(at.row, at.col);
    if (cell == nullptr || layer_effect == nullptr) return false;
    if (layer_game != nullptr && layer_game->panel_up != nullptr)
        layer_game->panel_up->of_play_girl_throw();

    const int row = at.row;
    const int col = at.col;
    // Unlike the video gift, this one deals a new colour even over a tile that already has one.
    cell->symbol = random_colour(*of_screen());
    cell->tool = kLuckTool;
    cell->color2 = -1;

    const eng::Size visible = eng::Director::instance()->visible_size();
    // The start is centred and 20 above the top edge: on a 720 x 1280 area it is (360, 1300), then
    // converted to layer_effect's space.
    const eng::Vec2 start =
        layer_effect->convert_to_node_space(eng::Vec2(visible.width / 2, visible.height + 20));
    const eng::Vec2 end = of_cell_centre(row, col);
    ++flight_hold;

    eng::Node* flight = PUI::of_create_movie_by_csb_repeatforever(
        layer_effect, kFlightMovie, start.x, start.y, 9, tile_scale_x);
    if (flight != nullptr) {
        // The name is read after the cell got its new colour and tool, so the flying picture
        // matches the tile that will land. A name of three characters or fewer gives no picture,
        // and the movie flies without one.
        const std::string frame = cell->of_get_tex_file_symbol(false);
        if (frame.size() > 3)
            if (eng::Sprite* picture = eng::Sprite::create_with_sprite_frame_name(frame))
                flight->add_child(picture);
    }
    // The movie is already full size, so a plain delay takes the place of the growth and keeps the
    // 0.3 s that of_fly_gift's trail is timed against.
    of_fly_gift(flight, eng::DelayTime::create(0.3f), eng::MoveTo::create(1, end),
                eng::MoveTo::create(1, end), start, row, col);
    return true;
}

void PanelGame::do_video_active_end() {
    // The button the box flew to: the bottom panel's own.
    if (layer_game == nullptr || layer_game->panel_down == nullptr) return;
    eng::Node* button = PUI::of_find_by_name(layer_game->panel_down->node_root, kGiftButton);
    if (button == nullptr) return;
    if (auto* widget = dynamic_cast<eng::Widget*>(button)) widget->set_enabled(true);
    // Set even if the button is no Widget or has no spine parent: the missing parts cost just
    // their visuals.
    video_box_ready = true;
    if (eng::Node* parent = PUI::of_find_by_name(button, kGiftSpineParent)) {
        parent->set_visible(true);
        PUI::of_create_movie_by_csb_once(parent, kBoxArriveMovie, 0, 0, 1, 1);
    }
    // The box is usable by now; without g only the tracking and the sound are left out.
    if (g == nullptr) return;
    g->of_track_function("n_video_gaming_box_button");
    g->play_sound(kChargeSound);
}

// True at 10, 20, 30 moves and so on. The test for at least 1 matters because 0 % 10 is also 0,
// which would deliver a tool before the first move. With box_done set, the answer is false at any
// count.
bool panel_game_luck_tool_due(bool box_done, const std::string& mode, int64_t moves_used) {
    return !box_done && mode == "002" && moves_used >= 1 && moves_used % 10 == 0;
}

// Expects the cell's model to be written and flight_hold raised. Both callers pass an opening of
// 0.3 s and a travel of 1 s, so the tile appears at 1.4 s and the hold is released at 1.5 s.
void PanelGame::of_fly_gift(eng::Node* flight, eng::FiniteTimeAction* opening,
                            eng::FiniteTimeAction* travel, eng::FiniteTimeAction* trail_travel,
                            const eng::Vec2& start, int row, int col) {
    if (flight != nullptr) {
        flight->run_action(eng::Sequence::create(
            eng::CallFunc::create([] { g->play_sound(kStarSound); }), opening, travel,
            eng::DelayTime::create(0.1f), eng::CallFunc::create([this, row, col] {
                // Until this moment the cell shows its old picture although its model already
                // holds the tool. Row and column are captured rather than the cell pointer, and
                // the cell is looked up again here.
                of_init_symbol_single(row, col);
                if (effect_game != nullptr) effect_game->of_play_movie_tool_create(row, col);
                g->play_sound(kCreateSound);
            }),
            eng::Hide::create(), eng::DelayTime::create(0.1f),
            eng::CallFunc::create([this] { do_clear_factory_create_end_one(); }),
            eng::RemoveSelf::create()));
    } else {
        // Without its movie the gift still lands, so the hold never stays raised.
        of_init_symbol_single(row, col);
        do_clear_factory_create_end_one();
    }
    // The trail leaves at 0.2 s, a little ahead of the gift at 0.3 s, and stays 0.4 s at the
    // target before it removes itself. It is optional: the landing does not depend on it.
    if (eng::ParticleSystem* trail = eng::ParticleSystem::create(kTrailParticle)) {
        trail->set_position(start);
        layer_effect->add_child(trail, 10);
        trail->run_action(eng::Sequence::create(eng::DelayTime::create(0.2f), trail_travel,
                                                eng::DelayTime::create(0.4f),
                                                eng::RemoveSelf::create()));
    }
}
