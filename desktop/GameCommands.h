#pragma once
// Host commands that reach into the game itself: marking levels as won, so a script can start
// from a player's progress, letting the open dialog report an outcome, for dialogs whose
// buttons a script cannot reach, and playing the board by touch at named cells.

#include <string>

class TiloManager;

namespace plat {

// Levels 1 to `count` of the main stage list won with one star, recorded as a win records them:
// the level set up, the next level opened, the stars raised to at least 1 and the best score to
// the first star's score, the progress saved, a first win counted for the star chest; then
// "passed_lv" and "last_finish_gamelevel" as the result panel writes them. The text to print;
// `error` is set when a level cannot start.
std::string pass_levels(TiloManager& manager, long count, std::string& error);
// The topmost open dialog of the running scene reports `code` to its listener (or closes itself
// without one), as its button would. The text to print; `error` is set when no dialog is open.
std::string report_dialog(int code, std::string& error);
// The running level scene's hub receives outcome `code` with no sender, as a dialog that stays
// open sends it (12: the continue offer declined, 14: its skip bought).
std::string report_scene_outcome(int code, std::string& error);
// Opens a screen that nothing in the game opens, by its class name: a dialog on the running scene
// at z 999 without a listener, or the splash screen in place of the running scene. A text given
// goes into the manager's pending string first (a dialog that reads its request there). The text
// to print; `error` is set for an unknown name or when it cannot open.
std::string open_screen(const std::string& name, const std::string& pending, bool has_pending,
                        std::string& error);
// The names open_screen knows, separated by blanks.
std::string openable_screens();
// Opens the booster purchase dialog for `booster` as the pre-level dialog does when none of that
// booster is left: the name in the pending string, the dialog added at z 990 to the topmost open
// dialog (the running scene's first child without one), that dialog its listener when it is one.
// No screen of this build opens it yet. The text to print; `error` is set when nothing opened.
std::string open_booster_dialog(const std::string& booster, std::string& error);

// The running level as it stands, as `print_play` shows it, with whether the board takes a
// touch now. `error` is set when no level is set up.
std::string show_board(TiloManager& manager, std::string& error);
// A finger's drag on the running level scene from the centre of cell (row, col) to the centre
// of its neighbour in `direction` (up, down, left or right), in five moves; what came of it.
// `error` is set when no level scene runs, the cell is off the board or the direction unknown.
std::string swap_cell(int row, int col, const std::string& direction, std::string& error);
// A tap on the centre of cell (row, col); `twice` taps again 0.1 s later (a double tap).
std::string touch_cell(int row, int col, bool twice, std::string& error);
// Ends the running level scene's attempt as the board controller hands it over, without play:
// for a win every target's progress is set to its goal and the top panel's coin counter to
// `coins`; for a loss the targets stay as they are. Then the result panel is created. The text to
// print (what the panel shows, the wallet); `error` is set without a running level scene.
std::string finish_level(bool win, long coins, std::string& error);
// The wallet's coins and lives and the key files a level end writes ("passed_lv",
// "last_finish_gamelevel"), one per line.
std::string finish_state();
// The running level's moves left set to `moves` (a moves level only), its top panel redrawn.
// The text to print; `error` is set without a running moves level.
std::string set_moves_left(long moves, std::string& error);
// The wallet's coins set to `coins` and saved; the bottom panel redrawn when a level runs.
std::string set_coins(long coins, std::string& error);

}  // namespace plat

// ---- the board in play: settle, hint, auto ---------------------------------------------------

class PanelGame;

namespace plat {

// The board controller of the running level scene, or null.
PanelGame* running_panel_game();
// Runs frames until the board waits for the player or the level has ended (a fail runs on until
// its offer or result step has come), at most `max` frames. The text to print; `error` is set
// when no level is in play or the board is still busy.
std::string settle_board(long max, std::string& error);
// The cells of the next possible move, as the idle hint would show them.
std::string hint_board(std::string& error);
// `count` hinted moves, each made by touch (a drag from the cell's centre to its neighbour's, a
// double tap for a lone tool) and settled; stops early when the level ends or no move is left.
std::string auto_board(long count, std::string& error);

}  // namespace plat
