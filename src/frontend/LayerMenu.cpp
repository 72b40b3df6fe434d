/*
 * Builds the home screen and holds back its input until a timed preload chain has finished. init
 * loads the layout, fills two queues and starts of_load_buf, which takes one item per call and
 * schedules itself again until both queues are empty. It then loads the skeletons into the shared
 * manager g, and of_load_buf_end hands over to init_post, which shows and binds the buttons. Play
 * runs a short transition before on_play_do pushes the next scene. The switch_rules functions work
 * on any set of four buttons, with the on and off state kept in g.
 */
#include "frontend/LayerMenu.h"

#include "engine/Audio.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FileUtils.h"
#include "engine/LayoutLoader.h"
#include "engine/LoadingBar.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SkeletonData.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Timeline.h"
#include "engine/Widget.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PUI.h"
#include "frontend/LayerStageMap.h"
#include "level/LayerGame.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"
#include "manager/TiloStage.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace home_rules {

std::vector<std::string> field_lines_kept(const std::string& text, const std::string& field) {
    return PF::spilt(PF::key_format(text, field), "\n");
}

std::vector<std::string> field_lines(const std::string& text, const std::string& field) {
    std::vector<std::string> lines;
    // An empty line dropped here would otherwise be queued as the bare path "music/" or as an
    // atlas without a name.
    for (const std::string& line : field_lines_kept(text, field))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

bool parse_video_line(const std::string& line, VideoConfigLine& out) {
    const std::vector<std::string> fields = PF::spilt(line, ",");
    // The count is checked before anything is written, so a refused line leaves out as it was.
    // "unit,1,2,3,9" passes and its fifth field is ignored, while "unit,1,2" is refused.
    if (fields.size() < 4) return false;
    out.name = fields[0];
    out.a = PF::to_int(fields[1]);
    out.b = PF::to_int(fields[2]);
    out.c = PF::to_int(fields[3]);
    return true;
}

float preload_percent(float sound_total, float atlas_total, size_t sounds_left,
                      size_t atlases_left) {
    // With 30 sounds and 10 atlases in total and 20 and 10 of them left, the result is 100 - 30 x
    // 100 / 40 = 25. Float arithmetic keeps the fraction, and the caller has to rule out a total
    // of 0.
    const float left = static_cast<float>(sounds_left + atlases_left);
    return std::min(100 - left * 100 / (sound_total + atlas_total), 100.0f);
}

std::string play_record(const std::string& player_id, long coins, const std::string& passed_level,
                        long norrit_level) {
    // Player "p1" with 250 coins, passed level "12" and norrit level 3 gives
    // "U:p1;A:250;C:12;D:3". The texts go in unescaped, so a semicolon inside one would read as a
    // separator.
    return "U:" + player_id + ";A:" + PF::tostring(coins) + ";C:" + passed_level +
           ";D:" + PF::tostring(norrit_level);
}

}  // namespace home_rules

namespace {

constexpr char kParticleAtlas[] = "tex/particle_tex.plist";
constexpr char kHelpAtlas[] = "tex/tex_help.plist";
constexpr char kLeafSound[] = "music/sound_ui_leaf_open.mp3";
constexpr char kMapSkeletonStem[] = "spine/longmap/longmap";
constexpr int kMapSkeletons = 10;
constexpr int kLayoutZ = 3;
// The icon advert's side, in reference points.
constexpr float kIconAdvertSide = 60;

eng::Widget* widget(eng::Node* root, const std::string& name) {
    // Gives null both for a missing node and for one that is not a widget, so callers test a
    // single case.
    return dynamic_cast<eng::Widget*>(PUI::of_find_by_name(root, name));
}

void show_node(eng::Node* node, bool on) {
    if (node != nullptr) node->set_visible(on);
}

void bind(eng::Node* node, std::function<void()> handler) {
    // Takes its own copy of the handler, since the click comes long after this call returns. A
    // node that is missing or not a widget is passed over silently, which lets a layout leave a
    // button out.
    if (auto* w = dynamic_cast<eng::Widget*>(node))
        w->add_click_event_listener([handler](eng::Ref*) { handler(); });
}

bool is_back_key(eng::KeyCode code) {
    return code == eng::KeyCode::kBack || code == eng::KeyCode::kBackspace;
}

}  // namespace

namespace switch_rules {

Buttons of_find(eng::Node* root) {
    Buttons buttons;
    buttons.music_on = PUI::of_find_by_name(root, "button_music1");
    buttons.music_off = PUI::of_find_by_name(root, "button_music2");
    buttons.sound_on = PUI::of_find_by_name(root, "button_sound1");
    buttons.sound_off = PUI::of_find_by_name(root, "button_sound2");
    return buttons;
}

void of_show(const Buttons& buttons) {
    if (g == nullptr) return;
    // Each pair is driven by one flag and its negation, so exactly one button of a pair is
    // visible. The flags come from the manager, not from the buttons, so calling this again at any
    // time is harmless.
    show_node(buttons.music_on, g->music_on);
    show_node(buttons.music_off, !g->music_on);
    show_node(buttons.sound_on, g->sound_on);
    show_node(buttons.sound_off, !g->sound_on);
}

void of_flip_music(const Buttons& buttons) {
    if (g == nullptr) return;
    // The flag changes before anything else, because the choice below and of_show both read the
    // new value.
    g->music_on = !g->music_on;
    if (g->music_on) {
        eng::Audio::play_music(LayerMenu::kMenuMusic, true);
        PF::save_string("ib_music", "true");
    } else {
        eng::Audio::stop_music();
        PF::save_string("ib_music", "false");
    }
    g->play_sound(LayerMenu::kClickSound);
    of_show(buttons);
}

void of_flip_sound(const Buttons& buttons) {
    if (g == nullptr) return;
    g->sound_on = !g->sound_on;
    of_show(buttons);
    PF::save_string("ib_sound", g->sound_on ? "true" : "false");
    g->play_sound(LayerMenu::kClickSound);
}

}  // namespace switch_rules

eng::Scene* LayerMenu::createScene() {
    eng::Scene* scene = eng::Scene::create();
    LayerMenu* layer = LayerMenu::create();
    // The scene is returned even when the layer could not be made; it is then empty, so a caller
    // cannot take a non-null scene as proof of a layer.
    if (scene != nullptr && layer != nullptr) scene->add_child(layer);
    return scene;
}

LayerMenu* LayerMenu::create() {
    auto* layer = new (std::nothrow) LayerMenu();
    // Only a layer that was set up completely goes to the autorelease pool. A failed one is
    // deleted directly, and deleting null does nothing when the allocation itself failed.
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

void LayerMenu::after(float seconds, void (LayerMenu::*step)()) {
    // The wait is an action, so the call returns at once and frames are drawn in between. That is
    // what lets the progress bar move while the chain works through its items.
    run_action(eng::Sequence::create(eng::DelayTime::create(seconds),
                                     eng::CallFunc::create([this, step] { (this->*step)(); })));
}

// ---- Build -------------------------------------------------------------------------------------

bool LayerMenu::init() {
    if (!eng::Layer::init()) return false;
    // Runs before the layout is built, since the scales and switches read from g further down
    // belong to the application state.
    g->of_init_app_data();

    node_root = eng::LayoutLoader::create_node(kLayout);
    if (node_root != nullptr) {
        g->of_set_ui_by_country(node_root);
        node_root->set_position(0, 0);
        add_child(node_root, kLayoutZ);
        node_root->setScale(g->ui_scale, g->scale_y);
        // The timeline is attached to the root before it plays, and it runs once from frame 0
        // without looping.
        if (eng::Timeline* timeline = eng::LayoutLoader::create_timeline(kLayout)) {
            node_root->run_action(timeline);
            timeline->play(0, false);
        }
    }
    // Hidden until init_post, which alone binds their handlers. The music and sound buttons come
    // back through of_show, one of each pair.
    for (const char* name :
         {"button_play", "button_music1", "button_music2", "button_sound1", "button_sound2"})
        show_node(PUI::of_find_by_name(node_root, name), false);

    // The queues and totals have to be filled before the first of_load_buf, which would take empty
    // queues for a finished preload.
    of_init_buf_list();
    after(kFirstLoadDelay, &LayerMenu::of_load_buf);

    g->of_pub_cal_date_used(0);
    PFJava::of_static_call_umeng_start(0);

    set_name("layer_menu_current");
    g->ravik_track->page = "home";

    of_load_video_config();
    return true;
}

void LayerMenu::of_init_buf_list() {
    eng::SpriteFrameCache::add_atlas(kParticleAtlas);
    const std::string list = eng::FileUtils::get_string(kPreloadList);
    for (const std::string& line : home_rules::field_lines(list, "sound"))
        sound_queue.push_back("music/" + line);
    for (const std::string& line : home_rules::field_lines(list, "picture"))
        atlas_queue.push_back(line);
    // Taken once after both lists are read. The queues shrink from here on, while these totals
    // stay as the fixed base of the percentage.
    sound_total = static_cast<float>(sound_queue.size());
    atlas_total = static_cast<float>(atlas_queue.size());
}

void LayerMenu::of_load_video_config() {
    const std::string config = eng::FileUtils::get_string(kVideoConfig);
    // A line without its four fields (among them the one empty line of a missing file or field)
    // cannot make the call: it is skipped.
    home_rules::VideoConfigLine line;
    for (const std::string& text : home_rules::field_lines_kept(config, "video_names"))
        if (home_rules::parse_video_line(text, line))
            PFJava::call_void("of_write_video_info", "(Ljava/lang/String;III)V",
                              {line.name, line.a, line.b, line.c});
    // The second field has the same line format and signature but reports to a different platform
    // method.
    for (const std::string& text : home_rules::field_lines_kept(config, "ad_names"))
        if (home_rules::parse_video_line(text, line))
            PFJava::call_void("of_write_interstitial_info", "(Ljava/lang/String;III)V",
                              {line.name, line.a, line.b, line.c});
}

// ---- Preload chain -----------------------------------------------------------------------------

void LayerMenu::of_load_buf() {
    // Keeps an empty preload list from dividing 0 by 0. The bar is set before the item loads, so
    // it starts at 0 and reaches 100 on the call that finds both queues empty.
    if (sound_total + atlas_total > 0) {
        if (auto* bar =
                dynamic_cast<eng::LoadingBar*>(PUI::of_find_by_name(this, "loadingbar_percent")))
            bar->set_percent(home_rules::preload_percent(sound_total, atlas_total,
                                                         sound_queue.size(), atlas_queue.size()));
    }
    // All sounds go before the first atlas. With 10 sounds and 5 atlases the chain takes at least
    // 1.0 + 10 x 0.03 + 5 x 0.2 = 2.3 seconds before the skeletons load.
    if (!sound_queue.empty()) {
        eng::Audio::preload_effect(sound_queue.front());
        // The item leaves the queue before the next call is scheduled, so each one is loaded once
        // and the chain is sure to end.
        sound_queue.pop_front();
        after(kSoundDelay, &LayerMenu::of_load_buf);
        return;
    }
    if (!atlas_queue.empty()) {
        PUI::of_add_cache(atlas_queue.front());
        atlas_queue.pop_front();
        after(kAtlasDelay, &LayerMenu::of_load_buf);
        return;
    }
    // Reached only once, when both queues are empty. Everything from here to the help atlas loads
    // within this one call, without a frame in between, while the bar stands full.
    g->symbol_skeleton =
        of_load_spine_buffer("spine/spine_symbol.json", "spine/spine_symbol.atlas");
    g->snowman_skeleton = of_load_spine_buffer("spine/snowman.json", "spine/snowman.atlas");
    g->girl_skeleton =
        of_load_spine_buffer("spine/merovale_girl.json", "spine/merovale_girl.atlas");
    // The stems run from "spine/longmap/longmap0" to "spine/longmap/longmap9" and are appended in
    // that order, so a skeleton's place in the list follows its number.
    for (int i = 0; i < kMapSkeletons; ++i) {
        const std::string stem = kMapSkeletonStem + PF::tostring(i);
        g->map_skeletons.push_back(of_load_spine_buffer(stem + ".json", stem + ".atlas"));
    }
    eng::SpriteFrameCache::add_atlas(kHelpAtlas);
    after(kLoadEndDelay, &LayerMenu::of_load_buf_end);
}

void LayerMenu::of_load_buf_end() {
    PFJava::call_void("of_oriad_hide", PFJava::kVoid);
    init_post();
}

void LayerMenu::init_post() {
    show_node(PUI::of_find_by_name(node_root, "sprite_loading_frame"), false);
    eng::Node* play = PUI::of_find_by_name(node_root, "button_play");
    show_node(play, true);
    bind(play, [this] { on_play(); });

    if (eng::Node* label = PUI::of_find_by_name(play, "label_current_level")) {
        // The model has to be set up before the stage list is asked. The index counts from 0 and
        // the label from 1, so index 0 shows level 1.
        g->of_init_model("001");
        PUI::of_set_string(label, PF::tostring(g->stage->of_get_next_index_max() + 1));
    }

    // Setting these pointers also marks the screen as live: onEnter takes a non-null button_music1
    // to mean that the switches may be shown.
    button_music1 = widget(node_root, "button_music1");
    button_music2 = widget(node_root, "button_music2");
    button_sound1 = widget(node_root, "button_sound1");
    button_sound2 = widget(node_root, "button_sound2");
    // Both buttons of a pair share one handler, since a tap on whichever is visible means the
    // opposite of the present state.
    bind(button_music1, [this] { on_music(); });
    bind(button_music2, [this] { on_music(); });
    bind(button_sound1, [this] { on_sound(); });
    bind(button_sound2, [this] { on_sound(); });
    of_set_ms_buttons();

    bind(PUI::of_find_by_name(node_root, "button_rate"), [this] { on_rate(); });
    bind(PUI::of_find_by_name(node_root, "button_rank"), [this] { on_rank(); });
    bind(PUI::of_find_by_name(node_root, "button_setting"), [this] { on_setting(); });

    // Added only now, so the back key has no handler here while the preload runs. The listener is
    // tied to this layer in scene-graph order.
    eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
    keys->on_key_released = [this](eng::KeyCode code, eng::Event* event) { onKey(code, event); };
    eng::Director::instance()->event_dispatcher()->add_listener_with_scene_graph_priority(keys,
                                                                                          this);

    if (PFJava::call_yes("of_iconad_can_play", PFJava::kLong)) show_icon_advert();
    show_rate_button(PUI::of_find_by_name(node_root, "button_rate"));
    after(kRunCounterDelay, &LayerMenu::of_google_sign_auto);

    if (g->music_on) eng::Audio::play_music(kMenuMusic, true);
    g->of_track_function("n_event_home");
    PFJava::of_static_call_pubfun_void("of_input_age");
}

void LayerMenu::show_icon_advert() {
    // With a ui_scale of 1.5 the side is 90, and on a visible height of 1136 the call passes 0,
    // 1046, 90, 90. The values are cut to whole numbers because the signature asks for four longs.
    const float side = kIconAdvertSide * g->ui_scale;
    PFJava::call_void("of_iconad_show", "(JJJJ)V",
                      {int64_t{0}, static_cast<int64_t>(g->visible_size.height - side),
                       static_cast<int64_t>(side), static_cast<int64_t>(side)});
}

void LayerMenu::show_rate_button(eng::Node* button) {
    show_node(button, PFJava::call_yes("of_more_can_play", PFJava::kLong));
}

void LayerMenu::of_google_sign_auto() {
    // The count lives as text under its key, so it is read, raised by one and written back whole.
    const long runs = PF::to_long(PF::read_string(kRunTimesKey));
    PF::save_string(kRunTimesKey, PF::tostring(runs + 1));
}

// ---- Play --------------------------------------------------------------------------------------

void LayerMenu::on_play() {
    // Switched off first, so a second tap during the transition cannot schedule on_play_do again
    // and push two scenes.
    if (auto* play = widget(node_root, "button_play")) play->set_enabled(false);

    if (eng::Node* leaves = eng::LayoutLoader::create_node(kLeavesLayout)) {
        leaves->set_name("csb_leaves_loading_gaming");
        leaves->setScale(g->scale_x, g->scale_y);
        leaves->set_position(g->visible_size.width / 2, g->visible_size.height / 2);
        add_child(leaves, kLeavesZ);
        if (eng::Timeline* timeline = eng::LayoutLoader::create_timeline(kLeavesLayout)) {
            leaves->run_action(timeline);
            // Plays up to the closed frame and stops there, so the leaves still cover the screen
            // when the next scene is pushed.
            timeline->play(0, kLeavesClosedFrame, false);
        }
        g->play_sound(kLeafSound);
        PUI::of_set_loading(leaves, true);
        g->of_set_ui_by_country(leaves);
    } else {
        g->play_sound(kLeafSound);
    }
    // Scheduled outside the branch above, so play goes on even when the leaf layout cannot be
    // loaded.
    after(kLeavesSeconds, &LayerMenu::on_play_do);

    const long norrit = static_cast<long>(PFJava::call_long("of_get_norrit_level", PFJava::kLong));
    PFJava::of_static_of_SarvoAnalysis_more_log(
        "T0F", home_rules::play_record(PFJava::of_get_guid_current(), g->magic->pub_money1,
                                       PF::read_string("passed_lv"), norrit));
}

void LayerMenu::on_play_do() {
    g->of_init_model("001");
    eng::Scene* next = nullptr;
    // An index of 0 goes straight into the first level and anything higher opens the map. Both
    // branches prepare the manager before creating their scene: pending_string for the map,
    // of_start for the level.
    if (g->stage->of_get_next_index_max() != 0) {
        g->pending_string = "from_layermenu";
        next = LayerStageMap::createScene();
    } else {
        g->of_start(0);
        next = LayerGame::createScene();
    }
    // Pushed rather than replaced, so this layer stays alive underneath. The calls below still run
    // in this frame and may go on using the manager.
    if (next != nullptr) eng::Director::instance()->push_scene(next);
    g->play_sound(kClickSound);
    PFJava::of_static_call_submit_score(0, g->stage->of_get_opened_index_max(), false);
    g->of_track_function("n_event_home_play_button");
    PFJava::call_void("of_iconad_hide", PFJava::kVoid);
}

// ---- Switches and other buttons ----------------------------------------------------------------

switch_rules::Buttons LayerMenu::switch_buttons() const {
    // Put together afresh for each call, so it gives nulls before init_post and the real buttons
    // after it. Number 1 of each pair is the on button, as of_show expects.
    switch_rules::Buttons buttons;
    buttons.music_on = button_music1;
    buttons.music_off = button_music2;
    buttons.sound_on = button_sound1;
    buttons.sound_off = button_sound2;
    return buttons;
}

void LayerMenu::on_music() { switch_rules::of_flip_music(switch_buttons()); }

void LayerMenu::on_sound() { switch_rules::of_flip_sound(switch_buttons()); }

void LayerMenu::of_set_ms_buttons() { switch_rules::of_show(switch_buttons()); }

void LayerMenu::on_rate() {
    PFJava::call_void("of_more", PFJava::kVoid);
    show_node(PUI::of_find_by_name(node_root, "sp_more_alert"), false);
}

void LayerMenu::on_rank() { PFJava::of_static_show_leaderboard(); }

void LayerMenu::on_setting() {}

void LayerMenu::onKey(eng::KeyCode code, eng::Event*) {
    if (is_back_key(code)) PFJava::of_static_call_pubfun_void("of_exit");
}

// ---- Stage -------------------------------------------------------------------------------------

void LayerMenu::onEnter() {
    eng::Layer::onEnter();
    PFJava::of_satcic_track_new_set_page("LayerMenu");
    // The first entry comes before the preload has finished, when the pointers are still null.
    // Showing the switches then would offer buttons without handlers.
    if (button_music1 != nullptr) of_set_ms_buttons();
    eng::Node* rate = PUI::of_find_by_name(this, "button_rate");
    // A layout without this button also skips the advert check below, leaving the advert as it
    // was.
    if (rate == nullptr) return;
    show_rate_button(rate);
    // Asked afresh on each entry, because on_play_do hides the advert on the way out and the
    // platform's answer may have changed.
    if (PFJava::call_yes("of_iconad_can_play", PFJava::kLong)) {
        show_icon_advert();
    } else {
        PFJava::call_void("of_iconad_hide", PFJava::kVoid);
    }
}

void LayerMenu::onExit() { eng::Layer::onExit(); }

// ---- Kept, though nothing calls them -----------------------------------------------------------

void LayerMenu::on_iconad() { PFJava::call_void("of_iconad_play", PFJava::kVoid); }

void LayerMenu::on_close() { PFJava::of_static_call_pubfun_void("of_exit"); }

void LayerMenu::on_help() {}

eng::SkeletonData* LayerMenu::of_load_spine_buffer(const std::string& json,
                                                   const std::string& atlas) {
    return eng::SkeletonData::shared(json, atlas);
}

void LayerMenu::of_capture_screen(int index) {
    // Ends the walk: with 3 levels, calls for 0, 1 and 2 each push a scene, and the call for 3
    // returns without scheduling another.
    if (g->stage == nullptr || index >= g->stage->of_count()) return;
    g->of_start(index);
    if (eng::Scene* scene = LayerGame::createScene()) eng::Director::instance()->push_scene(scene);
    // Scheduled even when no scene could be made, so one failed level does not stop the walk.
    run_action(eng::Sequence::create(
        eng::DelayTime::create(0.3f),
        eng::CallFunc::create([this, index] { of_capture_screen(index + 1); })));
}

void LayerMenu::of_get_data_add_string(std::string& text, const std::string& word) {
    // The commas on both sides make the search match whole words: "ham" is not found in
    // ",hammer,". Adding "a", "b" and "a" again to an empty text gives ",a,,b,", with a double
    // comma between entries.
    const std::string marked = "," + word + ",";
    if (text.find(marked) == std::string::npos) text += marked;
}
