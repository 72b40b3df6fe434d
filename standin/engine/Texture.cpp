/*
 * Builds autoreleased textures either from an image, copying its size, hash and byte count, or as
 * placeholders that carry just a key.
 */
#include "engine/Texture.h"

#include "engine/Image.h"

#include <new>

namespace eng {

Texture::Texture() : hash_(Image::hash_bytes("")) {}

Texture* Texture::create_with_image(Image* image) {
    auto* texture = new (std::nothrow) Texture();
    if (texture && texture->init_with_image(image)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

Texture* Texture::create_placeholder(const std::string& key) {
    auto* texture = new (std::nothrow) Texture();
    if (!texture) return nullptr;
    texture->key_ = key;
    texture->placeholder_ = true;
    texture->autorelease();
    return texture;
}

// Leaves key_ alone: a texture made from an image has no key until the cache stores it under one.
bool Texture::init_with_image(Image* image) {
    if (!image) return false;
    pixels_ = image->pixel_size();
    hash_ = image->hash();
    data_size_ = image->data_size();
    placeholder_ = false;
    return true;
}

}  // namespace eng
