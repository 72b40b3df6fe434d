#include "engine/Sprite.h"

#include "engine/AssetPolicy.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"

#include <new>

namespace eng {
namespace {

template <class Init>
Sprite* make(Sprite* sprite, Init init) {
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
    const bool found = !file.empty() && FileUtils::exists(file);
    if (!found) {
        if (AssetPolicy::strict()) return false;
        AssetPolicy::note_missing(file);
    }
    if (!Sprite::init()) return false;
    texture_ = file;
    placeholder_ = !found;
    const Size pixels = found ? png_size(FileUtils::get_string(file)) : Size();
    set_texture_rect(Rect(Vec2(), pixels));
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    if (const SpriteFrame* frame = SpriteFrameCache::get(name)) return initWithSpriteFrame(*frame);
    if (AssetPolicy::strict()) return false;
    AssetPolicy::note_missing(name);
    if (!Sprite::init()) return false;
    frame_name_ = name;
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
    frame_name_ = name;
    placeholder_ = true;
    return false;
}

void Sprite::set_sprite_frame(const SpriteFrame& frame) {
    frame_name_ = frame.name;
    texture_ = frame.texture;
    placeholder_ = false;
    rect_ = frame.rect;
    set_content_size(frame.original_size == Size() ? frame.rect.size : frame.original_size);
}

void Sprite::set_texture_rect(const Rect& rect) {
    rect_ = rect;
    set_content_size(rect.size);
}

std::string Sprite::describe() const {
    std::string out;
    if (!frame_name_.empty()) {
        out += " frame=\"" + frame_name_ + "\"";
    } else if (!texture_.empty()) {
        out += " file=\"" + texture_ + "\"";
    }
    if (placeholder_) out += " missing";
    if (flip_x_) out += " flip-x";
    if (flip_y_) out += " flip-y";
    if (additive_) out += " additive";
    return out;
}

Size Sprite::png_size(const std::string& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24) return Size();
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return Size();
    if (bytes.compare(12, 4, "IHDR") != 0) return Size();
    auto word = [&bytes](size_t at) {
        unsigned long v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<float>(v);
    };
    return Size(word(16), word(20));
}

}  // namespace eng
