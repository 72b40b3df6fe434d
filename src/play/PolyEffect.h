#pragma once
// Effects with a picture made of coloured triangles, as PolyTool writes it: the positions file
// (path + ".positions") and the triangle frames, packed into sprite-frame atlases outside the
// system. It draws the picture as triangles with their edge lines, scatters and reassembles
// them, blows them away from a centre or out of the picture, and can prepare 30 sets of
// triangle sprites for explosions in quick succession. The home screen keeps one as a member;
// nothing plays it yet. A plain object with one owner; the nodes it keeps are retained, and its
// timed steps hold what they touch, so they may outlive it.

#include "engine/Color.h"
#include "engine/Geometry.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// One triangle of the effect.
struct PolyTriangle {
    // The sprite-frame name: the picture's name, "_", the triangle's number and ".png".
    std::string frame_name;
    eng::Vec2 position;
    // The corners, in the triangle picture's own pixel space.
    std::array<eng::Vec2, 3> vertices;
    eng::Color3B color;
    // The triangle's sprite in the current drawing and its three edge lines (retained; null
    // without a drawing).
    eng::Sprite* sprite = nullptr;
    std::array<eng::Sprite*, 3> lines{};
};

class PolyEffect {
public:
    // The picture's base path.
    std::string path;
    // The node holding the triangle sprites of the current drawing, and the whole picture's
    // sprite (retained; null without a drawing).
    eng::Node* container = nullptr;
    eng::Sprite* background = nullptr;
    bool textures_loaded = false;
    // The picture's size, from the positions file.
    eng::Size size;
    std::vector<std::string> atlases;
    std::vector<PolyTriangle> triangles;
    int buffer_index = 0;
    // Prepared sets, one sprite per triangle in each (retained).
    std::vector<std::vector<eng::Sprite*>> buffers;

    static constexpr int kBufferSets = 30;

    // Empty (of_reset).
    PolyEffect();
    // Loads the positions file of the base path (of_load_data).
    explicit PolyEffect(const std::string& base_path);
    ~PolyEffect();
    PolyEffect(const PolyEffect&) = delete;
    PolyEffect& operator=(const PolyEffect&) = delete;

    // Empties atlases and triangles, clears the path, forgets the drawing, size to zero, textures
    // not loaded, buffer index 0.
    void of_reset();
    // Reads path + ".positions" through the engine's file look-up; true when it gave a triangle.
    bool of_load_data();
    // Once until unloaded: the frames of every listed atlas into the sprite-frame cache.
    void of_texture_load();
    void of_texture_unload();

    // A new drawing in the parent: the container (scaled, at (x, y), z, hidden) with the
    // triangles and their edge lines, and the whole picture beside it (shown). An earlier
    // drawing is removed first.
    void of_draw(eng::Node* parent, float scale, float x, float y, int z);
    // Throws the drawing's triangles over the rectangle (flipped and turned at random), hides
    // their lines, shows the container and hides the picture. Nothing before a drawing.
    void of_triangles_scatter(float x, float y, float width, float height);
    // Brings every triangle home one after the other, then shows the picture, hides the
    // container and runs the callback. Nothing before a drawing or without triangles.
    void of_triangles_assemble(std::function<void()> callback);
    // Each triangle as a new sprite blown away from the centre after 2.5 s, then removed.
    void of_play_poly_explode(eng::Node* parent, const eng::Vec2& origin, const eng::Vec2& center,
                              float scale, int z);
    // Each triangle as a new sprite flying out past the picture's top right, the nearest first.
    void of_play_poly_disappear(eng::Node* parent, const eng::Vec2& origin, float scale, int z);
    // Drops the old sets and prepares 30 new ones in the parent (hidden until used).
    void of_create_effect_buffer(eng::Node* parent, float scale, int z);
    // An explosion with the next prepared set (the first again after the last); nothing without
    // sets or triangles.
    void of_play_poly_explode_use_buffer(eng::Node* parent, const eng::Vec2& origin,
                                         const eng::Vec2& center, float scale, int z);

private:
    void forget_drawing();
    void drop_buffers();
};
