#pragma once
// An off-screen canvas of a pixel size that nodes can be drawn into and saved from. Nothing is
// drawn or saved: the canvas records what was asked of it, in order ("begin", "clear r g b a",
// "visit Type \"name\"", "end", "save file"), so a test can check it.

#include "engine/Color.h"
#include "engine/Node.h"

#include <vector>

namespace eng {

class OffscreenCanvas : public Node {
public:
    enum class Format { kRGBA8888, kRGB888, kRGBA4444 };

    // Null for a size that is not above 0 on both axes. `depth_stencil` asks for a depth and
    // stencil buffer.
    static OffscreenCanvas* create(int width, int height, Format format = Format::kRGBA8888,
                                   bool depth_stencil = false);

    int pixels_wide() const { return width_; }
    int pixels_high() const { return height_; }
    Format format() const { return format_; }
    bool depth_stencil() const { return depth_stencil_; }

    void begin();
    void begin_with_clear(const Color4F& color);
    void clear(const Color4F& color);
    // Draws a node (and its subtree) into the canvas.
    void visit(const Node* node);
    void end();
    // Saves nothing: records the request and returns false, so a caller sees no file came of it.
    bool save_to_file(const std::string& file);

    const std::vector<std::string>& records() const { return records_; }

    std::string type_name() const override { return "OffscreenCanvas"; }
    std::string describe() const override;

protected:
    OffscreenCanvas() = default;

private:
    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::kRGBA8888;
    bool depth_stencil_ = false;
    std::vector<std::string> records_;
};

}  // namespace eng
