/*
 * Checks what an offscreen canvas draws and saves: the PNG it writes, the file names and sizes it
 * refuses, and the pixels a small node tree leaves. Drawing happens between begin_with_clear() and
 * end(), with visit() walking a tree in between. The result is read with pixel_at() or from the
 * file saved in the stage's writable folder. Calls are also noted in records(), which the tests
 * compare as text.
 */
#include "engine/OffscreenCanvas.h"

#include "engine/DrawNode.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "support/PngPixels.h"
#include "testkit/Stage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using eng::Color4B;
using eng::Color4F;
using eng::DrawNode;
using eng::OffscreenCanvas;
using eng::Vec2;
using tk::rgba;

class OffscreenCanvasTest : public tk::Stage {
protected:
    // The name is relative to the writable folder, as in save_to_file(), so one string serves to
    // save and to read back.
    tk::PngPixels saved(const std::string& name) {
        return tk::read_png_pixels(tk::read_file(writable() + name));
    }
};

TEST_F(OffscreenCanvasTest, ASavedCanvasIsAnRgbaPngOfItsSizeTransparentWhereNothingIsDrawn) {
    struct Case {
        int width, height;
    };
    // The last one needs more than one stored deflate block.
    const Case cases[] = {{1, 1}, {3, 2}, {200, 100}};
    // For 200 x 100 the raw data is 100 rows of 1 filter byte and 800 colour bytes, 80100 in all,
    // while a stored block takes at most 65535.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        OffscreenCanvas* canvas = OffscreenCanvas::create(c.width, c.height);
        ASSERT_NE(canvas, nullptr);
        DrawNode* draw = DrawNode::create();
        // The centre of pixel (0, 0) lies exactly on the slanted edge, since 0.5 + 0.5 = 1, and
        // the pixel has to count as covered.
        draw->draw_triangle(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Color4F(1, 0, 0, 1));
        canvas->begin_with_clear(Color4F(0, 0, 0, 0));
        canvas->visit(draw);
        canvas->end();
        // Nothing in the test makes the folders shots/deep, so saving has to.
        ASSERT_TRUE(canvas->save_to_file("shots/deep/one.png"));
        const std::string bytes = tk::read_file(writable() + "shots/deep/one.png");
        EXPECT_EQ(eng::Image::png_size(bytes), eng::Size(c.width, c.height));
        const tk::PngPixels png = tk::read_png_pixels(bytes);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.at(0, 0), rgba(255, 0, 0, 255));
        // In the 1 x 1 canvas the far corner is the drawn pixel itself; in the larger ones it is
        // untouched and must be zero in all four channels.
        EXPECT_EQ(png.at(c.width - 1, c.height - 1), c.width == 1 ? rgba(255, 0, 0, 255) : 0u);
    }
    EXPECT_EQ(OffscreenCanvas::create(4, 4)->records().size(), 0u);
}

TEST_F(OffscreenCanvasTest, ANameThatLeavesTheWritableFolderIsRefused) {
    struct Case {
        const char* name;
        bool saved;
    };
    const std::string outside = writable() + "x.png";  // absolute, even when it points inside
    // What counts is where a name leads, not whether it has dots: "..x.png" is an ordinary file
    // name, while "a/../../x.png" climbs one step more than it went down. Names that end at a
    // folder, such as "a/.." and "dir/", are refused too.
    const Case cases[] = {
        {"", false},       {"../x.png", false}, {"a/../../x.png", false},
        {"a/..", false},   {"dir/", false},     {outside.c_str(), false},
        {"..x.png", true}, {"a/b/c.png", true}, {"./d.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenCanvas* canvas = OffscreenCanvas::create(2, 2);
        EXPECT_EQ(canvas->save_to_file(c.name), c.saved);
        // The attempt is noted with the name as given, whether it was refused or not.
        EXPECT_EQ(canvas->records().back(), std::string("save ") + c.name);
        if (c.saved) {
            EXPECT_TRUE(saved(c.name).ok);
        }
    }
    // A refusal must leave nothing on disk, not even a folder made before the name was turned
    // down.
    EXPECT_FALSE(std::filesystem::exists(writable() + "x.png"));
    EXPECT_FALSE(std::filesystem::exists(writable() + "dir"));
}

TEST_F(OffscreenCanvasTest, AFailedWriteIsReportedAndTooLargeOrEmptyCanvasesAreRefused) {
    OffscreenCanvas* canvas = OffscreenCanvas::create(2, 2);
    // Name and size are good here, so the failure can come only from the write itself.
    eng::FileUtils::fail_next_writes(1);
    EXPECT_FALSE(canvas->save_to_file("full.png"));
    EXPECT_FALSE(std::filesystem::exists(writable() + "full.png"));
    EXPECT_EQ(OffscreenCanvas::create(0, 5), nullptr);
    EXPECT_EQ(OffscreenCanvas::create(5, -1), nullptr);
    // The limit is inclusive: kMaxSide is allowed and one more is not.
    EXPECT_EQ(OffscreenCanvas::create(OffscreenCanvas::kMaxSide + 1, 1), nullptr);
    EXPECT_NE(OffscreenCanvas::create(OffscreenCanvas::kMaxSide, 1), nullptr);
}

TEST_F(OffscreenCanvasTest, DrawNodesAreDrawnThroughTheirTransformsInDrawingOrder) {
    OffscreenCanvas* canvas = OffscreenCanvas::create(20, 20);
    eng::Node* root = eng::Node::create();
    root->set_position(4, 2);
    root->setScale(2);
    // A blue square 0..3 scaled to 0..6 and moved to (4, 2): pixels 4..9 x 2..7.
    DrawNode* square = DrawNode::create();
    square->draw_solid_rect(Vec2(0, 0), Vec2(3, 3), Color4F(0, 0, 1, 1));
    root->add_child(square, 1);
    // Below the square (z -1, added later): covered by it where they overlap.
    DrawNode* under = DrawNode::create();
    // Scaled and moved, this strip covers pixels 4..13 x 2..3. The square hides columns 4..9, and
    // the rest stays green, which (12, 3) checks.
    under->draw_solid_poly({Vec2(0, 0), Vec2(5, 0), Vec2(5, 1), Vec2(0, 1)}, Color4F(0, 1, 0, 1));
    root->add_child(under, -1);
    // Half transparent over the square, a polygon of four points: blended once everywhere,
    // the fan's inner edge too.
    DrawNode* veil = DrawNode::create();
    // The veil covers pixels 4..5 x 2..3. Half red over full blue gives 0.5 * 255 = 127.5, rounded
    // to 128, in both channels. A pixel painted by both triangles of the fan would come out
    // redder, near 191.
    veil->draw_polygon({Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}, Color4F(1, 0, 0, 0.5f), 1,
                       Color4F(0, 0, 0, 1));
    root->add_child(veil, 2);
    DrawNode* hidden = DrawNode::create();
    // If it were drawn, this white square would lie on top of every pixel checked below.
    hidden->draw_solid_rect(Vec2(0, 0), Vec2(10, 10), Color4F(1, 1, 1, 1));
    hidden->set_visible(false);
    root->add_child(hidden, 3);
    canvas->begin_with_clear(Color4F(0, 0, 0, 0));
    canvas->visit(root);
    canvas->end();
    struct Case {
        int x, y;
        Color4B want;
        const char* what;
    };
    // The blue square reaches from 4 to 10 across and from 2 to 8 up, so (9, 7) is the last pixel
    // inside and (10, 7) the first beyond its right edge.
    const Case cases[] = {
        {5, 5, Color4B(0, 0, 255, 255), "the square"},
        {9, 7, Color4B(0, 0, 255, 255), "its far corner"},
        {10, 7, Color4B(0, 0, 0, 0), "just outside it"},
        {12, 3, Color4B(0, 255, 0, 255), "the green strip beside the square"},
        {4, 2, Color4B(128, 0, 128, 255), "the veil over the square, lower left"},
        {5, 3, Color4B(128, 0, 128, 255), "the veil across the fan's inner edge"},
        {15, 15, Color4B(0, 0, 0, 0), "nothing (the hidden node)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Color4B got = canvas->pixel_at(c.x, c.y);
        EXPECT_EQ(got, c.want) << int(got.r) << " " << int(got.g) << " " << int(got.b) << " "
                               << int(got.a);
    }
    // A visit is noted once, for the node it starts from, and not for the children.
    EXPECT_EQ(canvas->records(),
              (std::vector<std::string>{"begin", "clear 0 0 0 0", "visit Node", "end"}));
}

}  // namespace
