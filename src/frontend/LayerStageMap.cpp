/*
 * Runs the scrolling level map: level buttons along a repeating path, a marker at the level to
 * play next, and the dialog that leads into a level. init puts up a backdrop and a cover, then
 * arms of_init, which lays out the map and arms of_init_post to play the cover away. Slot i means
 * the same level in buttons, buttons_y and the stage points, and its level number is i + 1.
 * Buttons are built when scrolling brings their height near the view, so a null slot is one
 * without a button yet.
 */
#include "frontend/LayerStageMap.h"

#include "engine/Audio.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MoveTo.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sequence.h"
#include "engine/SkeletonNode.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "engine/Widget.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/PanelCoinPub.h"
#include "frontend/PurchaseScreens.h"
#include "level/DialogSelect.h"
#include "level/LayerGame.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"
#include "manager/TiloStage.h"

#include <algorithm>
#include <new>

namespace map_rules {

// Levels past the fixed ones reuse a block of kRepeatPeriod places, lifted by kRepeatHeight per
// pass while x stays the same. Index kFixedPositions + kRepeatPeriod + 2 gives cycle 1 and place
// kFixedPositions + 2. The index must not be negative and stored must cover the whole block;
// neither is tested here, and of_init_buttons checks the count first.
eng::Vec2 level_position(const std::vector<eng::Vec2>& stored, int index) {
    if (index < kFixedPositions) return stored[static_cast<size_t>(index)];
    const int cycle = (index - kFixedPositions) / kRepeatPeriod;
    const int place = kFixedPositions + (index - kFixedPositions) % kRepeatPeriod;
    eng::Vec2 p = stored[static_cast<size_t>(place)];
    p.y += kRepeatHeight * static_cast<float>(cycle);
    return p;
}

// kLowestTop is the floor, so an empty or short map still gets a usable height.
float content_top(const std::vector<float>& heights) {
    float top = kLowestTop;
    for (float y : heights) top = std::max(top, y);
    return top;
}

// Three stars and one star look alike: an opened boss level with 3 stars gets
// "m_button_star1_0_boss.png". The disabled picture stays the lock even for an opened level, which
// is what shows while of_init_girl keeps a newly opened button disabled.
ButtonImages button_images(bool opened, int64_t stars, bool boss) {
    ButtonImages images{"m_button_lock", "m_button_lock", "m_button_lock"};
    if (opened) {
        const std::string s = stars >= 1 ? "1" : "0";
        images.normal = "m_button_star" + s + "_0";
        images.pressed = "m_button_star" + s + "_1";
    }
    const std::string tail = std::string(boss ? "_boss" : "") + ".png";
    images.normal += tail;
    images.pressed += tail;
    images.disabled += tail;
    return images;
}

// The commas around the number stop partial matches: level 1 looks for ",1," and is not found in
// ",10,20,". The list therefore needs a comma at its start and at its end too.
bool is_boss_level(const std::string& boss_list, int64_t level) {
    return boss_list.find("," + PF::tostring(level) + ",") != std::string::npos;
}

// The level after the last passed one, but not beyond the last opened: opened 7 and passed 4 give
// 5, opened 7 and passed 7 give 7.
int marker_index(int opened_index_max, int passed_index_max) {
    return std::min(opened_index_max, passed_index_max + 1);
}

// Puts the button in the middle of the view, then clamps so that no gap shows past the content's
// ends. With a view 800 high, content 3000 high and the button at 1000, y is -600; a button at 100
// would give 300 and is held at 0. The two clamps nest differently: for content smaller than the
// view, y ends at 0 but x at the view width minus the content width.
eng::Vec2 centred_content_position(const eng::Size& view, const eng::Size& content,
                                   const eng::Vec2& button) {
    const float x = std::max(std::min(view.width / 2 - button.x, 0.0f), view.width - content.width);
    const float y =
        std::min(std::max(view.height / 2 - button.y, view.height - content.height), 0.0f);
    return eng::Vec2(x, y);
}

// Turns the scroll offset into the visible span of the content and widens it by kBuildMargin at
// both ends. At content_y -600 and a view of 800 the span is 600 to 1400 before the margin.
bool in_build_band(float y, float content_y, float view_height) {
    return -content_y - kBuildMargin < y && y < view_height - content_y + kBuildMargin;
}

// Decides whether the pair of effect nodes, one period apart, must jump to follow the view. While
// the visible span lies between their two origins, or wholly at or below kEffectBase, nothing
// moves. Otherwise the base snaps to a whole number of periods above kEffectBase, and the
// tolerance avoids setting a position the node already has. The value of base counts only when the
// result is true.
bool leapfrog_base(float r0, float bottom, float top, int& base) {
    if ((bottom >= r0 && top <= r0 + kEffectPeriod) || top <= kEffectBase) return false;
    base = kEffectBase + kEffectPeriod * ((static_cast<int>(bottom) - kEffectBase) / kEffectPeriod);
    return std::abs(static_cast<float>(base) - r0) > kEffectTolerance;
}

}  // namespace map_rules

namespace {

constexpr char kLiheJson[] = "spine/ad/lihe.json";
constexpr char kLiheAtlas[] = "spine/ad/lihe.atlas";
constexpr float kLiheScale = 0.35f;
constexpr int kMarkerZ = 6;
constexpr int kMapSkeletonNames = 10;  // "background_1" .. "background_10"
constexpr char kFreeCoinPage[] = "freeCoins";

void show_node(eng::Node* node, bool on) {
    if (node != nullptr) node->set_visible(on);
}

// Null both when the name is missing and when the node found is not a widget.
eng::Widget* widget(eng::Node* root, const std::string& name) {
    return dynamic_cast<eng::Widget*>(PUI::of_find_by_name(root, name));
}

// A null node or one that is not a widget is skipped without a word, so callers can pass a lookup
// result straight in.
void bind(eng::Node* node, std::function<void()> handler) {
    if (auto* w = dynamic_cast<eng::Widget*>(node))
        w->add_click_event_listener([handler](eng::Ref*) { handler(); });
}

bool is_back_key(eng::KeyCode code) {
    return code == eng::KeyCode::kBack || code == eng::KeyCode::kBackspace;
}

// "background_" + N: the number N; -1 for any other name.
int background_number(const std::string& name) {
    static const std::string stem = "background_";
    if (name.compare(0, stem.size(), stem) != 0 || name.size() == stem.size()) return -1;
    const std::string digits = name.substr(stem.size());
    // At most two digits are accepted, which keeps the conversion small: "background_7" gives 7,
    // "background_123" gives -1.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 2) return -1;
    return PF::to_int(digits);
}

// A looping skeleton of the manager's map skeleton n under the node; none when the manager
// holds no such skeleton.
void add_map_skeleton(eng::Node* holder, int n) {
    if (n < 0 || static_cast<size_t>(n) >= g->map_skeletons.size()) return;
    eng::SkeletonNode* skeleton = eng::SkeletonNode::create_with_data(g->map_skeletons[n]);
    if (skeleton == nullptr) return;
    skeleton->set_position(0, 0);
    skeleton->set_animation(0, "animation", true);
    holder->add_child(skeleton, 0);
}

std::string player_id() { return PFJava::of_get_guid_current(); }

std::string last_finished_level() {
    const std::string level = PF::read_string("last_finish_gamelevel");
    return level.empty() ? "0" : level;
}

}  // namespace

eng::Scene* LayerStageMap::createScene() {
    eng::Scene* scene = eng::Scene::create();
    LayerStageMap* layer = LayerStageMap::create();
    if (scene == nullptr || layer == nullptr) return nullptr;
    scene->set_name("SCENE_NAME_HALL");
    scene->add_child(layer);
    return scene;
}

LayerStageMap* LayerStageMap::create() {
    auto* layer = new (std::nothrow) LayerStageMap();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerStageMap::~LayerStageMap() = default;

void LayerStageMap::after(float seconds, void (LayerStageMap::*step)()) {
    run_action(eng::Sequence::create(eng::DelayTime::create(seconds),
                                     eng::CallFunc::create([this, step] { (this->*step)(); })));
}

// Looked up by name on each call instead of kept in a field; null until of_init has added the bar.
eng::Node* LayerStageMap::top_bar() const { return child_by_name(PanelCoinPub::kName); }

// ---- Build -------------------------------------------------------------------------------------

bool LayerStageMap::init() {
    if (!eng::Layer::init()) return false;
    set_name("LAYER_NAME_STAGE_MAP");
    g->of_set_test_data();
    // The map hosts every pack's result, so it makes sure the wallet can reach it.
    PurchaseScreens::of_register();

    eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
    keys->on_key_released = [this](eng::KeyCode code, eng::Event* event) { onKey(code, event); };
    eng::Director::instance()->event_dispatcher()->add_listener_with_scene_graph_priority(keys,
                                                                                          this);

    // A one-time message from the previous screen. It is copied and cleared at once, so a later
    // map does not take it for its own; the copy decides about the music below.
    const std::string pending = g->pending_string;
    g->pending_string.clear();

    const eng::Size visible = g->visible_size;
    PUI::of_create_sprite_by_position(this, visible.width / 2, visible.height / 2, visible.width,
                                      visible.height, kBackground, -1);

    if (eng::Node* cover = eng::LayoutLoader::create_node(kLeavesLayout)) {
        cover->set_name(kLeavesName);
        cover->setScale(g->scale_x, g->scale_y);
        cover->set_position(visible.width / 2, visible.height / 2);
        // The high z order keeps the cover above the map, the top bar and the dialogs while the
        // build goes on beneath it.
        add_child(cover, 2000);
        if (eng::Timeline* timeline = eng::LayoutLoader::create_timeline(kLeavesLayout)) {
            // The timeline has to be running on the cover, held at the closed frame, because
            // of_init_post finds it again among the cover's running actions.
            cover->run_action(timeline);
            timeline->pause_at(kLeavesClosedFrame);
        }
        PUI::of_set_loading(cover, false);
        g->of_set_ui_by_country(cover);
    }

    after(kInitDelay, &LayerStageMap::of_init);

    // Coming from the home screen its music goes on.
    if (pending != "from_layermenu" && g->music_on) eng::Audio::play_music(kMenuMusic, true);

    g->of_track_function("n_event_longmap");
    PFJava::of_satcic_track_new_set_page("LayerLongMap");
    g->ravik_track->page = "longmap";
    return true;
}

void LayerStageMap::of_init() {
    // The content moves while it is laid out; only the marker step builds buttons now.
    building_ = true;
    // The order matters: the slot lists are sized first, the background makes the scroll view and
    // the menus, the positions set the content height, and the marker step needs all of these to
    // build buttons and centre the view.
    of_init_buttons_nullptr();
    of_init_background();
    of_init_buttons();
    of_init_girl();
    building_ = false;

    PanelCoinPub* bar = PanelCoinPub::of_add_to(this, kTopBarZ, nullptr);

    if (bar != nullptr) {
        bind(PUI::of_find_by_name(bar, "button_free_coin"), [this] { on_video(); });
        if (eng::Node* holder = PUI::of_find_by_name(bar, "node_free_coin")) {
            if (eng::SkeletonNode* gift =
                    eng::SkeletonNode::create_with_file(kLiheJson, kLiheAtlas, 1)) {
                // The opening animation plays once, then the queued one loops.
                gift->set_animation(0, "act_open", false);
                gift->add_animation(0, "act_normal", true);
                gift->setScale(kLiheScale);
                holder->add_child(gift);
            }
        }
    }
    // Comes after the bar is added, since the button it shows or hides is looked up inside the
    // bar.
    on_update_freeicon_button();
    after(kPostDelay, &LayerStageMap::of_init_post);
}

// Fixes the number of slots for the life of the map. Without a stage both lists are empty, and the
// later bounds checks then turn every index away.
void LayerStageMap::of_init_buttons_nullptr() {
    const size_t count = g->stage ? g->stage->points.size() : 0;
    buttons.assign(count, nullptr);
    buttons_y.assign(count, 0.0f);
}

void LayerStageMap::of_init_background() {
    eng::Node* panel = eng::LayoutLoader::create_node(kLayout);
    // Without the layout the scroll view, the menus and the effect nodes are not set up; the later
    // steps test them for null before use.
    if (panel == nullptr) return;
    panel->set_position(0, 0);
    panel->set_anchor_point(eng::Vec2(0, 0));
    panel->setScale(g->ui_scale);
    // Added before the lookups further down, which search from this layer and would not find the
    // buttons in a detached panel.
    add_child(panel, 1);

    of_init_background_spine(panel);

    node_effect_repeat0 = PUI::of_find_by_name(panel, "node_effect_repeat0");
    node_effect_repeat1 = PUI::of_find_by_name(panel, "node_effect_repeat1");
    g->of_set_ui_by_country(panel);

    PUI::of_play_node_csb_action(panel, "layer_backgroud", kBackgroundTimeline, true);

    scrollview_map = dynamic_cast<eng::ScrollView*>(PUI::of_find_by_name(panel, "scrollview_map"));
    if (scrollview_map != nullptr) {
        // The panel is scaled by ui_scale, so the height is divided by it to fill the screen
        // again: 1600 at scale 2 becomes 800 layout units.
        scrollview_map->set_content_size(eng::Size(480, g->visible_size.height / g->ui_scale));
        scrollview_map->add_event_listener(
            [this](eng::Ref* sender, eng::ScrollView::EventType type) {
                onScroll(sender, static_cast<int>(type));
            });
    }

    if (eng::Node* holder = PUI::of_find_by_name(panel, "node_level_buttons")) {
        menu_buttons = eng::Menu::create();
        menu_girl = eng::Menu::create();
        for (eng::Menu* menu : {menu_buttons, menu_girl}) menu->set_position(0, 0);
        holder->add_child(menu_buttons, 0);
        // One step above the level buttons, so the marker is drawn over them.
        holder->add_child(menu_girl, 1);
    }

    button_music1 = widget(this, "button_music1");
    button_music2 = widget(this, "button_music2");
    button_sound1 = widget(this, "button_sound1");
    button_sound2 = widget(this, "button_sound2");
    bind(button_music1, [this] { on_music(); });
    bind(button_music2, [this] { on_music(); });
    bind(button_sound1, [this] { on_sound(); });
    bind(button_sound2, [this] { on_sound(); });
    of_set_ms_buttons();
    bind(PUI::of_find_by_name(this, "button_setting"), [this] { on_setting(); });
}

// Number 0 is looked for among the direct children and 1 to kMapSkeletonNames one level deeper.
// The number in the name is also the index into g->map_skeletons.
void LayerStageMap::of_init_background_spine(eng::Node* panel) {
    eng::Node* background = PUI::of_find_by_name(panel, "node_background");
    if (background == nullptr) return;
    for (eng::Node* child : background->children_snapshot()) {
        if (child->name() == "background_0") add_map_skeleton(child, 0);
        for (eng::Node* grandchild : child->children_snapshot()) {
            const int n = background_number(grandchild->name());
            if (n >= 1 && n <= kMapSkeletonNames) add_map_skeleton(grandchild, n);
        }
    }
}

// Makes no buttons: it works out where each level belongs and how tall the content is. The
// positions are stored in the stage points, where of_init_buttons_single reads them.
void LayerStageMap::of_init_buttons() {
    if (g->stage == nullptr) return;
    TiloStage& stage = *g->stage;
    // An index turned into a level number: highest opened index 6 passes 7.
    g->achievement->of_reset_data(stage.of_get_opened_index_max() + 1);

    // This layout is loaded just to read its children's positions and is not added to the map. The
    // order of the children is the order of the levels.
    std::vector<eng::Vec2> stored;
    if (eng::Node* layout = eng::LayoutLoader::create_node(kPositionLayout))
        if (eng::Node* holder = PUI::of_find_by_name(layout, "node_level_buttons_position"))
            for (const eng::Node* place : holder->children()) stored.push_back(place->position());
    // With too few places level_position would read past the end of the list, so no level is
    // placed.
    if (static_cast<int>(stored.size()) < map_rules::kPositionsNeeded) return;

    for (size_t i = 0; i < stage.points.size() && i < buttons_y.size(); ++i) {
        const eng::Vec2 p = map_rules::level_position(stored, static_cast<int>(i));
        stage.points[i].x = p.x;
        stage.points[i].y = p.y;
        buttons_y[i] = p.y;
    }
    const float top = map_rules::content_top(buttons_y);
    if (eng::Node* soon = PUI::of_find_by_name(this, "sp_coming_soon"))
        soon->set_position_y(top + map_rules::kComingSoonGap);
    // Must be done before the marker step, which centres the view against this height.
    if (scrollview_map != nullptr)
        scrollview_map->set_inner_container_size(
            eng::Size(scrollview_map->inner_container_size().width, top + map_rules::kContentGap));
}

// Builds the button of slot i, replacing one that is already there, so it can also be called to
// refresh a slot. A bad index, a missing menu or a failed button leaves the slot empty.
void LayerStageMap::of_init_buttons_single(int i) {
    if (g->stage == nullptr) return;
    TiloStage& stage = *g->stage;
    if (i < 0 || i >= static_cast<int>(buttons.size()) || i >= stage.of_count()) return;
    if (menu_buttons == nullptr) return;
    const size_t slot = static_cast<size_t>(i);
    if (buttons[slot] != nullptr) {
        buttons[slot]->remove_from_parent(true);
        buttons[slot] = nullptr;
    }

    const TiloStagePoint& point = stage.points[slot];
    const int64_t level = i + 1;
    const bool boss = map_rules::is_boss_level(stage.boss_list, level);
    const map_rules::ButtonImages images =
        map_rules::button_images(point.opened, point.stars, boss);
    // The callback keeps the index, not the button, so it still means the same level after a
    // rebuild.
    eng::MenuItemImage* button = eng::MenuItemImage::create_with_frames(
        images.normal, images.pressed, images.disabled, [this, i](eng::Node*) { on_button(i); });
    if (button == nullptr) return;
    // Boss levels carry no number. On the others the normal and the pressed picture are separate
    // nodes and each needs its own label.
    if (!boss) {
        of_create_number_level(button->normal_image(), level);
        of_create_number_level(button->selected_image(), level);
    }
    button->set_name(kButtonPrefix + PF::tostring(level));
    button->set_position(point.x, point.y);
    button->set_enabled(point.opened);
    menu_buttons->add_item(button);
    buttons[slot] = button;

    // A pop-in of 0.4 s: from a tenth of the size up to 1.2, back to 0.9, then to full size.
    button->setScale(0.1f);
    button->run_action(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.2f),
                                             eng::ScaleTo::create(0.1f, 0.9f),
                                             eng::ScaleTo::create(0.1f, 1.0f)));
}

void LayerStageMap::of_create_number_level(eng::Node* picture, int64_t level) {
    if (picture == nullptr) return;
    eng::Label* label = eng::Label::create_with_bmfont(kNumberFont, PF::tostring(level));
    if (label == nullptr) return;
    label->set_additional_kerning(-2);
    label->setScale(0.6f);
    label->set_position(27, 32);
    picture->add_child(label, 1);
}

// ---- Marker ------------------------------------------------------------------------------------

void LayerStageMap::of_init_girl() {
    if (g->stage == nullptr) return;
    TiloStage& stage = *g->stage;
    const int c =
        map_rules::marker_index(stage.of_get_opened_index_max(), stage.of_get_passed_index_max());
    if (c < 0 || c >= static_cast<int>(buttons.size())) return;
    const size_t slot = static_cast<size_t>(c);
    // The marker's level and the one before it are built wherever the view stands, because the
    // marker is placed, and may travel, by their button positions.
    if (buttons[slot] == nullptr) of_init_buttons_single(c);
    if (c >= 1) of_init_buttons_single(c - 1);
    if (buttons[slot] == nullptr || menu_girl == nullptr) return;

    eng::MenuItemImage* marker = eng::MenuItemImage::create_with_frames(
        kMarkerFrame, kMarkerFrame, "", [this, c](eng::Node*) { on_button(c); });
    if (marker == nullptr) return;
    girl = marker;
    marker->set_name(kMarkerName);
    // Anchored at the bottom centre, so the endless pulse between 0.9 and 1.0 leaves its foot in
    // place.
    marker->set_anchor_point(eng::Vec2(0.5f, 0));
    marker->set_position(buttons[slot]->position() + map_rules::kMarkerOffset);
    menu_girl->add_item(marker, kMarkerZ);
    marker->run_action(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.0f), eng::ScaleTo::create(1.0f, 0.9f))));

    // The view is centred first, as the next call picks the buttons to build from the scroll
    // position. That call is made by hand because onScroll ignores events while building_ is set.
    if (scrollview_map != nullptr)
        scrollview_map->set_inner_container_position(map_rules::centred_content_position(
            scrollview_map->content_size(), scrollview_map->inner_container_size(),
            buttons[slot]->position()));
    of_init_button_current_page();

    // A level was just opened, so the marker starts at the previous button and walks over. The
    // flag is cleared so that the walk plays once, and moving makes on_button ignore taps until it
    // ends.
    if (c >= 1 && stage.new_open) {
        stage.new_open = false;
        moving = true;
        buttons[slot]->set_enabled(false);
        if (buttons[slot - 1] != nullptr)
            marker->set_position(buttons[slot - 1]->position() + map_rules::kMarkerStartOffset);
        move_target = c;
        of_init_girl_move();
    }
}

// Every early exit clears moving; left set, it would keep all level buttons dead.
void LayerStageMap::of_init_girl_move() {
    if (move_target < 0 || girl == nullptr) {
        moving = false;
        return;
    }
    const int target = move_target;
    const size_t slot = static_cast<size_t>(target);
    if (slot >= buttons.size()) {
        moving = false;
        return;
    }
    if (buttons[slot] == nullptr) of_init_buttons_single(target);
    if (buttons[slot] == nullptr) {
        moving = false;
        return;
    }
    const eng::Vec2 arrival = buttons[slot]->position() + map_rules::kMarkerOffset;
    // After 1.5 s of rest and 1.0 s of travel the button is enabled, and 0.6 s later moving is
    // cleared, so taps work 3.1 s after the start. The slot is read again at that moment, so a
    // button rebuilt meanwhile is the one enabled.
    girl->run_action(eng::Sequence::create(
        eng::DelayTime::create(1.5f), eng::MoveTo::create(1.0f, arrival),
        eng::CallFunc::create([this, slot] {
            if (buttons[slot] != nullptr) buttons[slot]->set_enabled(true);
        }),
        eng::DelayTime::create(0.6f), eng::CallFunc::create([this] { of_init_girl_move_end(); })));
}

void LayerStageMap::of_init_girl_move_end() { moving = false; }

// Called once by the marker step and then on scrolling. It fills empty slots near the view and
// removes none, so a button once built stays when it scrolls away.
void LayerStageMap::of_init_button_current_page() {
    if (scrollview_map == nullptr) return;
    const float view_height = scrollview_map->content_size().height;
    const float content_y = scrollview_map->inner_container_position().y;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == nullptr && map_rules::in_build_band(buttons_y[i], content_y, view_height))
            of_init_buttons_single(static_cast<int>(i));

    // The effect pair follows the same visible span, and the second node is kept exactly one
    // period above the first.
    if (node_effect_repeat0 == nullptr || node_effect_repeat1 == nullptr) return;
    int base = 0;
    if (map_rules::leapfrog_base(node_effect_repeat0->position_y(), -content_y,
                                 view_height - content_y, base)) {
        node_effect_repeat0->set_position_y(static_cast<float>(base));
        node_effect_repeat1->set_position_y(static_cast<float>(base + map_rules::kEffectPeriod));
    }
}

// ---- After the build ---------------------------------------------------------------------------

void LayerStageMap::of_init_post() {
    // Armed before the cover is looked up, so the early return for a missing cover does not drop
    // this step.
    after(kPopupDelay, &LayerStageMap::of_init_post_dialog);
    eng::Node* cover = child_by_name(kLeavesName);
    if (cover == nullptr) return;
    for (eng::Action* action : cover->running_actions())
        if (auto* timeline = dynamic_cast<eng::Timeline*>(action))
            timeline->play(kLeavesClosedFrame, false);
    // The wait runs on the cover itself, and its last act removes the cover.
    cover->run_action(
        eng::Sequence::create(eng::DelayTime::create(kLeavesStay),
                              eng::CallFunc::create([cover] { PUI::of_remove_now(cover); })));
    g->play_sound(kLeafSound);
}

// ---- Levels and dialogs ------------------------------------------------------------------------

void LayerStageMap::on_button(int i) {
    // Covers the other open levels too, not just the one the marker is heading for.
    if (moving) return;
    of_start(i);
}

void LayerStageMap::of_start(int i) {
    // A level whose files cannot start leaves the map as it is: the pre-level dialog would
    // lead into a level that is not there.
    if (g->of_start(i) != 1) return;
    DialogSelect::make(this, kDialogZ, this);
    g->play_sound(kClickSound);
    PFJava::of_static_of_SarvoAnalysis_more_log("T06", "U:" + player_id() + ";I:4");
}

// On play the dialog is closed and pending_string set before the game scene is created, so the
// message is in place during that scene's build. If the scene cannot be made, the map stays on
// screen.
void LayerStageMap::doDialogAction(DialogPub* dialog, DialogAction action) {
    if (action == DialogAction::kPlay) {
        if (dialog != nullptr) dialog->of_close_dialog();
        g->pending_string = "LayerStageMap_open_LayerGame";
        if (eng::Scene* scene = LayerGame::createScene())
            eng::Director::instance()->replace_scene(scene);
    } else if (action == DialogAction::kSelectClosed) {
        if (dialog != nullptr) dialog->of_close_dialog();
    }
}

void LayerStageMap::onKey(eng::KeyCode code, eng::Event*) {
    // With a dialog open the key does not leave the game.
    if (is_back_key(code) && g->open_dialog_count <= 0)
        PFJava::of_static_call_pubfun_void("of_exit");
}

void LayerStageMap::onScroll(eng::Ref*, int event) {
    using Type = eng::ScrollView::EventType;
    if (building_) return;
    const auto type = static_cast<Type>(event);
    // These three event types can bring new heights into view; the rest are ignored.
    if (type == Type::kScrolling || type == Type::kContainerMoved || type == Type::kAutoScrollEnded)
        of_init_button_current_page();
}

// ---- Settings ----------------------------------------------------------------------------------

void LayerStageMap::on_setting() {
    if (eng::Node* panel = PUI::of_find_by_name(this, "node_panel_setting")) {
        // Made on the first tap and retained for later ones, since the same timeline plays both
        // ways. If loading fails, the next tap tries again.
        if (!setting_timeline_) {
            setting_timeline_ =
                eng::Retained<eng::Timeline>(eng::LayoutLoader::create_timeline(kSettingLayout));
            if (setting_timeline_) panel->run_action(setting_timeline_.get());
        }
        if (setting_timeline_) {
            // Opening plays frames 0 to 15; closing plays on from frame 30.
            if (setting_open) {
                setting_timeline_->play(30, false);
            } else {
                setting_timeline_->play(0, 15, false);
            }
        }
    }
    // Flips even when the panel or its timeline is missing.
    setting_open = !setting_open;
    g->play_sound(kClickSound);
    PFJava::of_static_of_SarvoAnalysis_more_log("T06", "U:" + player_id() + ";I:3");
}

// The flag, the music itself, the stored setting and the button pair change together. The setting
// is stored as the text "true" or "false".
void LayerStageMap::on_music() {
    g->music_on = !g->music_on;
    if (g->music_on) {
        eng::Audio::play_music(kMenuMusic, true);
        PF::save_string("ib_music", "true");
    } else {
        eng::Audio::stop_music();
        PF::save_string("ib_music", "false");
    }
    g->play_sound(kClickSound);
    of_set_ms_buttons();
}

void LayerStageMap::on_sound() {
    g->sound_on = !g->sound_on;
    of_set_ms_buttons();
    PF::save_string("ib_sound", g->sound_on ? "true" : "false");
    g->play_sound(kClickSound);
}

void LayerStageMap::of_set_ms_buttons() {
    // A missing first button means the panel is not built yet. onEnter can come here before the
    // delayed of_init has run, and there is nothing to refresh then.
    if (button_music1 == nullptr) return;
    show_node(button_music1, g->music_on);
    show_node(button_music2, !g->music_on);
    show_node(button_sound1, g->sound_on);
    show_node(button_sound2, !g->sound_on);
}

void LayerStageMap::onEnter() {
    eng::Layer::onEnter();
    // The flags live in the manager and can change while the map is off screen, so the buttons are
    // matched to them on each entry.
    of_set_ms_buttons();
}

void LayerStageMap::onExit() { eng::Layer::onExit(); }

// ---- Free coins for a video --------------------------------------------------------------------

void LayerStageMap::on_update_freeicon_button() {
    // The page is set before the availability question, here and in on_video.
    PFJava::of_set_page(kFreeCoinPage);
    eng::Node* button = PUI::of_find_by_name(top_bar(), "button_free_coin");
    if (!PFJava::of_vedio_can_play()) {
        show_node(button, false);
        return;
    }
    show_node(button, true);
    VideoPoll::of_track_shown(kFreeCoinPage);
}

void LayerStageMap::on_video() {
    // A video already playing keeps the tap from starting a second one.
    if (VideoPoll::is_pending()) return;
    PFJava::of_set_page(kFreeCoinPage);
    // Asked again at the tap, as the answer may have changed since the button was shown.
    if (!PFJava::of_vedio_can_play()) return;
    VideoPoll::of_track_started(kFreeCoinPage);
    VideoPoll::of_start(this, [this](bool rewarded) { on_video_waiting(rewarded); });
}

void LayerStageMap::on_video_waiting(bool rewarded) {
    if (rewarded) {
        TiloMagic& wallet = *g->magic;
        // The report goes out before the coins are added, so it adds kFreeCoins itself. With 500
        // in the wallet it reports 500 + kFreeCoins, the same sum that is saved below; moved after
        // the addition it would count the reward twice.
        PFJava::of_static_of_SarvoAnalysis_more_log(
            "T0G", "U:" + player_id() + ";M:0;G:" + last_finished_level() +
                       ";E:3;I:1;C:" + PF::tostring(kFreeCoins) +
                       ";A:" + PF::tostring(wallet.pub_money1 + kFreeCoins) + ";O:0");
        wallet.pub_money1 += kFreeCoins;
        wallet.of_save();
        const eng::Size visible = g->visible_size;
        PUI::of_create_movie_by_csb_once(this, kAddCoinEffect, visible.width / 2,
                                         visible.height / 2, kDialogZ, g->scale_x);
    }
    // Runs with or without a reward, since the video just used may leave none to offer.
    on_update_freeicon_button();
}

// ---- Kept, though nothing calls them -----------------------------------------------------------

void LayerStageMap::of_close() {
    // Pops instead of replacing, so it suits a map that was pushed over another scene.
    eng::Director::instance()->pop_scene();
    g->play_sound(kClickSound);
}

// The same hand-over as the play branch of doDialogAction, without a dialog to close. It starts no
// level itself, so g->of_start has to have succeeded before.
void LayerStageMap::of_start_game_do() {
    g->pending_string = "LayerStageMap_open_LayerGame";
    if (eng::Scene* scene = LayerGame::createScene())
        eng::Director::instance()->replace_scene(scene);
}
