/*
 * Maps keys to retained textures in one map shared by the whole process. A file or a block of
 * bytes becomes an Image, then a Texture, and is stored by add_texture; a key already held
 * short-circuits the file and image paths. Lookups hand out plain pointers, so a caller that needs
 * a texture beyond its removal must retain it.
 */
#include "engine/TextureCache.h"

#include "engine/AssetPolicy.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Texture.h"

#include <map>
#include <vector>

namespace eng {
namespace {

// Held until removed; what is still held at exit goes with the map.
std::map<std::string, Retained<Texture>>& textures() {
    static std::map<std::string, Retained<Texture>> all;
    return all;
}

}  // namespace

Texture* TextureCache::add_image(const std::string& file) {
    if (Texture* held = texture_for_key(file)) return held;
    Image* image = Image::create();
    if (image && image->init_with_image_file(file)) return add_image(image, file);
    if (!AssetPolicy::allow_missing(file)) return nullptr;
    // Not stored, so the next request for this name tries the file again.
    return Texture::create_placeholder(file);
}

Texture* TextureCache::add_image(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    if (Texture* held = texture_for_key(key)) return held;
    Texture* texture = Texture::create_with_image(image);
    if (!texture) return nullptr;
    return add_texture(texture, key);
}

Texture* TextureCache::add_image_bytes(const std::string& bytes, const std::string& key) {
    Image* image = Image::create();
    // The bytes are read before the key is looked up, so unreadable bytes give null even when the
    // key is already held.
    if (!image || !image->init_with_image_data(bytes)) return nullptr;
    return add_image(image, key);
}

Texture* TextureCache::add_texture(Texture* texture, const std::string& key) {
    if (!texture || key.empty()) return texture;
    // The first key stays: a texture added under "a" and then "b" is held under both, and its
    // key() remains "a".
    if (texture->key_.empty()) texture->key_ = key;
    textures()[key] = Retained<Texture>(texture);
    return texture;
}

Texture* TextureCache::texture_for_key(const std::string& key) {
    auto it = textures().find(key);
    return it == textures().end() ? nullptr : it->second.get();
}

bool TextureCache::has(const std::string& key) { return textures().count(key) != 0; }

void TextureCache::remove_texture_for_key(const std::string& key) { textures().erase(key); }

void TextureCache::remove_texture(Texture* texture) {
    if (!texture) return;
    // Keys are gathered first because erasing inside the loop would invalidate its iterator. One
    // texture may be held under several keys, and all of them go.
    std::vector<std::string> doomed;
    for (const auto& entry : textures())
        if (entry.second.get() == texture) doomed.push_back(entry.first);
    for (const auto& key : doomed) remove_texture_for_key(key);
}

std::vector<std::string> TextureCache::keys() {
    std::vector<std::string> out;
    for (const auto& entry : textures()) out.push_back(entry.first);
    return out;
}

size_t TextureCache::size() { return textures().size(); }

void TextureCache::clear() {
    // The textures are released only once the map is empty, so a release that reaches back into
    // the cache finds it cleared.
    std::vector<Retained<Texture>> held;
    held.reserve(textures().size());
    for (const auto& entry : textures()) held.push_back(entry.second);
    textures().clear();
}

}  // namespace eng
