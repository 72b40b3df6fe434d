// The tutorial overlay (the board darkened but for the cells to use, or a circle over a guided
// booster's button; the hand; the page with its picture and voice line) and the carpet layer.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloScreenClear.h"
#include "engine/ClippingNode.h"
#include "engine/Color.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/FadeOut.h"
#include "engine/RemoveSelf.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "manager/TiloMagic.h"
#include "manager/TiloMagicOneCsb.h"
#include "manager/TiloManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr char kHandClick[] = "csb_symbol_spine1/help_hand/hand_click.csb";
constexpr char kHandLeftRight[] = "csb_symbol_spine1/help_hand/hand_left_right.csb";
constexpr char kHandUpDown[] = "csb_symbol_spine1/help_hand/hand_up_down.csb";
constexpr char kCarpet[] = "csb_symbol_spine1/factory/symbol_footcloth.csb";

eng::Size visible_area() {
    // The stored size counts only if both sides are above 0; before that the director's size is
    // used.
    if (g != nullptr && g->visible_size.width > 0 && g->visible_size.height > 0)
        return g->visible_size;
    return eng::Director::instance()->visible_size();
}

// The colour is not seen: these shapes go into a stencil, where they merely mark an area.
const eng::Color4F kWhite(1, 1, 1, 1);

// The guided booster's record, or null when the board names none.
TiloMagicOneCsb* guided_booster(const TiloScreen& screen) {
    if (screen.helping_magic_gaming.empty() || g == nullptr || g->magic == nullptr) return nullptr;
    return g->magic->of_get_magic(screen.helping_magic_gaming);
}

// Null for a missing booster as well as for a button without the region, so callers can test one
// pointer.
eng::Node* help_region(const TiloMagicOneCsb* booster) {
    return booster != nullptr ? PUI::of_find_by_name(booster->button, "panel_help_region")
                              : nullptr;
}

}  // namespace

// Builds the overlay in a fixed order: the dark sheet first, since its highest lit row decides
// where the page stands, then the hand, then the page. sp_help_back must exist before the hand is
// made, or of_create_help_hand would create a layer of its own.
void PanelGame::of_create_help() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || !screen->has_help || node_board == nullptr) return;
    const std::string id = PFJava::of_get_guid_current();
    PFJava::of_static_of_SarvoAnalysis_more_log(
        "T0A", "U:" + (id.empty() ? std::string(" ") : id) +
                   ";I:" + std::to_string(g != nullptr ? g->current_level : 0));
    if (sp_help_back != nullptr) sp_help_back->remove_from_parent(true);
    sp_help_back = of_init_back_create_batch_new("", 11, false);
    const int top_row = of_create_help_black_cell();
    const eng::Vec2 middle =
        sp_help_back->convert_to_node_space(eng::Vec2(visible_area().width / 2, 0));
    // Puts the page's lower edge on top of the highest lit row: with top_row 4 and cell_height 80
    // that is y = 400. With no lit cell top_row is -1 and the page stands at y = 0.
    const eng::Vec2 page_at(middle.x, (top_row + 1) * cell_height);
    of_create_help_hand();
    eng::Sprite* page = PUI::of_create_sprite_by_position_frame(sp_help_back, page_at.x, page_at.y,
                                                                "help_page_frame.png", 2);
    if (page != nullptr) {
        // The anchor at the bottom middle makes the page grow upwards from page_at, away from the
        // lit cells.
        page->set_anchor_point(eng::Vec2(0.5f, 0));
        page->set_position(page_at);
        const eng::Size size = page->content_size();
        PUI::of_create_sprite_by_position_frame(page, size.width / 2, size.height / 2,
                                                screen->help_png_begin, 1);
    }
    std::string voice = screen->help_png_begin;
    // The voice file shares the picture's name without its ending: "help_3.png" plays
    // music/word/sound_help_3.mp3. A name with another ending is used whole.
    if (voice.size() > 4 && voice.compare(voice.size() - 4, 4, ".png") == 0)
        voice.erase(voice.size() - 4);
    if (g != nullptr) g->play_sound("music/word/sound_" + voice + ".mp3");
}

// Lays a black sheet over the screen and cuts holes in it with a stencil. Returns the highest row
// with a lit cell, or -1 if there is none or the sheet could not be made. A guided booster
// replaces the level's own lit cells with its button and, once selected, its target cells.
int PanelGame::of_create_help_black_cell() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || node_board == nullptr) return -1;
    const eng::Size size = visible_area();
    eng::Node* stencil = eng::Node::create();
    auto* clip = eng::ClippingNode::create(stencil);
    if (clip == nullptr) return -1;
    clip->set_content_size(size);
    clip->set_anchor_point(eng::Vec2(0, 0));
    // With the clip at the board's origin, a cell's corner in the stencil is simply column times
    // width and row times height.
    clip->set_position(board_origin);
    // Inverted, the clip draws its content outside the stencil's shapes, so the shapes become the
    // holes.
    clip->set_inverted(true);
    node_board->add_child(clip, 10);
    help_black_clip = clip;

    TiloMagicOneCsb* booster = guided_booster(*screen);
    if (booster != nullptr) {
        if (eng::Node* region = help_region(booster)) {
            const eng::Size r = region->content_size();
            // Both corners are converted, so any scale between the button and the board is
            // included. Corners at x 100 and 180 give a centre of 140 and a radius of 40; the
            // region's height does not affect the radius.
            const eng::Vec2 a =
                clip->convert_to_node_space(region->convert_to_world_space(eng::Vec2()));
            const eng::Vec2 b = clip->convert_to_node_space(
                region->convert_to_world_space(eng::Vec2(r.width, r.height)));
            auto* circle = eng::DrawNode::create();
            circle->draw_solid_circle(eng::Vec2((a.x + b.x) / 2, (a.y + b.y) / 2),
                                      std::abs(b.x - a.x) / 2, kWhite);
            stencil->add_child(circle);
        }
        // The level's lit cells are wiped even while the booster is unselected: in that stage the
        // button's circle is the one hole, and the board stays dark until the booster is chosen.
        for (auto& row : screen->help_screen) std::fill(row.begin(), row.end(), 0);
        if (booster->selected)
            for (const CellPoint& p : screen->helping_magic_gaming_points)
                if (screen->is_on_board(p.row, p.col) &&
                    static_cast<size_t>(p.row) < screen->help_screen.size() &&
                    static_cast<size_t>(p.col) <
                        screen->help_screen[static_cast<size_t>(p.row)].size())
                    screen->help_screen[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)] = 1;
    }
    int top_row = -1;
    auto* squares = eng::DrawNode::create();
    for (size_t r = 0; r < screen->help_screen.size(); ++r)
        for (size_t c = 0; c < screen->help_screen[r].size(); ++c) {
            int& lit = screen->help_screen[r][c];
            if (lit != 1) continue;
            // A guided stage spends its lit cells: a later rebuild does not light them again.
            if (booster != nullptr) lit = 0;
            squares->draw_solid_rect(eng::Vec2(c * cell_width, r * cell_height),
                                     eng::Vec2((c + 1) * cell_width, (r + 1) * cell_height),
                                     kWhite);
            top_row = std::max(top_row, static_cast<int>(r));
        }
    stencil->add_child(squares);
    // The sheet spans from half a screen below to half a screen above the visible area: for a
    // height of 1280 that is -640 to 1920. The corners are converted because the clip sits at the
    // board's origin, not the screen's.
    const eng::Vec2 low = clip->convert_to_node_space(eng::Vec2(0, -size.height / 2));
    const eng::Vec2 high = clip->convert_to_node_space(eng::Vec2(size.width, 1.5f * size.height));
    PUI::of_create_sprite_by_rect(clip, eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y),
                                  "tex/black_tex.png", 1);
    return top_row;
}

// Shows one hand. An unselected guided booster gets it on its button; otherwise the help points
// choose its place and movement. No points means no hand.
void PanelGame::of_create_help_hand() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || node_board == nullptr) return;
    // Reached with null after of_help_end, which lets the old layer go before it calls this
    // method.
    if (sp_help_back == nullptr) sp_help_back = of_init_back_create_batch_new("", 12, false);
    const float scale = 1.5f * tile_scale_x;
    TiloMagicOneCsb* booster = guided_booster(*screen);
    eng::Node* region = help_region(booster);
    if (booster != nullptr && region != nullptr && !booster->selected) {
        const eng::Size r = region->content_size();
        const eng::Vec2 at = sp_help_back->convert_to_node_space(
            region->convert_to_world_space(eng::Vec2(r.width / 2, r.height / 2)));
        PUI::of_create_movie_by_csb_repeatforever(sp_help_back, kHandClick, at.x, at.y, 1, scale);
        return;
    }
    const std::vector<CellPoint> points = screen->screen_clear != nullptr
                                              ? screen->screen_clear->of_get_help_points()
                                              : std::vector<CellPoint>();
    if (points.empty()) return;
    const char* layout = kHandClick;
    CellPoint at = points[0];
    // Just the first two points count. Different columns give the sideways hand on the left cell,
    // so (3,5) and (3,4) put it at column 4. Otherwise different rows give the vertical hand on
    // the upper cell, as rows grow upwards. A single point, or two equal ones, keeps the click.
    if (points.size() >= 2) {
        const CellPoint& a = points[0];
        const CellPoint& b = points[1];
        if (a.col != b.col) {
            layout = kHandLeftRight;
            at = a.col < b.col ? a : b;
        } else if (a.row != b.row) {
            layout = kHandUpDown;
            at = a.row > b.row ? a : b;
        }
    }
    // Half a cell is added to reach the middle: column 2 with a width of 80 gives x = 200.
    const eng::Vec2 centre((at.col + 0.5f) * cell_width, (at.row + 0.5f) * cell_height);
    PUI::of_create_movie_by_csb_repeatforever(sp_help_back, layout, centre.x, centre.y, 1, scale);
}

// Ends the current page. For a board with a guided booster it then builds the sheet and the hand
// again, without a page, so the darkness can outlast has_help. Calling it with no overlay up is
// harmless to the pointers, which are tested first.
void PanelGame::of_help_end() {
    TiloScreen* screen = of_screen();
    if (screen != nullptr) screen->has_help = false;
    if (help_black_clip != nullptr) {
        help_black_clip->remove_from_parent(true);
        help_black_clip = nullptr;
    }
    if (sp_help_back != nullptr) {
        sp_help_back->run_action(
            eng::Sequence::create(eng::FadeOut::create(0.1f), eng::RemoveSelf::create()));
        // Forgotten at once while the node fades for 0.1 s and removes itself. Were the pointer
        // kept, the new hand below would join the fading layer and vanish with it.
        sp_help_back = nullptr;
    }
    if (screen != nullptr && !screen->helping_magic_gaming.empty()) {
        of_create_help_black_cell();
        of_create_help_hand();
    }
}

// Adds carpet movies where the model has a carpet and none is shown yet. It can be called again
// after each change, since existing movies are skipped; it takes none away.
void PanelGame::of_footcloth_reset() {
    TiloScreen* screen = of_screen();
    if (screen == nullptr || sp_footcloth_back == nullptr) return;
    for (int r = 0; r < screen->row_count; ++r)
        for (int c = 0; c < screen->column_count; ++c) {
            const TiloCell* cell = screen->of_cell(r, c);
            if (cell == nullptr || cell->footcloth != 1) continue;
            if (static_cast<size_t>(r) >= node_footcloth_matrix.size() ||
                static_cast<size_t>(c) >= node_footcloth_matrix[static_cast<size_t>(r)].size())
                continue;
            // A reference into the matrix, so the new movie is recorded where the next call will
            // find it. If creation fails the entry stays null and a later call tries again.
            eng::Node*& movie =
                node_footcloth_matrix[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (movie != nullptr) continue;
            movie = PUI::of_create_movie_by_csb_retain(sp_footcloth_back, kCarpet,
                                                       (c + 0.5f) * cell_width,
                                                       (r + 0.5f) * cell_height, 1, 1);
            // The movie is made at scale 1 and then fitted, because a cell's two sides can have
            // different scales.
            if (movie != nullptr) movie->setScale(tile_scale_x, tile_scale_y);
        }
}
