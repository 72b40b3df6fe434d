#include "engine/OffscreenCanvas.h"

#include <new>

namespace eng {
namespace {
std::string color_text(const Color4F& c) {
    return number_text(c.r) + " " + number_text(c.g) + " " + number_text(c.b) + " " +
           number_text(c.a);
}
}  // namespace

OffscreenCanvas* OffscreenCanvas::create(int width, int height, Format format, bool depth_stencil) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* canvas = new (std::nothrow) OffscreenCanvas();
    if (canvas && canvas->init()) {
        canvas->width_ = width;
        canvas->height_ = height;
        canvas->format_ = format;
        canvas->depth_stencil_ = depth_stencil;
        canvas->set_content_size(Size(static_cast<float>(width), static_cast<float>(height)));
        canvas->autorelease();
        return canvas;
    }
    delete canvas;
    return nullptr;
}

void OffscreenCanvas::begin() { records_.push_back("begin"); }

void OffscreenCanvas::begin_with_clear(const Color4F& color) {
    begin();
    clear(color);
}

void OffscreenCanvas::clear(const Color4F& color) {
    records_.push_back("clear " + color_text(color));
}

void OffscreenCanvas::visit(const Node* node) {
    if (!node) return;
    std::string text = "visit " + node->type_name();
    if (!node->name().empty()) text += " \"" + node->name() + "\"";
    records_.push_back(text);
}

void OffscreenCanvas::end() { records_.push_back("end"); }

bool OffscreenCanvas::save_to_file(const std::string& file) {
    records_.push_back("save " + file);
    return false;
}

std::string OffscreenCanvas::describe() const {
    return " pixels=" + std::to_string(width_) + "x" + std::to_string(height_);
}

}  // namespace eng
