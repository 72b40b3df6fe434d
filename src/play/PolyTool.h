#pragma once
// A developer tool for pictures made of coloured triangles: it reads the triangles of a picture
// from an SVG file (a fixed subset, found by text search), moves and scales them to the picture's
// PNG, and writes into the writable directory one PNG per triangle (drawn through an off-screen
// canvas, one every 0.05 s) and a positions file that PolyEffect reads. The atlases of the
// triangle PNGs are packed outside the system. The home screen keeps one as a member; nothing
// runs it in play. A plain object with one owner.
//
// For a base path B (B.svg, B.offset, B.png) with the name N (the last component of B) and T
// triangles, the output is N/k/N_i.png for i from 0 to T - 1 with k = i / 300, and
// N/N.positions; the positions file lists the atlases "poly/N/N_k_texture.plist".

#include "engine/Color.h"
#include "engine/Geometry.h"

#include <array>
#include <string>
#include <vector>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// One triangle of the tool.
struct PolyToolOne {
    // The corners; after normalisation relative to `center`.
    std::array<eng::Vec2, 3> vertices;
    // The centre of the triangle's bounding box in picture coordinates, and the box's size.
    eng::Vec2 center;
    eng::Size size;
    // Fill colour, white until parsed.
    eng::Color4F color;
};

// The text after the last "/" of a path: the whole text without one, "" when it ends with "/".
std::string pubfun_get_file_name_by_path(const std::string& path);

class PolyTool {
public:
    // The current picture's path without extension.
    std::string base_path;
    std::vector<PolyToolOne> triangles;
    // The whole picture's size.
    eng::Size size;
    // Added to every centre when writing.
    eng::Vec2 offset;

    static constexpr int kPerAtlas = 300;
    static constexpr float kStepSeconds = 0.05f;
    // The numeric tag of the batch's timed steps on its node.
    static constexpr int kBatchTag = 77140;
    static const char* const kLineFrame;  // "poly_line.png"

    PolyTool();
    // Stops a batch still running, so no step comes after the tool has gone.
    ~PolyTool();
    PolyTool(const PolyTool&) = delete;
    PolyTool& operator=(const PolyTool&) = delete;

    // The batch, one step per call. With `start`, or once every triangle of the picture is
    // written, the next base path is loaded (nothing when none is left) and the batch goes on
    // 0.05 s later with triangle 0. Otherwise triangle i is written (the positions file too
    // before triangle 0) and the batch goes on with i + 1 0.05 s later. A picture whose name is
    // not a plain file name writes nothing; a failed write is logged.
    void of_save_triangle_png(eng::Node* node, int index, std::vector<std::string> bases,
                              bool start);

    // Replaces the triangles by those of the SVG file, then normalises them; true.
    bool of_load_data_by_svg_xml(const std::string& svg_path);
    // Sets r, g and b to the mean stop colour of the class's gradient, when there is one.
    static void of_get_color_from_gradient(const std::string& svg, const std::string& class_name,
                                           eng::Color4F& color);
    // One triangle from the first three "x,y" points of the text (y negated) and a six-digit
    // colour (upper-case hexadecimal; any other character reads as 0).
    static PolyToolOne of_parse_points_color(const std::string& points, const std::string& color);
    // Moves the picture's lower-left corner to (0, 0) and stores each triangle relative to the
    // centre of its bounding box.
    void of_reset_position();
    // The offset from the tagged record "offset" ("x,y"); (0, 0) when missing or malformed; true.
    bool of_load_offset(const std::string& offset_path);
    // Scales every vertex, centre and triangle box to the content size of the picture's PNG,
    // which becomes `size`; nothing when the PNG cannot be read.
    void of_reset_size_by_png();
    // The edge line of PolyEffect's drawing from a to b: a sprite of "poly_line.png" in the node
    // at z-order 100, stretched over the distance, half as thick, tinted. Null when the frame
    // cannot be used.
    static eng::Sprite* of_draw_line_use_png(eng::Node* node, const eng::Vec2& a,
                                             const eng::Vec2& b, const eng::Color4F& color);

    // The positions file's text for the current picture (CR LF line ends).
    std::string of_positions_text() const;
    // Where triangle i of the current picture goes, relative to the writable directory.
    std::string of_triangle_png_name(int index) const;

private:
    void write_positions();
    void write_triangle(int index);
    void step_later(eng::Node* node, int index, std::vector<std::string> bases);

    eng::Node* batch_node_ = nullptr;  // retained while a batch runs on it
};
