/*
 * Shows the player's place in the competition and animates how it changed. Opening credits the
 * pending lines in the model, builds the rows with the player still at the old place, and queues
 * the score effect and the row moves as delayed actions. The moves begin together with the
 * scrolling in update, which brings the list to the new place. A repeating timer refreshes the
 * time left and the collect button, and collecting hands the prize to the gift dialog through the
 * shared pending string. The old place has to be read before the score is credited, or no move
 * would show.
 */
#include "events/DialogCompetitionResult.h"

#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/MoveTo.h"
#include "engine/Node.h"
#include "engine/Panel.h"
#include "engine/ScrollView.h"
#include "engine/Sequence.h"
#include "events/TiloCompetition.h"
#include "foundation/ButtonBind.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/DialogGiftShow.h"
#include "manager/TiloManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

const char* const DialogCompetitionResult::kLayout = "csb_ui_ranking/line/dialog_rank_result.csb";
const char* const DialogCompetitionResult::kRowLayout =
    "csb_ui_ranking/line/panel_rank_result_row.csb";
const char* const DialogCompetitionResult::kScoreEffect =
    "csb_ui_ranking/line/effect_add_score_all.csb";
const char* const DialogCompetitionResult::kOneScoreEffect =
    "csb_ui_ranking/line/effect_add_one_score.csb";

namespace competition_rules {

std::string time_left_text(long long seconds) {
    // The caller passes end minus now, which turns negative after the end, so it is held at 0.
    return PF::of_format_countdown(std::max<long long>(seconds, 0));
}

// The player's row takes index self_place, so the rivals from there on shift. With self_place 2,
// rivals 0 and 1 keep their places, rival 2 shows as 3 and rival 3 as 4.
long rival_place(long rival, long self_place) { return rival < self_place ? rival : rival + 1; }

// The first three places have a badge and a box of their own. Place 2 gives badge 3, box 3 and no
// number; place 9 gives badge 4, box 4 and a number; place 10 gives badge 4, box 0 and a number.
RowMarks row_marks(long place) {
    RowMarks marks;
    marks.rank_badge = place < 3 ? static_cast<int>(place) + 1 : 4;
    marks.box = place < 3 ? static_cast<int>(place) + 1 : (place <= 9 ? 4 : 0);
    marks.number = place >= 3;
    return marks;
}

float scroll_y_for_place(float view, float inner, long place) {
    const float row = DialogCompetitionResult::kRowHeight;
    // Row 0 sits highest, so the container's y runs from view - inner, with the top of the list in
    // view, up to 0, with its bottom in view.
    const float low = view - inner;
    // The cast drops the fraction, so the row lands a whole number of rows above the view's lower
    // edge: a view of 400 gives 200 / 60 = 3.33, so 3 rows or 180.
    const float middle = row * static_cast<float>(static_cast<int>(view * 0.5f / row));
    const float y = middle - (inner - row - row * static_cast<float>(place));
    // With view 400 and inner 1200, low is -800. Place 10 gives 180 - 540 = -360; place 0 gives
    // -960 and is held at -800; place 19 gives 180 and is held at 0. A list shorter than the view
    // makes low positive, and the outer min then returns 0.
    return std::min(std::max(y, low), 0.0f);
}

}  // namespace competition_rules

namespace {

constexpr char kTimer[] = "of_timing";
constexpr char kRowSound[] = "music/sound_competiton_row_move.mp3";
constexpr char kScoreSound[] = "music/sound_gift_get.mp3";
constexpr char kGrewEffect[] = "csb_effect1/effect_collect.csb";
constexpr char kGrewSound[] = "music/sound_coin_add.mp3";
// of_set_row_info shows "sp_header_woman" for this value, so the player's row gets that header.
constexpr char kSelfSex[] = "2";
constexpr char kSelfName[] = "YOU";
constexpr int kRowsZ = 1;

void show(eng::Node* node, bool on) {
    if (node != nullptr) node->set_visible(on);
}

// Null without the manager or without a competition. A non-null result therefore proves g
// non-null, which of_refresh_ranks relies on when it reads current_level unchecked.
TiloCompetition* competition() { return g != nullptr ? g->competition.get() : nullptr; }

}  // namespace

DialogCompetitionResult* DialogCompetitionResult::make(eng::Node* parent, int z,
                                                       DialogListener* listener) {
    return make_dialog<DialogCompetitionResult>(parent, z, listener);
}

eng::Node* DialogCompetitionResult::find(const std::string& name) const {
    return PUI::of_find_by_name(layout, name);
}

void DialogCompetitionResult::of_init_ui() {
    scroll_on = false;
    scroll_target_y = 0;
    // Copied now, since on_collect later writes the prize into the same string; of_refresh_ranks
    // chooses the kind of scoring by this copy.
    if (g != nullptr) opened_from = g->pending_string;
    // The layout is not handed to the base: the dialog closes at once, without an animation.
    layout = PUI::of_create_dialog(this, kLayout, 0, g != nullptr ? g->ui_scale : 1, 60);
    // Without a layout neither the timer nor the ranking starts, so the pending lines stay in the
    // model.
    if (layout == nullptr) return;
    if (g != nullptr) g->of_set_ui_by_country(layout);
    const eng::Size visible = eng::Director::instance()->visible_size();
    // The two axes are stretched separately from a 480 x 800 design: a visible size of 720 x 1600
    // gives scales 1.5 and 2.
    layout->setScale(visible.width / 480, visible.height / 800);
    layout->set_position(0, 0);
    of_bind_button(layout, "button_close", [this] { on_close(); });
    of_bind_button(layout, "button_collect", [this] { on_collect(); });
    // Null if the node is missing or of another type. of_refresh_ranks then returns before it
    // scores anything, while the timer still runs.
    scroll_view = dynamic_cast<eng::ScrollView*>(find("scrollview_panel"));
    if (scroll_view != nullptr)
        scroll_view->set_background_color_type(eng::Panel::BackgroundColorType::kNone);
    of_timing();
    of_refresh_ranks();
}

void DialogCompetitionResult::of_timing() {
    // Fills the label and sets the button at once instead of after the first 0.2 s interval.
    refresh_timer();
    schedule([this](float) { refresh_timer(); }, kTimerSeconds, kTimer);
}

// Asks the model afresh on each tick, so the collect button appears by itself when an award falls
// due while the dialog is open.
void DialogCompetitionResult::refresh_timer() {
    const TiloCompetition* model = competition();
    if (model == nullptr) return;
    show(find("button_collect"), model->is_need_award());
    show(find("sp_time_frame"), model->is_in_competing());
    const long long now = static_cast<long long>(eng::Clock::epoch_seconds());
    PUI::of_set_string(find("label_time_left"),
                       competition_rules::time_left_text(model->time_end - now));
}

// Stacks rows downward from the container's top edge with rows.size() as the index: with inner
// 1200 the first lies at y 1140, the second at 1080. The caller must have checked scroll_view. A
// row that could not be created is not stored, so the next one takes its slot.
eng::Node* DialogCompetitionResult::add_row() {
    const float inner = scroll_view->inner_container_size().height;
    const float y = inner - kRowHeight - kRowHeight * static_cast<float>(rows.size());
    eng::Node* row = PUI::of_create_movie_by_csb_retain(scroll_view->inner_container(), kRowLayout,
                                                        0, y, kRowsZ, 1);
    if (row != nullptr) rows.push_back(row);
    return row;
}

void DialogCompetitionResult::of_refresh_ranks() {
    TiloCompetition* model = competition();
    if (model == nullptr || scroll_view == nullptr) return;
    // Copied because the model's counter is reset below, while the score effect needs the number
    // 1.1 s later.
    const int lines = model->lines_pending;
    const long old_place = model->of_get_self_rank_index();
    const int level = static_cast<int>(g->current_level);
    // Coming from the finish panel takes this branch even with 0 pending lines. Otherwise, with
    // none pending, the player is credited nothing here.
    if (lines >= 1 || opened_from == "from_panel_finish") {
        model->of_add_score_self(lines, level);
        // Reset so that opening the dialog again does not credit the same lines twice.
        model->lines_pending = 0;
    } else {
        model->of_cal_score_machine(true, 0);
    }
    const long new_place = model->of_get_self_rank_index();

    // add_row derives a row's position from the size of this list, so it must start empty.
    rows.clear();
    bool self_placed = false;
    auto place_self = [&] {
        if (eng::Node* row = add_row())
            of_set_row_info(row, true, new_place, model->score_self, kSelfSex, kSelfName);
        self_placed = true;
    };
    const long rivals = static_cast<long>(model->rows.size());
    for (long i = 0; i < rivals; ++i) {
        // Rows stand in the old order but carry their final places, so no label changes during the
        // move. From old place 3 to new place 1 the list reads rivals 0, 1, 2, player, rival 3,
        // with places 0, 2, 3, 1, 4; two swaps upward put them in order.
        if (i == old_place) place_self();
        const TiloCompetitionRow& rival = model->rows[static_cast<size_t>(i)];
        if (eng::Node* row = add_row())
            of_set_row_info(row, false, competition_rules::rival_place(i, new_place), rival.score,
                            rival.sex, rival.name);
    }
    // An old place at or past the number of rivals is not met in the loop, so the player's row
    // goes last.
    if (!self_placed) place_self();

    const float view = scroll_view->content_size().height;
    const float inner = scroll_view->inner_container_size().height;
    scroll_view->set_inner_container_position(
        eng::Vec2(0, competition_rules::scroll_y_for_place(view, inner, old_place)));
    scroll_target_y = competition_rules::scroll_y_for_place(view, inner, new_place);
    // The flag is set now, while of_play_start asks for the frame updates 1.8 s later, together
    // with the first row move.
    scroll_on = true;

    run_action(
        eng::Sequence::create(eng::DelayTime::create(kScoreEffectDelay),
                              eng::CallFunc::create([this, lines] { of_play_score_info(lines); })));
    run_action(eng::Sequence::create(eng::DelayTime::create(kRowMoveDelay),
                                     eng::CallFunc::create([this, old_place, new_place] {
                                         of_play_start(rows, old_place, new_place);
                                     })));
}

void DialogCompetitionResult::of_set_row_info(eng::Node* row, bool self, long place, int score,
                                              const std::string& sex, const std::string& name) {
    auto at = [row](const std::string& child) { return PUI::of_find_by_name(row, child); };
    show(at("sp_frame_self"), self);
    show(at("sp_frame_other"), !self);
    const competition_rules::RowMarks marks = competition_rules::row_marks(place);
    // Turns the matching badge and box on and the others off, as the layout holds them side by
    // side. Box 0 matches no n, which hides the four boxes.
    for (int n = 1; n <= 4; ++n) {
        show(at("sp_rank" + PF::tostring(n)), marks.rank_badge == n);
        show(at("sp_box" + PF::tostring(n)), marks.box == n);
    }
    show(at("sp_header_man"), sex == "1");
    show(at("sp_header_woman"), sex == "2");
    PUI::of_set_string(at("label_count"), PF::tostring(score));
    eng::Node* number = at("label_rank_number");
    show(number, marks.number);
    if (marks.number) PUI::of_set_string(number, PF::tostring(place + 1));
    // Both name labels get the text; the one that fits the kind of row is then shown.
    PUI::of_set_string(at("text_name"), name);
    PUI::of_set_string(at("text_name_self"), name);
    show(at("text_name_self"), self);
    show(at("text_name"), !self);
}

void DialogCompetitionResult::of_play_start(std::vector<eng::Node*> list, long from, long to) {
    schedule_update();
    of_play_move_row(std::move(list), from, to);
}

void DialogCompetitionResult::of_play_move_row(std::vector<eng::Node*> list, long from, long to) {
    const long count = static_cast<long>(list.size());
    // Ends the chain when the row has arrived, and refuses places outside the list, an empty list
    // included. Since next lies one step from `from` towards `to`, it needs no range check of its
    // own.
    if (from < 0 || from == to || to < 0 || to >= count || from >= count) return;
    const long next = from < to ? from + 1 : from - 1;
    eng::Node* moving = list[static_cast<size_t>(from)];
    eng::Node* other = list[static_cast<size_t>(next)];
    std::swap(list[static_cast<size_t>(from)], list[static_cast<size_t>(next)]);
    rows = list;
    // Both positions are read before either action starts, because the two rows trade them.
    const eng::Vec2 moving_from = moving->position();
    const eng::Vec2 other_from = other->position();
    // The moving row is drawn over the one it passes.
    moving->set_local_z_order(2);
    other->set_local_z_order(1);
    // The next step starts when this one has landed. From 3 to 1 the row swaps with 2, then with
    // 1, and the third call stops because both places are equal; the travel takes about 0.2 s.
    moving->run_action(eng::Sequence::create(
        eng::MoveTo::create(kRowStepSeconds, other_from),
        eng::CallFunc::create([this, list, next, to] { of_play_move_row(list, next, to); })));
    other->run_action(eng::MoveTo::create(kRowStepSeconds, moving_from));
    if (g != nullptr) g->play_sound(kRowSound);
}

void DialogCompetitionResult::update(float dt) {
    if (!scroll_on || scroll_view == nullptr) return;
    float y = scroll_view->inner_container_position().y;
    // At 60 frames a second this is about 7.5 points a frame. The min and max below end at the
    // target instead of overshooting it.
    const float step = kScrollSpeed * dt;
    y = y < scroll_target_y ? std::min(y + step, scroll_target_y)
                            : std::max(y - step, scroll_target_y);
    if (std::fabs(y - scroll_target_y) < 0.1f) {
        y = scroll_target_y;
        scroll_on = false;
    }
    scroll_view->set_inner_container_position(
        eng::Vec2(scroll_view->inner_container_position().x, y));
}

void DialogCompetitionResult::of_play_score_info(int lines) {
    // of_refresh_ranks queues this call even when no lines were pending.
    if (lines <= 0) return;
    eng::Node* effect =
        PUI::of_create_movie_by_csb_once(find("node_effect"), kScoreEffect, 0, 0, 1, 1);
    if (effect != nullptr && g != nullptr) g->of_set_ui_by_country(effect);
    PUI::of_set_string(PUI::of_find_by_name(effect, "label_count"), "+" + PF::tostring(lines));
    if (g != nullptr) g->play_sound(kScoreSound);
}

void DialogCompetitionResult::of_play_set_score_grew(eng::Node* label, int lines) {
    if (label == nullptr) return;
    PUI::of_set_string(label, "+" + PF::tostring(lines));
    // Measured after the text is set, so the effect is centred on the new number.
    const eng::Size size = label->content_size();
    PUI::of_create_movie_by_csb_once(label, kGrewEffect, size.width / 2, size.height / 2, -1, 1);
    if (g != nullptr) g->play_sound(kGrewSound);
}

void DialogCompetitionResult::of_play_add_one_score(eng::Node* node, float x, float y) {
    PUI::of_create_movie_by_csb_once(node, kOneScoreEffect, x, y, 1, 0.5f);
}

void DialogCompetitionResult::on_collect() {
    TiloCompetition* model = competition();
    if (model == nullptr || g == nullptr) return;
    // Sends the place counted from 1, so rank index 0 is reported as 1, and reads it before the
    // competition is finished.
    g->of_track_level(151, static_cast<int>(model->of_get_self_rank_index() + 1));
    const std::string prize = model->of_finish_competition();
    // A second tap before the timer hides the button gets no prize: only the event again.
    if (prize.size() <= 1) return;
    // Must be set before the gift dialog is made, as the prize travels in this string and not as
    // an argument.
    g->pending_string = prize;
    DialogGiftShow::make(this, 999, this);
}

// Closes whichever dialog reports, whatever its action. The gift dialog reports here because
// on_collect passes this dialog as its listener.
void DialogCompetitionResult::doDialogAction(DialogPub* dialog, DialogAction) {
    if (dialog != nullptr) dialog->of_close_dialog();
}
