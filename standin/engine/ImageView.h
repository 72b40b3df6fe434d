#pragma once
// A picture of a layout as a widget (it can take touches when switched on, unlike a sprite).

#include "engine/Widget.h"

namespace eng {

class ImageView : public Widget {
public:
    // Null when the picture is missing in strict mode; an empty picture is allowed.
    static ImageView* create(const Picture& picture = Picture());
    bool init() override;

    const Picture& picture() const { return picture_; }
    // False (the old picture stays) when it is missing in strict mode; the picture sizes it.
    bool load_texture(const Picture& picture);
    bool scale9_enabled() const { return scale9_; }
    void set_scale9_enabled(bool on) { scale9_ = on; }

    std::string type_name() const override { return "ImageView"; }
    std::string describe() const override;

protected:
    ImageView() = default;

private:
    Picture picture_;
    bool scale9_ = false;
};

}  // namespace eng
