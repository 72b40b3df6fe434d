/*
 * Loads picture bytes from memory or a file and derives their pixel size and hash. Both ways end
 * in take, which replaces bytes, size and hash together so that they agree; the caller then sets
 * the file name. A load that returns false leaves the earlier picture as it was.
 */
#include "engine/Image.h"

#include "engine/FileUtils.h"

#include <new>

namespace eng {

Image* Image::create() {
    auto* image = new (std::nothrow) Image();
    if (image) image->autorelease();
    return image;
}

bool Image::init_with_image_data(const unsigned char* data, size_t size) {
    if (!data || size == 0) return false;
    take(std::string(reinterpret_cast<const char*>(data), size));
    file_.clear();
    return true;
}

bool Image::init_with_image_data(const std::string& bytes) {
    return init_with_image_data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool Image::init_with_image_file(const std::string& name_or_path) {
    if (name_or_path.empty() || !FileUtils::exists(name_or_path)) return false;
    take(FileUtils::get_string(name_or_path));
    file_ = name_or_path;
    return true;
}

void Image::take(std::string bytes) {
    bytes_ = std::move(bytes);
    pixels_ = png_size(bytes_);
    hash_ = hash_bytes(bytes_);
}

Size Image::png_size(const std::string& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Up to byte 24 lie the signature (0-7), the chunk length (8-11), "IHDR" (12-15), the width
    // (16-19) and the height (20-23).
    if (bytes.size() < 24) return Size();
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return Size();
    if (bytes.compare(12, 4, "IHDR") != 0) return Size();
    auto word = [&bytes](size_t at) {
        unsigned long v = 0;
        // Big-endian: the bytes 0, 0, 1, 44 give 256 + 44 = 300.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<float>(v);
    };
    return Size(word(16), word(20));
}

uint64_t Image::hash_bytes(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        // XOR before multiplying is what makes this FNV-1a; the product wraps modulo 2^64.
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace eng
