#pragma once
// The sprite frames the engine knows by name: a rectangle of a texture. Atlas loaders add them;
// sprites and frame animations look them up.

#include "engine/Geometry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct SpriteFrame {
    std::string name;
    std::string texture;  // texture key (the atlas picture)
    Rect rect;            // in texture pixels
    bool rotated = false;
    Vec2 offset;
    Size original_size;  // untrimmed size; the rect's size when left empty
};

class SpriteFrameCache {
public:
    // Adds or replaces the frame under its name (an empty name is refused).
    static void add(const SpriteFrame& frame);
    // A plain frame: the rectangle of a texture, untrimmed.
    static void add(const std::string& name, const std::string& texture, const Rect& rect);
    static bool has(const std::string& name);
    // The frame, or null when there is none; the pointer lasts until the frame is removed.
    static const SpriteFrame* get(const std::string& name);
    static void remove(const std::string& name);
    // Removes every frame of a texture (an atlas's frames); returns how many went.
    static size_t remove_by_texture(const std::string& texture);
    static std::vector<std::string> names();
    static size_t size();
    static void clear();
};

}  // namespace eng
