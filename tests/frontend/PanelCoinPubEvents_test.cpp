// The top bar's side-mode decision at build and the invitation it opens; its photo button.
#include "engine/Clock.h"
#include "engine/Layer.h"
#include "events/DialogPhoto.h"
#include "events/DialogThirdModelAskEnter.h"
#include "events/TiloThirdModel.h"
#include "foundation/PUI.h"
#include "frontend/FrontendFixture.h"
#include "frontend/PanelCoinPub.h"
#include "manager/TiloManager.h"

#include <string>

namespace {

using tk::FrontendStage;

// The bar settles its side-mode button and invitation while it is built, so the window, the
// completed sets and the weekday must be set before build() is called.
class TopBarEvents : public FrontendStage {
protected:
    void SetUp() override {
        FrontendStage::SetUp();
        preload();
        g->of_init_model("001");
        owner = eng::Layer::create();
        scene()->add_child(owner);
    }
    // Earlier bars stay under the owner until a test removes them, so look things up from the
    // returned bar and not from the owner.
    PanelCoinPub* build() {
        PanelCoinPub* bar = PanelCoinPub::of_add_to(owner, 99, nullptr);
        tk::tick();
        return bar;
    }
    static bool shown(eng::Node* root, const std::string& name) {
        eng::Node* node = PUI::of_find_by_name(root, name);
        return node != nullptr && node->visible();
    }
    // Looks at direct children only and returns the first match, or null if there is none.
    template <class T>
    static T* child_of_type(eng::Node* parent) {
        for (eng::Node* child : parent->children())
            if (auto* hit = dynamic_cast<T*>(child)) return hit;
        return nullptr;
    }
    TiloThirdModel& side_mode() { return *g->third_model; }
    static int64_t now() { return static_cast<int64_t>(eng::Clock::epoch_seconds()); }

    eng::Layer* owner = nullptr;
};

TEST_F(TopBarEvents, TheSideModeButtonFollowsTheWindowAndItsSetLimit) {
    // A window lasts 48 hours, or 172800 seconds, so 3600 is one hour into it and 172801 is one
    // second past its end. The second case falls on a Saturday to show that a reached limit also
    // holds back the invitation. In the last case the button shows because the invitation has just
    // opened a new window.
    struct Case {
        const char* name;
        int64_t window_start_ago;  // seconds before now
        int sets_completed;
        int weekday;
        bool button, invitation;
    } cases[] = {
        {"a window runs", 3600, 0, 3, true, false},
        {"its set limit is reached", 3600, 1, 6, false, false},
        {"no window, not due", 172801, 0, 5, false, false},
        {"no window, Saturday", 172801, 0, 6, true, true},
    };
    for (const Case& c : cases) {
        side_mode().window_start = now() - c.window_start_ago;
        side_mode().sets_completed = c.sets_completed;
        platform.state.weekday = c.weekday;
        PanelCoinPub* bar = build();
        ASSERT_NE(bar, nullptr) << c.name;
        EXPECT_EQ(shown(bar, "button_third_model_activity"), c.button) << c.name;
        EXPECT_EQ(child_of_type<DialogThirdModelAskEnter>(bar) != nullptr, c.invitation) << c.name;
        bar->remove_from_parent();
    }
}

TEST_F(TopBarEvents, TheInvitationOpensTheWindowAndCountsItDown) {
    // A start of 0 lies far in the past, so no window is running and Saturday makes the invitation
    // due.
    side_mode().window_start = 0;
    platform.state.weekday = 6;
    PanelCoinPub* bar = build();
    auto* invitation = child_of_type<DialogThirdModelAskEnter>(bar);
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(invitation->local_z_order(), 999);
    EXPECT_EQ(side_mode().window_start, now());
    // Built before the window opened: the first second shows the old window's empty text.
    EXPECT_EQ(PUI::of_get_string(invitation->label_time), "");
    run_for(1.0);
    // One second after the opening 172799 of the 172800 seconds remain, which is 47:59:59. The
    // bar's own label must agree, as both count down the same window.
    EXPECT_EQ(PUI::of_get_string(invitation->label_time), "47:59:59");
    EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(bar, "label_third_model_time")), "47:59:59");
}

TEST_F(TopBarEvents, TheInvitationsButtons) {
    platform.state.weekday = 6;
    side_mode().window_start = 0;
    PanelCoinPub* bar = build();
    auto* invitation = child_of_type<DialogThirdModelAskEnter>(bar);
    ASSERT_NE(invitation, nullptr);
    // Taken while the invitation is open, so closing it must bring the count down by exactly one.
    const int open = g->open_dialog_count;
    invitation->on_close();
    tk::tick();
    EXPECT_EQ(child_of_type<DialogThirdModelAskEnter>(bar), nullptr);
    EXPECT_EQ(g->open_dialog_count, open - 1);

    // The first invitation opened a window; without this reset the second bar would find it
    // running and offer no invitation.
    side_mode().window_start = 0;
    bar = build();
    invitation = child_of_type<DialogThirdModelAskEnter>(bar);
    ASSERT_NE(invitation, nullptr);
    invitation->on_continue();
    // Continuing replaces the running scene, so the checks below look at running() and no longer
    // at the bar or the invitation.
    tk::tick(2);
    ASSERT_EQ(running()->child_count(), 1u);
    EXPECT_EQ(running()->children()[0]->type_name(), "LayerThirdModel");
    EXPECT_EQ(g->pending_string, "enter_third_model_from_long_map");
}

TEST_F(TopBarEvents, ThePhotoButtonOpensTheAlbumOnTheBar) {
    PanelCoinPub* bar = build();
    ASSERT_NE(bar, nullptr);
    bar->on_photoes();
    auto* album = child_of_type<DialogPhoto>(bar);
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->view_mode, "show_all");
    EXPECT_EQ(album->listener, nullptr);
    EXPECT_EQ(album->local_z_order(), 999);
    // Opening the album leaves no pending string, unlike entering the side mode from the
    // invitation.
    EXPECT_EQ(g->pending_string, "");
}

}  // namespace
