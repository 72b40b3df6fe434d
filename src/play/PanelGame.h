#pragma once
// The board controller of one attempt at a level: the input lock, the once-per-move flags, the
// turn and chocolate counters, the hold counters that stop the fall or the clear passes while
// effects are in flight, the touch selection, the board's node tree with its per-cell picture
// matrices, and the effect player. A plain object that the level scene creates when it is built
// and deletes when it closes; the board model it reads and changes belongs to the manager (`g`).
//
// Timing: every timed step of the board is an action on `node_board` (a delay, then a call of a
// member operation); a step that waits for a condition schedules itself again after a short
// delay. Only the fall runs from the level scene's frame update. Nothing cancels a pending step
// but the clean-up of `node_board`, which every close path of the scene runs first.
//
// The definition is split by concern: PanelGame.cpp (state, timing, hold counters),
// PanelGameView.cpp (the node tree and its geometry), PanelGameLayers.cpp (the pictures of one
// cell), PanelGameTouch.cpp (touch, selection and swap), PanelGameClear.cpp (the clear pass),
// PanelGameFall.cpp (the per-frame fall), PanelGameTurnRules.cpp (the end-of-turn rules),
// PanelGameTurnEnd.cpp (turn end, reshuffle, fails), PanelGameHint.cpp (hint, shake, continue),
// PanelGameSuccess.cpp (the success run and the result hand-over), PanelGameMagic.cpp
// (boosters on the board), PanelGameGift.cpp (gift tools flown onto the board),
// PanelGameLater.cpp (effects of later screens), and one file per later phase
// (PanelGameMap.cpp, PanelGameHelp.cpp).

#include "board/CellPoint.h"
#include "board/TiloScreenClear.h"
#include "board/ToolNeeding.h"
#include "engine/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Action;
class ClippingNode;
class FiniteTimeAction;
class Node;
class ParticleBatchNode;
class Sprite;
class Touch;
}  // namespace eng

class EffectGame;
class LayerGame;
class SpriteTilo;
class TiloCell;
class TiloCellClear;
class TiloMagicOneCsb;
class TiloScreen;

template <class T>
using PanelMatrix = std::vector<std::vector<T>>;

class PanelGame {
public:
    // ---- state (declaration order is the design's) ----------------------------------------

    // While a clear pass redraws a cleared cell: that cell's clear-effect delay; the cell's old
    // pictures stay that long and the new ones show after it. 0 at all other times.
    float rebuild_delay = 0;
    bool touch_lock = false;      // input is locked: touches and booster selections are refused
    bool succ_running = false;    // the targets were met and the success run has begun
    bool time_over_done = false;  // the time-out of a timed level has been handled
    // Once-per-move flags of the turn-end rules; every accepted swap clears all six.
    bool color2_done = false;
    bool road_done = false;
    bool wind_done = false;
    bool bug_up_done = false;
    bool box_done = false;
    bool video_gift_pending = false;  // the gift video finished: the next turn end places it
    int combo_sound_level = 0;        // cascade count of the last combo sound
    int turn_count = 0;               // turns ended in this attempt
    int swapped_this_turn = 0;  // 1 after an accepted swap or double tap; the turn end clears it
    int reshuffle_tries = 0;
    int chocolate_idle_moves = 0;       // accepted swaps since chocolate was last cleared or grew
    int chocolate_hit_moves = 0;        // accepted swaps since chocolate was last cleared
    eng::Vec2 touch_begin_pos{-1, -1};  // in the space of sp_clip_back
    std::vector<CellPoint> selected_cells;  // none, one, or two just before a swap
    int64_t clearing_cell_count = 0;        // cells with clear reasons when the pass began
    bool video_box_shown = false;
    bool video_box_ready = false;
    int gift_box_kind = -1;   // in-level gift chosen on the bottom panel; -1 none
    int64_t flight_hold = 0;  // hold counter: new pieces flying onto the board
    int wheel_ending_count = 0;
    int ii_count_stop_clearing = 0;  // hold counter: while above 0 a clear pass returns at once
    bool color2_changing = false;    // the second-colour rule rebuilds cells (the view animates)
    std::vector<CellPoint> reshuffle_cells;
    bool succ_girl_done = false;
    bool succ_bonus_shown = false;
    bool error_tracked = false;  // a tile without a picture was reported once
    bool succ_tracked = false;
    bool can_fail = true;  // a fail may be handled now
    bool result_shown = false;
    int64_t idle_ticks = 0;  // one-second ticks since the last touch

    LayerGame* layer_game = nullptr;          // the owning level scene; not owned
    std::unique_ptr<EffectGame> effect_game;  // the effect player; created by the view set-up
    eng::Node* node_grid = nullptr;           // grid node inside "panel_game" wrapping node_board
    eng::Node* node_board = nullptr;          // board root: every board layer and every board step
    double last_shake_time = 0;               // engine time of the last board shake
    eng::Vec2 board_origin;  // offset that centres the cell grid in the board panel
    float cell_height = 0;
    float cell_width = 0;
    float tile_scale_x = 1;  // cell size / 128: the scale of the 128-point cell pictures
    float tile_scale_y = 1;

    // ---- view members (set by the view set-up) --------------------------------------------
    float map_cell_width = 0;  // background-map geometry, set by the map
    float map_cell_height = 0;
    float scale_map_x = 1;
    float scale_map_y = 1;
    // Layer containers, children of node_board at board_origin, in drawing order.
    eng::Sprite* sp_map_back = nullptr;           // z 1: the background map
    eng::Sprite* sp_footcloth_back = nullptr;     // z 1: carpet movies
    eng::Sprite* sp_jelly_back = nullptr;         // z 2: jelly and jelly bears
    eng::Sprite* sp_road_back = nullptr;          // z 3: road pieces
    eng::Sprite* sp_effect_back = nullptr;        // z 4: stone-family tiles, low effect movies
    eng::ClippingNode* symbol_clipper = nullptr;  // z 6: clips its content to the board's shape
    eng::Sprite* sp_clip_back = nullptr;          // inside the clipper: tiles, overlays, oil, locks
    eng::Sprite* layer_effect = nullptr;          // z 8: coverings, doors, flights, most movies
    eng::ParticleBatchNode* particle_batch = nullptr;  // z 7: obstacle particles
    eng::Node* help_black_clip = nullptr;              // z 10 while a tutorial shows
    eng::Sprite* sp_help_back = nullptr;               // z 11 while a tutorial shows
    // Per-cell pictures, [row][column]; null where the cell shows no such picture. The scene
    // graph owns the pictures; the matrices only point at them.
    PanelMatrix<eng::Node*> node_footcloth_matrix;
    PanelMatrix<eng::Node*> node_covering_matrix;  // at a covering's anchor cell
    PanelMatrix<eng::Node*> node_bigstone_matrix;  // at a big stone's anchor cell
    PanelMatrix<eng::Sprite*> sp_jelly_matrix;
    PanelMatrix<eng::Sprite*> sp_bear_matrix;  // at a jelly bear's anchor cell
    PanelMatrix<eng::Sprite*> sp_lock_matrix;
    PanelMatrix<eng::Sprite*> sp_oil_matrix;
    PanelMatrix<eng::Sprite*> sp_wind_matrix;
    PanelMatrix<eng::Sprite*> sp_wind_fan_matrix;

    eng::Node* touch_light = nullptr;           // the light under the touched cell, or null
    PanelMatrix<SpriteTilo*> sp_symbol_matrix;  // the tile sprite of each cell, or null
    float line_cross_delay = 1.7f;              // wait after a batch of colour-bomb activations
    PanelMatrix<double> last_clear_time;        // engine time each cell was last cleared
    bool can_downing = false;                   // falling is enabled
    double downing_start_time = 0;
    double auto_clear_time = 0;  // when a match seen during the fall is due to be cleared
    bool auto_clear_pending = false;
    // False only while no tile of the matrix waits: the fall is the one place that makes a tile
    // wait and sets this when it does; a scan for waiting tiles that finds none clears it. It
    // spares that scan of every tile in each frame the fall is off.
    mutable bool fall_waiting_marked = true;
    int64_t need_stop_downing = 0;  // hold counter: effects in flight that hold the fall
    eng::Vec2 timer_bomb_pos;       // where the count sits on a timer bomb (tile space)
    int64_t start_time = 0;         // whole engine seconds when the board was set up

    // ---- lifecycle (PanelGame.cpp) ----------------------------------------------------------

    // Builds the controller for the level the manager has set up, and the board view inside
    // the scene's "panel_game" (of_init).
    explicit PanelGame(LayerGame* game);
    // Deletes the effect player and the lists; releases no node (they leave with the scene).
    ~PanelGame();
    PanelGame(const PanelGame&) = delete;
    PanelGame& operator=(const PanelGame&) = delete;

    // The timing convention: runs `step` after `delay` seconds as an action on node_board (or on
    // `node`, a flying descendant of it). Returns the action, or null without a board node.
    eng::Action* of_run_step(float delay, std::function<void()> step);
    eng::Action* of_run_step_on(eng::Node* node, float delay, std::function<void()> step);

    void do_unlock();                 // clears touch_lock (bound after a refused swap)
    void of_reset_selected_frames();  // does nothing; the bottom panel calls it
    // Plays a sound after `delay` seconds through the timing convention.
    void of_play_sound_post(float delay, const std::string& name);
    void of_play_sound_post_do(const std::string& name);
    // The hold counters' lowerings, each never below 0.
    void do_clear_factory_create_end_one();         // flight_hold
    void of_reduce_need_stop_downing();             // need_stop_downing
    void of_reduce_ii_count_stop_clearing_count();  // ii_count_stop_clearing

    // ---- geometry (PanelGameView.cpp) -------------------------------------------------------

    // The play board of the level (g->screen), or null.
    TiloScreen* of_screen() const;
    // The play board's cell, or null off the board or without a board.
    TiloCell* of_cell(int row, int col) const;
    // The cell lies on the play board.
    bool is_on_board(int row, int col) const;
    // The centre of cell (row, col) in the space of the board layers.
    eng::Vec2 of_cell_centre(int row, int col) const;

    // ---- board view construction (PanelGameView.cpp) ---------------------------------------

    void of_init();                    // the whole set-up, run once by the constructor
    void of_init_back();               // the nodes, the geometry and the containers
    void of_init_back_gamezero_cal();  // the centring rule on board_origin
    // One container sprite at board_origin, child of node_board at z. The atlas and antialias
    // flag are not used: the caller names the container's atlas texture.
    eng::Sprite* of_init_back_create_batch_new(const std::string& atlas, int z, bool antialias);
    void of_init_symbol_clipper_batch();  // the cell clipping node and sp_clip_back
    void of_init_symbol();                // the cell matrices, then every cell's pictures
    void of_init_symbol_create_sp_matrix(PanelMatrix<eng::Sprite*>& matrix);
    void of_init_symbol_create_sp_matrix(PanelMatrix<SpriteTilo*>& matrix);
    void of_init_symbol_create_sp_matrix(PanelMatrix<eng::Node*>& matrix);
    void of_send_level_start_record();  // the "T08" record and the platform's start log

    // ---- cell visual layers (PanelGameLayers.cpp) -------------------------------------------

    // Throws the pictures of one cell away and builds them again from its model. Nothing for a
    // cell off the board or of a kind other than 1.
    void of_init_symbol_single(int row, int col);
    // The movies of the stone family on a tile of symbol 9.
    void of_init_symbol_single_stone_other1(int row, int col, TiloCell& cell, eng::Node* tile);
    void of_reset_wind_single(int row, int col);
    // Creates (or, with update, counts down by one) the covering panel of a covering's anchor.
    void of_covering_ui_refresh(int row, int col, bool update);
    // Creates the big-stone movie of a stone's anchor and shows its remaining pieces.
    void of_bigstone_ui_refresh(int row, int col, bool flag);

    // ---- touch and swap (PanelGameTouch.cpp) ----------------------------------------------

    // One touch routed by the level scene: a touch begin (is_move false) selects a cell, a
    // move or end (is_move true) names the second cell by position or by the drag's direction;
    // a complete pair (or a double tap, the same cell twice) is swapped, refused or bounced.
    void do_touch_apptype_1(eng::Touch* touch, bool is_move, bool is_double_tap);
    // The same with the touch's point already in the space of sp_clip_back.
    void do_touch_apptype_1_at(const eng::Vec2& point, bool is_move, bool is_double_tap);
    // The cell under a touch (no bounds check), and its point in the space of sp_clip_back.
    CellPoint of_get_cellpoint_by_touch(eng::Touch* touch) const;
    eng::Vec2 of_touch_point(eng::Touch* touch) const;
    CellPoint of_get_cellpoint_by_point(const eng::Vec2& point) const;
    // Exchanges two cells on the model and their tile sprites on the view; nothing when either
    // is off the board or shows no tile.
    void do_exchange(CellPoint a, CellPoint b, float duration);
    // The start effect of an accepted swap; the delay before its first clear pass.
    float play_big_tool_effect(CellPoint a, CellPoint b, ClearAction action);
    // The second cell of a touch move or end: a 4-neighbour of `first` under the finger, else
    // the neighbour in the drag's direction; (-1, -1) when the finger stayed within 0.05 cell.
    CellPoint of_get_drag_neighbour(CellPoint first, CellPoint touched,
                                    const eng::Vec2& point) const;
    void of_remove_touch_light();

    // ---- clear pass (PanelGameClear.cpp) -----------------------------------------------------

    // One clear pass of everything the clear engine marked, then the next step: another pass
    // for a batch of pending activations, or the hand-over to falling.
    void do_clear(ClearAction action);
    // Clears every marked cell, collecting the cleared eggs and luck tools.
    void do_clear_symbol(std::vector<CellPoint>& eggs, std::vector<CellPoint>& lucks);
    void do_clear_break_eggs(std::vector<CellPoint>& eggs, std::vector<CellPoint>& lucks);
    // Creates the tools the matches earned; raises `delay` when a new tool will fall.
    void do_clear_combine(const ColorMatrix& colours, float& delay);
    // Queues the activation of a tool that went off; true when one joined the pending list.
    bool do_clear_symbol_add_needing(const TiloCell& before, const TiloCell& after, int row,
                                     int col, const TiloCellClear& record);
    float do_clear_same_same_all();         // the pending colour-bomb pair; returns 0.4
    int do_tool_need_doing_new(int group);  // one batch of pending activations; how many
    void dd_set_can_downing();              // enables falling once no flight holds it

    // ---- boosters on the board (PanelGameMagic.cpp) ------------------------------------------

    // A touch while a booster waits for it: false off the board, on a cell that is not playable
    // or that the tutorial forbids; else offers it to each booster of the wallet (by name) and
    // returns true at the first that acts.
    bool do_touch_apptype_1_magic(int row, int col, bool is_move);
    // Applies one selected in-level booster to the touched cell; true when it acted (used up,
    // counted, deselected, and its clear chain started). A touch move never acts.
    bool do_magic_clicked(TiloMagicOneCsb& booster, int row, int col, bool is_move);
    // Removes a bug from a cell; it jumps off the board.
    void do_kill_bug(int row, int col);
    // The pair swap's touch: collects the cell, and with two cells exchanges them; false while
    // it waits for its second cell. start_clear tells whether the exchange made a match.
    bool magic_pair_swap(int row, int col, bool& start_clear);
    // The bomb booster's hits on the touched row and column, with the carpet along its arms.
    void magic_bomb_hits(int row, int col);
    void of_track_booster_use(const std::string& name, bool count_in_level);
    // What every booster that acted does: deselected, used, counted, the bottom panel redrawn.
    void of_booster_used(TiloMagicOneCsb& booster);

    // ---- gift tools flown onto the board (PanelGameGift.cpp) ----------------------------------

    // Places the bottom panel's video gift; true when a tool is on its way to the board.
    bool do_down_deal_video_gift_create();
    // Places the luck tool of every tenth move (mode "002"); true when one flies.
    bool do_down_deal_christmas_create_box();
    // The end of the video gift box's flight to the bottom panel: the box can be opened.
    void do_video_active_end();
    // The free cell a gift lands on, or (-1, -1).
    CellPoint of_gift_cell() const;
    // A gift's flight from `start` to the cell: `flight` (the flying movie, or null) runs `travel`
    // after its opening steps, then the tool shows on its cell and the fall's hold goes back;
    // without a movie the tool shows at once. A trail follows the same path by `trail_travel`.
    void of_fly_gift(eng::Node* flight, eng::FiniteTimeAction* opening,
                     eng::FiniteTimeAction* travel, eng::FiniteTimeAction* trail_travel,
                     const eng::Vec2& start, int row, int col);

    // ---- later phases: they do nothing yet ---------------------------------------------------

    void update(float dt);  // the per-frame fall (PanelGameFall.cpp)
    void of_init_map();     // background map and position file (PanelGameMap.cpp)
    void of_create_help();  // the tutorial (PanelGameHelp.cpp)
    void of_help_end();     // the tutorial's end (PanelGameHelp.cpp)
    // ---- tutorial overlay (PanelGameHelp.cpp) ----
    // The darkening with its holes (lit cells, a guided booster's button); the highest lit row,
    // -1 when none.
    int of_create_help_black_cell();
    // The hand: on the guided booster's button until it is selected, else on the hint points.
    void of_create_help_hand();
    // ---- end of tutorial overlay ----
    void of_footcloth_reset();  // the carpet movies (PanelGameHelp.cpp)

    // ==== settle road: the fall, the end-of-turn rules, the turn end, the hint ===============

    // ---- fall and refill per frame (PanelGameFall.cpp) --------------------------------------

    // Refill of empty generator cells and departures of tiles at rest.
    void update_downing_step1(float dt);
    // The first step, and both steps of a frame, with no cell passed over: what the steps
    // must agree with (the tests compare them).
    void update_downing_step1_visiting_every_cell();
    void update_downing_visiting_every_cell(float dt);
    // Falling tiles advance and arrive; landing, settle detection, matches seen while falling.
    void update_downing_step2(float dt);
    // The cell the tile in (row, col) moves to next, or (-1, -1).
    CellPoint dd_find_pos_to(int row, int col);
    // The view's hook for a tile passing a portal (direction 2 leaving, 1 arriving).
    void of_map_play_through(int row, int col, int direction);
    // Moves the content and the tile of `from` one step to `to`; in_motion when the tile has
    // just arrived on `from` while falling (it then keeps its speed on a straight run).
    void dd_move_one_step(CellPoint from, CellPoint to, bool in_motion);
    // Every generator cell holds a piece and no tile waits for a cell cleared too recently.
    bool is_downing_settled() const;
    bool is_any_fall_waiting() const;
    // The board waits for the player: input open, no fall pending, no tile falling, waiting,
    // moving or jumping. What a host that plays by script, and the benchmarks, wait for.
    bool waits_for_player() const;

    // ---- end-of-turn board rules (PanelGameTurnRules.cpp) -----------------------------------

    void do_down_step2();  // the rule driver, entered at every settle
    bool do_down_deal_wind();
    bool do_down_deal_road();
    void do_tool_need_ending_pie_bomb();
    bool do_down_deal_bug_up();
    // A clear pass (ClearAction 1) after `delay` seconds.
    void of_clear_post(float delay);
    // Full charge: true when the gift has a cell to go to.
    bool can_spend_full_charge() const;
    // Mushrooms: true when the board has one and every mushroom's cell can take the last blow
    // now.
    bool can_blow_mushrooms() const;

    // ---- turn end, reshuffle and fail reasons (PanelGameTurnEnd.cpp) ------------------------

    enum GameFailReason {
        kFailMovesOut = 0,
        kFailTimeOut = 1,
        kFailNoWay = 2,
        kFailBombTimer = 3,
        kFailBugEscape = 4,
    };
    void do_finish_down();
    void do_finish_down_reset_screen_array();
    void do_finish_down_reset_screen_array_succ_end();
    void of_reset_symbols_position();
    void do_finish_time();
    void do_finish_fail(GameFailReason reason);
    void do_finish_fail_ask_goon(GameFailReason reason);
    bool is_any_tile_jumping() const;

    // ---- idle hint, board shake and continue data (PanelGameHint.cpp) -----------------------

    void do_help_next_points();
    void play_panel_shake(float delay);
    void do_goon_deal_data();
    // The coins a tap-to-continue adds for the bonus run it cuts short: the moves left (on a
    // timed level one line tool, a coin, per started three seconds left) plus every tool's
    // finish award on the board.
    static int64_t of_tap_continue_coins(int64_t moves_total, int64_t moves_left,
                                         int64_t time_total, int64_t time_left,
                                         const TiloScreen* screen);

    // ---- effects of the strongest blasts, played by the effect player ----------------------

    // The 2x2 group blast's effects around the group's centre (PanelGameTurnRules.cpp).
    void of_play_pie_bomb_effects(int anchor_row, int anchor_col, const eng::Vec2& centre);
    void of_play_bomb_timer_exp(int row, int col);  // a timer bomb at 0 (PanelGameTurnEnd.cpp)

    // ==== end of the settle road =============================================================
    // ---- board obstacles and their effects ------------------------------------------------

    // Coverings and big stones (PanelGameCovering.cpp). A covering opens at a turn end once its
    // count is 0 (true when the covering anchored at the cell did); the turn end then restores
    // the emptied cells.
    bool of_covering_check_and_clear_single(int row, int col);
    // Fills every emptied playable cell from what lay hidden under it: the obstacle letter, the
    // hidden chocolate, the hidden tool, the covered grid, then the hidden board.
    void do_clear_restore_symbol();
    // A cleared tile of a covering's colour flies to the first such covering and lowers its count.
    void of_covering_collect(const TiloCell& before, const TiloCell& after, int row, int col);
    // Removes every big stone whose count reached 0; true if any (the pass then waits).
    bool of_bigstone_check_and_clear();
    // Gathers the clear reasons of each big stone's cells on its anchor (at most 4).
    void of_bigstone_reset_clearing_reason();

    // Charge stones, factories, the charge gift and the video gift box (PanelGameCharge.cpp).
    void do_clear_symbol_add_charge(const TiloCell& before, const TiloCell& after, int row,
                                    int col);
    void do_clear_symbol_add_charge_end(int row, int col);  // the stone's progress ring
    bool do_clear_charge_screen();  // fires the first full charge stone; true when one fired
    void do_clear_charge_screen_end(int row, int col, int tool, int colour);  // its blast
    bool do_clear_factory_create(float& delay);  // every ready factory throws its pieces
    bool do_clear_charge_magic(float& delay);    // the charge gift when the bar is full
    void do_clear_combine_charge_magic(int row, int col, int value);
    void do_clear_combine_charge_magic_play_end(int row, int col, int value);
    void do_video_active_begin(int row, int col);  // may release the video gift box
    // The box's arrival on its button is do_video_active_end (with the gift tools).
    // The bottom panel shows the wallet's charge again (a hook until the panel has its ring).
    void of_refresh_charge_panel();

    // Wheel endings (PanelGameWheel.cpp): the first pending wheel rolls; 0 when none is left.
    int do_tool_need_ending();
    void do_tool_need_ending_wheel_do(int row, int col, ToolDoingType type, int direction,
                                      int carpet);

    // The background map (PanelGameMap.cpp): the pieces of one cell, its cannons, the roads.
    void of_create_map_cell(int row, int col, float x, float y, const TiloCell& cell);
    void of_create_map_outer(int row, int col, float x, float y, const TiloCell& cell);
    void of_create_map_bar(int row, int col, float x, float y, const TiloCell& cell);
    void of_create_map_fence(int row, int col, float x, float y, const TiloCell& cell);
    void of_create_map_from(int row, int col, float x, float y, const TiloCell& cell);
    void of_create_map_inner(int row, int col, float x, float y, const TiloCell& cell);
    void of_create_map_cell_canon(int row, int col, float x, float y, const TiloCell& cell,
                                  bool top);
    void of_create_map_road();
    void of_create_map_road_cell_new(CellPoint previous, CellPoint point, CellPoint next);
    void of_write_map_position_file();  // the cell geometry as text

    // ==== success run and result hand-over (PanelGameSuccess.cpp) ============================

    // The success run: the first entry cheers, shows the bonus banner after the last target
    // icon has landed and comes back 2.5 s later; every later entry is one round of the bonus
    // loop (the tools left set off, the moves left made into line tools), until the board is
    // quiet and the result is recorded.
    void do_finish_succ();
    // Creates the move tools one by one, 0.1 s apart; stops at once when the player skipped.
    void do_finish_succ_step2(std::vector<CellPoint>& cells);
    // One line tool worth 2000 points on a cell that can take a tool; one move (or three
    // seconds) less.
    void do_finish_succ_refresh_tool_create_one(int row, int col);
    // The win analytics, once per attempt.
    void do_finish_succ_umeng();
    // Records the result once per attempt (a win: stars, best score, next level opened, stage
    // list saved; a loss: a life used, the wallet saved), then hands over to the result panel.
    void do_finish_dialog_show();
    // Slides the board off to the right, creates the result panel and sends the "T09" record.
    void do_finish_dialog_show_ui();
    // The end-of-level "T09" record (the level scene builds it).
    void of_game_end_call_SarvoAnalysis();
    // The line tools the bonus loop makes: the moves left, or on a timed level one per started
    // three seconds left.
    static int64_t of_succ_move_tool_count(int64_t moves_total, int64_t moves_left,
                                           int64_t time_total, int64_t time_left);
    // A clear pass after clear_delay when the board has a match or an active tool, else the
    // result 0.01 s on.
    void of_finish_succ_clear_or_result(float clear_delay);
    void of_finish_record_win();
    void of_finish_record_loss();

    // ==== end of the success run =============================================================

private:
    // The falling tiles that the first step of a frame hands to the second (PanelGameFall.cpp).
    struct FallingTiles;
    // The fall's steps; every_cell (or no falling tiles handed over) visits each cell in full.
    // The first step gathers the falling tiles into `falling`; false when it could not look at
    // the board.
    void run_downing_steps(float dt, bool every_cell);
    template <bool kEveryCell>
    bool scan_resting_tiles(FallingTiles& falling);
    [[gnu::noinline]] void visit_cell_at_rest(TiloScreen& screen, int r, int c, SpriteTilo* tile,
                                              TiloCell* cell, double now, FallingTiles& moving);
    void advance_falling_tiles(float dt, FallingTiles* known);
    // dd_move_one_step on the board's cells at `from` and `to`, both already at hand.
    void move_one_step(TiloCell* source, TiloCell* target, CellPoint from, CellPoint to,
                       bool in_motion);
    // Set when the board tree could hang under no scene node: it is then kept alive here.
    bool owns_grid_ = false;
};

// ---- gift tools: the rule of the luck tool (PanelGameGift.cpp) --------------------------------
// The turn end flies the luck tool in mode "002" once per move, at moves 10, 20, 30 and so on.
bool panel_game_luck_tool_due(bool box_done, const std::string& mode, int64_t moves_used);

// ---- fall: the quick test of a resting tile (PanelGameFall.cpp) ------------------------------
// True when a tile resting at (row, col) surely has nowhere to go: no portal leaves its cell and
// none of the three cells below (straight and diagonal) is an empty cell to fall into, so
// dd_find_pos_to finds nothing and draws nothing there. False off the board or when unsure.
bool panel_game_fall_surely_stays(const TiloScreen& screen, int row, int col);
