#pragma once
// A menu: a full-screen layer holding menu items, placed at the centre of the screen (an item at
// (0, 0) sits in the middle). It claims and swallows a touch that goes down on an enabled, shown
// item (the topmost one) and activates the item under the finger when the touch ends there.

#include "engine/Layer.h"

#include <vector>

namespace eng {

class EventListenerTouchOneByOne;
class MenuItem;

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);
    template <class... I>
    static Menu* create(I*... items) {
        return create(std::vector<MenuItem*>{items...});
    }
    ~Menu() override;
    bool init() override;
    // A clean-up (removal from a parent) drops the touch listener; a menu added again listens
    // again.
    void onEnter() override;

    void add_item(MenuItem* item, int z = 0);
    bool enabled() const { return enabled_; }
    void set_enabled(bool on) { enabled_ = on; }
    // The topmost enabled, shown item under a world point; null when none.
    MenuItem* item_at(const Vec2& world) const;

    std::string type_name() const override { return "Menu"; }

protected:
    Menu() = default;

private:
    bool on_began(const Vec2& at);
    void on_moved(const Vec2& at);
    void on_ended(const Vec2& at);
    void on_cancelled();

    EventListenerTouchOneByOne* listener_ = nullptr;
    MenuItem* selected_ = nullptr;  // retained while a touch is on it
    bool enabled_ = true;
};

}  // namespace eng
