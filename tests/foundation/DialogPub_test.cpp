#include "foundation/DialogPub.h"

#include "engine/Button.h"
#include "engine/Journal.h"
#include "engine/Layer.h"
#include "engine/Timeline.h"
#include "foundation/PUI.h"
#include "support/GameStage.h"
#include "testkit/Stage.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// How the next test dialog builds itself.
struct TestDialogSetup {
    bool with_layout = true;
    int64_t close_start = DialogPub::kDefaultCloseStartFrame;
    int64_t close_end = -1;
    bool fail_init = false;
    std::string csb;  // the test layout's path
};
TestDialogSetup next_setup;

// Plays of a sound in the journal (the sound files are not among the assets: "(missing)").
int sounds_played(const std::string& path) {
    int n = 0;
    for (const std::string& text : eng::Journal::texts("sound"))
        if (text.rfind("play " + path, 0) == 0) ++n;
    return n;
}

// A dialog on the test layout: 400 x 300 points, frames 0 to 130, "button_ok" reports code 0 and
// "button_close" code 1.
class TestDialog : public DialogPub {
public:
    static TestDialog* make(eng::Node* parent, int z, DialogListener* listener) {
        return make_dialog<TestDialog>(parent, z, listener);
    }

    bool init() override {
        if (!DialogPub::init()) return false;
        return !next_setup.fail_init;
    }

    void of_init_ui() override {
        ui_built_with_listener = listener != nullptr;
        if (!next_setup.with_layout) return;
        const std::string csb = next_setup.csb;
        root = PUI::of_create_dialog(this, csb, 0, 1, 30);
        csb_name = csb;
        close_start_frame = next_setup.close_start;
        close_end_frame = next_setup.close_end;
        if (root == nullptr) return;
        bind("button_ok", DialogAction::kPlay);
        bind("button_close", DialogAction::kSelectClosed);
    }

    eng::Button* button(const std::string& name) {
        return dynamic_cast<eng::Button*>(PUI::of_find_by_name(this, name));
    }

    bool ui_built_with_listener = false;

private:
    void bind(const std::string& name, DialogAction action) {
        if (eng::Button* b = button(name))
            b->add_click_event_listener([this, action](eng::Ref*) { of_send_action(action); });
    }
};

// An owner that closes the sender first, as every receiver does, and notes what it got.
class Owner : public DialogListener {
public:
    void doDialogAction(DialogPub* dialog, DialogAction action) override {
        if (dialog != nullptr) dialog->of_close_dialog();
        received.emplace_back(dialog, action);
    }
    std::vector<std::pair<DialogPub*, DialogAction>> received;
};

class DialogPubTest : public tk::GameStage {
protected:
    void SetUp() override {
        tk::GameStage::SetUp();
        next_setup = TestDialogSetup();
        next_setup.csb = fixture("layouts/dialog_test.csb");
        layer_ = eng::Layer::create();
        scene()->add_child(layer_);
    }

    TestDialog* open(DialogListener* listener = nullptr) {
        return TestDialog::make(layer_, 999, listener);
    }
    int count() { return manager().open_dialog_count; }
    eng::Layer* layer() const { return layer_; }

    // Taps the centre of a node of the dialog.
    static void tap_on(eng::Node* node) {
        const eng::Rect box = node->world_bounding_box();
        tk::tap(box.mid_x(), box.mid_y());
    }

private:
    eng::Layer* layer_ = nullptr;
};

TEST_F(DialogPubTest, ADialogOpensFromItsLayoutClosesWithItsAnimationAndReportsToItsListener) {
    Owner owner;
    eng::Retained<TestDialog> dialog(open(&owner));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Node::parent(), layer());
    EXPECT_EQ(dialog->parent, layer());
    EXPECT_EQ(dialog->listener, &owner);
    EXPECT_EQ(dialog->local_z_order(), 999);
    EXPECT_FALSE(dialog->ui_built_with_listener);  // the layout is built before make sets it
    ASSERT_NE(dialog->root, nullptr);
    EXPECT_EQ(dialog->root->parent(), dialog.get());
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(sounds_played("music/sound_dialog_out.mp3"), 1);

    tk::tick(30);  // the opening frames
    tap_on(dialog->button("button_ok"));
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, dialog.get());
    EXPECT_EQ(owner.received[0].second, DialogAction::kPlay);

    // Closing: counted off at once, buttons dead, the closing frames 45 to 130 play.
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(dialog->closing());
    EXPECT_FALSE(dialog->button("button_ok")->enabled());
    tap_on(dialog->button("button_ok"));
    EXPECT_EQ(owner.received.size(), 1u);
    tk::tick(84);
    EXPECT_EQ(dialog->Node::parent(), layer());
    tk::tick(1);
    EXPECT_EQ(dialog->Node::parent(), nullptr);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(owner.received.size(), 1u);  // the owner is not told of the removal
}

TEST_F(DialogPubTest, ADialogWithoutListenerClosesItselfOnItsButton) {
    eng::Retained<TestDialog> dialog(open());
    ASSERT_TRUE(dialog);
    tap_on(dialog->button("button_close"));
    EXPECT_TRUE(dialog->closing());
    EXPECT_EQ(count(), 0);
    tk::run_until_idle();
    EXPECT_EQ(dialog->Node::parent(), nullptr);
}

TEST_F(DialogPubTest, TheOpenDialogCountRisesOnceAndFallsOnce) {
    // From a negative count (closes too many) the next opening starts at 0.
    manager().open_dialog_count = -2;
    eng::Retained<TestDialog> first(open());
    EXPECT_EQ(count(), 1);
    eng::Retained<TestDialog> second(open());
    EXPECT_EQ(count(), 2);

    // A second close gives nothing back again.
    first->of_close_dialog();
    EXPECT_EQ(count(), 1);
    first->of_close_dialog();
    EXPECT_EQ(count(), 1);
    tk::run_until_idle();
    first->of_close_dialog();
    EXPECT_EQ(count(), 1);

    // A failed init counts nothing and adds nothing.
    next_setup.fail_init = true;
    const size_t children = layer()->child_count();
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(layer()->child_count(), children);
    next_setup.fail_init = false;

    // No parent: nothing is built or counted.
    EXPECT_EQ(TestDialog::make(nullptr, 999, nullptr), nullptr);
    EXPECT_EQ(count(), 1);

    second->of_close_dialog();
    EXPECT_EQ(count(), 0);
}

TEST_F(DialogPubTest, ACountedDialogThatGoesUnclosedGivesItsCountBackOnce) {
    open();
    open();
    eng::Retained<TestDialog> closed(open());
    EXPECT_EQ(count(), 3);
    closed->of_close_dialog();
    EXPECT_EQ(count(), 2);
    // The layer leaves with its dialogs (a scene replaced): the two open ones give theirs back.
    layer()->remove_from_parent(true);
    tk::tick(1);
    EXPECT_EQ(count(), 0);
    tk::run_until_idle();
    EXPECT_EQ(count(), 0);
}

TEST_F(DialogPubTest, ATinyScreenDropsTheBackdropAndClosesAtOnce) {
    const struct {
        float width;
        float height;
        bool tiny;
    } cases[] = {
        {240, 320, true},
        {240, 321, false},
        {241, 320, false},
        {480, 800, false},
    };
    for (const auto& c : cases) {
        set_screen(c.width, c.height);
        const std::string what = std::to_string(int(c.width)) + "x" + std::to_string(int(c.height));
        eng::Retained<TestDialog> dialog(open());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(PUI::of_find_by_name(dialog.get(), "sprite_dialog_back") == nullptr, c.tiny)
            << what;
        dialog->of_close_dialog();
        EXPECT_EQ(dialog->Node::parent() == nullptr, c.tiny) << what;
        tk::run_until_idle();
        EXPECT_EQ(dialog->Node::parent(), nullptr) << what;
    }
}

TEST_F(DialogPubTest, TheCloseFramesDecideBetweenTheAnimationAndLeavingAtOnce) {
    // The test layout's timeline ends at frame 130.
    const struct {
        bool with_layout;
        int64_t start;
        int64_t end;
        int frames;  // frames until the dialog leaves; 0: at once
    } cases[] = {
        {true, 45, -1, 85},  {true, 100, -1, 30}, {true, 130, -1, 1}, {true, 121, 150, 0},
        {true, 45, 60, 0},   {true, 131, -1, 0},  // the timeline never reaches the closing frames
        {true, 5000, -1, 0}, {false, 45, -1, 0},  // no layout: no root
    };
    for (const auto& c : cases) {
        next_setup.with_layout = c.with_layout;
        next_setup.close_start = c.start;
        next_setup.close_end = c.end;
        const std::string what = std::to_string(c.start) + " to " + std::to_string(c.end) +
                                 (c.with_layout ? "" : " without layout");
        eng::Retained<TestDialog> dialog(open());
        ASSERT_TRUE(dialog) << what;
        tk::tick(30);
        dialog->of_close_dialog();
        EXPECT_EQ(count(), 0) << what;
        if (c.frames == 0) {
            EXPECT_EQ(dialog->Node::parent(), nullptr) << what;
            continue;
        }
        tk::tick(c.frames - 1);
        EXPECT_EQ(dialog->Node::parent(), layer()) << what;
        tk::tick(1);
        EXPECT_EQ(dialog->Node::parent(), nullptr) << what;
    }
}

TEST_F(DialogPubTest, ButtonsStayDisabledWhileTheDialogCloses) {
    next_setup.close_start = 100;
    Owner owner;
    eng::Retained<TestDialog> dialog(open(&owner));
    tk::tick(30);
    dialog->of_close_dialog();
    EXPECT_FALSE(dialog->button("button_ok")->enabled());
    EXPECT_FALSE(dialog->button("button_close")->enabled());
    for (int frame = 0; frame < 29; ++frame) {
        tk::tick(1);
        tap_on(dialog->button("button_close"));
    }
    EXPECT_TRUE(owner.received.empty());
    EXPECT_EQ(dialog->Node::parent(), layer());
    tk::tick(1);
    EXPECT_EQ(dialog->Node::parent(), nullptr);
}

TEST_F(DialogPubTest, ADialogClosedAtOnceFromItsOwnButtonLivesToTheEndOfTheFrame) {
    next_setup.close_end = 150;
    Owner owner;
    TestDialog* dialog = open(&owner);
    ASSERT_NE(dialog, nullptr);
    tk::tick(1);
    // Nothing else holds the dialog: its own button closes it at once, inside the click.
    tap_on(dialog->button("button_ok"));
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, dialog);
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(layer()->children().empty());
    tk::tick(1);
    EXPECT_EQ(count(), 0);
}

}  // namespace
