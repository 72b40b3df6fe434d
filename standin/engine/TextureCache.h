#pragma once
// The textures the engine holds, by key: a picture file's name as given, or the key a picture in
// memory was added under. The cache retains what it holds until the texture is removed or the
// cache is cleared (a fresh engine).

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class Image;
class Texture;

class TextureCache {
public:
    // The texture of a picture file, read once and kept under its name. A missing picture is
    // null in strict mode; in lenient mode it is noted and an uncached placeholder comes back.
    static Texture* add_image(const std::string& file);
    // A texture of an image in memory under a key; a key already held keeps its texture, which
    // comes back. Null for a null image or an empty key.
    static Texture* add_image(Image* image, const std::string& key);
    // The same from picture bytes.
    static Texture* add_image_bytes(const std::string& bytes, const std::string& key);
    // Keeps a texture made elsewhere under a key (replacing what the key held); the texture takes
    // the key when it has none. Returns the texture.
    static Texture* add_texture(Texture* texture, const std::string& key);

    static Texture* texture_for_key(const std::string& key);
    static bool has(const std::string& key);
    static void remove_texture_for_key(const std::string& key);
    static void remove_texture(Texture* texture);
    static std::vector<std::string> keys();
    static size_t size();
    static void clear();
};

}  // namespace eng
