/*
 * Opens the achievement dialog on a test stage and reads its sections back through their named
 * nodes. Saved counters are written before opening, because the dialog takes its progress from
 * them; collecting then pays the wallet, shows a result panel and moves the section to its next
 * target. The helpers address a node by section first and node name second, since the sections
 * repeat the same inner names. Closing and collecting are also checked for what they report to the
 * listener.
 */
#include "frontend/DialogAchievement.h"

#include "engine/LoadingBar.h"
#include "engine/Widget.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/ShopFixture.h"
#include "manager/TiloAchievement.h"

#include <string>
#include <vector>

namespace {

class AchievementTest : public tk::ShopFixture {
protected:
    DialogAchievement* open(DialogListener* listener = nullptr) {
        // Holding a reference keeps the dialog readable after it closes, as the closing tests
        // need. A second open replaces the held one.
        dialog_ = eng::Retained<DialogAchievement>(DialogAchievement::make(layer(), 999, listener));
        return dialog_.get();
    }
    DialogAchievement& dialog() { return *dialog_.get(); }
    eng::Node* section(const std::string& name) {
        return PUI::of_find_by_name(dialog_.get(), "sp_achieve_" + name);
    }
    eng::Node* in(const std::string& name, const std::string& node) {
        return PUI::of_find_by_name(section(name), node);
    }
    std::string text(const std::string& name, const std::string& node) {
        return PUI::of_get_string(in(name, node));
    }
    bool collect_enabled(const std::string& name) {
        // The named node has to be a Widget, since the cast result is used directly; the same goes
        // for the LoadingBar below.
        return dynamic_cast<eng::Widget*>(in(name, "button_getit"))->enabled();
    }
    float bar(const std::string& name) {
        return dynamic_cast<eng::LoadingBar*>(in(name, "loadingbar_percent"))->percent();
    }
    static std::vector<std::string> visible_children(eng::Node* node) {
        std::vector<std::string> names;
        // Looks at direct children only, in child order. Comparing the whole list also proves that
        // no second icon is left showing.
        for (eng::Node* child : node->children())
            if (child->visible()) names.push_back(child->name());
        return names;
    }

private:
    eng::Retained<DialogAchievement> dialog_;
};

TEST_F(AchievementTest, TheLayoutHoldsTheNamedNodes) {
    EXPECT_EQ(missing_nodes(DialogAchievement::kLayout,
                            {"button_close", "sp_achieve_level", "sp_achieve_star", "sp_achieve_ad",
                             "sp_achieve_magicuse", "node_result", "sp_light", "node_icon_effect"}),
              std::vector<std::string>{});
    open();
    for (const DialogAchievement::Section& s : DialogAchievement::of_sections())
        for (const char* node : {"label_target", "label_award", "label_progress", "sp_checked",
                                 "button_getit", "loadingbar_percent", "node_icon"})
            EXPECT_NE(in(s.section, node), nullptr) << s.section << " " << node;
}

TEST_F(AchievementTest, EachSectionShowsItsCurrentAchievement) {
    // Counters are saved as text and must be in place before the dialog opens.
    PF::save_string(TiloAchievement::kCountAd, "3");
    PF::save_string(TiloAchievement::kCountStars, "4");
    open();
    EXPECT_FALSE(PUI::of_find_by_name(&dialog(), "node_result")->visible());

    EXPECT_EQ(text("ad", "label_target"), "3");
    EXPECT_EQ(text("ad", "label_award"), "*20");
    EXPECT_EQ(text("ad", "label_progress"), "3/3");
    EXPECT_TRUE(collect_enabled("ad"));
    EXPECT_TRUE(in("ad", "button_getit")->visible());
    EXPECT_FALSE(in("ad", "sp_checked")->visible());
    // 3 of 3 fills the bar to 100.
    EXPECT_FLOAT_EQ(bar("ad"), 100);
    EXPECT_EQ(visible_children(in("ad", "node_icon")),
              std::vector<std::string>{"icon_coin_normal"});

    // Progress below the target: the collect button shows, disabled.
    EXPECT_EQ(text("star", "label_progress"), "4/3");
    // Progress beyond the target is shown as it is, 4/3, and still enables the button.
    EXPECT_TRUE(collect_enabled("star"));
    EXPECT_EQ(text("magicuse", "label_progress"), "0/5");
    EXPECT_FALSE(collect_enabled("magicuse"));
    EXPECT_TRUE(in("magicuse", "button_getit")->visible());
    EXPECT_FLOAT_EQ(bar("magicuse"), 0);
    EXPECT_EQ(text("level", "label_progress"), "1/5");  // no level opened: progress 1
}

TEST_F(AchievementTest, CollectingPaysShowsTheResultAndMovesTheSectionOnWithoutAReport) {
    PF::save_string(TiloAchievement::kCountAd, "3");
    // Starting from zero makes the balance after the click equal to the award of 20.
    wallet().pub_money1 = 0;
    tk::ClosingOwner owner;
    open(&owner);
    tk::tick(50);
    ASSERT_TRUE(tk::click(in("ad", "button_getit")));
    EXPECT_EQ(wallet().pub_money1, 20);
    eng::Node* result = PUI::of_find_by_name(&dialog(), "node_result");
    EXPECT_TRUE(result->visible());
    EXPECT_EQ(visible_children(PUI::of_find_by_name(result, "node_icon_effect")),
              std::vector<std::string>{"icon_coin_normal"});
    EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(result, "label_award")), "*20");
    // Collecting does not use up the counter: the same 3 ads now count towards the next target of
    // 10, which is not met, so the button is disabled.
    EXPECT_EQ(text("ad", "label_progress"), "3/10");
    EXPECT_FALSE(collect_enabled("ad"));
    EXPECT_EQ(visible_children(in("ad", "node_icon")), std::vector<std::string>{"icon_hammer"});
    EXPECT_EQ(sounds("music/sound_gift_get.mp3"), 1);
    // The refresh reports nothing: an owner that closes a sender leaves the dialog open.
    EXPECT_TRUE(owner.received.empty());
    EXPECT_FALSE(dialog().closing());

    // The result panel is visible for 2.6 s, or 156 frames: 154 frames fall short of that and 157
    // are past it.
    tk::tick(154);
    EXPECT_TRUE(result->visible());
    tk::tick(3);  // 2.6 s
    EXPECT_FALSE(result->visible());

    // The paid flag is saved: a new dialog starts at the next achievement.
    dialog().of_close_dialog();
    open();
    EXPECT_EQ(text("ad", "label_target"), "10");
}

TEST_F(AchievementTest, AKindAllPaidShowsItsLastWithTheCheckMark) {
    PF::save_string(TiloAchievement::kCountAd, "100");
    open();
    // Calls the handler directly, without clicks. A count of 100 satisfies the targets on the way
    // to 50, and after four collections no unpaid one is left to move on to.
    for (int i = 0; i < 4; ++i) dialog().on_getit("ad");
    EXPECT_EQ(text("ad", "label_target"), "50");
    EXPECT_TRUE(in("ad", "sp_checked")->visible());
    EXPECT_FALSE(in("ad", "button_getit")->visible());
}

TEST_F(AchievementTest, ATargetOfZeroLeavesTheBarAsItWas) {
    open();
    // 37 is a value the refresh would not produce by itself, so finding it again shows the bar was
    // not written.
    dynamic_cast<eng::LoadingBar*>(in("ad", "loadingbar_percent"))->set_percent(37);
    std::vector<TiloAchievementOne> list(1, TiloAchievementOne(0));
    // A percentage of a zero target cannot be computed, so the bar is skipped while the text still
    // becomes 5/0.
    list[0].target = 0;
    list[0].progress = 5;
    dialog().of_refresh("ad", list);
    EXPECT_FLOAT_EQ(bar("ad"), 37);
    EXPECT_EQ(text("ad", "label_progress"), "5/0");
    dialog().of_refresh("no_such_section", list);  // nothing happens
}

TEST_F(AchievementTest, ClosingReportsTwentyEightWithoutSenderAndClosesItself) {
    tk::ClosingOwner owner;
    open(&owner);
    tk::tick(50);
    ASSERT_TRUE(tk::click("button_close"));
    ASSERT_EQ(owner.actions(), std::vector<DialogAction>{DialogAction::kListClosed});
    // The owner closes whatever sender it is given. A null sender gives it nothing to close, so
    // the dialog has to do that itself.
    EXPECT_EQ(owner.received[0].first, nullptr);
    EXPECT_TRUE(dialog().closing());
}

}  // namespace
