#pragma once
// The side-mode map, shown by the side-mode layer at z 999: five level buttons for the current
// set, a blinking marker on the level to play next, the start of that level and the reward for a
// completed set. It listens to the side-mode model while it exists and, when it enters the stage,
// applies the result of the level just played (the enter tag in the pending string).

#include "events/TiloThirdModelDataChangeHandler.h"
#include "foundation/DialogPub.h"

#include <string>

namespace eng {
class Node;
}

class DialogThirdModel : public DialogPub, public TiloThirdModelDataChangeHandler {
public:
    static const std::string kStrEnterFromLongMap;   // "enter_third_model_from_long_map"
    static const std::string kStrEnterFromGamePass;  // "enter_third_model_from_game_pass"
    static const std::string kStrEnterFromGameFail;  // "enter_third_model_from_game_fail"
    static const char* const kLayout;                // "csb_ui_third_model/layer_third_model.csb"
    static const char* const kSetReward;             // what a completed set pays, as listed
    static constexpr int kLevels = 5;
    static constexpr int kOpenEndFrame = 60;
    static constexpr int kCloseStartFrame = 121;
    static constexpr int kCloseEndFrame = 150;
    static constexpr long kSetRewardCoins = 3000;
    static constexpr long kSetRewardBoosters = 2;
    static constexpr long kSetRewardLifeHours = 6;

    static DialogThirdModel* make(eng::Node* parent, int z, DialogListener* listener);

    ~DialogThirdModel() override;
    // The layout, its buttons and markers for the model's state, and the model's listener.
    void of_init_ui() override;
    // Applies the result named by the enter tag, once: the tag is cleared when applied, so a
    // later entry (or a second map) does not apply it again.
    void onEnter() override;

    void on_close();
    void on_play_level(int index);
    void onEventSmallLevelFinish(bool won) override;
    void onEventBigLevelFinish(bool won) override;
    void do_after_level_pass_or_fail_ani();
    void do_after_game_pass_ani();

    std::string type_name() const override { return "DialogThirdModel"; }
    DialogThirdModel() = default;

private:
    eng::Node* find(const std::string& name) const;
    eng::Node* level_button(int index) const;
    eng::Node* level_marker(int index) const;
    void show_marker(int index, bool on);
};
