#pragma once
// The competition's result dialog, opened by the result panel after a won level with the pending
// string "from_panel_finish": it credits the pending lines to the player's score, lists the
// ranking with the player's row at its old place and the final places shown, moves that row to
// its new place a row every 0.1 s while the list scrolls to it, counts down the time left and,
// after the end, collects the prize through the gift display. The close button reports
// DialogAction 20 to the listener with the dialog as sender (the listener closes it), or closes
// it without one. Its layout is not handed to the base: it closes at once.

#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"

#include <string>
#include <vector>

namespace eng {
class Node;
class ScrollView;
}  // namespace eng

// The dialog's rules, apart from any scene.
namespace competition_rules {

// "h:mm:ss" from one hour on, else "m:ss"; below one second "0:00".
std::string time_left_text(long long seconds);
// The place shown on rival i's row when the player ends at place `self_place`: the rivals above
// the player keep theirs, the others move down one.
long rival_place(long rival, long self_place);
// The badge, box and number a row shows for a place counted from 0.
struct RowMarks {
    int rank_badge = 0;   // 1 to 4: "sp_rank" + badge
    int box = 0;          // 1 to 4: "sp_box" + box; 0 none (place 10 on)
    bool number = false;  // "label_rank_number" shows place + 1 (place 3 on)
};
RowMarks row_marks(long place);
// The inner container's y that shows a row at `place` near the middle of a view of height
// `view` over a list of height `inner`, clamped to the list's ends.
float scroll_y_for_place(float view, float inner, long place);

}  // namespace competition_rules

class DialogCompetitionResult : public DialogPub, public DialogListener {
public:
    static const char* const kLayout;          // "csb_ui_ranking/line/dialog_rank_result.csb"
    static const char* const kRowLayout;       // "csb_ui_ranking/line/panel_rank_result_row.csb"
    static const char* const kScoreEffect;     // "csb_ui_ranking/line/effect_add_score_all.csb"
    static const char* const kOneScoreEffect;  // "csb_ui_ranking/line/effect_add_one_score.csb"
    static constexpr float kRowHeight = 60;
    static constexpr float kScrollSpeed = 448;  // points a second
    static constexpr float kRowStepSeconds = 0.1f;
    static constexpr float kTimerSeconds = 0.2f;
    static constexpr float kScoreEffectDelay = 1.1f;
    static constexpr float kRowMoveDelay = 1.8f;

    static DialogCompetitionResult* make(eng::Node* parent, int z, DialogListener* listener);

    bool scroll_on = false;                  // the per-frame scrolling runs
    float scroll_target_y = 0;               // the inner container's y at which scrolling stops
    eng::ScrollView* scroll_view = nullptr;  // "scrollview_panel"
    std::string opened_from;                 // the pending string as the dialog found it
    std::vector<eng::Node*> rows;  // the ranking's rows in list order (children of the list)

    void of_init_ui() override;
    void doDialogAction(DialogPub* dialog, DialogAction action) override;
    void update(float dt) override;

    void on_close() { of_send_action(DialogAction::kNextLevel); }
    void on_collect();
    void of_timing();
    void of_refresh_ranks();
    void of_set_row_info(eng::Node* row, bool self, long place, int score, const std::string& sex,
                         const std::string& name);
    void of_play_start(std::vector<eng::Node*> list, long from, long to);
    void of_play_move_row(std::vector<eng::Node*> list, long from, long to);
    void of_play_score_info(int lines);
    // Kept, though nothing calls them.
    void of_play_set_score_grew(eng::Node* label, int lines);
    void of_play_add_one_score(eng::Node* node, float x, float y);

    std::string type_name() const override { return "DialogCompetitionResult"; }
    DialogCompetitionResult() = default;

private:
    eng::Node* layout = nullptr;
    eng::Node* find(const std::string& name) const;
    eng::Node* add_row();
    void refresh_timer();
};
