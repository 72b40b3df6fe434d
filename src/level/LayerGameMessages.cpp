// Banners over the board (praise words, fail reasons, the reshuffle, the level-complete and
// bonus-time banners) and the fireworks over a won level. Each banner is a layout played once;
// it removes itself at its last frame.
#include "level/LayerGame.h"

#include "engine/Button.h"
#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/OffscreenCanvas.h"
#include "engine/Panel.h"
#include "engine/ParticleSystem.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

#include <cmath>
#include <string>

namespace {

struct Banner {
    const char* layout;
    const char* sound;
};

constexpr Banner kPraiseWords[] = {
    {"csb_effect1/word/effect_word_amazing.csb", "music/word/word_amazing.mp3"},
    {"csb_effect1/word/effect_word_sweet.csb", "music/word/word_sweet.mp3"},
    {"csb_effect1/word/effect_word_incredible.csb", "music/word/word_incredible.mp3"},
    {"csb_effect1/word/effect_word_exciting.csb", "music/word/word_exciting.mp3"},
};
constexpr int64_t kPraiseGapSeconds = 10;
constexpr char kFireworkStem[] = "particle/particle_yanhua_new";
constexpr char kFireworkSound[] = "music/sound_yanhua_exp.mp3";
constexpr int kFireworkZ = 2001;

eng::Size visible_area() {
    if (g != nullptr && g->visible_size.width > 0 && g->visible_size.height > 0)
        return g->visible_size;
    return eng::Director::instance()->visible_size();
}

float ui_scale() { return visible_area().width / 480; }

void play_sound(const char* sound) {
    if (g != nullptr) g->play_sound(sound);
}

// Plays one banner at (width / 2, height x y_share) and its sound.
void play_banner(eng::Node* layer, const Banner& banner, float y_share, int z) {
    const eng::Size size = visible_area();
    eng::Node* movie = PUI::of_create_movie_by_csb_once(layer, banner.layout, size.width / 2,
                                                        size.height * y_share, z, ui_scale());
    if (movie != nullptr && g != nullptr) g->of_set_ui_by_country(movie);
    play_sound(banner.sound);
}

}  // namespace

// The bonus-time layout at z 999 and the level-complete layout at z 9 are crossed over on
// purpose: the win without tap to continue shows the bonus-time art.
void LayerGame::of_play_msg_win_complete() {
    play_banner(this, {"csb_effect1/effect_win_bonustime.csb", "music/sound_bonus_time.mp3"}, 0.5f,
                999);
}

void LayerGame::of_play_msg_bonus_time() {
    play_banner(this, {"csb_effect1/effect_win_complete.csb", "music/sound_win_complete.mp3"}, 0.5f,
                9);
    if (g == nullptr || g->moves_left < 0) return;
    auto* button = dynamic_cast<eng::Button*>(PUI::of_find_by_name(this, "button_tap_continue"));
    if (button == nullptr) return;
    button->set_visible(true);
    button->run_action(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.3f, 1.2f), eng::ScaleTo::create(0.3f, 1.0f))));
}

void LayerGame::of_play_msg_fail_moves_out() {
    play_banner(this, {"csb_effect1/word/effect_word_nomoremove.csb", "music/sound_msg_in.mp3"},
                0.6f, 9);
}

void LayerGame::of_play_msg_fail_time_out() {
    play_banner(this, {"csb_effect1/word/effect_word_outoftime.csb", "music/sound_msg_in.mp3"},
                0.6f, 9);
}

void LayerGame::of_play_msg_fail_no_way() {
    play_banner(this, {"csb_effect1/word/effect_word_nomorematch.csb", "music/sound_msg_in.mp3"},
                0.6f, 9);
}

void LayerGame::of_play_msg_fail_bomb_timer() {}

void LayerGame::of_play_msg_no_match() {
    play_banner(this,
                {"csb_effect1/word/effect_word_shuffling.csb", "music/word/word_shuffling.mp3"},
                0.6f, 9);
}

void LayerGame::of_play_msg_rand() {
    const auto now = static_cast<int64_t>(std::floor(eng::Clock::now()));
    if (now - last_praise_time < kPraiseGapSeconds) return;
    last_praise_time = now;
    const int64_t index = ((praise_index % 4) + 4) % 4;
    play_banner(this, kPraiseWords[index], 0.6f, 9);
    ++praise_index;
}

void LayerGame::of_play_yuanhua(int count) {
    const eng::Size size = visible_area();
    for (int i = 0; i < count; ++i) {
        const float x = size.width / 5 * static_cast<float>((i % 4) + 1);
        const float r = static_cast<float>(PRandom::below(10000)) / 10000;
        const float y = size.height * (0.86f + 0.12f * r);
        of_play_yuanhua_do1(x, y, i);
    }
}

void LayerGame::of_play_yuanhua_do1(float x, float y, int index) {
    run_action(eng::Sequence::create(
        eng::DelayTime::create(1 + 0.3f * static_cast<float>(index)),
        eng::CallFunc::create([this, x, y, index] { of_play_yuanhua_do2(x, y, index); })));
}

void LayerGame::of_play_yuanhua_do2(float x, float y, int index) {
    const std::string file = kFireworkStem + std::to_string(index % 2) + ".plist";
    if (eng::ParticleSystem* burst = eng::ParticleSystem::create(file)) {
        burst->set_position(x, y);
        burst->setScale(0.3f * ui_scale());
        burst->set_auto_remove_on_finish(true);
        add_child(burst, kFireworkZ);
    }
    play_sound(kFireworkSound);
}

void LayerGame::of_record_level_start_screen() {
    if (auto* board = dynamic_cast<eng::Panel*>(PUI::of_find_by_name(this, "panel_game"))) {
        board->set_visible(true);
        board->set_background_color_type(eng::Panel::BackgroundColorType::kNone);
    }
    run_action(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                                         of_record_level_start_screen_post();
                                     })));
}

void LayerGame::of_record_level_start_screen_post() {
    const eng::Size size = visible_area();
    eng::OffscreenCanvas* canvas =
        eng::OffscreenCanvas::create(static_cast<int>(size.width), static_cast<int>(size.height),
                                     eng::OffscreenCanvas::Format::kRGBA8888, true);
    eng::Scene* scene = eng::Director::instance()->running_scene();
    if (canvas != nullptr && scene != nullptr && g != nullptr) {
        canvas->begin();
        canvas->visit(scene);
        canvas->end();
        canvas->save_to_file("png/level_" + g->mode_id + "_" + std::to_string(g->current_level) +
                             ".png");
    }
    run_action(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                                         of_record_level_start_screen_post_popscene();
                                     })));
}

void LayerGame::of_record_level_start_screen_post_popscene() {
    eng::Director::instance()->pop_scene();
}
