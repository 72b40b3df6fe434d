#pragma once
// The home screen, the first scene of every run. Building it loads the application data; then it
// preloads the sound effects and sprite atlases of "config/apple_preload" one per timer tick behind
// a progress bar, loads the skeleton data into the manager, hands the platform the advert
// configuration of "config/video_config" and shows the play button, the first input the game
// takes. Play shows the leaf transition for one second, then pushes the level map (a level has
// been passed) or the first level. The screen stays at the bottom of the scene stack and is never
// shown again in the run, so all of this happens once per run.

#include "engine/KeyCode.h"
#include "engine/Layer.h"
#include "play/PolyEffect.h"
#include "play/PolyTool.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace eng {
class Event;
class Node;
class Scene;
class SkeletonData;
class Widget;
}  // namespace eng

// The rules of the home screen, apart from any scene.
namespace home_rules {

// One line of the advert configuration: a name and three numbers for the platform.
struct VideoConfigLine {
    std::string name;
    int a = 0;
    int b = 0;
    int c = 0;
};

// The lines of a tagged field: the field cleaned (PF::key_format) and split at line feeds, empty
// lines dropped. A missing text or field gives no line.
std::vector<std::string> field_lines(const std::string& text, const std::string& field);
// The lines of a tagged field as PF::spilt gives them, empty lines kept: a missing field is one
// empty line.
std::vector<std::string> field_lines_kept(const std::string& text, const std::string& field);
// A line of "name,a,b,c" (the numbers read as atoi reads them; fields after the fourth
// ignored). False for a line of fewer than four fields: the platform call needs all four.
bool parse_video_line(const std::string& line, VideoConfigLine& out);
// The progress bar's percent before the next item loads: min(100 - left x 100 / total, 100).
// Only meaningful while the total is above 0.
float preload_percent(float sound_total, float atlas_total, size_t sounds_left,
                      size_t atlases_left);
// The payload of the play record "T0F".
std::string play_record(const std::string& player_id, long coins, const std::string& passed_level,
                        long norrit_level);

}  // namespace home_rules

// The music and sound switches as every screen that offers them flips and shows them: four
// buttons, "button_music1" shown while music is on, "button_music2" while it is off, and
// "button_sound1" / "button_sound2" the same for sound; both buttons of a pair flip one switch
// of the manager. Each flip rewrites its key file ("ib_music", "ib_sound") and clicks.
namespace switch_rules {

struct Buttons {
    eng::Node* music_on = nullptr;   // "button_music1"
    eng::Node* music_off = nullptr;  // "button_music2"
    eng::Node* sound_on = nullptr;   // "button_sound1"
    eng::Node* sound_off = nullptr;  // "button_sound2"
};

// The four buttons under the root, depth first; a missing one stays null.
Buttons of_find(eng::Node* root);
// Each button shown exactly when it stands for the manager's switch as it is now.
void of_show(const Buttons& buttons);
// Music flipped: on, "music/music_menu.mp3" plays looped; off, the music stops. Then the click
// and the buttons shown.
void of_flip_music(const Buttons& buttons);
// Sound flipped and the buttons shown; then the click, heard only when sound is now on.
void of_flip_sound(const Buttons& buttons);

}  // namespace switch_rules

class LayerMenu : public eng::Layer {
public:
    static constexpr const char* kLayout = "csb_ui999/panel_home.csb";
    static constexpr const char* kPreloadList = "config/apple_preload";
    static constexpr const char* kVideoConfig = "config/video_config";
    static constexpr const char* kLeavesLayout =
        "csb_symbol_spine1/spine_loading/csb_leaves_loading.csb";
    static constexpr const char* kMenuMusic = "music/music_menu.mp3";
    static constexpr const char* kClickSound = "music/sound_button_clicked.mp3";
    static constexpr const char* kRunTimesKey = "pellwick_run_times";
    // Seconds: the first preload tick, after a sound, after an atlas, before the play button,
    // before the run counter, and the leaf transition before leaving.
    static constexpr float kFirstLoadDelay = 1.0f;
    static constexpr float kSoundDelay = 0.03f;
    static constexpr float kAtlasDelay = 0.2f;
    static constexpr float kLoadEndDelay = 0.01f;
    static constexpr float kRunCounterDelay = 5.0f;
    static constexpr float kLeavesSeconds = 1.0f;
    static constexpr int kLeavesZ = 2000;
    static constexpr int kLeavesClosedFrame = 25;

    // A new scene holding a new home-screen layer (autoreleased).
    static eng::Scene* createScene();
    static LayerMenu* create();

    void onEnter() override;
    void onExit() override;
    bool init() override;

    // ---- Build and preload chain -------------------------------------------------------------
    // Reads the preload list into the queues (and loads the particle atlas at once).
    void of_init_buf_list();
    // One preload item per call: the bar, then a sound, an atlas or, at the end, the skeletons.
    void of_load_buf();
    void of_load_buf_end();
    // The play button and everything that goes live with it.
    void init_post();
    // Hands "config/video_config" to the platform, one call per line.
    void of_load_video_config();

    // ---- Buttons, keys and timers ------------------------------------------------------------
    void on_play();
    void on_play_do();
    void on_music();
    void on_sound();
    void on_rate();
    void on_rank();
    void on_setting();
    void onKey(eng::KeyCode code, eng::Event* event);
    // The run counter, raised once per run 5 s after the play button shows.
    void of_google_sign_auto();

    // ---- Kept, though nothing calls them -----------------------------------------------------
    void of_set_ms_buttons();
    void on_iconad();
    void on_close();
    void on_help();
    // Skeleton data read once from a JSON file with its atlas; the engine keeps it for the run.
    static eng::SkeletonData* of_load_spine_buffer(const std::string& json,
                                                   const std::string& atlas);
    // A developer walk through every level of the stage list, one level scene after another.
    void of_capture_screen(int index);
    // A developer export of every main level's limits, targets and features to "ls_level_string".
    void of_get_data();
    // Appends "," + word + "," unless the text holds it already.
    static void of_get_data_add_string(std::string& text, const std::string& word);

    // Number of entries in each queue when the lists were read.
    float sound_total = 0;
    float atlas_total = 0;
    // What is still to preload, in file order; only ever shrinks from the front.
    std::deque<std::string> sound_queue;
    std::deque<std::string> atlas_queue;
    // The home layout's root (a child of the layer).
    eng::Node* node_root = nullptr;
    // The switch buttons, known from the moment the play button shows.
    eng::Widget* button_music1 = nullptr;
    eng::Widget* button_music2 = nullptr;
    eng::Widget* button_sound1 = nullptr;
    eng::Widget* button_sound2 = nullptr;
    // The triangle-picture tool and its effect player, kept with the home layer for the
    // developer's use; nothing on the home screen drives them.
    PolyTool poly_tool;
    PolyEffect poly_effect;

    std::string type_name() const override { return "LayerMenu"; }

protected:
    LayerMenu() = default;

private:
    // Runs a member after a delay, as an action of the layer (it pauses when the layer leaves).
    void after(float seconds, void (LayerMenu::*step)());
    // The four switch buttons as they are known now (null until the play button shows).
    switch_rules::Buttons switch_buttons() const;
    // The icon advert in the top-left corner, when the platform has one.
    void show_icon_advert();
    // "button_rate" shows only when the platform has a more-games page.
    void show_rate_button(eng::Node* button);
};
