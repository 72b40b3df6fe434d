#pragma once
// An off-screen canvas of a pixel size that nodes are drawn into and saved from as a PNG. It
// records what was asked of it, in order ("begin", "clear r g b a", "visit Type \"name\"", "end",
// "save file"), so a test can check it, and it keeps RGBA pixels, transparent until something is
// drawn. Of what a node tree holds only the solid shapes of draw nodes are drawn (triangles,
// solid polygons, the fill of polygons, solid rectangles), blended over what is there; pictures
// are not decoded, so sprites and labels leave no pixels. A point of the visited node's parent
// space falls on the canvas pixel of the same coordinates (origin lower left, y up), as a canvas
// the size of the screen would show it.

#include "engine/Color.h"
#include "engine/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class OffscreenCanvas : public Node {
public:
    enum class Format { kRGBA8888, kRGB888, kRGBA4444 };

    // The largest side of a canvas, in pixels (the largest texture a phone takes).
    static constexpr int kMaxSide = 4096;

    // Null for a size that is not above 0 on both axes or above kMaxSide on one. `depth_stencil`
    // asks for a depth and stencil buffer (kept, nothing is drawn with it).
    static OffscreenCanvas* create(int width, int height, Format format = Format::kRGBA8888,
                                   bool depth_stencil = false);

    int pixels_wide() const { return width_; }
    int pixels_high() const { return height_; }
    Format format() const { return format_; }
    bool depth_stencil() const { return depth_stencil_; }

    void begin();
    void begin_with_clear(const Color4F& color);
    // Sets every pixel to the colour.
    void clear(const Color4F& color);
    // Draws a node and its visible subtree (children below z 0 first, then the node, then the
    // others) into the canvas, from the node's own transform on.
    void visit(const Node* node);
    void end();
    // Writes the pixels as an RGBA PNG (top row first) to a name in the writable directory, its
    // folders made as needed, atomically. A name that is empty, absolute, ends with "/" or has a
    // ".." part would leave that folder and is refused. False when refused or the write failed.
    bool save_to_file(const std::string& file);

    // The pixel at (x, y), origin lower left; transparent black outside the canvas.
    Color4B pixel_at(int x, int y) const;

    const std::vector<std::string>& records() const { return records_; }

    std::string type_name() const override { return "OffscreenCanvas"; }
    std::string describe() const override;

protected:
    OffscreenCanvas() = default;

private:
    void draw_tree(const Node* node, const AffineTransform& parent);
    void fill_polygon(const std::vector<Vec2>& points, const Color4F& color);
    void blend(int x, int y, const Color4F& color);
    // The bytes of the PNG of the pixels.
    std::string png() const;

    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::kRGBA8888;
    bool depth_stencil_ = false;
    std::vector<std::string> records_;
    std::vector<uint8_t> pixels_;  // RGBA, bottom row first; empty until something is drawn
};

}  // namespace eng
