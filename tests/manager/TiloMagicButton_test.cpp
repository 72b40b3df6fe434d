// A booster's button: which of its parts show for the booster's kind, counts and flags.

#include "manager/TiloMagicButton.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "foundation/PUI.h"
#include "manager/TiloMagicOneCsb.h"
#include "testkit/TestKit.h"

#include <string>
#include <vector>

namespace {

// shown() lists the visible parts in this order, and the expected strings below are written in it,
// so reordering these names breaks them.
const char* const kParts[] = {"node_magic_normal",
                              "node_magic_selected",
                              "sp_magic_add",
                              "sp_magic_count_frame",
                              "sp_lock",
                              "sp_free",
                              "button_magic_for_touch",
                              "sp_paopao"};

// Builds the button's node tree by hand: eight parts, three pictures below the normal part, a ring
// below the selected part, and the count label beside them.
class MagicButton : public tk::Fresh {
protected:
    void SetUp() override {
        tk::Fresh::SetUp();
        button = eng::Retained<eng::Node>(eng::Node::create());
        for (const char* part : kParts) {
            eng::Node* node = eng::Node::create();
            node->set_name(part);
            button.get()->add_child(node);
        }
        for (const char* picture : {"magic_gaming_hammer", "magic_gaming_bomb", "other"}) {
            eng::Node* node = eng::Node::create();
            node->set_name(picture);
            part("node_magic_normal")->add_child(node);
        }
        eng::Node* ring = eng::Node::create();
        ring->set_name("sp_selected");
        part("node_magic_selected")->add_child(ring);
        count = eng::Label::create_with_system_font("", "Arial", 12);
        count->set_name("label_magic_count");
        button.get()->add_child(count);
    }

    // Looks at direct children and goes no deeper, unlike PUI::of_find_by_name. It returns null
    // for a missing part.
    eng::Node* part(const std::string& name) const {
        for (eng::Node* child : button.get()->children()) {
            if (child->name() == name) return child;
        }
        return nullptr;
    }
    // The parts that show, in the order of kParts.
    std::string shown() const {
        // Needs all eight parts in place, as part() is used without a null check. The test that
        // removes the lock therefore does not call it.
        std::string text;
        for (const char* name : kParts) {
            if (part(name)->visible()) text += (text.empty() ? "" : ",") + std::string(name);
        }
        return text;
    }

    eng::Retained<eng::Node> button;
    // A plain pointer into the tree that button keeps alive.
    eng::Label* count = nullptr;
};

// Kind 1 swaps the normal part for the selected one and moves to z 9, or to 0 when not selected;
// kind 2 shows both parts, drops the count frame and leaves z alone. A lock hides the rest, apart
// from sp_paopao, which follows kind 1.
TEST_F(MagicButton, PartsFollowKindCountsAndFlags) {
    struct Case {
        const char* name;
        int kind;
        bool enabled;  // gaming_enabled for kind 1, select_enabled for kind 2
        bool selected;
        long own;
        long free;
        const char* shown;
        int z;
    };
    const Case cases[] = {
        {"in-level, owned", 1, true, false, 2, 0,
         "node_magic_normal,sp_magic_count_frame,button_magic_for_touch,sp_paopao", 0},
        {"in-level, free", 1, true, false, 0, 1,
         "node_magic_normal,sp_free,button_magic_for_touch,sp_paopao", 0},
        {"in-level, none left", 1, true, false, 0, 0,
         "node_magic_normal,sp_magic_add,button_magic_for_touch,sp_paopao", 0},
        {"in-level, selected", 1, true, true, 2, 0,
         "node_magic_selected,sp_magic_count_frame,button_magic_for_touch,sp_paopao", 9},
        {"in-level, locked", 1, false, false, 2, 0, "sp_lock,sp_paopao", 5},
        {"pre-level, owned", 2, true, false, 3, 0,
         "node_magic_normal,sp_magic_count_frame,button_magic_for_touch", 5},
        {"pre-level, none left", 2, true, false, 0, 0,
         "node_magic_normal,sp_magic_add,button_magic_for_touch", 5},
        {"pre-level, selected", 2, true, true, 3, 0,
         "node_magic_normal,node_magic_selected,button_magic_for_touch", 5},
        {"pre-level, locked", 2, false, false, 3, 0, "sp_lock", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting with everything visible makes the refresh hide what does not belong, and
        // nothing carries over from the case before. The z order of 5 stands for "not touched".
        for (eng::Node* child : button.get()->children()) child->set_visible(true);
        part("node_magic_selected")->children()[0]->set_visible(true);
        button.get()->set_local_z_order(5);
        TiloMagicOneCsb booster("hammer", 1200, 3, "clear one");
        booster.kind = c.kind;
        // Just the flag that fits the kind is set, so a refresh that read the other one would show
        // a lock.
        booster.gaming_enabled = c.kind == 1 && c.enabled;
        booster.select_enabled = c.kind == 2 && c.enabled;
        booster.selected = c.selected;
        booster.own_count = c.own;
        booster.free_count = c.free;
        booster.button = button.get();
        booster.of_set_gaming_state();
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(button.get()->local_z_order(), c.z);
        // The label carries the owned count even where its frame is hidden: the free case reads
        // "0".
        EXPECT_EQ(count->string(), std::to_string(c.own));
        if (c.kind == 1) {
            EXPECT_FALSE(part("node_magic_selected")->children()[0]->visible());
        }
    }
}

// The picture is found by name, "magic_gaming_" plus the booster's name, and its siblings are
// hidden.
TEST_F(MagicButton, InitShowsTheBoostersOwnPicture) {
    TiloMagicOneCsb bomb("bomb", 1500, 3, "clear cross region");
    bomb.button = button.get();
    bomb.of_init_gaming();
    std::vector<std::string> pictures;
    for (eng::Node* child : part("node_magic_normal")->children()) {
        if (child->visible()) pictures.push_back(child->name());
    }
    EXPECT_EQ(pictures, std::vector<std::string>{"magic_gaming_bomb"});
}

// The pre-level booster goes first, because the glow added by the other one would stay in the same
// tree and spoil the count of 1.
TEST_F(MagicButton, AnInLevelBoosterLoopsItsGlowUnderTheSelectedPartAPreLevelOneDoesNot) {
    eng::Node* selected = part("node_magic_selected");
    TiloMagicOneCsb before("beforesame", 1200, 3, "pre-level");
    before.kind = 2;
    before.button = button.get();
    before.of_init_gaming();
    EXPECT_EQ(selected->children().size(), 1u);  // only the ring

    TiloMagicOneCsb hammer("hammer", 1200, 3, "clear one");
    hammer.button = button.get();
    hammer.of_init_gaming();
    // Ends the test here if no glow was added, since children()[1] is read next.
    ASSERT_EQ(selected->children().size(), 2u);
    eng::Node* glow = selected->children()[1];
    EXPECT_EQ(glow->name(), "csbeffect_magic_hammer_selected");
    EXPECT_EQ(glow->local_z_order(), 1);
    EXPECT_FALSE(glow->running_actions().empty());  // the looping timeline
}

// A name held twice below the button: the refresh works on the first node a search by name
// finds (a nested one before a later sibling), and leaves the other alone; a missing part is
// skipped.
TEST_F(MagicButton, ARefreshUsesTheFirstNodeOfEachNameAndSkipsMissingOnes) {
    // The normal part is an earlier child of the button than the real count frame, so a search
    // that goes down before it goes on meets this nested node first.
    eng::Node* nested = eng::Node::create();
    nested->set_name("sp_magic_count_frame");
    part("node_magic_normal")->add_child(nested);
    button.get()->remove_child(part("sp_lock"));
    ASSERT_EQ(PUI::of_find_by_name(button.get(), "sp_magic_count_frame"), nested);

    eng::Node* later = part("sp_magic_count_frame");
    // Both start hidden, so the one that turns visible is the one the refresh found.
    nested->set_visible(false);
    later->set_visible(false);
    TiloMagicOneCsb hammer("hammer", 1200, 3, "clear one");
    hammer.own_count = 2;
    hammer.button = button.get();
    hammer.of_set_gaming_state();
    EXPECT_TRUE(nested->visible());
    EXPECT_FALSE(later->visible());
    EXPECT_EQ(count->string(), "2");

    // Shown again so that a refresh hiding this node as well would be noticed.
    later->set_visible(true);
    hammer.gaming_enabled = false;  // would show the missing lock
    hammer.of_set_gaming_state();
    EXPECT_FALSE(nested->visible());
    EXPECT_TRUE(later->visible());
    EXPECT_FALSE(part("button_magic_for_touch")->visible());
}

TEST_F(MagicButton, NothingHappensWithoutAButton) {
    TiloMagicOneCsb hammer("hammer", 1200, 3, "clear one");
    // Both calls must return early while the button is null. Fresh nodes are visible, so the full
    // list below means an untouched tree.
    hammer.of_init_gaming();
    hammer.of_set_gaming_state();
    EXPECT_EQ(shown(),
              "node_magic_normal,node_magic_selected,sp_magic_add,sp_magic_count_frame,"
              "sp_lock,sp_free,button_magic_for_touch,sp_paopao");
    EXPECT_EQ(count->string(), "");
}

}  // namespace
