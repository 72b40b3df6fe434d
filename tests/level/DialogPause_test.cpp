// The pause dialog: the streak chest and warning, the confirm step with the life it costs, the
// switches saved across a restart, the outcomes (also the side mode's quit), and the level
// scene's handling of them.

#include "level/DialogPause.h"

#include "engine/Audio.h"
#include "engine/Layer.h"
#include "events/TiloTreasure.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "level/LayerGame.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "platform/Drive.h"
#include "play/PanelGame.h"
#include "support/DialogOwner.h"
#include "support/LevelStage.h"
#include "support/PlayBoard.h"

#include <string>
#include <vector>

namespace {

// Runs the dialog without a level scene: a bare layer holds it, and the DialogOwner passed to
// make() stands where the scene would be and collects what the dialog sends. Tests can so check
// that something was sent, or that nothing was, without the scene acting on it.
class DialogPauseTest : public tk::LevelStage {
protected:
    void SetUp() override {
        LevelStage::SetUp();
        ASSERT_TRUE(start_level(2));
        layer_ = eng::Layer::create();
        scene()->add_child(layer_);
    }
    // Ticks one frame so that the dialog has run once before a test looks at it. Dialogs from
    // earlier calls are not removed here, so a test must work with the returned pointer.
    DialogPause* open() {
        DialogPause* dialog = DialogPause::make(layer_, 10, &owner);
        plat::tick(1);
        return dialog;
    }
    // Works back from the chest tier to a streak length: 3 wins give tier 2, 1 win gives tier 1,
    // and other values give a streak of 0, which has no chest. The count is written after
    // of_start_treasure so that it is the value that stands.
    void set_tier(int tier) {
        g->treasure->of_start_treasure();
        g->treasure->level_succ_continue_count = tier == 2 ? 3 : tier == 1 ? 1 : 0;
    }
    eng::Layer* layer_ = nullptr;
    tk::DialogOwner owner;
};

TEST_F(DialogPauseTest, AStreakWarnsOnceBeforeTheConfirmStep) {
    struct Case {
        int tier;
        // Counts the on_ask() calls until asking() turns true. With a streak the first press is
        // used up by the warning, so tiers 1 and 2 need two.
        int presses_to_confirm;
    } cases[] = {{0, 1}, {1, 2}, {2, 2}};
    for (const Case& c : cases) {
        set_tier(c.tier);
        DialogPause* dialog = open();
        // At most one of the five boxes shows, the one whose number equals the tier; at tier 0 all
        // five stay hidden.
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(dialog->find("sp_box" + std::to_string(i))->visible(), i == c.tier)
                << c.tier << " box " << i;
        EXPECT_FALSE(dialog->find("node_message_confirm_treasure")->visible());
        // Runs the presses before the last one: none at tier 0, one at tiers 1 and 2. That press
        // must bring up the warning and must not reach the confirm step yet.
        for (int press = 1; press < c.presses_to_confirm; ++press) {
            dialog->on_ask();
            EXPECT_FALSE(dialog->asking()) << c.tier;
            EXPECT_TRUE(dialog->find("node_message_confirm_treasure")->visible()) << c.tier;
        }
        dialog->on_ask();
        EXPECT_TRUE(dialog->asking()) << c.tier;
        EXPECT_NE(dialog->find("label_life_count_number"), nullptr);
        // The owner is not cleared between the cases, so this also covers the presses of the tiers
        // before.
        EXPECT_TRUE(owner.received.empty()) << "nothing is sent before the confirmation";
    }
}

TEST_F(DialogPauseTest, TheConfirmStepStatesTheLifeItCosts) {
    struct Case {
        // Time in seconds up to which lives cost nothing. The large value is a free period still
        // running, and the label then reads "T"; 0 is no free period, and it reads "-1".
        long free_until;
        const char* text;
    } cases[] = {{2000000000L, "T"}, {0, "-1"}};
    for (const Case& c : cases) {
        g->magic->life_free_second = c.free_until;
        DialogPause* dialog = open();
        // One press is enough, because this test builds up no streak and so no warning comes
        // first.
        dialog->on_ask();
        EXPECT_EQ(PUI::of_get_string(dialog->find("label_life_count_number")), c.text);
    }
}

TEST_F(DialogPauseTest, TheOutcomesGoOutWithTheDialogAsSender) {
    struct Case {
        const char* mode;
        void (DialogPause::*press)();
        DialogAction sent;
        // The value expected in third_model_result after the press. It is set to -1 beforehand, so
        // -1 here means that the press left it alone, and 0 that a loss was written.
        int side_result;
    } cases[] = {{"001", &DialogPause::on_resume, DialogAction::kPauseResume, -1},
                 {"001", &DialogPause::on_retry, DialogAction::kPauseRetry, -1},
                 {"001", &DialogPause::on_menu, DialogAction::kPauseQuit, -1},
                 // The side mode's quit counts as a lost level and still leaves the level.
                 {"003", &DialogPause::on_menu, DialogAction::kPauseQuit, 0}};
    for (const Case& c : cases) {
        // The owner is shared by the cases; without the clear, the size check below would count
        // the actions of earlier ones.
        owner.received.clear();
        g->mode_id = c.mode;
        g->third_model_result = -1;
        DialogPause* dialog = open();
        dialog->on_ask();
        (dialog->*c.press)();
        // An assertion, not an expectation, because the next lines index the first entry.
        ASSERT_EQ(owner.received.size(), 1u) << c.mode;
        EXPECT_EQ(owner.received[0].first, dialog);
        EXPECT_EQ(owner.received[0].second, c.sent);
        EXPECT_EQ(g->third_model_result, c.side_result) << c.mode;
    }
    g->mode_id = "001";
}

TEST_F(DialogPauseTest, TheSwitchesFlipAndAreKeptAcrossARestart) {
    g->music_on = true;
    g->sound_on = true;
    DialogPause* dialog = open();
    EXPECT_TRUE(dialog->button_music->visible());
    EXPECT_FALSE(dialog->button_music2->visible());
    // Music has to be playing first, or the check that the switch stops it would prove nothing.
    eng::Audio::play_music("music/music_gaming.mp3", true);
    dialog->on_music();
    EXPECT_FALSE(g->music_on);
    EXPECT_FALSE(eng::Audio::is_music_playing());
    EXPECT_FALSE(dialog->button_music->visible());
    EXPECT_TRUE(dialog->button_music2->visible());
    dialog->on_sound();
    EXPECT_FALSE(g->sound_on);
    EXPECT_TRUE(dialog->button_sound2->visible());
    EXPECT_EQ(PF::read_string("ib_music"), "false");
    EXPECT_EQ(PF::read_string("ib_sound"), "false");

    // Memory is set against what was stored, so a false after the reload can come from the saved
    // strings alone.
    g->music_on = true;
    g->sound_on = true;
    manager().of_init_app_data();  // the next run reads the switches back
    EXPECT_FALSE(g->music_on);
    EXPECT_FALSE(g->sound_on);

    // The reload left music off, so this press turns it on, and the gaming track plays again
    // without the test naming it.
    dialog->on_music();
    EXPECT_TRUE(g->music_on);
    EXPECT_EQ(eng::Audio::music_path(), "music/music_gaming.mp3");
    EXPECT_TRUE(eng::Audio::is_music_playing());
    EXPECT_EQ(PF::read_string("ib_music"), "true");
}

// Here the real level scene owns the dialog, so an outcome is followed through to its effect on
// the board, the lives and the streak.
class LayerGamePauseTest : public tk::PlayBoard {
protected:
    void SetUp() override {
        PlayBoard::SetUp();
        open_board();
    }
    // Skips dialogs that are closing, since such a dialog can still be a child of the layer. That
    // lets a test see the pause as over right after an outcome, with no frame run in between.
    DialogPause* pause_dialog() const {
        for (eng::Node* child : layer->children())
            if (auto* dialog = dynamic_cast<DialogPause*>(child))
                if (!dialog->closing()) return dialog;
        return nullptr;
    }
};

TEST_F(LayerGamePauseTest, PauseOpensTheDialogAndResumeHandsTheBoardBack) {
    layer->do_pause();
    DialogPause* dialog = pause_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->local_z_order(), 10);
    EXPECT_FALSE(layer->input_enabled);
    layer->do_pause();
    EXPECT_EQ(pause_dialog(), dialog) << "no second pause while one is open";
    dialog->on_resume();
    EXPECT_EQ(pause_dialog(), nullptr);
    EXPECT_TRUE(layer->input_enabled);
}

TEST_F(LayerGamePauseTest, AQuitUsesALifeAndBreaksTheStreakBeforeTheSceneGoes) {
    g->treasure->of_start_treasure();
    // A streak of 3 is chest tier 2, so the quit below needs two on_ask() presses: one for the
    // warning, one for the confirm step.
    g->treasure->level_succ_continue_count = 3;
    g->magic->pub_life = 4;
    // Without a free period the quit has to cost a life, which takes pub_life from 4 to 3.
    g->magic->life_free_second = 0;
    g->magic->last_life_second = 2000000000L;  // no refill comes due
    layer->do_pause();
    DialogPause* dialog = pause_dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->on_ask();
    dialog->on_ask();
    dialog->on_menu();
    EXPECT_EQ(g->magic->pub_life, 3);
    EXPECT_EQ(g->treasure->of_get_gift(), 0);
    EXPECT_TRUE(layer->closing());
}

}  // namespace
