#pragma once
// A menu item shown by pictures: normal, selected (while touched) and disabled. The pictures are
// child sprites; the item shows one of them and takes its size from the normal one.

#include "engine/MenuItem.h"

namespace eng {

class Sprite;

class MenuItemImage : public MenuItem {
public:
    // Image files; the selected and disabled pictures may be "" (the normal one stands in).
    // Null when a picture is missing in strict mode.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback);
    // The same with sprite-frame names.
    static MenuItemImage* create_with_frames(const std::string& normal, const std::string& selected,
                                             const std::string& disabled, Callback callback);

    Sprite* normal_image() const { return normal_; }
    Sprite* selected_image() const { return selected_image_; }
    Sprite* disabled_image() const { return disabled_; }

    void set_enabled(bool on) override;
    void selected() override;
    void unselected() override;

    std::string type_name() const override { return "MenuItemImage"; }

private:
    MenuItemImage() = default;
    static MenuItemImage* make(const std::string& normal, const std::string& selected,
                               const std::string& disabled, Callback callback, bool frames);
    void show_state();

    Sprite* normal_ = nullptr;
    Sprite* selected_image_ = nullptr;
    Sprite* disabled_ = nullptr;
};

}  // namespace eng
