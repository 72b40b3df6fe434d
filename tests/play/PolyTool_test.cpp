/*
 * Tests a tool that turns an SVG of triangles into a positions file and one PNG per triangle. The
 * early tests take the stages apart: splitting the name, reading points and colours, scaling to
 * the PNG's size and reading the offset. The later ones run the whole batch, which works in timed
 * steps, and inspect the files it leaves in the writable folder. One of them loads the written
 * positions into the effect that reads them, so the two sides must agree on the format. The last
 * tests cover refused names, failing writes, the edge line and a tool destroyed in mid-batch.
 */
#include "play/PolyTool.h"

#include "engine/FileUtils.h"
#include "engine/Journal.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "play/PolyEffect.h"
#include "standin/OwnAssets.h"
#include "support/PngPixels.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using eng::Vec2;
using tk::rgba;

// An SVG of polygons, each a class, its points and its style rule.
struct Polygon {
    // The style holds the braces as well, as in {fill:#FF8000;}, since it is put straight after
    // the class name.
    std::string class_name, points, style;
};

// The extra text goes between the style block and the polygons; the colour test uses it for a
// gradient. Polygons that share a class repeat its rule.
std::string svg_of(const std::vector<Polygon>& polygons, const std::string& extra = "") {
    std::string style, body;
    for (const Polygon& p : polygons) {
        style += "." + p.class_name + p.style + "\n";
        // Keep this exact form: the damaged elements in pic/b.svg further down, one with no slash
        // and one with a space before it, give no triangle.
        body += "<polygon class=\"" + p.class_name + "\" points=\"" + p.points + "\"/>\n";
    }
    return "<svg><style type=\"text/css\">\n" + style + "</style>\n" + extra + body + "</svg>\n";
}

class PolyToolTest : public tk::OwnAssets {
protected:
    void SetUp() override {
        OwnAssets::SetUp();
        layer_ = eng::Layer::create();
        scene()->add_child(layer_);
    }
    // A picture under pic/NAME: its SVG, offset file and PNG of the given size.
    void put_picture(const std::string& name, const std::string& svg, const std::string& offset,
                     unsigned png_width, unsigned png_height) {
        put("pic/" + name + ".svg", svg);
        // An empty offset writes no file, which the tool reads as an offset of (0, 0).
        if (!offset.empty()) put("pic/" + name + ".offset", offset);
        put("pic/" + name + ".png", tk::png_bytes(png_width, png_height));
    }
    // Names are relative to the writable folder, where the batch puts its output, and not to the
    // assets it reads.
    std::string written(const std::string& name) { return tk::read_file(writable() + name); }
    bool exists(const std::string& name) { return std::filesystem::exists(writable() + name); }
    // Runs the batch over the base paths until it stops (one step per 0.05 s).
    void run_batch(const std::vector<std::string>& bases) {
        tool_.of_save_triangle_png(layer_, 0, bases, true);
        // The number is a limit on the ticks, so a batch that never stopped would end the test and
        // not hang it.
        tk::run_until_idle(100000);
    }

    eng::Layer* layer_ = nullptr;
    // Has to outlive the batch, because destroying the tool stops its steps, as the last test
    // shows.
    PolyTool tool_;
};

// The function merely splits: an empty name and ".." come back as they are, and turning them down
// is left to the batch.
TEST_F(PolyToolTest, TheFileNameIsWhatFollowsTheLastSlash) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"poly/heart/heart", "heart"},
                 {"heart", "heart"},
                 {"/heart", "heart"},
                 {"poly/", ""},
                 {"", ""},
                 {"a/..", ".."}};
    for (const auto& c : cases) EXPECT_EQ(pubfun_get_file_name_by_path(c.path), c.name) << c.path;
}

TEST_F(PolyToolTest, PointsAndColoursAreReadFromTheSvgSubset) {
    // The two stops are pure red and pure blue, so their mean is (0.5, 0, 0.5), the colour the
    // gradient case expects.
    const std::string gradient =
        "<linearGradient id=\"SVGID_1_\"><stop offset=\"0\" style=\"stop-color:#FF0000\"/>"
        "<stop offset=\"1\" style=\"stop-color:#0000FF\"/></linearGradient>\n";
    struct Case {
        const char* what;
        std::vector<Polygon> polygons;
        size_t triangles;
        eng::Color4F color;  // of the first triangle
    };
    const Case cases[] = {
        {"an upper-case fill",
         {{"st0", "0,0 10,0 0,10", "{fill:#FF8000;}"}},
         1,
         eng::Color4F(1, 128 / 255.0f, 0, 1)},
        {"a lower-case red reads as black",
         {{"st0", "0,0 10,0 0,10", "{fill:#ff0000;}"}},
         1,
         eng::Color4F(0, 0, 0, 1)},
        {"a gradient's mean stop colour",
         {{"st1", "0,0 10,0 0,10", "{fill:url(#SVGID_1_);}"}},
         1,
         eng::Color4F(0.5f, 0, 0.5f, 1)},
        {"no fill and no gradient: black",
         {{"st2", "0,0 10,0 0,10", "{stroke:#FFFFFF;}"}},
         1,
         eng::Color4F(0, 0, 0, 1)},
        {"a polygon of two points is no triangle",
         {{"st0", "0,0 10,0", "{fill:#FFFFFF;}"}, {"st3", "0,0 5,0 0,5", "{fill:#00FF00;}"}},
         1,
         eng::Color4F(0, 1, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file is rewritten for each case and loaded by the same tool, so the count below
        // also shows that a load replaces the earlier triangles.
        put("pic/a.svg", svg_of(c.polygons, gradient));
        ASSERT_TRUE(tool_.of_load_data_by_svg_xml("pic/a.svg"));
        ASSERT_EQ(tool_.triangles.size(), c.triangles);
        // In the two-point case this is the green polygon: the rejected one before it leaves no
        // empty entry behind.
        const eng::Color4F& got = tool_.triangles[0].color;
        EXPECT_NEAR(got.r, c.color.r, 1e-6);
        EXPECT_NEAR(got.g, c.color.g, 1e-6);
        EXPECT_NEAR(got.b, c.color.b, 1e-6);
        EXPECT_EQ(got.a, 1);
    }

    // Entries that do not split into two parts are skipped; y is negated.
    const PolyToolOne one = PolyTool::of_parse_points_color("1,2,3 4,5 x 6,7 8,9 10,11", "0A0B0C");
    EXPECT_EQ(one.vertices[0], Vec2(4, -5));
    EXPECT_EQ(one.vertices[1], Vec2(6, -7));
    // The first three usable pairs are the corners; the fourth, 10,11, is left unused.
    EXPECT_EQ(one.vertices[2], Vec2(8, -9));
    // The colour is given here as bare hex digits without the #: 0A is 10 and 0C is 12, each over
    // 255.
    EXPECT_NEAR(one.color.r, 10 / 255.0f, 1e-6);
    EXPECT_NEAR(one.color.b, 12 / 255.0f, 1e-6);

    // A damaged polygon element is not one; a missing file gives no triangles and zero size.
    put("pic/b.svg",
        "<polygon class=\"st0\" points=\"0,0 1,0 0,1\">"
        "<polygon class=\"st0\" points=\"0,0 1,0 0,1\" />");
    tool_.of_load_data_by_svg_xml("pic/b.svg");
    // The tool still held a triangle from the last case, so an empty list means the load cleared
    // it.
    EXPECT_TRUE(tool_.triangles.empty());
    tool_.of_load_data_by_svg_xml("pic/none.svg");
    EXPECT_TRUE(tool_.triangles.empty());
    EXPECT_EQ(tool_.size, eng::Size());
}

TEST_F(PolyToolTest, TrianglesAreNormalisedAndScaledToThePicture) {
    put("pic/a.svg", svg_of({{"st0", "10,-20 30,-20 10,-40", "{fill:#FFFFFF;}"},
                             {"st0", "30,-20 50,-60 30,-60", "{fill:#FFFFFF;}"}}));
    tool_.of_load_data_by_svg_xml("pic/a.svg");
    ASSERT_EQ(tool_.triangles.size(), 2u);
    // y negated: the picture spans x 10..50 and y 20..60, moved to the origin.
    EXPECT_EQ(tool_.size, eng::Size(40, 40));
    // The first triangle becomes (0, 0), (20, 0), (0, 20) after the move. Its centre is the middle
    // of its bounding box and not the mean of its corners, and its corners are kept relative to
    // that centre: (0, 0) - (10, 10) = (-10, -10).
    EXPECT_EQ(tool_.triangles[0].center, Vec2(10, 10));
    EXPECT_EQ(tool_.triangles[0].size, eng::Size(20, 20));
    EXPECT_EQ(tool_.triangles[0].vertices[0], Vec2(-10, -10));
    EXPECT_EQ(tool_.triangles[1].center, Vec2(30, 20));
    EXPECT_EQ(tool_.triangles[1].size, eng::Size(20, 40));
    // The corner 50,-60 is (50, 60) negated and (40, 40) after the move; less the centre (30, 20)
    // that is (10, 20).
    EXPECT_EQ(tool_.triangles[1].vertices[1], Vec2(10, 20));

    put("pic/a.png", tk::png_bytes(80, 20));
    // The picture is looked up as the base path plus .png, so this must be set before the reset.
    tool_.base_path = "pic/a";
    tool_.of_reset_size_by_png();
    // The axes scale apart: x by 80 / 40 = 2 and y by 20 / 40 = 0.5, which takes the centre (30,
    // 20) to (60, 10) and the corner (10, 20) to (20, 10).
    EXPECT_EQ(tool_.size, eng::Size(80, 20));
    // Each triangle's box scales with its corners.
    EXPECT_EQ(tool_.triangles[1].center, Vec2(60, 10));
    EXPECT_EQ(tool_.triangles[1].size, eng::Size(40, 20));
    EXPECT_EQ(tool_.triangles[1].vertices[1], Vec2(20, 10));
    // Without a readable picture the scale stays.
    tool_.base_path = "pic/none";
    tool_.of_reset_size_by_png();
    EXPECT_EQ(tool_.size, eng::Size(80, 20));
}

TEST_F(PolyToolTest, TheOffsetIsTwoNumbersOrNothing) {
    const struct {
        const char* text;
        Vec2 offset;
    } cases[] = {
        {"[offset]12.5,-4[offset]\r\n", Vec2(12.5f, -4)},
        {"[offset] 1 , 2 [offset]", Vec2(1, 2)},
        {"[offset]1,[offset]", Vec2(0, 0)},  // two characters
        {"[offset]1,2,3[offset]", Vec2(0, 0)},
        {"[offset]12[offset]", Vec2(0, 0)},
        {"[other]1,2[other]", Vec2(0, 0)},
        {"[offset]inf,nan[offset]", Vec2(0, 0)},
    };
    for (const auto& c : cases) {
        put("pic/a.offset", c.text);
        // A value no case expects, so that bad text has to set the offset to zero and cannot pass
        // by leaving it alone.
        tool_.offset = Vec2(99, 99);
        // Malformed text still counts as loaded; the result tells that the file was read and not
        // that it held two numbers.
        EXPECT_TRUE(tool_.of_load_offset("pic/a.offset"));
        EXPECT_EQ(tool_.offset, c.offset) << c.text;
    }
    // The offset may still hold a value from an earlier file, so a missing one has to reset it
    // too.
    tool_.of_load_offset("pic/none.offset");
    EXPECT_EQ(tool_.offset, Vec2(0, 0));
}

TEST_F(PolyToolTest, TheBatchWritesThePositionsFileAndOnePngPerTriangleInItsColour) {
    put_picture("heart", svg_of({{"st0", "0,0 10,0 0,10", "{fill:#FF8000;}"}}),
                "[offset]3,4[offset]", 20, 20);
    run_batch({"pic/heart"});
    // The triangle line is centre plus offset, colour, corners. The 10 x 10 triangle doubles to 20
    // x 20, its centre (10, 10) plus (3, 4) gives 13,14, and the corners are counted from the
    // box's lower left: 0,20 then 20,20 then 0,0. The atlas path starts with poly/ although the
    // source lies under pic/.
    EXPECT_EQ(written("heart/heart.positions"),
              "[size_all]20,20[size_all]\r\n"
              "\r\n"
              "[textures]\r\npoly/heart/heart_0_texture.plist\r\n[textures]\r\n"
              "[positions]\r\n13,14,255,128,0,0,20,20,20,0,0\r\n[positions]\r\n");
    // Corners (0, 20), (20, 20), (0, 0): the upper-left half of a 20 x 20 picture.
    const tk::PngPixels png = tk::read_png_pixels(written("heart/0/heart_0.png"));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 20u);
    EXPECT_EQ(png.height, 20u);
    // The filled half is where y is greater than x, so (1, 18) and (2, 10) carry the colour and
    // (18, 1) stays fully transparent.
    EXPECT_EQ(png.at(1, 18), rgba(255, 128, 0, 255));
    EXPECT_EQ(png.at(2, 10), rgba(255, 128, 0, 255));
    EXPECT_EQ(png.at(18, 1), 0u);
    // The batch left its last drawing on the node, and nothing else.
    EXPECT_EQ(layer_->child_count(), 1u);
}

TEST_F(PolyToolTest, ThreeHundredAndOneTrianglesGiveTwoAtlasesAndFoldersZeroAndOne) {
    std::vector<Polygon> polygons;
    // An atlas and a folder take 300 triangles, so 301 is the smallest count that opens a second
    // of each: index 299 goes to folder 0 and index 300 to folder 1.
    for (int i = 0; i < 301; ++i) {
        const std::string x = std::to_string(i * 4);
        polygons.push_back(
            {"st0", x + ",0 " + std::to_string(i * 4 + 2) + ",0 " + x + ",2", "{fill:#00FF00;}"});
    }
    // The last triangle spans x 1200 to 1202, so a 1202 x 2 picture keeps the scale at 1 and the
    // coordinates can be read off directly.
    put_picture("many", svg_of(polygons), "", 1202, 2);
    run_batch({"pic/many"});
    const std::string positions = written("many/many.positions");
    EXPECT_NE(positions.find("[textures]\r\npoly/many/many_0_texture.plist\r\n"
                             "poly/many/many_1_texture.plist\r\n[textures]"),
              std::string::npos);
    EXPECT_TRUE(exists("many/0/many_0.png"));
    EXPECT_TRUE(exists("many/0/many_299.png"));
    EXPECT_TRUE(exists("many/1/many_300.png"));
    EXPECT_FALSE(exists("many/1/many_299.png"));
    EXPECT_FALSE(exists("many/0/many_300.png"));
    // Counting the whole tree catches a picture written twice or under an unexpected name, which
    // the single checks above would miss.
    size_t pngs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(writable() + "many"))
        if (entry.path().extension() == ".png") ++pngs;
    EXPECT_EQ(pngs, 301u);

    // What the tool writes, the effect reads: 301 triangles in order, the two atlases.
    PolyEffect effect(writable() + "many/many");
    ASSERT_EQ(effect.triangles.size(), 301u);
    EXPECT_EQ(effect.triangles[300].frame_name, "many_300.png");
    // Triangle 300 has the box 1200..1202 by 0..2 and no offset, so its position is the middle,
    // (1201, 1).
    EXPECT_EQ(effect.triangles[300].position, Vec2(1201, 1));
    EXPECT_EQ(effect.triangles[300].color, eng::Color3B(0, 255, 0));
    // The third corner, 1200,2 in the SVG, has the smallest y once negated and so lands in the
    // lower left of the box.
    EXPECT_EQ(effect.triangles[300].vertices[2], Vec2(0, 0));
    EXPECT_EQ(effect.size, eng::Size(1202, 2));
    EXPECT_EQ(effect.atlases, (std::vector<std::string>{"poly/many/many_0_texture.plist",
                                                        "poly/many/many_1_texture.plist"}));
}

TEST_F(PolyToolTest, TheBatchTakesAStepEveryFiftiethOfASecondPictureAfterPicture) {
    const std::string two = svg_of(
        {{"st0", "0,0 4,0 0,4", "{fill:#FFFFFF;}"}, {"st0", "4,0 8,0 4,4", "{fill:#FFFFFF;}"}});
    put_picture("one", two, "", 8, 4);
    put_picture("two", two, "", 8, 4);
    tool_.of_save_triangle_png(layer_, 0, {"pic/one", "pic/two"}, true);
    // The first picture is loaded inside the call, before a tick has passed; the timed steps begin
    // with its output.
    EXPECT_EQ(tool_.base_path, "pic/one");  // loaded at once
    // A step comes every three ticks. Ticks 3 and 6 write the two triangles, tick 9 loads the next
    // picture, and ticks 12 and 15 write that one's triangles.
    tk::tick(2);
    EXPECT_FALSE(exists("one/one.positions"));
    tk::tick(1);  // 0.05 s: the positions and triangle 0
    EXPECT_TRUE(exists("one/one.positions"));
    EXPECT_TRUE(exists("one/0/one_0.png"));
    tk::tick(2);
    EXPECT_FALSE(exists("one/0/one_1.png"));
    tk::tick(1);
    EXPECT_TRUE(exists("one/0/one_1.png"));
    // Moving on to the next picture takes a step of its own, in which no triangle is written.
    tk::tick(3);  // the next picture is loaded
    EXPECT_EQ(tool_.base_path, "pic/two");
    tk::tick(6);
    EXPECT_TRUE(exists("two/0/two_1.png"));
    // A first run still finds work, since the batch needs a further step to notice that the list
    // is finished; the second finds none.
    EXPECT_GT(tk::run_until_idle(100), 0);
    EXPECT_EQ(tk::run_until_idle(100), 0);  // stopped
}

TEST_F(PolyToolTest, ANameThatIsNoPlainFileNameWritesNothingAndFailedWritesAreLogged) {
    const std::string svg = svg_of({{"st0", "0,0 4,0 0,4", "{fill:#FFFFFF;}"}});
    // "pic/" has an empty name, "pic/.." the name "..": their files exist all the same.
    put("pic/.svg", svg);
    put("pic/...svg", svg);
    put_picture("good", svg, "", 4, 4);
    // The good picture comes last, so its files show that a refused name is passed over and does
    // not end the batch.
    run_batch({"pic/", "pic/..", "pic/good"});
    EXPECT_TRUE(exists("good/good.positions"));
    EXPECT_TRUE(exists("good/0/good_0.png"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(writable()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // The assets folder comes from the fixture; beside it there may be just the good picture's
    // folder.
    EXPECT_EQ(left, (std::vector<std::string>{"assets", "good"}));
    EXPECT_FALSE(std::filesystem::exists(writable() + "../.positions"));
    size_t refused = 0;
    // Comparing the position with 0 asks for a line that begins with this text and not one that
    // merely holds it.
    for (const std::string& line : eng::Journal::texts("log"))
        if (line.find("W/PolyTool: refused the picture name") == 0) ++refused;
    EXPECT_EQ(refused, 2u);

    // Written again from scratch (a save that would change nothing writes nothing), with the
    // writes failing.
    std::filesystem::remove_all(writable() + "good");
    // The picture has one triangle, so its two writes are the positions file and one PNG, and both
    // fail. The second log line shows that the batch goes on after the first failure.
    eng::FileUtils::fail_next_writes(2);
    run_batch({"pic/good"});
    const std::vector<std::string> logs = eng::Journal::texts("log");
    EXPECT_NE(
        std::find(logs.begin(), logs.end(), "W/PolyTool: could not write good/good.positions"),
        logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "W/PolyTool: could not write good/0/good_0.png"),
              logs.end());
}

TEST_F(PolyToolTest, TheEdgeLineIsStretchedTurnedAndTinted) {
    eng::SpriteFrameCache::add(PolyTool::kLineFrame, "tex/line.png", eng::Rect(0, 0, 10, 4));
    eng::Sprite* line = PolyTool::of_draw_line_use_png(layer_, Vec2(5, 5), Vec2(5, 35),
                                                       eng::Color4F(1, 0, 0.5f, 1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->parent(), layer_);
    EXPECT_EQ(line->local_z_order(), 100);
    EXPECT_EQ(line->position(), Vec2(5, 5));
    // The anchor is the middle of the left end, so stretching and turning leave the line's start
    // on the first point.
    EXPECT_EQ(line->anchor_point(), Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(line->rotation(), -90);  // straight up: a quarter turn anticlockwise
    // The line is 30 long and the frame 10 wide, so the stretch is 3. The 4-pixel height at 0.5
    // makes it 2 thick.
    EXPECT_FLOAT_EQ(line->scale_x(), 3);
    EXPECT_FLOAT_EQ(line->scale_y(), 0.5f);
    // The half blue part is 127.5 of 255 and is rounded up to 128, not cut to 127.
    EXPECT_EQ(line->color(), eng::Color3B(255, 0, 128));
}

TEST_F(PolyToolTest, ATrashedToolTakesNoFurtherStep) {
    put_picture("one", svg_of({{"st0", "0,0 4,0 0,4", "{fill:#FFFFFF;}"}}), "", 4, 4);
    {
        PolyTool tool;
        tool.of_save_triangle_png(layer_, 0, {"pic/one"}, true);
        // One tick is short of the three a step needs, so the tool is destroyed with its first
        // step still waiting.
        tk::tick(1);
    }
    // Zero ticks means that nothing is scheduled any more, so the destroyed tool has taken its
    // waiting step with it.
    EXPECT_EQ(tk::run_until_idle(100), 0);
    EXPECT_FALSE(exists("one/one.positions"));
}

}  // namespace
