// The board view: the node tree every picture of the board lives in, its geometry (cell size,
// origin, picture scale), the layer containers in their drawing order, the clipping of the tiles
// to the board's shape, the per-cell picture matrices, and the level-start record.
#include "play/PanelGame.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "engine/ClippingNode.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/GridNode.h"
#include "engine/Node.h"
#include "engine/ParticleBatchNode.h"
#include "engine/Sprite.h"
#include "events/TiloThirdModel.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "play/BoardViewRules.h"
#include "play/EffectGame.h"
#include "play/SpriteTilo.h"

#include <cmath>

namespace {

constexpr char kBoardPanel[] = "panel_game";
constexpr char kContainerFrame[] = "batch_back_128.png";
constexpr char kStencilFrame[] = "effect_white_128.png";
constexpr char kMapAtlas[] = "tex/map_tex.png";
constexpr char kSymbolAtlas[] = "tex/symbol_tex.png";
constexpr char kEffectAtlas[] = "tex/effect_tex.png";
constexpr char kParticleTexture[] = "tex/particle_tex.png";
constexpr int kParticleRoom = 500;

// A missing screen counts as zero rows and zero columns, so the matrices built from these counts
// come out empty instead of the build failing.
unsigned rows_of(const TiloScreen* screen) {
    return screen != nullptr ? static_cast<unsigned>(screen->row_count) : 0;
}
unsigned cols_of(const TiloScreen* screen) {
    return screen != nullptr ? static_cast<unsigned>(screen->column_count) : 0;
}

}  // namespace

// The pointer is borrowed: g->screen keeps ownership. It is null both when there is no g and when
// g has no screen, so one null test covers the two cases for the methods here.
TiloScreen* PanelGame::of_screen() const { return g != nullptr ? g->screen.get() : nullptr; }

// Only the missing screen is handled here; row and col go on to the screen unchecked. Callers must
// be ready for null.
TiloCell* PanelGame::of_cell(int row, int col) const {
    const TiloScreen* screen = of_screen();
    return screen != nullptr ? screen->of_cell(row, col) : nullptr;
}

bool PanelGame::is_on_board(int row, int col) const {
    // The matrices were sized from the board when the view was built; both must hold the cell.
    const TiloScreen* screen = of_screen();
    // The row is tested before it is used as an index into last_clear_time. A negative number cast
    // to size_t becomes huge, so it would fail the size tests as well.
    return screen != nullptr && screen->is_on_board(row, col) &&
           static_cast<size_t>(row) < last_clear_time.size() &&
           static_cast<size_t>(col) < last_clear_time[static_cast<size_t>(row)].size();
}

// The result is measured from the board's own corner, without board_origin, because the containers
// that use it already stand there. With cells of 64, row 2 and column 3 give (3.5 * 64, 2.5 * 64)
// = (224, 160).
eng::Vec2 PanelGame::of_cell_centre(int row, int col) const {
    return eng::Vec2((static_cast<float>(col) + 0.5f) * cell_width,
                     (static_cast<float>(row) + 0.5f) * cell_height);
}

// The order matters: of_init_back sets the cell size and builds node_board and the containers,
// of_init_symbol then creates the matrices and fills them cell by cell, and EffectGame is handed
// node_board, which must exist by then.
void PanelGame::of_init() {
    can_downing = false;
    need_stop_downing = 0;
    auto_clear_pending = false;
    downing_start_time = eng::Clock::now();
    // Both times start from one clock reading, so they are exactly equal at the start.
    auto_clear_time = downing_start_time;

    of_init_back();
    of_init_map();
    of_init_symbol();
    of_footcloth_reset();
    effect_game = std::make_unique<EffectGame>(node_board, this);
    start_time = static_cast<int64_t>(std::floor(eng::Clock::now()));
    of_send_level_start_record();
}

// Builds the tree from the outside in: host, node_grid, node_board, then the layers. The geometry
// has to be final before the first layer is made, since each layer copies board_origin when it is
// created and does not follow later changes.
void PanelGame::of_init_back() {
    const TiloScreen* screen = of_screen();
    const int rows = static_cast<int>(rows_of(screen));
    const int cols = static_cast<int>(cols_of(screen));

    eng::Node* host = PUI::of_find_by_name(layer_game, kBoardPanel);
    // The size is taken before host falls back to layer_game. Without the named panel the board is
    // therefore measured against the visible screen, not against the layer's content size.
    eng::Size size =
        host != nullptr ? host->content_size() : eng::Director::instance()->visible_size();
    if (host == nullptr) host = layer_game;

    node_grid = eng::GridNode::create();
    node_grid->set_position(0, 0);
    if (host != nullptr) {
        host->add_child(node_grid, 0);
    } else {
        // No scene to hang in (a controller built on its own): keep the tree alive here.
        node_grid->retain();
        // Remembers that the panel itself holds a reference to the grid, which no parent will give
        // back.
        owns_grid_ = true;
    }
    node_board = eng::Node::create();
    node_board->set_position(0, 0);
    node_grid->add_child(node_board);

    // One size serves for width and height, so cells are square. Only the host's width goes into
    // it, not its height.
    const float s = board_cell_size(size.width, rows, cols);
    cell_height = s;
    cell_width = s;
    board_origin = board_origin_uncentred(size.width, s, cols);
    // Adds the centring shift to the origin set just above, so it needs both that origin and
    // cell_width to be in place already.
    of_init_back_gamezero_cal();
    // The scale that makes a picture 128 units wide fill one cell: a cell of 64 gives 0.5.
    tile_scale_x = cell_height / 128;
    tile_scale_y = cell_width / 128;

    // The z values set the drawing order. The map and footcloth containers share 1, jelly has 2,
    // road 3 and effects 4; the clipped symbols follow at 6, the particles at 7 and layer_effect
    // on top at 8.
    sp_map_back = of_init_back_create_batch_new(kMapAtlas, 1, true);
    sp_footcloth_back = of_init_back_create_batch_new(kMapAtlas, 1, true);
    sp_jelly_back = of_init_back_create_batch_new(kSymbolAtlas, 2, true);
    sp_road_back = of_init_back_create_batch_new(kMapAtlas, 3, true);
    sp_effect_back = of_init_back_create_batch_new(kEffectAtlas, 4, true);
    of_init_symbol_clipper_batch();
    layer_effect = of_init_back_create_batch_new(kEffectAtlas, 8, true);
    particle_batch = eng::ParticleBatchNode::create(kParticleTexture, kParticleRoom);
    // The board works without particles: if the batch cannot be made, the pointer stays null and
    // nothing is added.
    if (particle_batch != nullptr) {
        particle_batch->set_position(board_origin);
        node_board->add_child(particle_batch, 7);
    }
}

// Collects the kind of each cell and lets board_centring_shift work out how far to move the board.
// A cell that does not exist keeps kind 0. The shift is added to board_origin, so a second call
// without resetting the origin would move the board again.
void PanelGame::of_init_back_gamezero_cal() {
    const TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    auto kinds = PF::create_matrix<int>(rows_of(screen), cols_of(screen), 0);
    for (int r = 0; r < screen->row_count; ++r)
        for (int c = 0; c < screen->column_count; ++c)
            if (const TiloCell* cell = screen->of_cell(r, c))
                kinds[static_cast<size_t>(r)][static_cast<size_t>(c)] = cell->kind;
    const eng::Vec2 shift = board_centring_shift(kinds, cell_width);
    board_origin.x += shift.x;
    board_origin.y += shift.y;
}

// Returns null when the frame or node_board is missing, so the layer pointers may be null.
eng::Sprite* PanelGame::of_init_back_create_batch_new(const std::string& atlas, int z, bool) {
    eng::Sprite* container = eng::Sprite::create_with_sprite_frame_name(kContainerFrame);
    if (container == nullptr || node_board == nullptr) return nullptr;
    // The atlas only names the texture the container's pictures come from.
    container->set_texture_name(atlas);
    // With the anchor in its corner, the container's own origin falls on board_origin, and
    // children placed by of_cell_centre line up with the cells of every other layer.
    container->set_anchor_point(eng::Vec2(0, 0));
    container->set_position(board_origin);
    node_board->add_child(container, z);
    return container;
}

// The stencil gets one white piece for each cell whose mask value is 1, and the clipping node
// shows its children only where those pieces are. Cell size, tile scale and origin must be set
// before this runs.
void PanelGame::of_init_symbol_clipper_batch() {
    const TiloScreen* screen = of_screen();
    eng::Node* stencil = eng::Node::create();
    if (screen != nullptr) {
        const auto mask = board_clip_mask(*screen);
        for (int r = 0; r < screen->row_count; ++r) {
            for (int c = 0; c < screen->column_count; ++c) {
                if (mask[static_cast<size_t>(r)][static_cast<size_t>(c)] != 1) continue;
                // Stencil positions are relative to the clipper, which itself stands at
                // board_origin, so the origin is not added here.
                const eng::Vec2 at = of_cell_centre(r, c);
                if (eng::Sprite* piece = PUI::of_create_sprite_by_position_frame(
                        stencil, at.x, at.y, kStencilFrame, 0))
                    piece->setScale(tile_scale_x, tile_scale_y);
            }
        }
    }
    symbol_clipper = eng::ClippingNode::create(stencil);
    if (symbol_clipper == nullptr || node_board == nullptr) return;
    symbol_clipper->set_content_size(eng::Size(cell_width * static_cast<float>(cols_of(screen)),
                                               cell_height * static_cast<float>(rows_of(screen))));
    symbol_clipper->set_anchor_point(eng::Vec2(0, 0));
    symbol_clipper->set_position(board_origin);
    node_board->add_child(symbol_clipper, 6);

    sp_clip_back = eng::Sprite::create_with_sprite_frame_name(kContainerFrame);
    if (sp_clip_back == nullptr) return;
    sp_clip_back->set_texture_name(kSymbolAtlas);
    sp_clip_back->set_anchor_point(eng::Vec2(0, 0));
    // The clipper already carries board_origin; setting it here too would shift the symbols twice.
    sp_clip_back->set_position(0, 0);
    symbol_clipper->add_child(sp_clip_back, 1);
}

// All the matrices are renewed before the first cell is drawn, so of_init_symbol_single never runs
// against a partly built set. Without a screen they are left empty.
void PanelGame::of_init_symbol() {
    of_init_symbol_create_sp_matrix(sp_jelly_matrix);
    of_init_symbol_create_sp_matrix(node_footcloth_matrix);
    of_init_symbol_create_sp_matrix(node_covering_matrix);
    of_init_symbol_create_sp_matrix(node_bigstone_matrix);
    of_init_symbol_create_sp_matrix(sp_bear_matrix);
    of_init_symbol_create_sp_matrix(sp_symbol_matrix);
    of_init_symbol_create_sp_matrix(sp_lock_matrix);
    of_init_symbol_create_sp_matrix(sp_oil_matrix);
    of_init_symbol_create_sp_matrix(sp_wind_matrix);
    of_init_symbol_create_sp_matrix(sp_wind_fan_matrix);
    const TiloScreen* screen = of_screen();
    if (screen == nullptr) return;
    for (int r = 0; r < screen->row_count; ++r)
        for (int c = 0; c < screen->column_count; ++c) of_init_symbol_single(r, c);
}

// Overwrites the matrix with nulls and neither removes nor releases the pictures it pointed to. On
// a board already drawn, those pictures would stay in the tree while the matrix could no longer
// reach them.
void PanelGame::of_init_symbol_create_sp_matrix(PanelMatrix<eng::Sprite*>& matrix) {
    const TiloScreen* screen = of_screen();
    matrix = PF::create_matrix<eng::Sprite*>(rows_of(screen), cols_of(screen), nullptr);
}

void PanelGame::of_init_symbol_create_sp_matrix(PanelMatrix<SpriteTilo*>& matrix) {
    const TiloScreen* screen = of_screen();
    matrix = PF::create_matrix<SpriteTilo*>(rows_of(screen), cols_of(screen), nullptr);
}

void PanelGame::of_init_symbol_create_sp_matrix(PanelMatrix<eng::Node*>& matrix) {
    const TiloScreen* screen = of_screen();
    matrix = PF::create_matrix<eng::Node*>(rows_of(screen), cols_of(screen), nullptr);
}

// Reports the start through two channels, the analysis log and a Java call. Coins and position
// fall back to 0 when their model is missing, so the record still goes out.
void PanelGame::of_send_level_start_record() {
    if (g == nullptr) return;
    const int64_t coins = g->magic != nullptr ? g->magic->pub_money1 : 0;
    const int64_t set_position = g->third_model != nullptr ? g->third_model->current_index : 0;
    PFJava::of_static_of_SarvoAnalysis_more_log(
        "T08", level_start_payload(g->mode_id, PFJava::of_get_guid_current(), g->current_level,
                                   set_position, coins));
    // The signature describes a Java method that takes one String and returns nothing, which is
    // why the level number is turned into text first.
    PFJava::call_void("of_firebase_level_start_log", "(Ljava/lang/String;)V",
                      {PF::tostring(g->current_level)});
}
