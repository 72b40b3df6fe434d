#pragma once
// The level scene's layer: hosts one attempt at the level the manager has set up. It builds the
// scene's furniture (background, the top-panel layout with the board area), creates and owns the
// board controller and the three panels, routes touches, frames and the one-second clock to the
// board, receives every dialog outcome of the level, and leaves by one of three close paths: a
// fresh level scene (retry, next level), the level map behind a one-second leaf transition, or
// the side-mode screen.
//
// Split by concern: LayerGame.cpp (creation and building), LayerGameClose.cpp (the close paths),
// LayerGameStart.cpp (the level start), LayerGameTouch.cpp (touches, keys, the clock),
// LayerGameHub.cpp (dialog outcomes).

#include "board/CellPoint.h"
#include "engine/Geometry.h"
#include "engine/KeyCode.h"
#include "engine/Layer.h"
#include "foundation/DialogListener.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class PanelDown;
class PanelFinish;
class PanelGame;
class PanelUp;

class LayerGame : public eng::Layer, public DialogListener {
public:
    // ---- members (declaration order is the design's) ----------------------------------------
    CellPoint last_tap_cell{-100, -100};      // cell of the last touch-down
    double last_tap_time = 0;                 // engine seconds of the last touch-down
    eng::Vec2 touch_start_point{-100, -100};  // in the space of the board's sp_clip_back
    eng::EventListenerTouchOneByOne* touch_listener = nullptr;  // removed when the scene closes
    eng::Node* target_panel = nullptr;  // the target panel while it is shown (retained)
    bool show_select_dialog = true;     // false when the level map has shown the pre-level dialog
    bool pre_started = false;           // the pre-level step has run
    bool input_enabled = false;         // touches reach the board, the clock counts, pause may open
    bool game_started = false;          // the per-frame update and the touch handling are live
    // Owned; deleted only by do_close_deal (or with the layer when no close path ran).
    std::unique_ptr<PanelGame> panel_game;
    std::unique_ptr<PanelUp> panel_up;
    std::unique_ptr<PanelDown> panel_down;
    std::unique_ptr<PanelFinish> panel_finish;  // created by the board at the end of the level
    float board_scale_x = 1;  // scale of the "panel_game" area (keeps cells square)
    float board_scale_y = 1;
    eng::Sprite* corner_picture = nullptr;  // "pic/pic_128.png" at the scene origin
    bool drag_pending = false;  // the touch selected a first cell and may still send the move
    int64_t last_praise_time = 0;
    int64_t praise_index = 0;
    bool skip_to_result = false;  // the player cut the success run short

    static const char* const kSceneName;  // "SCENE_NAME_GAME"
    static const char* const kLayerName;  // "LAYER_NAME_GAME"
    static const char* const kTopLayout;  // "csb_ui999/panel_up.csb"

    // A new scene "SCENE_NAME_GAME" holding a new level layer "LAYER_NAME_GAME", autoreleased;
    // null when either cannot be made.
    static eng::Scene* createScene();
    // A new built layer, autoreleased; null (and freed) when building fails.
    static LayerGame* create();
    ~LayerGame() override;

    // The per-frame update: the fall, while the level has started.
    void update(float dt) override;
    // Builds the scene; false only when the engine layer cannot initialise.
    bool init() override;
    // Touches (registered one by one with the layer's scene-graph priority).
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    // Outcomes of the level's dialogs and panels.
    void doDialogAction(DialogPub* dialog, DialogAction action) override;

    // ---- close paths (LayerGameClose.cpp) -----------------------------------------------------

    // Leaves the scene: a fresh level scene when retry is true, else the level map behind the
    // leaf transition; in the side mode always the side-mode screen. At once the board stops
    // (touches, the clock, every board step, the result panel's steps, the update); the panels
    // are deleted and the scene replaced in a step of a later frame, never inside the caller.
    // A second call does nothing.
    void do_close(bool retry);
    // Removes the layer's children with clean-up, stops its actions and its update, then deletes
    // the result panel, the top panel, the bottom panel and the board controller, in this order.
    void do_close_deal();
    // The end of the leaf transition: on to the level map.
    void do_close_popsecne_post();

    // ---- level start (LayerGameStart.cpp) -----------------------------------------------------

    // What the entry chooser looks at, gathered from the manager and the event models.
    struct EntryFacts {
        std::string mode_id;
        int64_t level = 0;
        std::string language;
        int seven_day = 0;           // the seven-day gift's day, 0 when none is due
        bool building_task = false;  // the building task wants its start dialog
        bool competition = false;    // the competition wants its start dialog at this level
    };
    // The entry dialog of_choose_entry picks.
    enum Entry { kEntryNone, kEntrySelect, kEntryBuilding, kEntryCompetition, kEntrySevenDay };
    // One tool a pre-level booster gives, and the cell it got ((-1, -1) when none).
    struct StartTool {
        std::string booster;
        int tool = 0;
        CellPoint cell;
    };

    // The entry chooser at the end of building: at most one entry dialog (the side mode's
    // pre-level dialog, the building task, the competition, the seven-day gift), else the
    // pre-level dialog step.
    void of_show_competiton_start();
    static int of_choose_entry(const EntryFacts& facts);
    // Opens the pre-level dialog, or starts at once (outcome 0 to itself) when the level map has
    // shown it already or the level is below 5.
    void of_selectmagic_show();
    // Counts the play, shows the top panel and the target panel.
    void of_show_target_pre_loading_disappear();
    // The target panel: closed by its button or after 3 s, whichever comes first.
    void of_show_target();
    void of_fill_target_panel(eng::Node* panel);
    static float of_get_target_icon_scale(const std::string& icon);
    // Closes the target panel and runs the pre-level step; nothing without a target panel.
    void of_show_target_end();
    // The pre-level step, once per scene: music, pre-level boosters as tools, ready-go on time
    // levels, the start gift, the win-streak chest or the start, the top panel sliding in.
    void of_start_pre();
    // The selected pre-level boosters' tools, in the boosters' order; deselects them all.
    std::vector<StartTool> of_collect_select_tools();
    // Finds the cells, then spends each booster that got a cell for at least one of its tools
    // and places those tools; a booster without a cell (or whose spend fails) is kept.
    void of_use_select_boosters();
    void of_count_booster_used(const std::string& booster);
    // A start tool in a cell's model (a colour bomb on the colourless carrier, a fresh bomb,
    // a colour for an empty cell), and its picture with the creation movie.
    void of_place_start_tool(int row, int col, int tool);
    void of_show_start_tool(int row, int col);
    // The start gift the pre-level dialog asked for: true when it was placed.
    bool of_start_pre_deal_ad_gift();
    void of_start_pre_deal_ad_gift_post();
    // The win-streak chest (3 s), then its tools flown onto the board.
    void of_start_treasure_pre();
    void of_start_treasure();
    void of_fly_treasure_tool(eng::Node* from, int row, int col, int tool);
    // Tools and chest sprite names of a win-streak tier (1..5; others give none).
    static std::vector<int> of_get_treasure_tools(int tier);
    static std::vector<std::string> of_get_treasure_sprites(int tier);
    // The start, once per scene: input, tutorial, clock after 1 s, first clear, start records,
    // the per-frame update.
    void of_start();

    // ---- touches, keys, clock (LayerGameTouch.cpp) --------------------------------------------

    void onKey(eng::KeyCode code, eng::Event* event);  // the key-released handler
    void on_tap_continue();                            // "button_tap_continue"

    // ---- banners and fireworks (LayerGameMessages.cpp) ----------------------------------------

    // Each plays its layout once over the board with the country's nodes applied and its sound.
    void of_play_msg_win_complete();  // the bonus-time layout at z 999: a win, no tap to continue
    void of_play_msg_bonus_time();    // the level-complete layout at z 9: the success run begins
    void of_play_msg_fail_moves_out();
    void of_play_msg_fail_time_out();
    void of_play_msg_fail_no_way();
    void of_play_msg_fail_bomb_timer();  // no banner, no sound
    void of_play_msg_no_match();         // the board is reshuffled
    // The next praise word (amazing, sweet, incredible, exciting, again), at most one in 10 s;
    // a request inside the 10 s is dropped.
    void of_play_msg_rand();
    // `count` fireworks bursts near the top of the screen, 1 + 0.3 x i s after the call.
    void of_play_yuanhua(int count);
    void of_play_yuanhua_do1(float x, float y, int index);
    void of_play_yuanhua_do2(float x, float y, int index);

    // A developer's tool no screen calls: shows the board area without its background colour,
    // then 0.5 s later saves the running scene as "png/level_" + mode + "_" + level + ".png" in
    // the writable folder, then 0.5 s later pops the scene.
    void of_record_level_start_screen();
    void of_record_level_start_screen_post();
    void of_record_level_start_screen_post_popscene();
    // Opens the pause unless refused: input off, a busy or finished board, no moves or time
    // left, a tutorial running.
    void do_pause();
    // Whether the bottom panel's booster buttons may act now: exactly when a pause would open.
    bool of_can_touch_button() const;
    // One tick of the one-second clock; schedules the next one itself.
    void of_timing();
    // The coins the bonus run of a first win would have paid: one per move left (on a timed
    // level, one per line tool the seconds left become) plus the award of every tool on the
    // board.
    static int64_t of_get_bonus_coins();

    // ---- the end of a level: the result panel and the dialog hub (LayerGameHub.cpp) ----------

    // The result hand-over: creates the result panel once and keeps it in panel_finish. The
    // board controller's result recording ends here; the hub's decline (12) and skip (14) reach
    // it too.
    void of_create_panel_finish();
    // The hub's way to the result: the board controller records it once and hands over (without
    // a board, the result panel opens directly).
    void of_show_result();
    // The continue bought from the continue offer (13).
    void of_goon();
    // The end-of-level "T09" record and the platform's level-end log.
    void of_send_level_end_record();
    // ---- end of the result-panel block ----------------------------------------------------------

    // ---- helpers -------------------------------------------------------------------------------

    // Runs `step` after `delay` seconds as an action on this layer (the scene's timing).
    void of_run_step(float delay, std::function<void()> step);
    // True once a close path has started.
    bool closing() const { return closing_; }

    std::string type_name() const override { return "LayerGame"; }

protected:
    LayerGame();

private:
    // Loads what the home screen's preload would have loaded: the board's atlases and the
    // skeleton data of the tiles and of the character.
    void of_load_missing_assets();
    void of_init_top_layout();
    void of_init_listeners();
    // Stops everything that could still touch the board or the panels.
    void of_stop_board();
    // Runs `finish` in an action step of a frame after the current one.
    void of_run_next_frame(std::function<void()> finish);
    void of_delete_panels();

    eng::EventListenerKeyboard* key_listener_ = nullptr;
    bool closing_ = false;
};
