#include "events/DialogThirdModelAskEnter.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "events/LayerThirdModel.h"
#include "events/TiloThirdModel.h"
#include "foundation/ButtonBind.h"
#include "foundation/PUI.h"
#include "manager/TiloManager.h"

const char* const DialogThirdModelAskEnter::kLayout =
    "csb_ui_third_model/layer_third_model_ask_enter.csb";

namespace {

constexpr char kTicker[] = "tick_time";

std::string time_left() {
    return g != nullptr && g->third_model != nullptr
               ? g->third_model->of_get_activity_remian_time_as_string()
               : std::string();
}

}  // namespace

DialogThirdModelAskEnter* DialogThirdModelAskEnter::make(eng::Node* parent, int z,
                                                         DialogListener* listener) {
    return make_dialog<DialogThirdModelAskEnter>(parent, z, listener);
}

void DialogThirdModelAskEnter::of_init_ui() {
    eng::Node* layout =
        PUI::of_create_dialog(this, kLayout, 0, g != nullptr ? g->ui_scale : 1, kOpenEndFrame);
    label_time = PUI::of_find_by_name(layout, "BitmapFontLabel_18");
    // The top bar builds the invitation before it opens the window, so this first text is the
    // one of the window before (empty once it ended) until the first tick.
    PUI::of_set_string(label_time, time_left());
    of_bind_button(layout, "button_close", [this] { on_close(); });
    of_bind_button(layout, "button_go", [this] { on_continue(); });
    schedule([this](float dt) { tick_time(dt); }, kTickSeconds, kTicker);
}

void DialogThirdModelAskEnter::onEnter() { eng::Node::onEnter(); }

void DialogThirdModelAskEnter::onExit() {
    unschedule(kTicker);
    DialogPub::onExit();
}

void DialogThirdModelAskEnter::tick_time(float) { PUI::of_set_string(label_time, time_left()); }

void DialogThirdModelAskEnter::on_close() {
    // No root: the base removes the invitation at once and gives its open-dialog count back.
    of_close_dialog();
}

void DialogThirdModelAskEnter::on_continue() {
    if (closing()) return;
    of_close_dialog();
    if (eng::Scene* scene = LayerThirdModel::createScene(kThirdModelEnterFromMap))
        eng::Director::instance()->replace_scene(scene);
}
