#include "manager/TiloManager.h"

#include "board/TiloBoardSettings.h"
#include "board/TiloRadio.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/ShaderProgram.h"
#include "engine/SpriteFrameCache.h"
#include "events/TiloBuildingLittle.h"
#include "events/TiloChristmasDoubleCoin.h"
#include "events/TiloChristmasPackage.h"
#include "events/TiloCoinCarnival.h"
#include "events/TiloCompetition.h"
#include "events/TiloPhotoCollect.h"
#include "events/TiloThirdModel.h"
#include "events/TiloTreasure.h"
#include "events/TiloValentine.h"
#include "events/TiloWatchVideoGetAward.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloRavikTrack.h"
#include "manager/TiloStage.h"
#include "manager/TiloTask.h"
#include "manager/TiloUser.h"

#include <cmath>
#include <cstdint>

// Constant-initialised: no code runs for them before the manager is created.
TiloManager* g = nullptr;
TiloManager* pub_game = nullptr;

namespace {

constexpr float kReferenceWidth = 480;
constexpr float kReferenceHeight = 800;
constexpr int kFailTableRows = 1000;
constexpr double kSameSoundGap = 0.05;
constexpr double kWordClipGap = 3.0;
constexpr char kWordKey[] = "/word/";
constexpr char kFirstDateKey[] = "TiloManager_of_pub_cal_date_used";

// One fail table: the field's matrix text, rows from its bottom line upwards, {0, 0} beyond it.
std::vector<std::array<int, 2>> read_fail_table(const std::string& asset,
                                                const std::string& field) {
    const std::string text = PF::key(eng::FileUtils::get_string(asset), field);
    const std::vector<std::vector<int>> matrix = PF::parse_matrix(text, ",", kFailTableRows, 2, 0);
    std::vector<std::array<int, 2>> rows;
    rows.reserve(matrix.size());
    for (const std::vector<int>& row : matrix) rows.push_back({row[0], row[1]});
    return rows;
}

bool ends_with(const std::string& text, const char* tail) {
    const std::string end(tail);
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TiloManager::TiloManager() {
    // The models are created in this order, which differs from their declaration order.
    magic.reset(new TiloMagic());
    task.reset(new TiloTask());
    achievement.reset(new TiloAchievement());
    building_little.reset(new TiloBuildingLittle());
    treasure.reset(new TiloTreasure());
    photo_collect.reset(new TiloPhotoCollect());
    ravik_track.reset(new TiloRavikTrack());
    competition.reset(new TiloCompetition());
    valentine.reset(new TiloValentine());
    user.reset(new TiloUser());
    third_model.reset(new TiloThirdModel());
    coin_carnival.reset(new TiloCoinCarnival());
    christmas_double_coin.reset(new TiloChristmasDoubleCoin());
    christmas_package.reset(new TiloChristmasPackage());
    watch_video_get_award.reset(new TiloWatchVideoGetAward());
}

TiloManager::~TiloManager() {
    if (blur_shader != nullptr) blur_shader->release();
}

TiloManager* TiloManager::of_create_process_manager() {
    // A function-local static: created on the first call (from the one initialiser that runs at
    // library load), whatever order the linker gave the other files' initialisers. That is safe
    // because neither the manager's constructor nor any model's reads another file's statics.
    static TiloManager* const manager = [] {
        TiloManager* created = new TiloManager();
        pub_game = created;
        g = created;
        return created;
    }();
    return manager;
}

void TiloManager::of_init_app_data() {
    open_dialog_count = 0;

    const eng::Size size = eng::Director::instance()->visible_size();
    scale_x = size.width / kReferenceWidth;
    scale_y = size.height / kReferenceHeight;
    ui_scale = size.width / kReferenceWidth;
    visible_size = size;

    const std::string config = eng::FileUtils::get_string("config/apple_config");
    use_line_movie = PF::key_format(config, "ib_use_line_movie") == "true";
    const int bomb_type = PF::to_int(PF::key(config, "app_same_bomb_type"));
    same_bomb_type = (bomb_type == 2 || bomb_type == 3) ? bomb_type : 1;
    doclear_first = PF::key_format(config, "pub_layergame_doclear_first") != "false";
    auto_match = PF::key_format(config, "pub_auto_match") != "false";
    auto_clear = PF::key_format(config, "pub_auto_clear") != "false";
    TiloBoardSettings& board = TiloBoardSettings::shared();
    board.auto_match = auto_match;
    board.auto_clear = auto_clear;
    board.same_bomb_type = same_bomb_type;
    // The targets' score rule: 2 selects the alternative rule, anything else the standard one.
    board.game_score_type = PF::to_int(PF::key(config, "game_score_type")) == 2 ? 2 : 1;
    // A level's tutorial shows only when its picture is among the loaded sprite frames.
    board.has_sprite_frame = [](const std::string& name) {
        return eng::SpriteFrameCache::has(name);
    };

    // The fail count belongs to the last level: without a last level it is not restored.
    const std::string saved_level = PF::read_string("ii_last_level");
    if (!saved_level.empty()) {
        last_level = PF::to_int(saved_level);
        const std::string saved_fails = PF::read_string("ii_count_fail_times_current_level");
        if (!saved_fails.empty()) fail_count = PF::to_int(saved_fails);
    }

    fail_limits = read_fail_table("config/level_max_fail_times_001", "max_fail_times");
    gift_bag_fail_limits =
        read_fail_table("config/level_max_fail_times_001_open_giftbag", "gift_bag_need_fail_times");

    sound_on = true;
    music_on = true;
    if (PF::read_string("ib_music") == "false") music_on = false;
    if (PF::read_string("ib_sound") == "false") sound_on = false;

    PRandom::seed(static_cast<unsigned int>(eng::Clock::epoch_seconds()));

    magic->of_load();
    task->of_load();
    building_little->of_load_data();
    treasure->of_load();
    competition->of_load_data();
    photo_collect->of_load();
    ravik_track->of_load_track_info();
    valentine->of_load();
    user->of_load();
    third_model->of_load();
    coin_carnival->of_load();
    christmas_double_coin->of_load();
    christmas_package->of_load();
    watch_video_get_award->of_load();

    language = eng::Device::is_chinese() ? "zh" : "en";
    const std::string configured = PF::key_format(config, "pub_current_language");
    if (configured.size() == 2) language = configured;

    of_load_shader_pub();
}

void TiloManager::of_load_shader_pub() {
    if (blur_shader != nullptr) {
        blur_shader->release();
        blur_shader = nullptr;
    }
    const std::string fragment = eng::FileUtils::get_string("pub_shader/example_Blur.fsh");
    eng::ShaderState* state = eng::ShaderState::create(
        eng::ShaderProgram::create(eng::ShaderProgram::kPositionTextureColorNoMvp, fragment));
    if (state == nullptr) return;
    state->set_uniform_vec2("resolution", eng::Vec2(200, 200));
    state->set_uniform_float("blurRadius", 1.0f);
    state->set_uniform_float("sampleNum", 3.0f);
    state->retain();
    blur_shader = state;
}

void TiloManager::of_set_ui_by_country(eng::Node* node) {
    if (node == nullptr) return;
    const bool chinese = language == "zh";
    const std::string& name = node->name();
    if (name.size() > 3) {
        if (ends_with(name, "_zh")) {
            node->set_visible(chinese);
        } else if (ends_with(name, "_en")) {
            node->set_visible(!chinese);
        }
    }
    for (eng::Node* child : node->children_snapshot()) {
        child->retain();
        of_set_ui_by_country(child);
        child->release();
    }
}

void TiloManager::play_sound(const std::string& path) {
    if (!sound_on) return;
    const double now = eng::Clock::now();
    if (sound_memo_last == nullptr || path != sound_memo_path) {
        // Looked up once and written through the pointer.
        sound_memo_last = &sound_last_play[path];
        sound_memo_word = path.find(kWordKey) != std::string::npos;
        sound_memo_path = path;
    }
    double& last = *sound_memo_last;
    if (std::fabs(now - last) <= kSameSoundGap) return;
    if (!sound_memo_word) {
        eng::Audio::play_effect(path);
        last = now;
        return;
    }
    // Spoken words share one entry, so no two of them overlap.
    static const std::string word_key(kWordKey);
    double& last_word = sound_last_play[word_key];
    if (std::fabs(now - last_word) < kWordClipGap) return;
    eng::Audio::play_effect(path);
    last_word = now;
}

void TiloManager::of_pub_cal_date_used(long level) {
    const int64_t now = eng::Clock::epoch_seconds();
    const std::string saved = PF::read_string(kFirstDateKey);
    int64_t first = now;
    if (saved.size() < 11) {
        PF::save_string(kFirstDateKey, PF::create_key("first_date", now));
    } else {
        first = PF::to_long(PF::key(saved, "first_date"));
    }
    // The home screen calls this before any mode is set up: without a stage list there is no
    // last level to have reached.
    if (mode_id != "001" || !stage || stage->points.empty()) return;
    if (level != static_cast<long>(stage->points.size())) return;
    // The first time comes from a key file and may be any number: the span saturates.
    int64_t span = 0;
    if (__builtin_sub_overflow(now, first, &span)) span = first < 0 ? INT64_MAX : INT64_MIN;
    const int64_t days = span / 86400 + 1;
    PFJava::of_static_call_umeng_use("pass_all_used", days, days);
}
