/*
 * Builds and handles pieces of the screen on the engine's node tree: layout movies, dialogs,
 * sprites, number labels, particles and texts. The public creators mostly check their parent and
 * hand over to a few file-local helpers that create, place and add the node, and a null result
 * means nothing was added. Searches by name go through of_find_by_name, which remembers recent
 * answers in a table shared by the whole process. The loading tip is the other shared state:
 * of_set_loading picks it and shows it, and it stays until the next pick.
 */
#include "foundation/PUI.h"

#include "engine/BitmapText.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GridNode.h"
#include "engine/Image.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Text.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "engine/Timeline.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

const char* const PUI::kMessageTopLayout = "csb_ui999/message/panel_message_show.csb";
// The name of the tip child that of_set_loading shows. It outlives the call, so a later call
// without a new pick shows the same tip again; the initial value gives a first call without a pick
// a name to look for.
std::string PUI::str_loading_tip = "sp_loading_help0";

namespace {

constexpr char kMessageHolder[] = "node_message";
constexpr char kLoadingHolder[] = "node_effect";
constexpr char kLoadingTip[] = "sp_loading_help";
// One more than the highest tip number: the pick is below(3), so the names run from
// sp_loading_help0 to sp_loading_help2. A further tip in the layout is picked only once this count
// grows with it.
constexpr int kLoadingTips = 3;
// An upper limit, not a fixed count: a system of 50 particles is cut to 3, one of 2 keeps its 2.
constexpr int kParticlesKept = 3;
constexpr char kLoadingPicture[] = "background/back_game0.jpg";
constexpr int kLoadingZ = 9999;

// The size test must stand first, as the unsigned subtraction would wrap for a text shorter than
// the tail. For "logo_en" and "_en" the comparison starts at 7 - 3 = 4.
bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The walk down a branch ends at its first button or menu, so whatever hangs below one of these is
// not visited and keeps its own setting. The start node counts too: a button passed in is switched
// itself.
void set_buttons(eng::Node* node, bool enabled) {
    if (node == nullptr) return;
    if (auto* button = dynamic_cast<eng::Button*>(node)) {
        button->set_enabled(enabled);
        return;
    }
    if (auto* menu = dynamic_cast<eng::Menu*>(node)) {
        menu->set_enabled(enabled);
        return;
    }
    for (eng::Node* child : node->children()) set_buttons(child, enabled);
}

// A layout node with its timeline running on it, placed, scaled and added; null (nothing added)
// when the parent is null or the engine gives no node or timeline.
struct Movie {
    eng::Node* node = nullptr;
    eng::Timeline* timeline = nullptr;
};

// Leaves the timeline attached but not yet played. The callers still have to set the position and
// the last frame callback, and they choose the frames, so each must call play itself.
Movie make_movie(eng::Node* parent, const std::string& csb, float scale, int z) {
    if (parent == nullptr) return {};
    const eng::LayoutMovie movie = eng::LayoutLoader::create_movie(csb);
    eng::Node* node = movie.node;
    eng::Timeline* timeline = movie.timeline;
    if (node == nullptr || timeline == nullptr) return {};
    node->setScale(scale);
    parent->add_child(node, z);
    node->run_action(timeline);
    return {node, timeline};
}

eng::Node* movie_at(eng::Node* parent, const std::string& csb, float x, float y, int z, float scale,
                    bool loop, bool remove_at_end) {
    Movie movie = make_movie(parent, csb, scale, z);
    if (movie.node == nullptr) return nullptr;
    movie.node->set_position(x, y);
    if (remove_at_end) {
        eng::Node* node = movie.node;
        // Set before play, so the last frame cannot pass without it. The callback runs from the
        // timeline of the very node it removes, which is why it uses of_remove_now and not a plain
        // removal.
        movie.timeline->set_last_frame_callback([node] { PUI::of_remove_now(node); });
    }
    movie.timeline->play(0, loop);
    return movie.node;
}

eng::Node* dialog_layout(eng::Node* parent, const std::string& csb, int z, float scale,
                         int start_frame, int end_frame) {
    Movie movie = make_movie(parent, csb, scale, z);
    if (movie.node == nullptr) return nullptr;
    const eng::Size visible = eng::Director::instance()->visible_size();
    const eng::Size size = movie.node->content_size();
    // Centres in the director's visible area, whatever the size of the parent. The scaled size
    // counts: a layout 600 wide at scale 0.9 takes 540, so in a visible width of 720 it starts at
    // (720 - 540) / 2 = 90. The result is a lower left corner, which suits a node anchored there.
    movie.node->set_position((visible.width - size.width * scale) / 2,
                             (visible.height - size.height * scale) / 2);
    // Every negative end frame reaches the engine as -1, so callers need not agree on one negative
    // value.
    movie.timeline->play(start_frame, end_frame < 0 ? -1 : end_frame, false);
    return movie.node;
}

// The scale that brings a natural length to a wanted one: 1 when either is 0 or less.
float fit(float wanted, float natural) {
    // A wanted 50 on a natural 200 gives 0.25. The test on natural also keeps a picture without
    // size from causing a division by zero.
    return (wanted > 0 && natural > 0) ? wanted / natural : 1;
}

// Accepts a null sprite, so callers can pass on the result of a create call unchecked and test
// only what comes back.
eng::Sprite* add_sprite(eng::Node* parent, eng::Sprite* sprite, int z) {
    if (parent == nullptr || sprite == nullptr) return nullptr;
    parent->add_child(sprite, z);
    return sprite;
}

// The natural size is a parameter because the callers measure differently: a picture from a file
// by its texture rectangle, a frame by its content size.
eng::Sprite* sprite_in_rect(eng::Node* parent, eng::Sprite* sprite, const eng::Rect& rect,
                            const eng::Size& natural, int z) {
    if (add_sprite(parent, sprite, z) == nullptr) return nullptr;
    sprite->set_position(rect.mid_x(), rect.mid_y());
    PUI::of_scale_to_size(sprite, rect.size.width, rect.size.height, natural);
    return sprite;
}

eng::Sprite* sprite_sized(eng::Node* parent, eng::Sprite* sprite, float x, float y, float width,
                          float height, int z) {
    if (add_sprite(parent, sprite, z) == nullptr) return nullptr;
    sprite->set_position(x, y);
    PUI::of_scale_to_size(sprite, width, height, sprite->content_size());
    return sprite;
}

eng::Sprite* frame_sprite(const std::string& frame) {
    return eng::Sprite::create_with_sprite_frame_name(frame);
}

// A number picture's cell.
struct NumberCell {
    // Both the name callers ask for and the base name of the picture: create_number builds
    // "number/" + font + ".png" from it. The width and height below are those of one character's
    // cell in that picture.
    const char* font;
    int width;
    int height;
};

// A new row needs a picture of the same name whose cells start with the character '0', since
// create_number passes '0' as the first character for all of them.
constexpr NumberCell kNumberCells[] = {
    {"up_number_time", 20, 27},
    {"number_up_move", 16, 21},
    {"up_number_level", 13, 16},
    {"up_number_moves", 43, 52},
    {"up_number_score", 15, 18},
    {"up_number_target", 12, 15},
    {"select_number_coin", 12, 13},
    {"number_finish_best", 14, 18},
    {"select_number_level", 25, 29},
    {"number_target_level", 25, 30},
    {"number_stage_a_group", 12, 13},
    {"down_number_magic_count", 19, 21},
    {"target_dialog_number_target", 18, 21},
};
// Used for a font name missing from the table. Its own picture is taken along with its cell size,
// so the two always fit each other.
constexpr NumberCell kNumberText = {"number_text", 33, 35};
constexpr char kMoveFont[] = "csb_ui888/fnt/fnt_move.fnt";

// A label centred on (x, y) with the kerning, added at z, showing the text; null (nothing added)
// without a parent or a label.
eng::Label* place_label(eng::Label* label, eng::Node* parent, float x, float y, int z,
                        const std::string& text, float kerning) {
    if (parent == nullptr || label == nullptr) return nullptr;
    label->set_anchor_point(eng::Vec2(0.5f, 0.5f));
    label->set_position(x, y);
    label->set_additional_kerning(kerning);
    parent->add_child(label, z);
    label->set_string(text);
    return label;
}

eng::Label* char_map_label(const std::string& picture, int width, int height, char first,
                           eng::Node* parent, float x, float y, int z, const std::string& text,
                           float kerning) {
    // Tested before the label is created, so a missing parent costs no work on the picture.
    if (parent == nullptr) return nullptr;
    return place_label(eng::Label::create_with_char_map(picture, width, height, first), parent, x,
                       y, z, text, kerning);
}

// Goes through the whole subtree, including what hangs below a particle system. The start node
// itself is not treated, even when it is a particle system, and it must not be null.
void scale_particles_off(eng::Node* node) {
    for (eng::Node* child : node->children()) {
        if (auto* particle = dynamic_cast<eng::ParticleSystem*>(child)) {
            particle->set_total_particles(std::min(particle->total_particles(), kParticlesKept));
            particle->set_visible(false);
        }
        scale_particles_off(child);
    }
}

}  // namespace

// ---- Finding, showing and hiding -------------------------------------------------------------

namespace {

// Whether a node bears the name: the sizes first, then the first letter, then the rest. A walk
// tests every node of a panel's subtree, and most names differ in size or in their first letter.
bool named(const eng::Node* node, const std::string& name) {
    const std::string& own = node->name();
    const size_t size = name.size();
    if (own.size() != size) return false;
    // Both names are empty here, which counts as a match: a search for "" finds the first unnamed
    // node.
    if (size == 0) return true;
    return own[0] == name[0] && std::memcmp(own.data(), name.data(), size) == 0;
}

// The first node bearing the name below a node (the node itself not included), depth first with
// each child before its own children: every child is tested here, and only a child with children
// of its own is walked into, so the many leaves of a panel's subtree cost no call each.
eng::Node* find_below(const eng::Node* node, const std::string& name) {
    for (eng::Node* child : node->children()) {
        if (named(child, name)) return child;
        if (child->child_count() != 0)
            if (eng::Node* found = find_below(child, name)) return found;
    }
    return nullptr;
}

// The last walks' answers, by the node walked from and the name. Panels look their parts up by
// name at every refresh, each time a walk of their whole subtree. An answer (a node or none)
// stands while the node's tree stamp does: any add, remove or rename below it moves the stamp,
// and a node made later never shows an earlier stamp, so a node at a freed one's address is
// never taken for it.
struct FoundByName {
    // Null marks a slot not used yet. It can never be taken for a hit, because of_find_by_name
    // returns early for a null node.
    const eng::Node* from = nullptr;
    uint64_t stamp = 0;
    std::string name;
    eng::Node* found = nullptr;
};
constexpr size_t kFoundKept = 64;  // a power of two
// Each search has exactly one slot it can live in, so two searches that fall on the same slot push
// each other out. That costs a new walk but gives no wrong answer, since a hit requires the node,
// the stamp and the name to agree.
FoundByName g_found[kFoundKept];

FoundByName& found_slot(const eng::Node* from, const std::string& name) {
    // The shift drops the lowest address bits, which alignment leaves equal for most nodes, and
    // the odd multiplier spreads the rest over the word. Folding the high bits down by 29 lets
    // them take part in the choice, as the mask 64 - 1 = 63 keeps only the lowest six bits.
    const size_t key = std::hash<std::string>()(name) ^
                       (reinterpret_cast<uintptr_t>(from) >> 4) * 0x9E3779B97F4A7C15ull;
    return g_found[(key ^ (key >> 29)) & (kFoundKept - 1)];
}

}  // namespace

eng::Node* PUI::of_find_by_name(eng::Node* node, const std::string& name) {
    if (node == nullptr) return nullptr;
    // The node's own name is compared on every call and stays out of the table, because the stamp
    // is relied on for changes below the node.
    if (node->name() == name) return node;
    FoundByName& slot = found_slot(node, name);
    if (slot.from == node && slot.stamp == node->tree_stamp() && slot.name == name)
        return slot.found;
    // A null result is stored like any other, so a part that a panel lacks is not searched for
    // again until the tree changes.
    eng::Node* const found = find_below(node, name);
    slot.from = node;
    slot.stamp = node->tree_stamp();
    slot.name = name;
    slot.found = found;
    return found;
}

void PUI::of_hide_allchildren(eng::Node* node, const std::string& name) {
    eng::Node* holder = of_find_by_name(node, name);
    if (holder == nullptr) return;
    // Only the direct children are switched. The holder stays as it is, and deeper nodes keep
    // their own flags, so showing one child again brings back its content as it was.
    for (eng::Node* child : holder->children()) child->set_visible(false);
}

// Unlike of_find_by_name this does not stop at the first match: it sets every node bearing the
// name, the start node included, and goes on below a match.
void PUI::of_set_visible_recursively(eng::Node* node, const std::string& name, bool visible) {
    if (node == nullptr) return;
    if (node->name() == name) node->set_visible(visible);
    for (eng::Node* child : node->children()) of_set_visible_recursively(child, name, visible);
}

void PUI::of_language_hide_and_show(eng::Node* node, const std::string& name,
                                    const std::string& language) {
    // With children t_en, t_de and t_fr, the language "de" shows t_de alone. With "ja" no child
    // matches, so all are hidden first and then t_en is shown as the fallback.
    eng::Node* holder = of_find_by_name(node, name);
    if (holder == nullptr) return;
    const std::string suffix = "_" + language;
    bool shown = false;
    eng::Node* english = nullptr;
    for (eng::Node* child : holder->children()) {
        const std::string& child_name = child->name();
        // A name shorter than the suffix cannot end with it, so it is hidden too.
        const bool show = ends_with(child_name, suffix);
        child->set_visible(show);
        shown = shown || show;
        // The length test leaves out a child named just "_en". With several English children the
        // last one becomes the fallback, whereas the loop shows all children that match the wanted
        // language.
        if (child_name.size() > 3 && ends_with(child_name, "_en")) english = child;
    }
    if (!shown && english != nullptr) english->set_visible(true);
}

void PUI::of_remove_now(eng::Node* node) {
    if (node == nullptr) return;
    // The extra reference taken here is given back by autorelease at a later time, so the node
    // outlives its removal from the parent. Without it, the removal could free the node while a
    // callback of its own timeline, as movie_at sets one, is still running.
    node->retain();
    node->autorelease();
    node->remove_from_parent(true);
}

// ---- Buttons ---------------------------------------------------------------------------------

void PUI::of_set_buttons_disabled(eng::Node* node) { set_buttons(node, false); }

void PUI::of_set_buttons_enabled(eng::Node* node) { set_buttons(node, true); }

void PUI::of_set_ui_button_effect(eng::Button*, const std::string&) {}

// ---- Layout movies and dialogs ---------------------------------------------------------------

eng::Node* PUI::of_create_movie_by_csb_retain(eng::Node* parent, const std::string& csb, float x,
                                              float y, int z, float scale) {
    // Plays once and leaves the node in the parent after the last frame, so taking it away is up
    // to the caller.
    return movie_at(parent, csb, x, y, z, scale, false, false);
}

// The returned pointer is good only while the movie runs: at the last frame the node removes
// itself, so a caller must not keep it beyond that without a reference of its own.
eng::Node* PUI::of_create_movie_by_csb_once(eng::Node* parent, const std::string& csb, float x,
                                            float y, int z, float scale) {
    return movie_at(parent, csb, x, y, z, scale, false, true);
}

eng::Node* PUI::of_create_movie_by_csb_repeatforever(eng::Node* parent, const std::string& csb,
                                                     float x, float y, int z, float scale) {
    return movie_at(parent, csb, x, y, z, scale, true, false);
}

eng::Node* PUI::of_create_dialog(eng::Node* parent, const std::string& csb, int z, float scale,
                                 int end_frame) {
    return dialog_layout(parent, csb, z, scale, 0, end_frame);
}

eng::Node* PUI::of_create_dialog_with_start_end(eng::Node* parent, const std::string& csb, int z,
                                                float scale, int start_frame, int end_frame) {
    return dialog_layout(parent, csb, z, scale, start_frame, end_frame);
}

// Animates a node that is already in the tree and leaves its place and scale alone. Every call
// creates another timeline, and one started earlier is not stopped here.
void PUI::of_play_node_csb_action(eng::Node* node, const std::string& name, const std::string& csb,
                                  bool loop) {
    eng::Node* target = of_find_by_name(node, name);
    if (target == nullptr) return;
    eng::Timeline* timeline = eng::LayoutLoader::create_timeline(csb);
    if (timeline == nullptr) return;
    target->run_action(timeline);
    timeline->play(0, loop);
}

// The two axes are scaled apart, so the picture may be stretched. A wanted side of 0 or less
// leaves that axis at scale 1: a natural 100 x 50 brought to 200 x 0 gets the scales 2 and 1.
void PUI::of_scale_to_size(eng::Node* node, float width, float height, const eng::Size& natural) {
    if (node == nullptr) return;
    node->setScaleX(fit(width, natural.width));
    node->setScaleY(fit(height, natural.height));
}

// ---- Sprites ---------------------------------------------------------------------------------

eng::Sprite* PUI::of_create_sprite_by_rect(eng::Node* parent, const eng::Rect& rect,
                                           const std::string& file, int z) {
    if (parent == nullptr) return nullptr;
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (sprite == nullptr) return nullptr;
    // The texture's own pixels, not the trimmed content of a frame.
    return sprite_in_rect(parent, sprite, rect, sprite->texture_rect().size, z);
}

eng::Sprite* PUI::of_create_sprite_by_position(eng::Node* parent, float x, float y, float width,
                                               float height, const std::string& file, int z) {
    if (parent == nullptr) return nullptr;
    return sprite_sized(parent, eng::Sprite::create(file), x, y, width, height, z);
}

eng::Sprite* PUI::of_create_sprite_by_position(eng::Node* parent, float x, float y,
                                               const std::string& file, int z) {
    if (parent == nullptr) return nullptr;
    eng::Sprite* sprite = add_sprite(parent, eng::Sprite::create(file), z);
    if (sprite != nullptr) sprite->set_position(x, y);
    return sprite;
}

eng::Sprite* PUI::of_create_sprite_by_rect_frame(eng::Node* parent, const eng::Rect& rect,
                                                 const std::string& frame, int z) {
    if (parent == nullptr) return nullptr;
    eng::Sprite* sprite = frame_sprite(frame);
    if (sprite == nullptr) return nullptr;
    // A frame is measured by its content size, unlike the picture from a file above.
    return sprite_in_rect(parent, sprite, rect, sprite->content_size(), z);
}

eng::Sprite* PUI::of_create_sprite_by_position_frame(eng::Node* parent, float x, float y,
                                                     float width, float height,
                                                     const std::string& frame, int z) {
    if (parent == nullptr) return nullptr;
    return sprite_sized(parent, frame_sprite(frame), x, y, width, height, z);
}

eng::Sprite* PUI::of_create_sprite_by_position_frame(eng::Node* parent, float x, float y,
                                                     const std::string& frame, int z) {
    if (parent == nullptr) return nullptr;
    eng::Sprite* sprite = add_sprite(parent, frame_sprite(frame), z);
    if (sprite != nullptr) sprite->set_position(x, y);
    return sprite;
}

void PUI::of_set_menuitemimage(eng::Menu* menu, eng::MenuItem* item, float x, float y, int z) {
    if (menu == nullptr || item == nullptr) return;
    item->set_position(x, y);
    menu->add_item(item, z);
}

void PUI::of_set_menuitemimage(eng::Menu* menu, eng::MenuItem* item, float x, float y, float width,
                               float height, int z) {
    if (menu == nullptr || item == nullptr) return;
    // The scale is worked out from the unscaled content size, so a repeated call with the same
    // size gives the same scale and does not add up.
    of_scale_to_size(item, width, height, item->content_size());
    of_set_menuitemimage(menu, item, x, y, z);
}

void PUI::of_set_menuitemimage(eng::Menu* menu, eng::MenuItem* item, const eng::Rect& rect, int z) {
    // The position is the centre of the rectangle, so an item anchored at its centre covers it: a
    // rectangle at (10, 20) of 100 x 40 puts the item at (60, 40). Null arguments are caught by
    // the overload called here.
    of_set_menuitemimage(menu, item, rect.mid_x(), rect.mid_y(), rect.size.width, rect.size.height,
                         z);
}

// ---- Particles -------------------------------------------------------------------------------

void PUI::of_scale_particle(eng::ParticleSystem* particle, float factor) {
    if (particle == nullptr) return;
    // Sizes, speeds, gravity and offsets all take the same factor while lifetimes stay, so a path
    // of v*t + g*t*t/2 shrinks or grows in step with the particles. The present values are
    // multiplied, so calls add up: 0.5 applied twice leaves a quarter.
    particle->set_start_size(particle->start_size() * factor);
    particle->set_start_size_var(particle->start_size_var() * factor);
    particle->set_end_size(particle->end_size() * factor);
    particle->set_end_size_var(particle->end_size_var() * factor);
    particle->set_speed(particle->speed() * factor);
    particle->set_speed_var(particle->speed_var() * factor);
    particle->set_gravity(particle->gravity() * factor);
    particle->set_source_position(particle->source_position() * factor);
    particle->set_pos_var(particle->pos_var() * factor);
}

// The particle nodes are thinned out and hidden but stay in the tree, so pointers to them remain
// valid. The old particle count is not kept, so making a system visible again does not bring it
// back.
void PUI::of_remove_particles(eng::Node* node) {
    if (node != nullptr) scale_particles_off(node);
}

// ---- Top message and loading tip -------------------------------------------------------------

eng::Node* PUI::of_create_message_top(eng::Node* layer, const std::string& message) {
    if (layer == nullptr) return nullptr;
    // Position and scale are only provisional here, since both depend on the sizes of the layer
    // and of the finished node. The message takes itself away after its last frame.
    eng::Node* node = of_create_movie_by_csb_once(layer, kMessageTopLayout, 0, 0, kMessageTopZ, 1);
    if (node == nullptr) return nullptr;
    const eng::Size area = layer->content_size();
    // Anchored by its top left corner at the top left of the layer, so the scaling below leaves it
    // hanging from the upper edge. A layout 720 wide in a layer 1080 wide gets 1.5 on both axes.
    node->set_anchor_point(eng::Vec2(0, 1));
    node->set_position(0, area.height);
    node->setScale(fit(area.width, node->content_size().width));
    // The message is the name of a prepared child and not a text to display. A name that no child
    // bears hides them all.
    if (eng::Node* holder = of_find_by_name(node, kMessageHolder))
        for (eng::Node* child : holder->children()) child->set_visible(child->name() == message);
    return node;
}

void PUI::of_set_loading(eng::Node* node, bool pick_new) {
    // The pick is made before the search, so it is kept for later calls even when this node has no
    // tip holder.
    if (pick_new) str_loading_tip = kLoadingTip + PF::tostring(PRandom::below(kLoadingTips));
    eng::Node* holder = of_find_by_name(node, kLoadingHolder);
    if (holder == nullptr) return;
    for (eng::Node* child : holder->children())
        child->set_visible(child->name() == str_loading_tip);
}

eng::Node* PUI::of_play_loading(eng::Node* layer, bool grid, float scale_x, float scale_y) {
    if (layer == nullptr) return nullptr;
    eng::Sprite* picture = eng::Sprite::create(kLoadingPicture);
    eng::GridNode* holder = eng::GridNode::create();
    // Both objects are checked before either is attached, so a failure leaves the layer unchanged.
    if (picture == nullptr || holder == nullptr) return nullptr;
    // With anchor and position in the lower left corner, the scale stretches the picture up and to
    // the right from there.
    picture->set_anchor_point(eng::Vec2(0, 0));
    picture->set_position(0, 0);
    picture->setScale(scale_x, scale_y);
    holder->add_child(picture);
    holder->set_grid_active(grid);
    layer->add_child(holder, kLoadingZ);
    // This is a setting of the director and not of the picture, so it also holds for the rest of
    // the scene; it is not restored here.
    eng::Director::instance()->set_depth_test(false);
    return holder;
}

// ---- Atlases ---------------------------------------------------------------------------------

void PUI::of_add_cache(const std::string& entry) {
    // The entry is a name with an optional mark: "level,e" takes level.png through
    // of_get_texture_decode and pairs the texture with level.plist, while "level" or "level,x"
    // loads by the plist alone.
    const std::vector<std::string> pieces = PF::spilt(entry, ",");
    const std::string& name = pieces.front();
    const bool scrambled = pieces.size() > 1 && (pieces[1] == "e" || pieces[1] == "E");
    if (scrambled) {
        if (eng::Texture* texture = of_get_texture_decode(name + ".png")) {
            eng::SpriteFrameCache::add_atlas(name + ".plist", texture);
            return;
        }
    }
    // Also reached when a marked picture gives no texture, so a failed decode ends in the ordinary
    // way of loading.
    eng::SpriteFrameCache::add_atlas(name + ".plist");
}

// Flips every bit in one stretch of the bytes, in place. Flipping is its own inverse (0x0F becomes
// 0xF0 and then 0x0F again), so the same call scrambles and restores. Data that ends before the
// stretch stays untouched, and data that ends inside it is flipped up to its end.
void PUI::of_unscramble(std::string& bytes) {
    if (bytes.size() <= kScrambleStart) return;
    const size_t end = std::min(bytes.size(), kScrambleStart + kScrambleLength);
    for (size_t i = kScrambleStart; i < end; ++i)
        bytes[i] = static_cast<char>(~static_cast<unsigned char>(bytes[i]));
}

eng::Texture* PUI::of_get_texture_decode(const std::string& path) {
    const std::vector<unsigned char> data = eng::FileUtils::get_bytes(path);
    // Null stands for an empty read as well as for bytes the image cannot take; of_add_cache
    // answers both with its fallback.
    if (data.empty()) return nullptr;
    std::string bytes(data.begin(), data.end());
    of_unscramble(bytes);
    eng::Image* image = eng::Image::create();
    if (image == nullptr || !image->init_with_image_data(bytes)) return nullptr;
    return eng::Texture::create_with_image(image);
}

// ---- Number labels -------------------------------------------------------------------------

eng::Label* PUI::create_number(const std::string& font, eng::Node* parent, float x, float y, int z,
                               const std::string& text, float kerning) {
    // Starts as the fallback and is replaced when the name is in the table. "up_number_time" thus
    // gives number/up_number_time.png with cells of 20 x 27, and an unknown name gives
    // number/number_text.png with 33 x 35.
    NumberCell cell = kNumberText;
    for (const NumberCell& known : kNumberCells)
        if (font == known.font) cell = known;
    return char_map_label(std::string("number/") + cell.font + ".png", cell.width, cell.height, '0',
                          parent, x, y, z, text, kerning);
}

eng::Label* PUI::of_create_number(const std::string& font, eng::Node* parent, float x, float y,
                                  float scale, int z, const std::string& text) {
    eng::Label* label = nullptr;
    if (font == "stage_map") {
        label =
            char_map_label("number/number_map_level.png", 14, 15, '0', parent, x, y, z, text, -3);
    } else if (font == "price") {
        label = char_map_label("number/number_price.png", 26, 33, '0', parent, x, y, z, text, -5);
    } else {
        // Every name other than the two above ends up here, so a misspelt font shows the target
        // digits and is not reported.
        label = char_map_label("number/number_target.png", 14, 17, '0', parent, x, y, z, text, -1);
    }
    if (label != nullptr) label->setScale(scale);
    return label;
}

eng::Label* PUI::of_create_number(const std::string& font, eng::Node* parent, float x, float y,
                                  int z) {
    // The empty text selects the overload with a scale: it cannot be converted to the integer z
    // that the overload with width and height expects last.
    return of_create_number(font, parent, x, y, 1.0f, z, "");
}

eng::Label* PUI::of_create_number(const std::string& font, eng::Node* parent, float x, float y,
                                  float width, float height, int z) {
    if (font != "font_normal" || parent == nullptr) return nullptr;
    // The height serves as the font size and, when both sides are positive, as the height of the
    // text box too. Without a positive width and height no box is set.
    eng::Label* label = eng::Label::create_with_ttf("", "fonts/font_normal.ttf", height);
    if (label != nullptr && width > 0 && height > 0)
        label->set_dimensions(eng::Size(width, height));
    return place_label(label, parent, x, y, z, "", 0);
}

eng::Label* PUI::of_create_number_level(eng::Node* parent, float x, float y, int z,
                                        const std::string& text) {
    if (parent == nullptr) return nullptr;
    return place_label(eng::Label::create_with_bmfont(kMoveFont, ""), parent, x, y, z, text, -1);
}

eng::Label* PUI::of_create_number_target(eng::Node* parent, float x, float y, int z,
                                         const std::string& text) {
    // Shares the font and kerning of the level number, so a change there shows here as well.
    return of_create_number_level(parent, x, y, z, text);
}

// ---- Texts ---------------------------------------------------------------------------------

bool PUI::of_set_string(eng::Node* node, const std::string& text) {
    // The first matching type wins. A null node fails every cast, so it ends in false just like a
    // node that carries no text.
    if (auto* label = dynamic_cast<eng::Label*>(node)) {
        label->set_string(text);
    } else if (auto* bitmap = dynamic_cast<eng::BitmapText*>(node)) {
        bitmap->set_string(text);
    } else if (auto* layout_text = dynamic_cast<eng::Text*>(node)) {
        layout_text->set_string(text);
    } else if (auto* field = dynamic_cast<eng::TextField*>(node)) {
        field->set_string(text);
    } else {
        return false;
    }
    return true;
}

std::string PUI::of_get_string(const eng::Node* node) {
    // Tries the same four types as of_set_string, and the two lists must stay in step. An empty
    // result may mean an empty text, a null node or a node without text.
    if (auto* label = dynamic_cast<const eng::Label*>(node)) return label->string();
    if (auto* bitmap = dynamic_cast<const eng::BitmapText*>(node)) return bitmap->string();
    if (auto* layout_text = dynamic_cast<const eng::Text*>(node)) return layout_text->string();
    if (auto* field = dynamic_cast<const eng::TextField*>(node)) return field->string();
    return "";
}

// ---- Left over -------------------------------------------------------------------------------

void PUI::of_show_ad_ori(eng::Node* node, bool) {
    if (node == nullptr) return;
    const eng::Rect box = node->world_bounding_box();
    // Passes the lower left corner and the size in world coordinates as four integers, matching
    // "(IIII)V": four ints in, nothing returned. The casts cut the fraction off, so 10.9 becomes
    // 10.
    PFJava::call_void("of_oriad_play", "(IIII)V",
                      {static_cast<int>(box.min_x()), static_cast<int>(box.min_y()),
                       static_cast<int>(box.size.width), static_cast<int>(box.size.height)});
}

void PUI::of_translate_by_language(eng::Node* node) {
    if (node == nullptr) return;
    for (eng::Node* child : node->children()) {
        // Kept from the layouts' translation pass: texts are no longer swapped here.
        if (!of_translate_by_language_button(child) && !of_translate_by_language_sprite(child))
            of_translate_by_language_imageview(child);
        of_translate_by_language(child);
    }
}

// Reports the node's type and changes nothing. A true result ends the chain in
// of_translate_by_language, so the later kinds are not tried for that child.
bool PUI::of_translate_by_language_button(eng::Node* node) {
    return dynamic_cast<eng::Button*>(node) != nullptr;
}

bool PUI::of_translate_by_language_sprite(eng::Node* node) {
    return dynamic_cast<eng::Sprite*>(node) != nullptr;
}

bool PUI::of_translate_by_language_imageview(eng::Node* node) {
    return dynamic_cast<eng::ImageView*>(node) != nullptr;
}
