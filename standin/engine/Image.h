#pragma once
// Picture bytes in memory, as read from a file or built by the game (a restored scrambled
// picture). Nothing is decoded: the image keeps its bytes, its pixel size from the PNG header
// (0 x 0 for anything else) and a hash of the bytes. Textures are made from images.

#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

class Image : public Ref {
public:
    // An empty image, autoreleased.
    static Image* create();

    // Takes a copy of the bytes; false for no bytes.
    bool init_with_image_data(const unsigned char* data, size_t size);
    bool init_with_image_data(const std::string& bytes);
    // Reads the whole file (asset name or path); false when it cannot be read.
    bool init_with_image_file(const std::string& name_or_path);

    const std::string& bytes() const { return bytes_; }
    size_t data_size() const { return bytes_.size(); }
    Size pixel_size() const { return pixels_; }
    uint64_t hash() const { return hash_; }
    // Where the bytes came from: the file name, or "" for bytes handed over.
    const std::string& file() const { return file_; }

    // Pixel size of a PNG's bytes (from its header); 0 x 0 when they are not a PNG.
    static Size png_size(const std::string& bytes);
    // The hash the engine keeps of picture bytes (64-bit FNV-1a).
    static uint64_t hash_bytes(const std::string& bytes);

private:
    Image() = default;
    void take(std::string bytes);

    std::string bytes_;
    std::string file_;
    Size pixels_;
    uint64_t hash_ = hash_bytes("");
};

}  // namespace eng
