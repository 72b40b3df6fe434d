#pragma once
// The level map of the main mode, from which every level starts: a vertical scroll view over a
// long landscape with one button per level of the stage list (built lazily as they scroll into
// view), a pulsing marker over the level to play next, background skeletons, a settings panel
// with the music and sound switches, the top bar with its free-coins video, and the pop-up offers
// shortly after it is shown. Every visit builds a new map (scene "SCENE_NAME_HALL", layer
// "LAYER_NAME_STAGE_MAP"); it lives until a level scene or the side mode replaces it.

#include "engine/Geometry.h"
#include "engine/KeyCode.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "foundation/DialogListener.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Event;
class Menu;
class MenuItem;
class Node;
class Scene;
class ScrollView;
class Timeline;
class Widget;
}  // namespace eng

// The rules of the map, apart from any scene.
namespace map_rules {

constexpr int kFixedPositions = 13;          // level indices 0..12 take stored positions 0..12
constexpr int kRepeatPeriod = 130;           // then stored positions 13..142 cycle
constexpr float kRepeatHeight = 8636;        // one cycle higher each time round
constexpr int kPositionsNeeded = 143;        // fewer stored positions: none is assigned
constexpr float kLowestTop = 1000;           // the content's top is at least this high
constexpr float kComingSoonGap = 100;        // "sp_coming_soon" above the top
constexpr float kContentGap = 400;           // the content's height above the top
constexpr float kBuildMargin = 50;           // buttons are built this far outside the visible band
constexpr int kEffectBase = 853;             // base height of the repeating decoration
constexpr int kEffectPeriod = 8636;          // its period
constexpr int kEffectTolerance = 100;        // it moves only by more than this
const eng::Vec2 kMarkerOffset(-2, 30);       // the marker over its level's button
const eng::Vec2 kMarkerStartOffset(-2, 15);  // a move's start over the previous level's button

// The map position of a level index from the stored positions (at least 143 of them).
eng::Vec2 level_position(const std::vector<eng::Vec2>& stored, int index);
// The content's top: the highest button, at least 1000.
float content_top(const std::vector<float>& heights);

// The three atlas frames of a level button.
struct ButtonImages {
    std::string normal;
    std::string pressed;
    std::string disabled;
};
// An opened level shows "m_button_star" + s + "_0" / "_1" (s 1 with any star, else 0); a closed
// one "m_button_lock"; boss levels add "_boss"; all end in ".png". Disabled is always the lock.
ButtonImages button_images(bool opened, int64_t stars, bool boss);
// The boss list (with a comma at each end) names level number `level`.
bool is_boss_level(const std::string& boss_list, int64_t level);

// The marker's level index: the first level after the last passed one, but no further than the
// last opened one. Negative: no marker.
int marker_index(int opened_index_max, int passed_index_max);
// The content position that centres a button in the view, kept within the content's edges.
eng::Vec2 centred_content_position(const eng::Size& view, const eng::Size& content,
                                   const eng::Vec2& button);
// A button at height y is built when it lies within the visible band (from -content_y to
// view_height - content_y) widened by the margin, ends excluded.
bool in_build_band(float y, float content_y, float view_height);
// Where the repeating decoration's first node goes for the visible band [bottom, top] with it at
// r0 now; false when it stays.
bool leapfrog_base(float r0, float bottom, float top, int& base);

// The pop-up offer of a visit, in the order the chain tries them.
enum class Popup {
    kChristmasDoubleCoin,  // the double-coin pop-up; the turn flag becomes false
    kChristmasPackage,     // the package pop-up; after a double-coin turn the flag becomes true
    kWeekendPack,          // weekday 6 or 7
    kSaleAndValentine,     // the sale by chance, then the Valentine start when it is due
};
struct PopupChoice {
    Popup popup = Popup::kSaleAndValentine;
    bool set_turn = false;  // the turn flag "pop_christams_double_coin" is written...
    bool turn = false;      // ...with this value
};
// With both Christmas offers due the turn flag alternates them, the double-coin pop-up first
// (flag true, its default). A weekday the platform cannot tell is 0.
PopupChoice popup_choice(bool double_coin_due, bool package_due, bool turn, int64_t weekday);

}  // namespace map_rules

class LayerStageMap : public eng::Layer, public DialogListener {
public:
    static constexpr const char* kLayout = "csb_map1/panel_map.csb";
    static constexpr const char* kBackgroundTimeline = "csb_map1/layer_map_background.csb";
    static constexpr const char* kPositionLayout = "csb_map1/node_map_position.csb";
    static constexpr const char* kSettingLayout = "csb_map1/panel_setting.csb";
    static constexpr const char* kAddCoinEffect = "csb_ui999/coin/effect_node_addcoin30.csb";
    static constexpr const char* kLeavesLayout =
        "csb_symbol_spine1/spine_loading/csb_leaves_loading.csb";
    static constexpr const char* kBackground = "background/back_game0.jpg";
    static constexpr const char* kNumberFont = "number/fnt_stage.fnt";
    static constexpr const char* kMarkerFrame = "stage_map_current.png";
    static constexpr const char* kMenuMusic = "music/music_menu.mp3";
    static constexpr const char* kClickSound = "music/sound_button_clicked.mp3";
    static constexpr const char* kLeafSound = "music/sound_ui_leaf_open.mp3";
    static constexpr const char* kLeavesName = "csb_panel_loading";
    static constexpr const char* kButtonPrefix = "button_level_";
    static constexpr const char* kMarkerName = "button_current_level";
    static constexpr int kLeavesClosedFrame = 25;
    static constexpr int kTopBarZ = 99;
    static constexpr int kDialogZ = 999;
    static constexpr int kFreeCoins = 30;
    // Seconds of the build: of_init after init, of_init_post after of_init, the pop-ups after
    // that, the leaves cover's stay once it opens.
    static constexpr float kInitDelay = 0.02f;
    static constexpr float kPostDelay = 0.1f;
    static constexpr float kPopupDelay = 1.0f;
    static constexpr float kLeavesStay = 2.0f;

    // A new scene named "SCENE_NAME_HALL" holding a new map layer named "LAYER_NAME_STAGE_MAP"
    // (autoreleased); null when either cannot be made.
    static eng::Scene* createScene();
    static LayerStageMap* create();

    ~LayerStageMap() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    // 0 (play, from the pre-level dialog): the level scene replaces the map; 1: the dialog closes.
    void doDialogAction(DialogPub* dialog, DialogAction action) override;

    // ---- Build steps -------------------------------------------------------------------------
    void of_init();
    void of_init_background();
    void of_init_background_spine(eng::Node* panel);
    void of_init_buttons();
    void of_init_girl();
    void of_init_girl_move();
    void of_init_girl_move_end();
    // Builds the buttons that scroll into the band and moves the repeating decoration.
    void of_init_button_current_page();
    // (Re)builds the button of level index i.
    void of_init_buttons_single(int i);
    // The level number on a button's picture.
    void of_create_number_level(eng::Node* picture, int64_t level);
    void of_init_post();
    // The pop-up chain of the visit: at most one Christmas offer, else the weekend pack, else the
    // sale offer by chance and the Valentine start. Each offer's due test runs once, since it may
    // open the offer's window.
    void of_init_post_dialog();
    // The Christmas double-coin pop-up's buy: the coin shop on the double-coin rows.
    void of_simulate_click_open_shop();
    // The wallet's Christmas package result: an award box shows the reward granted already.
    void on_event_show_buy_result_christmas_package(const std::string& award);

    // ---- Player input ------------------------------------------------------------------------
    // A level button or the marker: the level starts and the pre-level dialog opens.
    void on_button(int i);
    void of_start(int i);
    void on_setting();
    void on_music();
    void on_sound();
    void onScroll(eng::Ref* sender, int event);
    void onKey(eng::KeyCode code, eng::Event* event);
    // The free-coins video of the top bar.
    void on_update_freeicon_button();
    void on_video();
    void on_video_waiting(bool rewarded);

    // ---- Kept, though nothing calls them -----------------------------------------------------
    void of_init_buttons_nullptr();
    void of_set_ms_buttons();
    void of_close();
    void of_start_game_do();

    eng::ScrollView* scrollview_map = nullptr;
    eng::Menu* menu_buttons = nullptr;
    eng::Menu* menu_girl = nullptr;
    // Slot i: the button of level index i, or null until it is built.
    std::vector<eng::MenuItem*> buttons;
    eng::MenuItem* girl = nullptr;
    // The height of each level's button in the scroll content.
    std::vector<float> buttons_y;
    eng::Node* node_effect_repeat0 = nullptr;
    eng::Node* node_effect_repeat1 = nullptr;
    // True while the marker moves to a newly opened level: level taps are ignored meanwhile.
    bool moving = false;
    int move_target = -1;
    eng::Widget* button_sound1 = nullptr;
    eng::Widget* button_sound2 = nullptr;
    eng::Widget* button_music1 = nullptr;
    eng::Widget* button_music2 = nullptr;
    bool setting_open = false;

    std::string type_name() const override { return "LayerStageMap"; }

protected:
    LayerStageMap() = default;

private:
    void after(float seconds, void (LayerStageMap::*step)());
    eng::Node* top_bar() const;
    // The settings panel's timeline, made at its first use and kept on its node.
    eng::Retained<eng::Timeline> setting_timeline_;
    // The build is laying the content out: its scroll events build no buttons.
    bool building_ = false;
};
