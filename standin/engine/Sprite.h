#pragma once
// A picture on screen: a sprite frame by name (from the frame cache) or an image file. Nothing is
// drawn; the sprite keeps which picture it shows, its size and its drawing settings. A missing
// picture fails in strict mode and gives an empty placeholder (noted as missing) otherwise.

#include "engine/Node.h"

#include <string>

namespace eng {

struct SpriteFrame;

class Sprite : public Node {
public:
    // An empty sprite (no picture).
    static Sprite* create();
    // From an image file (an asset name or a path) through the texture cache; its size is the
    // picture's pixel size.
    static Sprite* create(const std::string& file);
    static Sprite* create_with_sprite_frame_name(const std::string& name);
    static Sprite* create_with_sprite_frame(const SpriteFrame& frame);

    bool init() override;
    // Initialisation hooks for sprite classes of the game; false when the picture is missing in
    // strict mode.
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithSpriteFrame(const SpriteFrame& frame);

    // Shows another frame of the cache (the frame animation uses it); a missing frame keeps the
    // name, is noted as missing and returns false.
    bool set_sprite_frame_name(const std::string& name);
    void set_sprite_frame(const SpriteFrame& frame);
    // The frame shown ("" for an image file or an empty sprite).
    const std::string& sprite_frame_name() const { return text_of(frame_name_); }
    // The texture the picture comes from: the image file or the frame's texture.
    const std::string& texture_name() const { return text_of(texture_); }
    void set_texture_name(const std::string& texture);
    const Rect& texture_rect() const { return rect_; }
    void set_texture_rect(const Rect& rect);

    bool flipped_x() const { return flip_x_; }
    bool flipped_y() const { return flip_y_; }
    void set_flipped_x(bool on) { flip_x_ = on; }
    void set_flipped_y(bool on) { flip_y_ = on; }
    bool additive() const { return additive_; }
    // Additive blending (glows, beams).
    void set_additive(bool on) { additive_ = on; }
    // True when the picture was missing and this is a placeholder.
    bool placeholder() const { return placeholder_; }

    std::string type_name() const override { return "Sprite"; }
    std::string describe() const override;

protected:
    Sprite() = default;

private:
    // Lasting texts (see lasting_text in SpriteFrameCache.h), shared with the frame cache where
    // the frame came from it: showing another frame stores two pointers; null is "".
    using SharedText = const std::string*;
    static const std::string& text_of(SharedText text);
    static SharedText shared(const std::string& text);

    SharedText frame_name_ = nullptr;
    SharedText texture_ = nullptr;
    Rect rect_;
    bool flip_x_ = false;
    bool flip_y_ = false;
    bool additive_ = false;
    bool placeholder_ = false;
};

}  // namespace eng
