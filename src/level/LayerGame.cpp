// Creation and building of the level scene.
#include "level/LayerGame.h"

#include "engine/Button.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Panel.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SkeletonData.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Timeline.h"
#include "foundation/DelayedCall.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "level/PanelDown.h"
#include "level/PanelFinish.h"
#include "level/PanelUp.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"
#include "play/PanelGame.h"

#include <new>

// Creates the level scene and assembles it in a fixed order: background, top layout, missing
// assets, board controller and panels, listeners, and last the choice of entry dialog. Sizes are
// scaled from a 480 x 800 design, with a separate correction that keeps the board square on wide
// screens. Frames reach the board only after the game has started. The panels are plain objects
// owned by the layer, while the pictures and layouts are nodes in its tree, so the panels are
// deleted explicitly.
const char* const LayerGame::kSceneName = "SCENE_NAME_GAME";
const char* const LayerGame::kLayerName = "LAYER_NAME_GAME";
const char* const LayerGame::kTopLayout = "csb_ui999/panel_up.csb";

namespace {

constexpr char kBackground[] = "background/back_game0.jpg";
constexpr char kCornerPicture[] = "pic/pic_128.png";
constexpr char kTopNodeName[] = "panel_up_node_gaming";
constexpr char kOpenedFromMap[] = "LayerStageMap_open_LayerGame";
// Screens wider than this share of their height stretch the top layout to the full height.
constexpr float kWideScreen = 0.6007509f;

// The board's atlases the home screen's preload would have loaded.
constexpr const char* kBoardAtlases[] = {"tex/symbol_tex", "tex/effect_tex", "tex/target_tex",
                                         "tex/map_tex", "tex/particle_tex"};

// The visible size as the game read it at start (the director's while nothing was read yet).
eng::Size visible_area() {
    if (g != nullptr && g->visible_size.width > 0 && g->visible_size.height > 0)
        return g->visible_size;
    return eng::Director::instance()->visible_size();
}

float ui_scale() {
    // Without a stored scale the width alone decides: a visible width of 720 gives 1.5.
    return g != nullptr && g->ui_scale > 0 ? g->ui_scale : visible_area().width / 480;
}

}  // namespace

LayerGame::LayerGame() = default;

LayerGame::~LayerGame() {
    // Resetting an empty pointer does nothing, so this is harmless when a close path has already
    // deleted the panels.
    of_delete_panels();
    // The target panel is held while it shows (LayerGameStart.cpp); a scene gone before its end
    // gives it back here.
    if (target_panel != nullptr) target_panel->release();
}

eng::Scene* LayerGame::createScene() {
    eng::Scene* scene = eng::Scene::create();
    LayerGame* layer = LayerGame::create();
    // Either may fail; the scene then goes back to the release pool unused.
    if (scene == nullptr || layer == nullptr) return nullptr;
    scene->set_name(kSceneName);
    layer->set_name(kLayerName);
    scene->add_child(layer);
    return scene;
}

LayerGame* LayerGame::create() {
    auto* layer = new (std::nothrow) LayerGame();
    if (layer == nullptr) return nullptr;
    if (!layer->init()) {
        // The layer joins the release pool only after init succeeds, so a failed one has to be
        // deleted by hand here.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void LayerGame::update(float dt) {
    if (game_started && panel_game != nullptr) panel_game->update(dt);
}

// The fields are reset before anything is built because later steps overwrite some of them: the
// top layout may change board_scale_x, and the opened-from-map mark clears show_select_dialog.
bool LayerGame::init() {
    if (!eng::Layer::init()) return false;
    if (g != nullptr && g->ravik_track != nullptr) g->ravik_track->track_time_used = 0;
    show_select_dialog = true;
    pre_started = false;
    // No cell or touch lies at (-100, -100), so these values stand for "nothing touched yet".
    last_tap_cell = CellPoint(-100, -100);
    touch_start_point = eng::Vec2(-100, -100);
    board_scale_x = 1;
    board_scale_y = 1;
    skip_to_result = false;
    last_praise_time = 0;
    praise_index = 0;

    const eng::Size size = visible_area();
    // The picture is stretched to the visible size and sits at z -1, below the top layout at z 0.
    if (eng::Sprite* back = PUI::of_create_sprite_by_position(this, size.width / 2, size.height / 2,
                                                              kBackground, -1))
        PUI::of_scale_to_size(back, size.width, size.height, back->content_size());
    of_init_top_layout();

    // The atlases and skeletons are loaded before the board controller and the panels are created,
    // so their pictures are available from the start.
    of_load_missing_assets();
    panel_game = std::make_unique<PanelGame>(this);
    panel_up = std::make_unique<PanelUp>(this);
    panel_finish.reset();
    panel_down = std::make_unique<PanelDown>(this);
    target_panel = nullptr;

    corner_picture = eng::Sprite::create(kCornerPicture);
    if (corner_picture != nullptr) {
        corner_picture->set_anchor_point(eng::Vec2(0, 0));
        corner_picture->set_position(0, 0);
        corner_picture->setScale(ui_scale());
        add_child(corner_picture, 6);
    }
    of_init_listeners();

    // The mark is used once and cleared, so the next level scene does not skip its dialog as well.
    // This must happen before the entry step below, which depends on show_select_dialog.
    if (g != nullptr && g->pending_string == kOpenedFromMap) {
        g->pending_string.clear();
        show_select_dialog = false;
    }
    of_show_competiton_start();

    PFJava::of_static_call_pubfun_void("of_resume_game");
    PFJava::of_satcic_track_new_set_page("LayerGame_gaming");
    if (g != nullptr && g->ravik_track != nullptr) {
        g->ravik_track->of_track_start();
        g->ravik_track->page = "gaming";
    }
    return true;
}

void LayerGame::of_load_missing_assets() {
    for (const char* atlas : kBoardAtlases)
        if (!eng::SpriteFrameCache::has_atlas(std::string(atlas) + ".plist"))
            PUI::of_add_cache(atlas);
    if (g == nullptr) return;
    // The skeleton data is kept in the manager, so a later level scene finds it there and skips
    // the load.
    if (g->symbol_skeleton == nullptr)
        g->symbol_skeleton =
            eng::SkeletonData::shared("spine/spine_symbol.json", "spine/spine_symbol.atlas");
    if (g->girl_skeleton == nullptr)
        g->girl_skeleton =
            eng::SkeletonData::shared("spine/merovale_girl.json", "spine/merovale_girl.atlas");
}

void LayerGame::of_init_top_layout() {
    eng::Node* top = eng::LayoutLoader::create_node(kTopLayout);
    if (top == nullptr) return;
    const eng::Size size = visible_area();
    if (g != nullptr) g->of_set_ui_by_country(top);
    if (eng::Timeline* timeline = eng::LayoutLoader::create_timeline(kTopLayout)) {
        top->run_action(timeline);
        // The timeline is attached to the node but held at frame 0, so the layout stays in its
        // first pose until something plays it.
        timeline->pause_at(0);
    }
    top->set_position(0, 0);
    top->setScale(ui_scale());
    // Example: 768 x 1024 has the ratio 0.75, so the layout is scaled 1.6 across and 1.28 down.
    // board_scale_x becomes 1.28 / 1.6 = 0.8, and 1.6 x 0.8 = 1.28 makes the board's two scales
    // equal again. At 1080 x 1920 the ratio is 0.5625 and the uniform scale stays.
    if (size.width / size.height > kWideScreen) {
        top->setScale(size.width / 480, size.height / 800);
        board_scale_x = (size.height / 800) / (size.width / 480);
    }
    add_child(top, 0);
    top->set_name(kTopNodeName);

    for (const char* name : {"panel_game", "panel_up", "panel_down"})
        if (auto* panel = dynamic_cast<eng::Panel*>(PUI::of_find_by_name(top, name)))
            panel->set_background_color_type(eng::Panel::BackgroundColorType::kNone);
    if (eng::Node* board = PUI::of_find_by_name(top, "panel_game")) {
        board->set_visible(false);
        board->setScale(board_scale_x, board_scale_y);
    }
    if (auto* tap = dynamic_cast<eng::Button*>(PUI::of_find_by_name(top, "button_tap_continue"))) {
        tap->add_click_event_listener([this](eng::Ref*) { on_tap_continue(); });
        tap->set_visible(false);
    }
    if (eng::Node* corner = PUI::of_find_by_name(top, "node_game_top"))
        if (eng::Node* holder = corner->parent())
            corner->set_position(holder->convert_to_node_space(eng::Vec2(0, size.height)));
}

void LayerGame::of_init_listeners() {
    eng::EventDispatcher* events = eng::Director::instance()->event_dispatcher();
    touch_listener = eng::EventListenerTouchOneByOne::create();
    // The return value is passed on because it tells the dispatcher whether this layer claims the
    // touch and gets its later moves and end.
    touch_listener->on_touch_began = [this](eng::Touch* t, eng::Event* e) {
        return onTouchBegan(t, e);
    };
    touch_listener->on_touch_moved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touch_listener->on_touch_ended = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    events->add_listener_with_scene_graph_priority(touch_listener, this);

    key_listener_ = eng::EventListenerKeyboard::create();
    key_listener_->on_key_released = [this](eng::KeyCode code, eng::Event* e) { onKey(code, e); };
    events->add_listener_with_scene_graph_priority(key_listener_, this);
}

// The step is an action on this layer, so stopping the layer's actions also cancels steps that
// have not run yet.
void LayerGame::of_run_step(float delay, std::function<void()> step) {
    run_action(DelayedCall::create(delay, std::move(step)));
}

// The board controller goes last, after the three panels that work beside it. A second call finds
// only empty pointers and does nothing.
void LayerGame::of_delete_panels() {
    panel_finish.reset();
    panel_up.reset();
    panel_down.reset();
    panel_game.reset();
}
