#pragma once
// A full-screen loading cover: the opening or the closing scroll animation, started at once or
// after a delay, with a clipping panel kept, frame by frame, as tall as the part of the screen
// above the moving scroll node. The opener describes it in the pending string, "mode,delay"
// ("close" selects the closing animation, anything else the opening one; the delay in seconds,
// 0 when absent), which the cover empties. It has no buttons, reports nothing and never closes
// itself: its owner removes it. Nothing in the game opens it yet:
//     g->pending_string = "close,0.5";
//     DialogLoadingScroll::make(layer, 999, nullptr);

#include "foundation/DialogPub.h"

#include <string>

namespace eng {
class Node;
}

// The rules of the loading cover, apart from any scene.
namespace loading_scroll_rules {

// The reference height the layouts are made for.
constexpr float kHeight = 800;

struct Request {
    std::string mode;
    float delay = 0;
};
// The request of a pending string: the text before the first "," is the mode, the next piece
// (when there is one) the delay as atof reads it.
Request parse_request(const std::string& text);
// The layout of a mode: the closing one for exactly "close", else the opening one.
std::string layout_of(const std::string& mode);
// The clip panel's height for the scroll node's height y: min(max(800 - y, 0), 800).
float clip_height(float scroll_y);

}  // namespace loading_scroll_rules

class DialogLoadingScroll : public DialogPub {
public:
    static const char* const kOpenLayout;   // "csb_loading/node_loading_open.csb"
    static const char* const kCloseLayout;  // "csb_loading/node_loading_close.csb"

    static DialogLoadingScroll* make(eng::Node* parent, int z, DialogListener* listener);

    void update(float dt) override;
    void of_init_ui() override;
    // Plays the layout's timeline once from frame 0 and starts the per-frame sizing.
    void of_init_ui_post();

    std::string mode;
    std::string layout_name;
    eng::Node* layout_root = nullptr;
    eng::Node* node_scroll = nullptr;
    eng::Node* panel_clip = nullptr;

    std::string type_name() const override { return "DialogLoadingScroll"; }

    DialogLoadingScroll() = default;
};
