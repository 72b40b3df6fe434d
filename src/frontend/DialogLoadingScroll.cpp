/*
 * Takes a mode and a delay out of the shared pending string, builds the matching scroll layout and
 * then resizes a clip panel each frame from the position of a moving node. of_init_ui parses and
 * builds; of_init_ui_post, called at once or by a delayed action, starts the timeline and the
 * frame updates. The opener must fill the pending string before the build, which consumes it.
 */
#include "frontend/DialogLoadingScroll.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/LayoutLoader.h"
#include "engine/Sequence.h"
#include "engine/Timeline.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

const char* const DialogLoadingScroll::kOpenLayout = "csb_loading/node_loading_open.csb";
const char* const DialogLoadingScroll::kCloseLayout = "csb_loading/node_loading_close.csb";

namespace loading_scroll_rules {

Request parse_request(const std::string& text) {
    const std::vector<std::string> pieces = PF::spilt(text, ",");
    Request request;
    request.mode = pieces.empty() ? "" : pieces[0];
    // atof gives 0 for text that is no number, so "open,abc" starts at once just as "open" does.
    // Pieces after the second are ignored.
    if (pieces.size() >= 2) request.delay = static_cast<float>(std::atof(pieces[1].c_str()));
    return request;
}

std::string layout_of(const std::string& mode) {
    return mode == "close" ? DialogLoadingScroll::kCloseLayout : DialogLoadingScroll::kOpenLayout;
}

// A node at y 300 leaves 500; y 900 gives -100, raised to 0; y -50 gives 850, cut to 800.
float clip_height(float scroll_y) { return std::min(std::max(kHeight - scroll_y, 0.0f), kHeight); }

}  // namespace loading_scroll_rules

DialogLoadingScroll* DialogLoadingScroll::make(eng::Node* parent, int z,
                                               DialogListener* loading_listener) {
    return make_dialog<DialogLoadingScroll>(parent, z, loading_listener);
}

void DialogLoadingScroll::of_init_ui() {
    if (g == nullptr) return;
    // Copied before the clear, so the next reader of the shared string does not take this request
    // for its own.
    const std::string request_text = g->pending_string;
    g->pending_string.clear();
    const loading_scroll_rules::Request request = loading_scroll_rules::parse_request(request_text);
    mode = request.mode;
    layout_name = loading_scroll_rules::layout_of(mode);

    // The root stays off the dialog base: a close removes the cover at once.
    layout_root = PUI::of_create_dialog(this, layout_name, 0, g->ui_scale, 0);
    g->of_set_ui_by_country(layout_root);
    if (layout_root != nullptr) {
        layout_root->set_position(0, 0);
        layout_root->setScale(g->scale_x, g->scale_y);
    }
    node_scroll = PUI::of_find_by_name(layout_root, "node_scroll");
    panel_clip = PUI::of_find_by_name(layout_root, "panel_clip");

    if (request.delay <= 0) {
        of_init_ui_post();
        return;
    }
    run_action(eng::Sequence::create(eng::DelayTime::create(request.delay),
                                     eng::CallFunc::create([this] { of_init_ui_post(); })));
}

void DialogLoadingScroll::of_init_ui_post() {
    if (layout_root != nullptr) {
        if (eng::Timeline* timeline = eng::LayoutLoader::create_timeline(layout_name)) {
            layout_root->run_action(timeline);
            timeline->play(0, false);
        }
    }
    schedule_update();
}

void DialogLoadingScroll::update(float) {
    // Both nodes come from a search by name, so a layout without one of them leaves the panel as
    // it is.
    if (node_scroll == nullptr || panel_clip == nullptr) return;
    const float height = loading_scroll_rules::clip_height(node_scroll->position_y());
    panel_clip->set_content_size(eng::Size(panel_clip->content_size().width, height));
}
