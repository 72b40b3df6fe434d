/*
 * Fills and updates the strip at the top of a level from the state that g holds. The constructor
 * runs of_init once, which looks up the nodes and keeps their pointers, and then of_refresh_base,
 * which writes the changing values and is the call to repeat after that state changes. Score and
 * star goals come through targets(), moves and time straight from g. A node that is not found
 * leaves a null pointer, which is tested before anything is written through it. Two free functions
 * do the clock and bar arithmetic without touching a node.
 */
#include "level/PanelUp.h"

#include "board/TiloTarget.h"
#include "engine/BitmapText.h"
#include "engine/Button.h"
#include "engine/LoadingBar.h"
#include "engine/Node.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "events/TiloThirdModel.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "manager/TiloManager.h"

#include <algorithm>
#include <string>

namespace {

constexpr char kRootName[] = "panel_up_node_gaming";
constexpr char kSideMode[] = "003";
constexpr char kWarnSound[] = "music/sound_warn_move.mp3";
constexpr float kAlertScale = 1.3f;
constexpr float kAlertHalf = 0.3f;

template <typename T>
T* find_as(eng::Node* root, const char* name) {
    // A node of another type gives null just as a missing one does, so callers need a single null
    // test.
    return dynamic_cast<T*>(PUI::of_find_by_name(root, name));
}

void set_shown(eng::Node* root, const char* name, bool shown) {
    if (eng::Node* node = PUI::of_find_by_name(root, name)) node->set_visible(shown);
}

// keep_same: a label that already shows the text is left as it is.
void set_label(eng::BitmapText* label, const std::string& text, bool keep_same = false) {
    if (label == nullptr || (keep_same && label->string() == text)) return;
    label->set_string(text);
}

TiloTarget* targets() { return g != nullptr ? g->target.get() : nullptr; }

// The score sits at index 1 of the progress values; with no manager or no targets it reads as 0.
int64_t current_score() {
    TiloTarget* t = targets();
    return t != nullptr ? t->progress[1] : 0;
}

}  // namespace

std::string panel_up_clock_text(int64_t seconds) {
    // Built by hand, not printed: the top panel writes the clock on every cell a pass clears.
    if (seconds < 0) seconds = 0;
    // Works for 0 to 99 only, since each step must leave one digit; the callers pass minutes and
    // seconds below 60.
    const auto append_two_digits = [](std::string& text, int64_t value) {
        text += static_cast<char>('0' + value / 10);
        text += static_cast<char>('0' + value % 10);
    };
    std::string text;
    // The hour part appears from 3600 on: 3599 gives 59:59, 3600 gives 1:00:00 and 3725 gives
    // 1:02:05. The leading part is not padded, so 125 gives 2:05.
    if (seconds > 3599) {
        text = std::to_string(seconds / 3600);
        text += ':';
        append_two_digits(text, (seconds % 3600) / 60);
    } else {
        text = std::to_string(seconds / 60);
    }
    text += ':';
    append_two_digits(text, seconds % 60);
    return text;
}

float panel_up_bar_percent(int64_t score, int64_t third_star, float offset, float span) {
    if (third_star < 1) return -1;
    const double share = static_cast<double>(score) / static_cast<double>(third_star);
    // With offset 0.1 and span 90, half the third-star score gives 45.1 and the full score 90.1,
    // so the bar still grows past the third star until the cap of 100.
    return std::min(offset + span * static_cast<float>(share), 100.0f);
}

PanelUp::PanelUp(LayerGame* game) : layer_game(game) {
    bottle_level = 0;
    girl_last_time = 0;
    girl_succ_played = false;
    coin_counter = g != nullptr && g->level_never_passed ? 10 : 0;
    // Must run before the refresh, which writes through the label and bar pointers found here.
    of_init();
    of_refresh_base();
}

PanelUp::~PanelUp() = default;

void PanelUp::of_init() {
    // Comes first, because the character, the labels, the bar and the targets row are searched for
    // under this node.
    node_root = layer_game != nullptr ? PUI::of_find_by_name(layer_game, kRootName) : nullptr;
    of_init_girl();
    node_targets = PUI::of_find_by_name(node_root, "node_target");

    label_level = find_as<eng::BitmapText>(node_root, "label_level");
    // In this mode the number shown comes from an index that counts from 0, hence the added 1.
    if (g != nullptr && g->mode_id == kSideMode && g->third_model != nullptr)
        set_label(label_level, std::to_string(g->third_model->current_index + 1));
    else
        set_label(label_level, std::to_string(g != nullptr ? g->current_level : 0));

    label_score = find_as<eng::BitmapText>(node_root, "label_score");
    set_label(label_score, std::to_string(current_score()));

    // The listener holds a bare pointer to this panel, so the panel must live as long as the
    // button can be clicked.
    if (auto* pause = find_as<eng::Button>(node_root, "button_pause"))
        pause->add_click_event_listener([this](eng::Ref*) { onPause(); });

    label_moves = find_as<eng::BitmapText>(node_root, "label_moves");
    label_time = find_as<eng::BitmapText>(node_root, "label_time");
    eng::Node* moves_added = PUI::of_find_by_name(node_root, "node_moves_left_added");
    label_moves_left_added = find_as<eng::BitmapText>(moves_added, "label_moves_left_added");
    if (moves_added != nullptr) moves_added->set_visible(true);

    // A level without a moves total is played against the clock; this one flag picks which label
    // and title are seen.
    const bool moves_level = g != nullptr && g->moves_total >= 1;
    if (label_time != nullptr) label_time->set_visible(!moves_level);
    if (label_moves != nullptr) label_moves->set_visible(moves_level);
    if (!moves_level && moves_added != nullptr) moves_added->set_visible(false);
    set_shown(node_root, "sp_move_title", moves_level);
    set_shown(node_root, "sp_time_title", !moves_level);

    if (label_moves != nullptr) {
        // Read while the label is at rest: a value taken during a pulse would become the size
        // every later pulse returns to.
        moves_scale_x = label_moves->scale_x();
        moves_scale_y = label_moves->scale_y();
    }
    of_init_progress();
    of_init_target();

    set_shown(node_root, "node_coin", false);
    label_coin_award = find_as<eng::BitmapText>(node_root, "label_coin_award");
}

void PanelUp::of_refresh_base() {
    // The base refresh runs for every cell a clear pass clears, and the moves, the time and the
    // added moves keep their text through a pass: after the first refresh, which sets every label
    // (a layout's own text may come with another size), a label that keeps its text is left alone.
    // Its size follows from its text alone.
    const bool keep_same = base_shown;
    base_shown = true;
    set_label(label_score, std::to_string(current_score()), keep_same);
    if (g == nullptr) return;
    set_label(label_moves, std::to_string(g->moves_left), keep_same);
    set_label(label_time, panel_up_clock_text(g->time_left), keep_same);
    set_label(label_moves_left_added, std::to_string(g->moves_added), keep_same);

    TiloTarget* t = targets();
    if (t == nullptr || progress_score == nullptr) return;
    const float percent =
        panel_up_bar_percent(current_score(), t->star_score[3], bar_offset, bar_span);
    if (percent >= 0) progress_score->set_percent(percent);
}

void PanelUp::of_init_progress() {
    progress_score = find_as<eng::LoadingBar>(node_root, "progress_score");
    sp_star3 = PUI::of_find_by_name(progress_score, "sp_star3");
    sp_star2 = PUI::of_find_by_name(progress_score, "sp_star2");
    sp_star1 = PUI::of_find_by_name(progress_score, "sp_star1");
    TiloTarget* t = targets();
    // A third-star score below 1 would be a bad divisor for the shares below, so the markers then
    // stay where the layout put them.
    if (progress_score == nullptr || t == nullptr || t->star_score[3] < 1) return;
    const float width = progress_score->content_size().width;
    const auto place = [&](eng::Node* star, int64_t score) {
        if (star == nullptr) return;
        const double share = static_cast<double>(score) / static_cast<double>(t->star_score[3]);
        // The same formula as the bar's fill, so the fill reaches a marker exactly at its score.
        // On a bar 200 wide, a star at 3000 of 10000 stands at 2 x (0.1 + 27) = 54.2.
        star->set_position_x(width / 100 * (bar_offset + bar_span * static_cast<float>(share)));
    };
    place(sp_star1, t->star_score[1]);
    place(sp_star2, t->star_score[2]);
    if (sp_star3 != nullptr) sp_star3->set_position_x(width / 100 * (bar_offset + bar_span));
}

void PanelUp::onPause() {
    if (layer_game != nullptr) layer_game->do_pause();
}

void PanelUp::of_play_moves_left_alert() {
    if (label_moves != nullptr) {
        // Ends a pulse still running, so that two do not pull at the scale together. The label may
        // be caught half grown, but the second step returns to the stored rest scale, so repeated
        // alerts add no drift.
        label_moves->stop_all_actions();
        label_moves->run_action(
            eng::Sequence::create(eng::ScaleTo::create(kAlertHalf, kAlertScale * moves_scale_x,
                                                       kAlertScale * moves_scale_y),
                                  eng::ScaleTo::create(kAlertHalf, moves_scale_x, moves_scale_y)));
    }
    if (g != nullptr) g->play_sound(kWarnSound);
}

void PanelUp::of_reset_moves_added() {
    if (g != nullptr) g->moves_added = 0;
    of_refresh_base();
}
