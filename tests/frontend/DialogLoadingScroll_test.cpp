/*
 * Tests a screen cover whose visible part is a clip panel resized as a node scrolls. The request
 * text in g->pending_string gives a mode and a delay, and the mode selects the opening or the
 * closing layout. Once the delay has passed, the animation moves node_scroll, and each frame the
 * panel's height is set to 800 minus the node's y, held between 0 and 800. The opening cover
 * therefore ends with height 0 and the closing one with 800.
 */
#include "frontend/DialogLoadingScroll.h"

#include "foundation/PUI.h"
#include "frontend/ShopFixture.h"

#include <string>
#include <vector>

namespace {

TEST(LoadingScrollRules, TheRequestAndTheClipHeight) {
    struct Case {
        const char* text;
        const char* mode;
        float delay;
        const char* layout;
    };
    // The text after the comma is the delay in seconds. A missing delay or one that is not a
    // number, as in "open,abc", counts as 0, and an empty request falls back to the opening
    // layout.
    const Case cases[] = {
        {"", "", 0, DialogLoadingScroll::kOpenLayout},
        {"close,0.5", "close", 0.5f, DialogLoadingScroll::kCloseLayout},
        {"close", "close", 0, DialogLoadingScroll::kCloseLayout},
        {"Close,2", "Close", 2, DialogLoadingScroll::kOpenLayout},  // exactly "close" only
        {"open,abc", "open", 0, DialogLoadingScroll::kOpenLayout},
    };
    for (const Case& c : cases) {
        const loading_scroll_rules::Request request = loading_scroll_rules::parse_request(c.text);
        EXPECT_EQ(request.mode, c.mode) << c.text;
        EXPECT_FLOAT_EQ(request.delay, c.delay) << c.text;
        EXPECT_EQ(loading_scroll_rules::layout_of(request.mode), c.layout) << c.text;
    }
    // The height stays within the screen: -50 would give 850 and is cut to 800, while 900 would
    // give -100 and is raised to 0.
    const std::pair<float, float> heights[] = {
        {-50, 800}, {0, 800}, {400, 400}, {800, 0}, {900, 0}};
    for (const auto& h : heights)
        EXPECT_FLOAT_EQ(loading_scroll_rules::clip_height(h.first), h.second) << h.first;
}

class LoadingScrollTest : public tk::ShopFixture {
protected:
    DialogLoadingScroll* open(const std::string& request) {
        g->pending_string = request;
        dialog_ =
            eng::Retained<DialogLoadingScroll>(DialogLoadingScroll::make(layer(), 999, nullptr));
        return dialog_.get();
    }
    DialogLoadingScroll& dialog() { return *dialog_.get(); }
    // Reads the panel's present height, which changes only when a frame runs, so tests tick before
    // they compare it.
    float clip() { return dialog().panel_clip->content_size().height; }

private:
    eng::Retained<DialogLoadingScroll> dialog_;
};

TEST_F(LoadingScrollTest, TheLayoutsHoldTheScrollAndTheClip) {
    for (const char* layout : {DialogLoadingScroll::kOpenLayout, DialogLoadingScroll::kCloseLayout})
        EXPECT_EQ(missing_nodes(layout, {"node_scroll", "panel_clip"}), std::vector<std::string>{})
            << layout;
}

TEST_F(LoadingScrollTest, AnEmptyRequestOpensTheOpeningCoverAtOnce) {
    open("");
    EXPECT_EQ(dialog().layout_name, DialogLoadingScroll::kOpenLayout);
    EXPECT_EQ(g->pending_string, "");
    ASSERT_NE(dialog().layout_root, nullptr);
    EXPECT_FLOAT_EQ(dialog().layout_root->scale_x(), g->scale_x);
    EXPECT_FLOAT_EQ(dialog().layout_root->scale_y(), g->scale_y);
    EXPECT_EQ(dialog().root, nullptr);  // a close removes it at once
    tk::tick(1);
    EXPECT_FLOAT_EQ(clip(), loading_scroll_rules::clip_height(dialog().node_scroll->position_y()));
    // Together with the frame above this makes 71 frames, enough for the opening animation to
    // reach its end.
    tk::tick(70);  // the scroll node has gone up to 800: nothing above it is left
    EXPECT_FLOAT_EQ(dialog().node_scroll->position_y(), 800);
    EXPECT_FLOAT_EQ(clip(), 0);
}

TEST_F(LoadingScrollTest, TheClipFollowsTheScrollNodeEachFrame) {
    open("");
    tk::tick(1);
    for (const std::pair<float, float>& at :
         {std::pair<float, float>{0, 800}, {400, 400}, {800, 0}}) {
        // Actions on the node and on the layout root are both stopped, since a running animation
        // could move the node away from the y set below before the clip is sized.
        dialog().node_scroll->stop_all_actions();
        dialog().layout_root->stop_all_actions();
        dialog().node_scroll->set_position_y(at.first);
        tk::tick(1);
        EXPECT_FLOAT_EQ(clip(), at.second) << at.first;
    }
}

TEST_F(LoadingScrollTest, TheClosingCoverWaitsForItsDelay) {
    open("close,0.5");
    EXPECT_EQ(dialog().layout_name, DialogLoadingScroll::kCloseLayout);
    // 123 serves as a marker. The node stands at 800, for which the rule gives 0, so a height
    // still at 123 proves that no sizing has run.
    dialog().panel_clip->set_content_size(eng::Size(480, 123));
    // Half a second is 30 frames, so frame 29 is still inside the delay and the two frames after
    // it lead past its end.
    tk::tick(29);
    EXPECT_FLOAT_EQ(clip(), 123);  // no sizing before the animation starts
    EXPECT_FLOAT_EQ(dialog().node_scroll->position_y(), 800);  // the first frame shown
    tk::tick(2);
    EXPECT_FLOAT_EQ(clip(), loading_scroll_rules::clip_height(dialog().node_scroll->position_y()));
    tk::tick(70);
    // The closing scroll runs the other way, from 800 down to 0 or below, and leaves the panel at
    // full height.
    EXPECT_FLOAT_EQ(clip(), 800);
    EXPECT_TRUE(dialog().running());  // it never closes itself
}

}  // namespace
