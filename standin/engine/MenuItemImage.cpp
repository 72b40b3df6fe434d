/*
 * Builds a menu item from up to three child sprites and keeps one of them visible. The public
 * makers all go through make, which loads the pictures, attaches them and stores their pointers.
 * After that, each change of the enabled or selected state first updates the base class and then
 * calls show_state, which reads that state back to choose the sprite.
 */
#include "engine/MenuItemImage.h"

#include "engine/Sprite.h"

#include <new>

namespace eng {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    return make(normal, selected, disabled, std::move(callback), false);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return make(normal, selected, "", std::move(callback), false);
}

MenuItemImage* MenuItemImage::create_with_frames(const std::string& normal,
                                                 const std::string& selected,
                                                 const std::string& disabled, Callback callback) {
    return make(normal, selected, disabled, std::move(callback), true);
}

MenuItemImage* MenuItemImage::make(const std::string& normal, const std::string& selected,
                                   const std::string& disabled, Callback callback, bool frames) {
    auto picture = [frames](const std::string& name) -> Sprite* {
        if (name.empty()) return nullptr;
        return frames ? Sprite::create_with_sprite_frame_name(name) : Sprite::create(name);
    };
    Sprite* n = picture(normal);
    Sprite* s = picture(selected);
    Sprite* d = picture(disabled);
    // The normal picture is required; the other two count as failures only when a name was given
    // and no sprite came back.
    if (!n || (!selected.empty() && !s) || (!disabled.empty() && !d)) return nullptr;
    auto* item = new (std::nothrow) MenuItemImage();
    if (!item || !item->init()) {
        delete item;
        return nullptr;
    }
    item->set_callback(std::move(callback));
    item->set_content_size(n->content_size());
    int z = 0;
    for (Sprite* picture_node : {n, s, d}) {
        if (!picture_node) continue;
        // With the anchor at the lower-left corner, every picture starts at the item's own corner,
        // whatever its size.
        picture_node->set_anchor_point(Vec2());
        item->add_child(picture_node, z++);
    }
    // These pointers hold no reference of their own; the child list keeps the sprites alive.
    item->normal_ = n;
    item->selected_image_ = s;
    item->disabled_ = d;
    // Needs the three pointers set above.
    item->show_state();
    item->autorelease();
    return item;
}

void MenuItemImage::show_state() {
    Sprite* shown = normal_;
    // Disabled comes before selected: a disabled item without a disabled picture shows the normal
    // one, even while selected.
    if (!enabled() && disabled_) {
        shown = disabled_;
    } else if (enabled() && is_selected() && selected_image_) {
        shown = selected_image_;
    }
    for (Sprite* s : {normal_, selected_image_, disabled_})
        if (s) s->set_visible(s == shown);
}

void MenuItemImage::set_enabled(bool on) {
    MenuItem::set_enabled(on);
    show_state();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    show_state();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    show_state();
}

}  // namespace eng
