#pragma once
// The daily gift box: nine face-down boxes. The first tap draws a reward by weight, grants it at
// once and shows it in the tapped box; a second later the other eight turn over showing the
// rewards that were not drawn, in random order, and the take button shows, which closes the
// dialog. Closing early loses nothing: the reward is granted at the tap. It reports nothing.
// Nothing in the game opens it yet:
//     DialogDailyGiftBox::make(layer, 999, nullptr);

#include "foundation/DialogPub.h"

#include <cstdint>
#include <string>
#include <vector>

// One possible reward of the box: a reward name, its amount and its share of the draw.
struct StructGiftAward {
    std::string name;
    int64_t count = 0;
    int64_t weight = 0;
};

// The rules of the gift box, apart from any scene.
namespace daily_box_rules {

constexpr int kBoxes = 9;
// The nine rewards in table order (total weight 860).
std::vector<StructGiftAward> of_reward_table();
// One draw through the random seam: r = rand() modulo the total weight (0 when the total is 0),
// then the drawn reward's index as below.
size_t of_draw(const std::vector<StructGiftAward>& table);
// The drawn reward for a draw r (0 <= r < total weight): the first whose running sum of weights
// exceeds r, the first one when none does.
size_t drawn_index(const std::vector<StructGiftAward>& table, int64_t r);
// The nine boxes' rewards: `picked` holds the drawn one; the other boxes, in increasing order,
// the remaining rewards in the order `order` gives (indices into the remaining eight).
std::vector<StructGiftAward> shown_rewards(const std::vector<StructGiftAward>& table, size_t drawn,
                                           int picked, const std::vector<int>& order);
// The amount a box reads: "*" + count, with "h" for hours of unlimited lives.
std::string count_text(const StructGiftAward& award);

}  // namespace daily_box_rules

class DialogDailyGiftBox : public DialogPub {
public:
    static const char* const kLayout;     // "csb_ui999/daily_box_gift/dialog_dailybox.csb"
    static const char* const kGiftMovie;  // "csb_ui999/daily_box_gift/node_gift.csb"
    static constexpr int kOpeningEndFrame = 80;
    static constexpr int kClosingStartFrame = 100;
    static constexpr float kTurnDelay = 1;

    static DialogDailyGiftBox* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    // The tap on a box; only the first one counts.
    void on_box(int index);
    // Draws, grants and fills the nine boxes.
    void of_set_data(long picked);
    // Turns the boxes over and shows the take button.
    void on_box_post();
    void on_getit();
    void of_post_close();

    // The tapped box (0 to 8); -1 while none is tapped.
    int64_t picked_box = -1;
    // The rewards as the boxes show them, filled by of_set_data.
    std::vector<StructGiftAward> shown;

    std::string type_name() const override { return "DialogDailyGiftBox"; }

    DialogDailyGiftBox() = default;

private:
    eng::Node* box(int index) const;
};
