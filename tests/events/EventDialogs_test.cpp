// The start and result dialogs of the events and the photo album: what each reads from the
// pending string, what it starts and what it reports.

#include "events/DialogBuildingLittleStart.h"
#include "events/DialogCompetitionResult.h"
#include "events/DialogCompetitionStart.h"
#include "events/DialogPhoto.h"

#include "events/TiloBuildingLittle.h"
#include "events/TiloCompetition.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"
#include "support/DialogOwner.h"
#include "testkit/Stage.h"

#include <functional>

namespace {

// Prepares the game data that the event dialogs read and change through the manager. The level is
// set last, so neither init call can overwrite it.
class EventDialogsTest : public tk::DialogStage {
protected:
    void SetUp() override {
        DialogStage::SetUp();
        manager().of_init_app_data();
        manager().of_init_model("001");
        manager().current_level = 52;
    }
};

TEST_F(EventDialogsTest, StartDialogsStartTheirEventAndReportWithoutASender) {
    // Stores each report as a pair of sender and action, in the order received.
    tk::DialogOwner owner;
    auto* building = DialogPub::make_dialog<DialogBuildingLittleStart>(layer(), 1999, &owner);
    ASSERT_TRUE(click_in(building, "button_continue"));
    ASSERT_EQ(owner.received.size(), 1u);
    // The start dialogs pass no sender, so a listener can tell them apart only by the action.
    EXPECT_EQ(owner.received[0].first, nullptr);
    EXPECT_EQ(owner.received[0].second, DialogAction::kBuildingContinue);
    EXPECT_TRUE(building->closing()) << "it closes itself";
    EXPECT_TRUE(manager().building_little->of_is_in_task());

    // The same owner is used again, so this dialog's report is the second entry, at index 1.
    auto* competition = DialogPub::make_dialog<DialogCompetitionStart>(layer(), 1999, &owner);
    ASSERT_TRUE(click_in(competition, "button_continue"));
    ASSERT_EQ(owner.received.size(), 2u);
    EXPECT_EQ(owner.received[1].first, nullptr);
    EXPECT_EQ(owner.received[1].second, DialogAction::kCompetitionContinue);
    EXPECT_TRUE(competition->closing());
    EXPECT_EQ(manager().competition->competition_state, 1);
    // Calls the handler directly, past the button, to show that the closing state itself stops a
    // second start: the count stays at 2.
    competition->on_continue();
    EXPECT_EQ(owner.received.size(), 2u) << "a closing dialog starts nothing again";
}

TEST_F(EventDialogsTest, ResultAndPhotoDialogsReportTheirCloseWithThemselves) {
    struct Case {
        const char* name;
        // Both factories are wrapped to return the base type, so that one loop can drive dialogs
        // that are made in different ways.
        std::function<DialogPub*(DialogListener*)> make;
        DialogAction action;
    } cases[] = {
        {"competition result",
         [&](DialogListener* l) {
             return DialogPub::make_dialog<DialogCompetitionResult>(layer(), 999, l);
         },
         DialogAction::kNextLevel},
        {"photo", [&](DialogListener* l) { return DialogPhoto::make(layer(), 999, l); },
         DialogAction::kPhotoClosed},
    };
    for (const auto& c : cases) {
        // A new owner for each case, so that entry 0 belongs to the dialog just closed.
        tk::DialogOwner owner;
        DialogPub* dialog = c.make(&owner);
        ASSERT_NE(dialog, nullptr) << c.name;
        ASSERT_TRUE(click_in(dialog, "button_close")) << c.name;
        ASSERT_EQ(owner.received.size(), 1u) << c.name;
        EXPECT_EQ(owner.received[0].first, dialog) << c.name;
        EXPECT_EQ(owner.received[0].second, c.action) << c.name;
    }
}

TEST_F(EventDialogsTest, ThePendingStringNamesWhatTheyShow) {
    // Has to be set before the dialog is made, since the value is taken over during creation; no
    // frame runs before the check.
    manager().pending_string = "from_panel_finish";
    auto* result = DialogPub::make_dialog<DialogCompetitionResult>(layer(), 999, nullptr);
    EXPECT_EQ(result->opened_from, "from_panel_finish");

    // The text show_all selects the whole album and starts at photo 001. Other text is taken as
    // the id of a single photo, so photo_3 shows that one, and an empty string gives an empty id.
    struct Case {
        const char* pending;
        const char* mode;
        const char* photo;
    } cases[] = {
        {"show_all", "show_all", "001"}, {"photo_3", "show_one", "photo_3"}, {"", "show_one", ""}};
    for (const Case& c : cases) {
        manager().pending_string = c.pending;
        DialogPhoto* photo = DialogPhoto::make(layer(), 999, nullptr);
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->view_mode, c.mode) << c.pending;
        EXPECT_EQ(photo->photo_id, c.photo) << c.pending;
        // The photo dialog uses the string up, so a dialog opened later does not take it for its
        // own.
        EXPECT_EQ(manager().pending_string, "") << c.pending;
    }
}

}  // namespace
