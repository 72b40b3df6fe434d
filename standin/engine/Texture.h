#pragma once
// A texture: what the engine would upload of a picture. Headless, it keeps its key in the texture
// cache (empty until cached), its pixel size, the hash and size of the picture bytes it was made
// from, and whether it is a placeholder for a missing picture.

#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

class Image;

class Texture : public Ref {
public:
    // A texture of the image's bytes, autoreleased; null for a null image.
    static Texture* create_with_image(Image* image);
    // A texture standing in for a missing picture (0 x 0, no bytes), autoreleased.
    static Texture* create_placeholder(const std::string& key);

    bool init_with_image(Image* image);

    const std::string& key() const { return key_; }
    Size pixel_size() const { return pixels_; }
    float pixels_wide() const { return pixels_.width; }
    float pixels_high() const { return pixels_.height; }
    // Hash of the picture bytes (Image::hash_bytes) and their count.
    uint64_t hash() const { return hash_; }
    size_t data_size() const { return data_size_; }
    bool placeholder() const { return placeholder_; }

    // Drawing settings, kept as set.
    bool antialias() const { return antialias_; }
    void set_antialias(bool on) { antialias_ = on; }

private:
    friend class TextureCache;
    Texture();

    std::string key_;
    Size pixels_;
    uint64_t hash_;
    size_t data_size_ = 0;
    bool placeholder_ = false;
    bool antialias_ = true;
};

}  // namespace eng
