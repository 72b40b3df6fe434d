#pragma once
// The game manager, the hub of the game: it owns the player models (wallet, daily task,
// achievements, profile, tracker and the event models) and the objects of the level being played
// (stage list, play board and hidden board, targets, three spawn-odds tables), and holds the
// switches, counters and scale factors that many parts share. Exactly one exists per process,
// reached through `g`; tests may make their own and point `g` at it.

#include "engine/Geometry.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {
class Node;
class SkeletonData;
class ShaderState;
}  // namespace eng

class TiloAchievement;
class TiloAchievementOne;
class TiloCell;
class TiloBuildingLittle;
class TiloChristmasDoubleCoin;
class TiloChristmasPackage;
class TiloCoinCarnival;
class TiloCompetition;
class TiloMagic;
class TiloPhotoCollect;
class TiloRadio;
class TiloRavikTrack;
class TiloScreen;
class TiloStage;
class TiloTarget;
class TiloTask;
class TiloThirdModel;
class TiloTreasure;
class TiloUser;
class TiloValentine;
class TiloWatchVideoGetAward;

class TiloManager {
public:
    // Sets the values at creation and creates the fifteen player models, which load nothing yet.
    // Reads nothing and touches no other file's statics, so it is safe wherever it runs.
    TiloManager();
    ~TiloManager();
    TiloManager(const TiloManager&) = delete;
    TiloManager& operator=(const TiloManager&) = delete;

    // The process's one manager, created on the first call (at library load) and never
    // destroyed; `g` and `pub_game` point at it from then on.
    static TiloManager* of_create_process_manager();

    std::string mode_id;          // "001" main map, "003" side mode
    int third_model_result = -1;  // side-mode level: -1 running, 0 lost, 1 won
    std::string version;          // never set; the tracker sends it
    bool use_line_movie = false;
    int same_bomb_type = 1;  // 1..3
    bool doclear_first = true;
    bool auto_match = true;
    bool auto_clear = true;
    std::string language;  // two letters: "en", "zh" or the configured one
    int64_t current_level = 0;
    int64_t moves_total = 0;
    int64_t moves_left = 0;
    int64_t moves_used = 0;
    int64_t time_total = 0;
    int64_t time_left = 0;
    int64_t time_used = 0;
    int64_t moves_added = 0;
    bool level_never_passed = false;
    bool targets_met = false;

    // The current mode's stage list and the current level's objects; replaced at each mode
    // change and level start.
    std::unique_ptr<TiloStage> stage;
    std::unique_ptr<TiloScreen> screen;
    std::unique_ptr<TiloScreen> screen_hide;
    std::unique_ptr<TiloTarget> target;
    std::unique_ptr<TiloRadio> radio;
    std::unique_ptr<TiloRadio> radio_egg;
    std::unique_ptr<TiloRadio> radio_egg_good;

    // The player models.
    std::unique_ptr<TiloMagic> magic;
    std::unique_ptr<TiloTask> task;
    std::unique_ptr<TiloAchievement> achievement;
    std::unique_ptr<TiloPhotoCollect> photo_collect;
    std::unique_ptr<TiloRavikTrack> ravik_track;
    std::unique_ptr<TiloValentine> valentine;
    std::unique_ptr<TiloBuildingLittle> building_little;
    std::unique_ptr<TiloTreasure> treasure;
    std::unique_ptr<TiloCompetition> competition;
    std::unique_ptr<TiloUser> user;
    std::unique_ptr<TiloThirdModel> third_model;
    std::unique_ptr<TiloCoinCarnival> coin_carnival;
    std::unique_ptr<TiloChristmasDoubleCoin> christmas_double_coin;
    std::unique_ptr<TiloChristmasPackage> christmas_package;
    std::unique_ptr<TiloWatchVideoGetAward> watch_video_get_award;

    int64_t ease_divisor = 0;  // 0, or 5, 4, 3 after repeated fails of a listed level
    std::vector<std::array<int, 2>> fail_limits;           // {level, fails allowed}
    std::vector<std::array<int, 2>> gift_bag_fail_limits;  // {level, fails}
    bool sound_on = true;
    bool music_on = true;
    float scale_x = 1;   // visible width / 480
    float scale_y = 1;   // visible height / 800
    float ui_scale = 1;  // visible width / 480
    eng::Size visible_size;
    int open_dialog_count = 0;
    int continue_count = 0;
    int video_count = 0;  // rewarded videos watched during play; cleared in the background
    int fail_count = 0;   // fails of last_level; "ii_count_fail_times_current_level"
    int last_level = -1;  // level number last started; "ii_last_level"
    int sale_popup_count = 0;
    int64_t remaining_count = 0;

    // Skeleton data kept in the engine's cache (not owned), filled by the home screen's preload.
    eng::SkeletonData* symbol_skeleton = nullptr;
    eng::SkeletonData* snowman_skeleton = nullptr;
    std::vector<eng::SkeletonData*> map_skeletons;
    eng::SkeletonData* girl_skeleton = nullptr;

    // Clock seconds of the last play of each sound path, and of the shared word-clip key. Hashed:
    // effects and landings look their sound up many times a frame.
    // Entries are never erased: sound_memo_last points at one of them.
    std::unordered_map<std::string, double> sound_last_play;
    // The path last asked to play, its entry above and whether it is a spoken-word clip. Tiles
    // land in most frames of a fall and ask for the same sound each time: a compare with the
    // last path then stands in for hashing it and searching it for the word mark. (A map's
    // entries stay where they are while others are added.)
    std::string sound_memo_path;
    double* sound_memo_last = nullptr;
    bool sound_memo_word = false;
    std::string pending_string;               // hand-over text between scenes and dialogs
    std::string start_gift;                   // start-gift tag of the next level start
    eng::ShaderState* blur_shader = nullptr;  // retained; no live code reads it

    // Loads the application data: scale factors, configuration, last level and fail count, the
    // fail tables, the sound switches, the random seed, the models' saves, the language and the
    // blur shader. Run each time the home screen is built.
    void of_init_app_data();
    // Builds blur_shader from "pub_shader/example_Blur.fsh"; empty when that cannot be built.
    void of_load_shader_pub();
    // Shows the nodes of the tree whose names end in "_zh" only for Chinese, and those ending in
    // "_en" only for the other languages; names of three characters or fewer are left alone.
    void of_set_ui_by_country(eng::Node* node);
    // Plays a sound effect unless sound is off, the same path played 0.05 s ago or less, or (for
    // a spoken-word clip, a path holding "/word/") any word clip played less than 3 s ago.
    void play_sound(const std::string& path);
    // Stores the first-run time on the first call, and reports the days used when the level is
    // the last one of the main map.
    void of_pub_cal_date_used(long level);

    // ---- Level set-up and refill (TiloManagerLevel.cpp) ----------------------------------------
    // The folder on external storage whose level files replace the packaged ones.
    static constexpr const char* kOverrideFolder = "/sdcard/velmora_tilo/";

    // The atlas of the tutorial pictures (an atlas-list entry): the board's tutorial shows only
    // when its picture is a loaded sprite frame.
    static constexpr const char* kHelpAtlas = "tex/tex_help";
    // Loads the tutorial atlas unless it is loaded already. The home screen loads it with its
    // preload; a level start that comes first (a level started without the home screen, or
    // before its preload ended) loads it here, so no tutorial is lost.
    static void of_load_help_atlas();
    // Chooses the mode ("001" main map, "003" side mode): a new stage list from
    // "screen/stages_" + mode with the mode's saved progress.
    void of_init_model(const std::string& mode);
    // Sets up the level at a stage-list index: its texts (variants and override), the ease rule,
    // moves or time, both boards, the targets, the spawn tables and the per-level settings of the
    // models. 1 when the level is set up. -1 when it cannot start (no such entry, a file name that
    // is not a plain relative name, a main text shorter than 20 characters): then nothing has
    // changed and the previous level, or none, is still the manager's.
    int of_start(int index);
    // The level after the current one.
    int of_next();
    // The current level again.
    int of_retry();
    // Opens the level after the current one when the group gate lets it: 1, else -1.
    int of_open_next();
    // The developer switch that opens every level, and the configured coin gift.
    void of_set_test_data();
    // The next scheduled cell of a generator (drop schedules by moves used), or null.
    std::unique_ptr<TiloCell> of_create_cell_new_by_data(int row, int col);
    // The cell a generator of the play board drops in: schedule, then its special kind, then the
    // spawn odds (with the fruit forcing, the targets-met colours and the ease repeat). Null when
    // the place is no generator; the caller asks again on a later frame.
    std::unique_ptr<TiloCell> of_create_cell_new(int row, int col);
    // ---- end of level set-up and refill ---------------------------------------------------------

    // ---- Level analytics and achievement payment (TiloManagerTrack.cpp) ----------------------
    // Each record is fifteen 32-bit integers and a text: the event, the level, the economy
    // snapshot (coins, lives, six owned boosters) and what the operation adds. 64-bit values
    // beyond the 32-bit range are sent as the nearest end of it.

    // A level event: moves or seconds used (the target code for the end-of-level events),
    // remaining_count, the caller's extra value; the play type as the text.
    void of_track_level(int code, int extra);
    // A named feature was used (event 201).
    void of_track_function(const std::string& name);
    // A booster used or bought: value and count beside its name.
    void of_track_tool(int code, int count, int value, const std::string& name);
    // Coins or an item: the value beside its name.
    void of_track_coin(int code, int value, const std::string& name);
    // A store row's event, sent as a coin record named by the row's key; the row's coins for a
    // purchase that succeeded (403). An index that is no store row sends nothing.
    void of_track_buy(int code, int row);

    // What the records read of the current level's targets; zeros (and an empty list) while no
    // level has targets.
    std::vector<int> of_track_target_left() const;
    int64_t of_track_target_stars() const;
    int64_t of_track_target_score() const;

    // Pays an achievement row through the wallet, marks it paid and saves the paid flags. The
    // caller has decided the row is due; nothing is checked again.
    void of_achievement_award_do(TiloAchievementOne& row);
    // ---- end of level analytics --------------------------------------------------------------
};

// The process's manager, read by all game code.
extern TiloManager* g;
// Receives the same pointer; nothing reads it.
extern TiloManager* pub_game;
