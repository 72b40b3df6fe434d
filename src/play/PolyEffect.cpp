/*
 * Shows a picture as a set of triangular pieces that can scatter, assemble again or fly apart. The
 * pieces come from a text file beside the picture, and their sprites are made by frame name, so
 * the atlases have to be loaded before anything is drawn or exploded. of_draw builds a hidden
 * container of pieces next to the whole picture; scattering swaps the two, and assembling swaps
 * them back at its end. The explosions do not need of_draw: they use fresh sprites that remove
 * themselves, or prepared sets used in turn. Nodes kept in fields are retained here and must be
 * released through forget_drawing or drop_buffers.
 */
#include "play/PolyEffect.h"

#include "engine/ActionEase.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/FadeTo.h"
#include "engine/FileUtils.h"
#include "engine/Hide.h"
#include "engine/MoveTo.h"
#include "engine/RemoveSelf.h"
#include "engine/RotateBy.h"
#include "engine/RotateTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "foundation/PF.h"
#include "foundation/PRandom.h"
#include "play/PolyTool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// Text that is not a number gives 0, and so do infinities, NaN and values too large for a float,
// such as "1e39". The range is tested before the cast because converting a double outside the
// float range is undefined.
float to_float(const std::string& text) {
    const double v = std::strtod(text.c_str(), nullptr);
    return std::isfinite(v) && std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.0f;
}

// Clamps before narrowing: "300" becomes 255 and "-5" becomes 0, whereas a bare cast would wrap
// 300 round to 44.
uint8_t to_byte(const std::string& text) {
    return static_cast<uint8_t>(std::min(255, std::max(0, PF::to_int(text))));
}

// A new draw of the effects' random fraction, 0 to 0.9999.
float fraction() { return (PRandom::next() % 10000) / 10000.0f; }

// Accepts null, so the result of a failed create can be passed straight in. Each hold needs one
// release later, normally through let_go.
void hold(eng::Node* node) {
    if (node) node->retain();
}

// Takes the pointer by reference and clears it, so a second call on the same field does nothing.
template <class T>
void let_go(T*& node) {
    if (node) node->release();
    node = nullptr;
}

// A node kept alive for as long as a timed step needs it.
std::shared_ptr<eng::Node> held(eng::Node* node) {
    // The reference is taken at once and given back when the last copy of the shared pointer goes.
    // Copying a callback that captured it therefore adds no further retain. The deleter tests for
    // null because a shared pointer made from a null pointer with a deleter still calls it.
    hold(node);
    return std::shared_ptr<eng::Node>(node, [](eng::Node* n) {
        if (n) n->release();
    });
}

}  // namespace

PolyEffect::PolyEffect() { of_reset(); }

PolyEffect::PolyEffect(const std::string& base_path) {
    // Must come before path is set, since of_reset clears the path. The result of loading is not
    // kept: after a failed load there are simply no triangles to play.
    of_reset();
    path = base_path;
    of_load_data();
}

PolyEffect::~PolyEffect() {
    forget_drawing();
    drop_buffers();
}

void PolyEffect::of_reset() {
    // The references to sprites and lines live inside the triangles, so they have to be released
    // before the list is cleared.
    forget_drawing();
    atlases.clear();
    triangles.clear();
    path.clear();
    size = eng::Size();
    textures_loaded = false;
    buffer_index = 0;
}

// Gives up the references but takes nothing out of the scene, so a drawing that still has a parent
// stays visible. of_draw removes the old nodes itself before calling this.
void PolyEffect::forget_drawing() {
    let_go(container);
    let_go(background);
    for (PolyTriangle& t : triangles) {
        let_go(t.sprite);
        for (eng::Sprite*& line : t.lines) let_go(line);
    }
}

void PolyEffect::drop_buffers() {
    for (std::vector<eng::Sprite*>& set : buffers) {
        for (eng::Sprite* sprite : set) {
            if (!sprite) continue;
            // Unlike forget_drawing, this also takes the sprites off their parent. The release
            // comes after the removal, so the sprite is still alive during that call.
            sprite->remove_from_parent(true);
            sprite->release();
        }
    }
    buffers.clear();
}

// --- files ------------------------------------------------------------------------------------

bool PolyEffect::of_load_data() {
    // Reads three entries: size_all as "width,height", one line per triangle under positions, and
    // the atlas names under textures. New triangles and atlases are appended to those already
    // there, so loading again without a reset would double them.
    const std::string text = eng::FileUtils::get_string(path + ".positions");
    const std::string name = pubfun_get_file_name_by_path(path);
    const std::vector<std::string> wh = PF::spilt(PF::key_format(text, "size_all"), ",");
    if (wh.size() == 2) size = eng::Size(to_float(wh[0]), to_float(wh[1]));
    int number = 0;
    for (const std::string& line : PF::spilt(PF::key_format(text, "positions"), "\n")) {
        const std::vector<std::string> f = PF::spilt(line, ",");
        if (f.size() != 11) continue;  // a line of another shape uses no frame number
        PolyTriangle t;
        // The number counts accepted lines from 0, so the order of the lines decides which frame a
        // triangle gets: for the name "a", the third accepted line gets "a_2.png".
        t.frame_name = name + "_" + PF::tostring(number++) + ".png";
        t.position = eng::Vec2(to_float(f[0]), to_float(f[1]));
        t.color = eng::Color3B(to_byte(f[2]), to_byte(f[3]), to_byte(f[4]));
        // Fields 5 to 10 are three x,y pairs; the last round, i = 2, reads f[9] and f[10], the
        // final fields of the 11.
        for (size_t i = 0; i < 3; ++i)
            t.vertices[i] = eng::Vec2(to_float(f[5 + 2 * i]), to_float(f[6 + 2 * i]));
        triangles.push_back(std::move(t));
    }
    // Drops empty and very short lines. A name needs at least six characters, so even "a.png" is
    // skipped.
    for (const std::string& line : PF::spilt(PF::key_format(text, "textures"), "\n"))
        if (line.size() > 5) atlases.push_back(line);
    return !triangles.empty();
}

void PolyEffect::of_texture_load() {
    // The flag keeps loading and unloading paired: repeated calls add each atlas once, and
    // of_texture_unload acts only after a load.
    if (textures_loaded) return;
    for (const std::string& atlas : atlases) eng::SpriteFrameCache::add_atlas(atlas);
    textures_loaded = true;
}

void PolyEffect::of_texture_unload() {
    if (!textures_loaded) return;
    for (const std::string& atlas : atlases) eng::SpriteFrameCache::remove_atlas(atlas);
    textures_loaded = false;
}

// --- the drawing ------------------------------------------------------------------------------

void PolyEffect::of_draw(eng::Node* parent, float scale, float x, float y, int z) {
    // Drawing again replaces the previous drawing. The old container and background must leave
    // their parent before forget_drawing, which clears the pointers needed to reach them; sprites
    // and lines go along with the container.
    if (!parent) return;
    if (container) container->remove_from_parent(true);
    if (background) background->remove_from_parent(true);
    forget_drawing();

    container = eng::Node::create();
    hold(container);
    container->setScale(scale);
    container->set_position(x, y);
    // The pieces start hidden and the whole picture is shown. of_triangles_scatter reverses this.
    container->set_visible(false);
    parent->add_child(container, z);

    background = eng::Sprite::create(path + ".png");
    hold(background);
    if (background) {
        background->set_position(x, y);
        background->set_anchor_point(eng::Vec2(0, 0));
        background->set_visible(true);
        parent->add_child(background, z);
    }

    for (PolyTriangle& t : triangles) {
        t.sprite = eng::Sprite::create_with_sprite_frame_name(t.frame_name);
        // A triangle whose frame cannot be used keeps null for its sprite and lines, and the later
        // steps skip it.
        if (!t.sprite) continue;
        hold(t.sprite);
        t.sprite->set_position(t.position);
        container->add_child(t.sprite, 0);
        t.sprite->set_additive(true);
        // The vertices are in the sprite's own space, but the lines are children of the container,
        // so the corners are converted first. This has to be done while the sprite sits at its
        // assembled position, before any scattering moves it.
        const eng::AffineTransform to_container = t.sprite->node_to_parent_transform();
        std::array<eng::Vec2, 3> corner;
        for (size_t i = 0; i < 3; ++i) corner[i] = to_container.apply(t.vertices[i]);
        // Colour bytes become fractions, so 255 gives 1 and 51 gives 0.2; the lines are fully
        // opaque.
        const eng::Color4F color(t.color.r / 255.0f, t.color.g / 255.0f, t.color.b / 255.0f, 1);
        t.lines[0] = PolyTool::of_draw_line_use_png(container, corner[0], corner[1], color);
        t.lines[1] = PolyTool::of_draw_line_use_png(container, corner[0], corner[2], color);
        t.lines[2] = PolyTool::of_draw_line_use_png(container, corner[1], corner[2], color);
        for (eng::Sprite* line : t.lines) hold(line);
    }
}

void PolyEffect::of_triangles_scatter(float x, float y, float width, float height) {
    // Needs an earlier of_draw. The rectangle is in the container's coordinates, so the
    // container's scale applies to it as well.
    if (!container) return;
    for (PolyTriangle& t : triangles) {
        if (!t.sprite) continue;
        // The two draws are separate statements so that x is always drawn before y; the order of
        // evaluation inside a call's arguments is not fixed.
        const float px = fraction();
        const float py = fraction();
        t.sprite->set_position(x + px * width, y + py * height);
        // Each axis is mirrored about half the time. Assembly undoes this by scaling to 1 and
        // turning to 0.
        t.sprite->setScaleX(fraction() < 0.5f ? -1 : 1);
        t.sprite->setScaleY(fraction() < 0.5f ? -1 : 1);
        t.sprite->set_rotation(fraction() * 360);
        // The outlines belong to the assembled places, so they stay hidden until their piece has
        // arrived.
        for (eng::Sprite* line : t.lines)
            if (line) line->set_visible(false);
    }
    container->set_visible(true);
    if (background) background->set_visible(false);
}

// Pieces fly home one after another. The callback is attached to the last triangle that has a
// sprite, so it is not called when there is no drawing, no triangle or no sprite.
void PolyEffect::of_triangles_assemble(std::function<void()> callback) {
    if (!container || triangles.empty()) return;
    const float n = static_cast<float>(triangles.size());
    // The starts are spread over at most 3 seconds. Up to 30 triangles start 0.1 apart; with 100
    // the step is 0.03, so the last one waits 2 + 100 * 0.03 = 5 seconds and lands at 6.2.
    const float step = std::min(3 / n, 0.1f);
    // The last triangle that has a sprite closes the assembly.
    size_t last = triangles.size();
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i].sprite) last = i;
    for (size_t i = 0; i < triangles.size(); ++i) {
        PolyTriangle& t = triangles[i];
        if (!t.sprite) continue;
        // The step that shows the lines runs seconds later, when the drawing may have been
        // replaced or this object destroyed. It therefore holds its own references and does not
        // use this.
        std::vector<std::shared_ptr<eng::Node>> lines;
        for (eng::Sprite* line : t.lines) lines.push_back(held(line));
        std::vector<eng::FiniteTimeAction*> steps = {
            eng::DelayTime::create(2 + (i + 1) * step),
            eng::Spawn::create(eng::ScaleTo::create(1.2f, 1), eng::MoveTo::create(1.2f, t.position),
                               eng::RotateTo::create(1.2f, 0)),
            eng::CallFunc::create([lines]() {
                for (const auto& line : lines)
                    if (line) line->set_visible(true);
            })};
        // Delays grow with the index and each flight takes 1.2 seconds, so this piece is the last
        // to land. Its final step puts the whole picture back in place of the pieces.
        if (i == last) {
            steps.push_back(eng::CallFunc::create(
                [picture = held(background), drawing = held(container), callback]() {
                    if (picture) picture->set_visible(true);
                    if (drawing) drawing->set_visible(false);
                    if (callback) callback();
                }));
        }
        t.sprite->run_action(eng::Sequence::create(steps));
    }
}

// --- explosions -------------------------------------------------------------------------------

void PolyEffect::of_play_poly_explode(eng::Node* parent, const eng::Vec2& origin,
                                      const eng::Vec2& center, float scale, int z) {
    // Uses only the loaded triangles and makes new sprites on each call, none of which are kept
    // here.
    if (!parent) return;
    for (const PolyTriangle& t : triangles) {
        eng::Sprite* sprite = eng::Sprite::create_with_sprite_frame_name(t.frame_name);
        if (!sprite) continue;
        const eng::Vec2 p = origin + t.position * scale;
        sprite->set_position(p);
        sprite->setScale(scale);
        parent->add_child(sprite, z);
        // Pieces move straight away from the centre, ending at 2.1 times their distance: one 100
        // away stops at 210. A piece exactly at the centre stays where it is.
        const eng::Vec2 target = p + (p - center) * 1.1f;
        // Pieces left of the centre turn the opposite way to those on the right, by less than 90
        // degrees.
        const float turn = fraction() * 90 * (p.x < center.x ? -1 : 1);
        // After a wait of 2.5 seconds, moving, fading, turning and shrinking run together for 0.8
        // seconds. Removal has to be the last step, as it takes away the sprite the actions run
        // on.
        sprite->run_action(eng::Sequence::create(
            eng::DelayTime::create(2.5f),
            eng::Spawn::create(eng::ActionEase::ease_out(eng::MoveTo::create(0.8f, target), 2),
                               eng::FadeTo::create(0.8f, 20), eng::RotateBy::create(0.8f, turn),
                               eng::ScaleTo::create(0.8f, scale * 0.2f)),
            eng::RemoveSelf::create()));
    }
}

void PolyEffect::of_play_poly_disappear(eng::Node* parent, const eng::Vec2& origin, float scale,
                                        int z) {
    if (!parent) return;
    const eng::Vec2 far_corner = origin + eng::Vec2(size.width, size.height);
    // All pieces head for this one far point, unlike the explosion, where each has its own target.
    const eng::Vec2 target = origin + eng::Vec2(size.width * 10, size.height * 15);
    for (const PolyTriangle& t : triangles) {
        eng::Sprite* sprite = eng::Sprite::create_with_sprite_frame_name(t.frame_name);
        if (!sprite) continue;
        const eng::Vec2 p = origin + t.position * scale;
        sprite->set_position(p);
        sprite->setScale(scale);
        parent->add_child(sprite, z);
        // Pieces near the far corner leave first and the rest follow as a wave: one 300 units away
        // from it waits 3 seconds.
        const float wait = p.distance(far_corner) / 100;
        const float turn = fraction() * 90;
        sprite->run_action(eng::Sequence::create(
            eng::DelayTime::create(wait),
            eng::Spawn::create(eng::ActionEase::ease_in(eng::MoveTo::create(3, target), 2),
                               eng::FadeTo::create(3, 20), eng::RotateBy::create(3, turn),
                               eng::ScaleTo::create(3, scale * 0.2f)),
            eng::RemoveSelf::create()));
    }
}

void PolyEffect::of_create_effect_buffer(eng::Node* parent, float scale, int z) {
    // Older sets are removed first. With a null parent no sets remain, and
    // of_play_poly_explode_use_buffer then does nothing.
    drop_buffers();
    buffer_index = 0;
    if (!parent) return;
    for (int k = 0; k < kBufferSets; ++k) {
        std::vector<eng::Sprite*> set;
        for (const PolyTriangle& t : triangles) {
            // One entry per triangle, null for a frame that cannot be used (strict assets).
            eng::Sprite* sprite = eng::Sprite::create_with_sprite_frame_name(t.frame_name);
            set.push_back(sprite);
            if (!sprite) continue;
            hold(sprite);
            sprite->setScale(scale);
            // Hidden until its explosion shows it, so the prepared sets do not pile up on screen.
            sprite->set_visible(false);
            parent->add_child(sprite, z);
        }
        buffers.push_back(std::move(set));
    }
}

void PolyEffect::of_play_poly_explode_use_buffer(eng::Node* parent, const eng::Vec2& origin,
                                                 const eng::Vec2& center, float scale, int z) {
    if (buffers.empty() || triangles.empty()) return;
    // The sets are used in rotation, so explosions that follow closely can overlap. With three
    // sets the order is 0, 1, 2, 0: after set 2 the index is 3, which is out of range and goes
    // back to 0.
    int k = buffer_index;
    if (k < 0 || k >= static_cast<int>(buffers.size())) k = 0;
    buffer_index = k + 1;
    const std::vector<eng::Sprite*>& set = buffers[static_cast<size_t>(k)];
    // Entry j of a set belongs to triangle j. Both sizes are checked because the triangles can
    // change after the sets were made.
    for (size_t j = 0; j < set.size() && j < triangles.size(); ++j) {
        eng::Sprite* sprite = set[j];
        if (!sprite) continue;
        if (parent && sprite->parent() != parent) {
            // The sprite has no parent for a moment here; the reference taken in
            // of_create_effect_buffer keeps it alive.
            sprite->remove_from_parent(false);
            parent->add_child(sprite, z);
        }
        // When a set comes round again before its last flight has ended, the old actions must
        // stop, or two movements would drive the same sprite.
        sprite->stop_all_actions();
        const eng::Vec2 p = origin + triangles[j].position * scale;
        // The previous flight left the sprite hidden, turned by 180 degrees and faded to 20, so
        // everything it changed is set back before the next one.
        sprite->set_visible(true);
        sprite->set_position(p);
        sprite->setScale(scale);
        sprite->set_local_z_order(z);
        sprite->set_rotation(0);
        sprite->set_opacity(255);
        // Five times the offset is added, so a piece ends at six times its distance from the
        // centre.
        const eng::Vec2 target = p + (p - center) * 5;
        // Ends by hiding the sprite instead of removing it, which leaves it ready for the next
        // turn of its set.
        sprite->run_action(eng::Sequence::create(
            eng::DelayTime::create(0.5f),
            eng::Spawn::create(eng::ActionEase::exponential_out(eng::MoveTo::create(0.8f, target)),
                               eng::FadeTo::create(0.8f, 20),
                               eng::RotateBy::create(0.8f, p.x < center.x ? -180 : 180)),
            eng::Hide::create()));
    }
}
