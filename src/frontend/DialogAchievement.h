#pragma once
// The achievements dialog: four sections (levels reached, stars, videos watched, boosters used),
// each showing the current achievement of its kind with target, progress and reward, and a
// collect button that is on once the progress reaches the target. Collecting pays the reward
// through the manager, shows it in the result node for 2.6 s and moves the section on. Its
// close reports 28 without a sender to a listener, when there is one, and closes the dialog
// itself; a refresh reports nothing, so an owner never closes it by mistake. Nothing in the game
// opens it yet:
//     DialogAchievement::make(layer, 999, nullptr);

#include "foundation/DialogPub.h"

#include <string>
#include <vector>

class TiloAchievementOne;

namespace eng {
class Node;
}

class DialogAchievement : public DialogPub {
public:
    static const char* const kLayout;  // "csb_ui888/dialog_achievement.csb"
    static constexpr int kOpeningEndFrame = 40;
    static constexpr int kClosingStartFrame = 45;
    static constexpr float kResultSeconds = 2.6f;
    static constexpr float kLightTurnSeconds = 3;

    // A section of the layout: its node name ends in `section`; `kind` is what collecting pays.
    struct Section {
        const char* section;
        const char* kind;
    };
    // "level", "star", "ad", "magicuse" (kind "magicused"), in refresh order.
    static const std::vector<Section>& of_sections();

    static DialogAchievement* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    // 28 without a sender to the listener, then the dialog closes; click.
    void on_menu();
    // Pays the current achievement of the kind, shows it, rebuilds the lists and refreshes.
    void on_getit(const std::string& kind);
    // Every section, in order.
    void of_refresh();
    // One section ("sp_achieve_" + name) from a list's current achievement; nothing when the
    // layout lacks the section or the list is empty.
    void of_refresh(const std::string& section_name, std::vector<TiloAchievementOne>& list);

    std::string type_name() const override { return "DialogAchievement"; }

    DialogAchievement() = default;

private:
    // The achievement lists rebuilt with the opened levels as the level progress.
    static void reset_lists();
};
