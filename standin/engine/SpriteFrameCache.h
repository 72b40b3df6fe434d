#pragma once
// The sprite frames the engine knows by name: a rectangle of a texture. Atlases (property lists)
// add them; sprites and frame animations look them up.
//
// An atlas file is a property list whose root dictionary holds "texture" (the picture's asset
// name; the atlas's own name with ".png" when absent) and "frames", a dictionary of frame name ->
// "x y w h" (the rectangle in texture pixels). Entries that are not four numbers are skipped.

#include "engine/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Texture;

class SpriteFrameCache;

// Set by the cache on the frames it keeps and never carried over by a copy or an assignment: a
// frame that holds it is one of the cache's own, which nobody changes, so its shared texts read
// as its name and texture without comparing them (a sprite takes a frame per animation step).
class CachedFrameMark {
public:
    CachedFrameMark() = default;
    CachedFrameMark(const CachedFrameMark&) noexcept {}
    CachedFrameMark& operator=(const CachedFrameMark&) noexcept { return *this; }
    bool on() const { return on_; }

private:
    friend class SpriteFrameCache;
    bool on_ = false;
};

struct SpriteFrame {
    std::string name;
    std::string texture;  // texture key (the atlas picture)
    Rect rect;            // in texture pixels
    bool rotated = false;
    Vec2 offset;
    Size original_size;  // untrimmed size; the rect's size when left empty
    // The name and the texture as lasting texts (see lasting_text) the cache shares with the
    // sprites that show the frame (set by the cache; null in a frame made elsewhere): a sprite
    // made per cleared tile, or a frame animation's step, then copies no text and counts no
    // references. A sprite takes them only while they still read as name and texture.
    const std::string* shared_name = nullptr;
    const std::string* shared_texture = nullptr;
    CachedFrameMark cached;
};

// A copy of the text that lasts as long as the program, one per distinct text (null for ""):
// the names of frames and pictures are few and asked for again and again, so sprites point at
// them instead of owning or counting copies, and a pointer never goes stale.
const std::string* lasting_text(const std::string& text);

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
    // Adds the frames of an atlas file; its texture goes into the texture cache. A missing or
    // malformed atlas adds nothing and returns false, noted as missing unless strict; so is a
    // missing texture picture (in strict mode the atlas then adds nothing).
    static bool add_atlas(const std::string& plist);
    // The same with a texture made by the caller (a restored picture): the frames use it, and
    // the cache keeps it under the atlas's texture name unless it has a key of its own.
    static bool add_atlas(const std::string& plist, Texture* texture);
    // Removes the frames an atlas added; returns how many went.
    static size_t remove_atlas(const std::string& plist);
    static bool has_atlas(const std::string& plist);

    // Changes whenever a frame is added, replaced or removed: a frame pointer looked up under an
    // earlier stamp may be gone.
    static uint64_t stamp();

    static std::vector<std::string> names();
    static size_t size();
    static void clear();
};

}  // namespace eng
