#pragma once
// The award box: presents a reward that has been granted already. It reads the reward string
// from the manager's pending string while it is built (and leaves it there), gives each reward
// type one box, opens the boxes one at a time (the first by itself, each further one on a tap)
// and counts the player's holding of the opened type up from before the reward to after it, then
// sums the reward up on a row of cards; the next tap closes it. It never changes the wallet.
//
// The opener grants the reward, puts its string into the pending string, then uses a factory:
//     g->pending_string = "coin_big,500;hammer,2";
//     DialogAwardBox::make(this, 999, nullptr);                        // closes itself
//     DialogAwardBox::make_with_callback(this, 999, [this] { ... });   // callback, then closes
//     DialogAwardBox::make_callback(this, 999, [this] { ... });        // callback only
// It records no layout root with the dialog base, so a close through the base removes it at
// once, without a closing animation.

#include "foundation/DialogPub.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Node;
}

// A reward type of the award box, in the order its boxes open.
using AwardBoxType = int;

// One reward type of the box: the stem of its node names, the amount of the reward and the
// holding before it, where the count-up starts.
struct AwardBoxInfo {
    std::string stem;
    int32_t count = 0;
    int32_t start_value = 0;
    bool opened = false;
};

// The rules of the award box, apart from any scene.
namespace award_box_rules {

constexpr int kTypes = 10;
constexpr int kMaxBoxes = 6;
constexpr AwardBoxType kLifeUnlimited = 3;  // counted in hours

// The reward item that sets a type, and the stem of its node names ("" outside 0 to 9).
std::string item_name(AwardBoxType type);
std::string stem(AwardBoxType type);
// The type of a reward item name; -1 for a name the box does not show ("life_one" and others).
AwardBoxType type_of(const std::string& item);

// How the holding of an opened box counts up: `step` per call, `ticks` + 1 calls `span` / `ticks`
// seconds apart.
struct CountUp {
    int32_t step = 1;
    int32_t ticks = 1;
    float span = 0.5f;
};
CountUp count_up(int32_t count);
// The next value of a count-up: value + step, at most the target (no overflow on the way).
int32_t count_up_next(int32_t value, int32_t step, int32_t target);

// The end-card nodes for a number of boxes, in the order they show.
std::vector<std::string> card_names(int boxes);

}  // namespace award_box_rules

class DialogAwardBox : public DialogPub {
public:
    static const char* const kLayout;        // "csb_ui_awardbox/dialog_box.csb"
    static const char* const kRingLayout;    // "csb_ui_awardbox/node_effect_end_par.csb"
    static const char* const kEndBoxLayout;  // "csb_ui_awardbox/award_boxend.csb"
    static const char* const kCardLayout;    // "csb_ui_awardbox/award_card_end.csb"
    // The guard between two accepted taps while boxes are opening (wall-clock seconds).
    static constexpr double kTapGuardSeconds = 0.5;

    // ---- Factories (the pending string holds the reward; the box reads it while it is built) --
    // Added to the parent at z. On close the listener gets action 24 with the box as sender
    // (and closes it); without a listener the box closes itself.
    static DialogAwardBox* make(eng::Node* parent, int z, DialogListener* listener);
    // On close the callback runs, then the box closes itself. The box, or null (nothing added).
    static DialogAwardBox* make_with_callback(eng::Node* parent, int z,
                                              std::function<void()> callback);
    // On close only the callback runs: the box stays until its owner removes it.
    static DialogAwardBox* make_callback(eng::Node* parent, int z, std::function<void()> callback);
    // Only built (autoreleased): the caller sets listener and parent and adds it (at z 999).
    // Null when it cannot be built.
    static DialogAwardBox* create();

    void of_init_ui() override;

    // ---- The reward ----------------------------------------------------------------------------
    // Reads a reward string into the award map: items of exactly two fields whose name is a type,
    // the count read as atol does (negative as 0, at most the 32-bit maximum); a later item of
    // a name replaces the count.
    void of_award_by_string(const std::string& reward);
    void of_set_award_coin_big(int32_t count);
    void of_set_award_coin_normal(int32_t count);
    void of_set_award_coin_little(int32_t count);
    void of_set_award_life_unlimited(int32_t count);
    void of_set_award_beforebombbomb(int32_t count);
    void of_set_award_beforelineline(int32_t count);
    void of_set_award_beforesame(int32_t count);
    void of_set_award_hammer(int32_t count);
    void of_set_award_bome(int32_t count);
    void of_set_award_same(int32_t count);

    // ---- Taps and animation steps --------------------------------------------------------------
    void on_touch();
    void of_play_33frame_effect();
    void of_set_next_ani_info(AwardBoxType type);
    void of_play_award_ani(AwardBoxType type);
    void of_play_box_around_light();
    void of_play_numup_ani(AwardBoxType type);
    void of_callback_upcountset(eng::Node* label, int32_t target, bool hours);
    void of_play_end_ani();
    void of_callback_endbox(float interval);
    void of_play_endcard_ani();
    void on_close();

    // ---- State
    // ----------------------------------------------------------------------------------- The
    // layout's own root (not recorded with the dialog base).
    eng::Node* layout_root = nullptr;
    std::function<void()> callback_remove;  // make_with_callback
    std::function<void()> callback_plain;   // make_callback
    bool touch_enabled = true;
    bool close_ready = false;
    int32_t box_count = 0;
    int32_t boxes_left = 0;
    double last_touch_time = 0;
    int32_t upcount_step = 0;
    int32_t upcount_value = 0;
    std::map<AwardBoxType, AwardBoxInfo> award_map;
    std::vector<std::string> card_names;
    std::vector<AwardBoxType> type_list;
    int32_t card_index = 0;

    std::string type_name() const override { return "DialogAwardBox"; }

    DialogAwardBox() = default;

private:
    void set_award(AwardBoxType type, int32_t count);
    eng::Node* find(const std::string& name) const;
    // Stops the node's actions and plays frames start to end (-1: the last) of the layout's
    // timeline on it once; `done` runs at the last frame.
    static void play_once(eng::Node* node, const std::string& layout, int start, int end,
                          std::function<void()> done);
};
