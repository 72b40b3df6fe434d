/*
 * Opens the free booster dialog in mode "in" or "out" and follows it from the offer to the report
 * its listener receives. The mode goes in through g->pending_string, and the dialog draws one of
 * that mode's three boosters with PRandom. Tapping button_goon starts a video whose outcome
 * arrives some frames later. A watched video raises the booster's free count and puts its name in
 * g->pending_string; a failed one does neither, but the listener is told in both cases.
 */
#include "frontend/DialogFreeItem.h"

#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "frontend/ShopFixture.h"
#include "manager/TiloMagicOneCsb.h"

#include <string>
#include <vector>

namespace {

class FreeItemTest : public tk::ShopFixture {
protected:
    DialogFreeItem* open(const std::string& mode, DialogListener* listener = nullptr) {
        // The mode must be written before make(), because the dialog takes it from this shared
        // string when it is created.
        g->pending_string = mode;
        dialog_ = eng::Retained<DialogFreeItem>(DialogFreeItem::make(layer(), 999, listener));
        return dialog_.get();
    }
    DialogFreeItem& dialog() { return *dialog_.get(); }
    eng::Node* find(const std::string& name) { return PUI::of_find_by_name(dialog_.get(), name); }
    // Lists the boosters whose picture is visible, so a stray second picture shows up as an extra
    // name and not just as a wrong one.
    std::vector<std::string> shown_pictures() {
        std::vector<std::string> names;
        for (const std::string& booster : DialogFreeItem::of_boosters())
            if (find("sprite_magic_" + booster)->visible()) names.push_back(booster);
        return names;
    }
    // The name must be one the wallet knows, since the result is dereferenced without a check.
    TiloMagicOneCsb& booster(const std::string& name) { return *wallet().of_get_magic(name); }

private:
    eng::Retained<DialogFreeItem> dialog_;
};

TEST_F(FreeItemTest, TheLayoutHoldsTheNamedNodes) {
    std::vector<std::string> names = {"button_close", "button_goon", "sp_magic_text"};
    for (const std::string& booster : DialogFreeItem::of_boosters())
        names.push_back("sprite_magic_" + booster);
    EXPECT_EQ(missing_nodes(DialogFreeItem::kLayout, names), std::vector<std::string>{});
}

TEST_F(FreeItemTest, EachModeOffersOneOfItsThreeBoosters) {
    struct Case {
        const char* mode;
        std::vector<std::string> choices;
        bool text;
    };
    // The order within each list matters: the drawn number modulo 3 is used as the index, so
    // swapping two names changes the expected booster.
    const Case cases[] = {
        {"in", {"hammer", "same", "bomb"}, false},
        {"out", {"beforelineline", "beforebombbomb", "beforesame"}, true},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            PRandom::seed(seed);
            const std::string expected = c.choices[static_cast<size_t>(PRandom::next() % 3)];
            // The first draw was spent on working out the expected booster. Setting the same seed
            // again lets the dialog draw the same number, which holds only while its pick is the
            // first draw after seeding.
            PRandom::seed(seed);
            open(c.mode);
            EXPECT_EQ(dialog().mode, c.mode);
            EXPECT_EQ(dialog().item, expected) << c.mode << seed;
            EXPECT_EQ(shown_pictures(), std::vector<std::string>{expected}) << c.mode << seed;
            EXPECT_EQ(find("sp_magic_text")->visible(), c.text) << c.mode;
            dialog().on_close();
        }
    }
}

TEST_F(FreeItemTest, AWatchedVideoRaisesTheFreeCountAndNamesTheBoosterBeforeThirty) {
    tk::ClosingOwner owner;
    open("out", &owner);
    // No seed is set here, so the offered booster is read from the dialog and not assumed.
    const std::string item = dialog().item;
    const long owned = booster(item).own_count;
    ASSERT_TRUE(tk::click("button_goon"));
    EXPECT_EQ(PFJava::str_cur_page, "propsGameBegin");
    EXPECT_EQ(last_record("T0O"), "I:propsGameBegin;R:1;S:1");
    // The tap only starts the video; the report must wait for its outcome, which arrives within
    // the next ten frames.
    EXPECT_TRUE(owner.received.empty());
    tk::tick(10);
    EXPECT_EQ(booster(item).free_count, 1);
    EXPECT_EQ(booster(item).own_count, owned);  // the free count, not the owned one
    EXPECT_EQ(wallet().video_state, 0);
    ASSERT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kFreeItemVideoOut});
    EXPECT_EQ(owner.received[0].first, &dialog());
    // The string held "out" until now. The booster's name replaces it, which is how the owner
    // learns what was won.
    EXPECT_EQ(g->pending_string, item);
    EXPECT_TRUE(dialog().closing());  // closed by its owner, once
}

TEST_F(FreeItemTest, ACancelledVideoStillReportsButGrantsAndNamesNothing) {
    struct Case {
        const char* mode;
        DialogAction action;
        const char* page;
    };
    const Case cases[] = {{"out", DialogAction::kFreeItemVideoOut, "propsGameBegin"},
                          {"in", DialogAction::kFreeItemVideoIn, "propsLevelFail"}};
    // The outcome is set on the fake platform before either dialog opens, so both modes meet a
    // failed video.
    platform.state.video = plat::Outcome::Fail;
    for (const Case& c : cases) {
        tk::ClosingOwner owner;
        open(c.mode, &owner);
        const std::string item = dialog().item;
        ASSERT_TRUE(tk::click("button_goon"));
        tk::tick(10);
        EXPECT_EQ(booster(item).free_count, 0) << c.mode;
        ASSERT_EQ(owner.actions(), std::vector<DialogAction>{c.action}) << c.mode;
        // An owner cannot tell success from the action alone, as it is the same either way; a
        // string that still holds the mode means no booster was won.
        EXPECT_EQ(g->pending_string, c.mode) << c.mode;  // left as the opener wrote it
        EXPECT_EQ(PFJava::str_cur_page, c.page);
        EXPECT_EQ(wallet().video_state, 0);
    }
}

TEST_F(FreeItemTest, WithoutAReadyVideoOnlyTheClickSoundsAndTheCloseButtonClosesSilently) {
    tk::ClosingOwner owner;
    platform.state.video_ready = 0;
    open("in", &owner);
    ASSERT_TRUE(tk::click("button_goon"));
    tk::tick(10);
    EXPECT_TRUE(owner.received.empty());
    // The platform is not even asked to play, so no later outcome can arrive and grant something.
    EXPECT_TRUE(plat::Registry::calls_of("of_vedio_play").empty());
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), 1);
    ASSERT_TRUE(tk::click("button_close"));
    // Closing by the button sends no report, unlike a finished or failed video, so an owner must
    // not wait for one.
    EXPECT_TRUE(owner.received.empty());
    tk::tick(1);
    EXPECT_FALSE(dialog().running());
}

}  // namespace
