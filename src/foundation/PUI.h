#pragma once
// The user-interface utilities every scene, panel and dialog uses on the engine's node tree:
// finding nodes by name, showing and hiding them (also by language), switching buttons off and
// on, playing UI-editor layouts (".csb") with their timelines as movies and dialogs, placing
// sprites, scaling particle effects, the top message, the loading tip, and loading sprite-frame
// atlases, some of whose textures are stored scrambled.
//
// Static operations only; main thread only. The one piece of state is the current loading tip.
//
// A creator that cannot build what it is asked for (a missing layout, picture or frame in the
// engine's strict mode, or no parent to add it to) returns null and adds nothing; callers skip
// their step when they get null.

#include "engine/Geometry.h"

#include <string>

namespace eng {
class Button;
class Label;
class Menu;
class MenuItem;
class Node;
class ParticleSystem;
class Sprite;
class Texture;
}  // namespace eng

class PUI {
public:
    // ---- Finding, showing and hiding ---------------------------------------------------------

    // The first node named exactly `name` in the subtree, depth first, the node itself first and
    // children in the engine's child order; null when there is none or the node is null.
    static eng::Node* of_find_by_name(eng::Node* node, const std::string& name);
    // Hides every direct child of the node found by name (the found node stays as it is).
    static void of_hide_allchildren(eng::Node* node, const std::string& name);
    // Sets the visibility of every node named `name` in the subtree, the node itself included;
    // the walk goes on below matching nodes.
    static void of_set_visible_recursively(eng::Node* node, const std::string& name, bool visible);
    // Among the direct children of the node found by name, shows those whose name ends with "_"
    // + language and hides the others (names shorter than that suffix are hidden too). When none
    // was shown, the last child ending with "_en" (and longer than 3 characters) is shown, so
    // English stands in for a language without its own variant.
    static void of_language_hide_and_show(eng::Node* node, const std::string& name,
                                          const std::string& language);

    // Removes the node from its parent with clean-up at once, but keeps it alive to the end of
    // the frame: a node removed from inside one of its own callbacks (or a child's) is still
    // there when that callback returns. Nothing for a null node.
    static void of_remove_now(eng::Node* node);

    // ---- Buttons -----------------------------------------------------------------------------

    // Disables (enables) every button and menu in the subtree. A node that is a button or a
    // menu is switched through its own enabled switch and its children are not visited.
    static void of_set_buttons_disabled(eng::Node* node);
    static void of_set_buttons_enabled(eng::Node* node);
    // Does nothing (buttons keep the look their layout gives them).
    static void of_set_ui_button_effect(eng::Button* button, const std::string& name);

    // ---- Layout movies and dialogs -----------------------------------------------------------
    // Each builds the layout's node tree, loads its timeline again from the same path and runs
    // it on the node. Null (nothing added) for a null parent or a layout the engine refuses.

    // Placed at (x, y), scaled, added to parent at z; the timeline plays once from frame 0 and
    // the node stays on its last frame.
    static eng::Node* of_create_movie_by_csb_retain(eng::Node* parent, const std::string& csb,
                                                    float x, float y, int z, float scale);
    // As retain; the node removes itself from its parent (with clean-up) at the last frame.
    static eng::Node* of_create_movie_by_csb_once(eng::Node* parent, const std::string& csb,
                                                  float x, float y, int z, float scale);
    // As retain, with the timeline looping; the node stays until it is removed.
    static eng::Node* of_create_movie_by_csb_repeatforever(eng::Node* parent,
                                                           const std::string& csb, float x, float y,
                                                           int z, float scale);
    // A dialog's layout: scaled, centred on the visible area (its lower-left corner at
    // ((visible width - width x scale) / 2, (visible height - height x scale) / 2)), added to
    // parent at z; plays frames 0 to end_frame once, the whole timeline when end_frame < 0.
    static eng::Node* of_create_dialog(eng::Node* parent, const std::string& csb, int z,
                                       float scale, int end_frame);
    // The same, playing frames start_frame to end_frame once (end_frame < 0: to the end).
    static eng::Node* of_create_dialog_with_start_end(eng::Node* parent, const std::string& csb,
                                                      int z, float scale, int start_frame,
                                                      int end_frame);
    // Plays the layout's timeline from frame 0 on the node found by name (looped or once);
    // nothing when the node is not found.
    static void of_play_node_csb_action(eng::Node* node, const std::string& name,
                                        const std::string& csb, bool loop);

    // Scales the node on each axis so that a natural size becomes width by height; an axis where
    // either length is 0 or less keeps scale 1 (a placeholder without a size never divides by 0).
    static void of_scale_to_size(eng::Node* node, float width, float height,
                                 const eng::Size& natural);

    // ---- Sprites -----------------------------------------------------------------------------
    // Null (nothing added) for a null parent or a picture the engine refuses.

    // Centred in the rectangle and scaled so that the texture fills it (scale 1 on an axis where
    // the texture has no size).
    static eng::Sprite* of_create_sprite_by_rect(eng::Node* parent, const eng::Rect& rect,
                                                 const std::string& file, int z);
    // Placed at (x, y) and scaled to width by height; an axis whose size is 0 or less, or whose
    // picture has no size, keeps scale 1.
    static eng::Sprite* of_create_sprite_by_position(eng::Node* parent, float x, float y,
                                                     float width, float height,
                                                     const std::string& file, int z);
    // Placed at (x, y), unscaled.
    static eng::Sprite* of_create_sprite_by_position(eng::Node* parent, float x, float y,
                                                     const std::string& file, int z);
    // The same three from a frame of a loaded atlas (scaled by the frame's content size).
    static eng::Sprite* of_create_sprite_by_rect_frame(eng::Node* parent, const eng::Rect& rect,
                                                       const std::string& frame, int z);
    static eng::Sprite* of_create_sprite_by_position_frame(eng::Node* parent, float x, float y,
                                                           float width, float height,
                                                           const std::string& frame, int z);
    static eng::Sprite* of_create_sprite_by_position_frame(eng::Node* parent, float x, float y,
                                                           const std::string& frame, int z);
    // A menu item placed at (x, y), added to the menu at z; the sized form scales it to width by
    // height like the sprites, the rectangle form centres and scales it into the rectangle.
    // Nothing for a null menu or item.
    static void of_set_menuitemimage(eng::Menu* menu, eng::MenuItem* item, float x, float y, int z);
    static void of_set_menuitemimage(eng::Menu* menu, eng::MenuItem* item, float x, float y,
                                     float width, float height, int z);
    static void of_set_menuitemimage(eng::Menu* menu, eng::MenuItem* item, const eng::Rect& rect,
                                     int z);

    // ---- Particles ---------------------------------------------------------------------------

    // Multiplies the start and end sizes and their spreads, the speed and its spread, the
    // gravity, the emitter's position and the position spread by the factor; angles, lives,
    // colours and rates stay.
    static void of_scale_particle(eng::ParticleSystem* particle, float factor);
    // Every particle effect below the node keeps at most 3 particles and is hidden.
    static void of_remove_particles(eng::Node* node);

    // ---- Top message and loading tip ---------------------------------------------------------

    static const char* const kMessageTopLayout;  // "csb_ui999/message/panel_message_show.csb"
    static constexpr int kMessageTopZ = 9999;
    // The top message over the layer's top edge, as wide as the layer, at z 9999: plays once and
    // removes itself at its last frame. Of the children of its "node_message" only the one named
    // `message` shows. Returns its node (null as the movie creators).
    static eng::Node* of_create_message_top(eng::Node* layer, const std::string& message);

    // The current loading tip: "sp_loading_help0" at start.
    static std::string str_loading_tip;
    // With pick_new, the tip becomes "sp_loading_help" + a random digit 0 to 2. Then, under the
    // node's "node_effect", only the child named as the current tip shows.
    static void of_set_loading(eng::Node* node, bool pick_new);
    // A grid node (its grid effect on with `grid`) holding "background/back_game0.jpg" with its
    // lower-left corner at the origin, scaled by (scale_x, scale_y), added to the layer at z
    // 9999; the engine's depth test goes off. Returns the grid node; null (nothing added) without
    // a layer or when the engine refuses the picture.
    static eng::Node* of_play_loading(eng::Node* layer, bool grid, float scale_x, float scale_y);

    // ---- Atlases -----------------------------------------------------------------------------

    // Loads one atlas-list entry: an asset name without extension, optionally followed by ","
    // and the letter e or E. A marked entry's picture (name + ".png") is stored scrambled and is
    // restored first; the frames come from name + ".plist". A marked picture that cannot be read
    // leaves the atlas to the engine's own loading of the picture its description names.
    static void of_add_cache(const std::string& entry);
    // The scrambled window of marked pictures: bytes 100 to 199 are stored bit-inverted. A
    // picture that ends inside the window is inverted up to its end; one that ends before it is
    // stored plain.
    static constexpr size_t kScrambleStart = 100;
    static constexpr size_t kScrambleLength = 100;
    // Inverts the scrambled window of picture bytes in place (cut at their end).
    static void of_unscramble(std::string& bytes);
    // A texture built from a scrambled picture, restored; null when the picture cannot be read.
    static eng::Texture* of_get_texture_decode(const std::string& path);

    // ---- Number labels -----------------------------------------------------------------------

    // A character-map label from "number/" + font + ".png", digits from "0" on, the cell size
    // chosen by the font name (an unknown name uses "number_text"), centred on (x, y) with the
    // kerning added, added at z, showing the text.
    static eng::Label* create_number(const std::string& font, eng::Node* parent, float x, float y,
                                     int z, const std::string& text, float kerning);
    // "target_gaming" (and any unknown name), "stage_map" or "price" number pictures, scaled.
    static eng::Label* of_create_number(const std::string& font, eng::Node* parent, float x,
                                        float y, float scale, int z, const std::string& text);
    // The same at scale 1 with no text.
    static eng::Label* of_create_number(const std::string& font, eng::Node* parent, float x,
                                        float y, int z);
    // A text label from "fonts/font_normal.ttf" of the given height, only for the font
    // "font_normal" (null otherwise).
    static eng::Label* of_create_number(const std::string& font, eng::Node* parent, float x,
                                        float y, float width, float height, int z);
    // Bitmap-font labels from "csb_ui888/fnt/fnt_move.fnt" with kerning -1.
    static eng::Label* of_create_number_level(eng::Node* parent, float x, float y, int z,
                                              const std::string& text);
    static eng::Label* of_create_number_target(eng::Node* parent, float x, float y, int z,
                                               const std::string& text);

    // ---- Texts -------------------------------------------------------------------------------

    // Sets the string of a text node: a label, a layout text, a bitmap-font text or a text field.
    // False (nothing changed) for a null node or a node of another kind.
    static bool of_set_string(eng::Node* node, const std::string& text);
    // The string such a node shows; "" for a null node or a node of another kind.
    static std::string of_get_string(const eng::Node* node);

    // ---- Left over ---------------------------------------------------------------------------

    // Passes the node's rectangle on screen (left, bottom, width, height, truncated) to the
    // platform's native advert ("of_oriad_play"); nothing for a null node.
    static void of_show_ad_ori(eng::Node* node, bool other);
    // A walk over the subtree that changes nothing, and tests of a node's kind.
    static void of_translate_by_language(eng::Node* node);
    static bool of_translate_by_language_button(eng::Node* node);
    static bool of_translate_by_language_sprite(eng::Node* node);
    static bool of_translate_by_language_imageview(eng::Node* node);
};
