/*
 * Builds sprites and keeps the picture they show as two lasting texts, a rectangle and a content
 * size. The create functions pass a new object and one init call to make, which returns an
 * autoreleased sprite or null. A frame name is looked up in the frame cache and ends in
 * set_sprite_frame, while a file goes through the texture cache and ends in set_texture_rect. A
 * picture that is missing but allowed leaves a sprite with placeholder_ set.
 */
#include "engine/Sprite.h"

#include "engine/AssetPolicy.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <new>

namespace eng {
namespace {

template <class Init>
Sprite* make(Sprite* sprite, Init init) {
    // A failed allocation and a failed init share the path below: deleting null does nothing, and
    // a sprite whose init failed has not been autoreleased yet, so it is deleted here directly.
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

}  // namespace

Sprite* Sprite::create() {
    return make(new (std::nothrow) Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return make(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create_with_sprite_frame_name(const std::string& name) {
    return make(new (std::nothrow) Sprite(),
                [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite* Sprite::create_with_sprite_frame(const SpriteFrame& frame) {
    return make(new (std::nothrow) Sprite(),
                [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    set_anchor_point(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // The texture cache reads a picture once for every sprite of it, and decides on a missing
    // one as every loader does.
    const Texture* texture = TextureCache::add_image(file);
    // The qualified call runs this class's init even when a subclass overrides init(), so such an
    // override does not run on this path.
    if (!texture || !Sprite::init()) return false;
    texture_ = shared(file);
    placeholder_ = texture->placeholder();
    set_texture_rect(Rect(Vec2(), texture->pixel_size()));
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    if (const SpriteFrame* frame = SpriteFrameCache::get(name)) return initWithSpriteFrame(*frame);
    // With no frame there is no rectangle to take a size from: the placeholder keeps just the name
    // asked for, and its texture stays unset.
    if (!AssetPolicy::allow_missing(name) || !Sprite::init()) return false;
    frame_name_ = shared(name);
    placeholder_ = true;
    return true;
}

bool Sprite::initWithSpriteFrame(const SpriteFrame& frame) {
    if (!Sprite::init()) return false;
    set_sprite_frame(frame);
    return true;
}

bool Sprite::set_sprite_frame_name(const std::string& name) {
    if (const SpriteFrame* frame = SpriteFrameCache::get(name)) {
        set_sprite_frame(*frame);
        return true;
    }
    AssetPolicy::note_missing(name);
    // Only the name and the mark change here. The texture, rectangle and content size of the frame
    // shown before stay as they were.
    frame_name_ = shared(name);
    placeholder_ = true;
    return false;
}

void Sprite::set_sprite_frame(const SpriteFrame& frame) {
    if (frame.cached.on()) {
        // One of the cache's own frames, which nobody changes: its texts are its name and
        // texture.
        frame_name_ = frame.shared_name;
        texture_ = frame.shared_texture;
    } else {
        // A copy of a cached frame may have been changed: its texts where they still read as
        // the frame's, else lasting texts of the frame's own.
        frame_name_ = frame.shared_name && *frame.shared_name == frame.name ? frame.shared_name
                                                                            : shared(frame.name);
        texture_ = frame.shared_texture && *frame.shared_texture == frame.texture
                       ? frame.shared_texture
                       : shared(frame.texture);
    }
    placeholder_ = false;
    rect_ = frame.rect;
    // The node takes the untrimmed size while rect_ keeps the trimmed one: a 40 x 30 rect cut from
    // a 64 x 64 picture gives a 64 x 64 node, and with original_size left at 0 x 0 a 40 x 30 one.
    set_content_size(frame.original_size == Size() ? frame.rect.size : frame.original_size);
}

const std::string& Sprite::text_of(SharedText text) {
    // Static because callers get a reference, which has to outlive this call.
    static const std::string kNone;
    return text ? *text : kNone;
}

Sprite::SharedText Sprite::shared(const std::string& text) { return lasting_text(text); }

void Sprite::set_texture_name(const std::string& texture) { texture_ = shared(texture); }

void Sprite::set_texture_rect(const Rect& rect) {
    rect_ = rect;
    set_content_size(rect.size);
}

std::string Sprite::describe() const {
    std::string out;
    // A sprite showing a frame has a texture name as well, so the frame is tested first and the
    // file is printed only without one.
    if (!sprite_frame_name().empty()) {
        out += " frame=\"" + sprite_frame_name() + "\"";
    } else if (!texture_name().empty()) {
        out += " file=\"" + texture_name() + "\"";
    }
    if (placeholder_) out += " missing";
    if (flip_x_) out += " flip-x";
    if (flip_y_) out += " flip-y";
    if (additive_) out += " additive";
    return out;
}

}  // namespace eng
