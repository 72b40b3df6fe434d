/*
 * Shows rewards as boxes opened one at a time, then as a row of end cards, and changes nothing in
 * the wallet. The reward string is parsed into award_map, whose order decides both the boxes and
 * the cards. Each stage starts the next from the last frame of its timeline: opening, first box,
 * count-up, and after the last box the end box and its cards. Taps go through on_touch, where
 * touch_enabled and close_ready decide whether a tap opens a box, starts the end, closes or is
 * ignored. The reward must already be in the wallet when of_init_ui runs.
 */
#include "frontend/DialogAwardBox.h"

#include "engine/CallFunc.h"
#include "engine/Clock.h"
#include "engine/DelayTime.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Timeline.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

const char* const DialogAwardBox::kLayout = "csb_ui_awardbox/dialog_box.csb";
const char* const DialogAwardBox::kRingLayout = "csb_ui_awardbox/node_effect_end_par.csb";
const char* const DialogAwardBox::kEndBoxLayout = "csb_ui_awardbox/award_boxend.csb";
const char* const DialogAwardBox::kCardLayout = "csb_ui_awardbox/award_card_end.csb";

namespace {

// The item is the name used in reward strings and for the wallet's boosters; the stem forms node
// names, as "coin_big" is drawn by "node_coinbig".
struct TypeRow {
    const char* item;
    const char* stem;
};

// By type value, 0 to 9: the order the boxes open in.
constexpr TypeRow kTypeRows[award_box_rules::kTypes] = {
    {"coin_big", "coinbig"},
    {"coin_normal", "coinnormal"},
    {"coin_little", "coinlittle"},
    {"life_unlimited", "lifeunlimited"},
    {"beforebombbomb", "beforebombbomb"},
    {"beforelineline", "beforelineline"},
    {"beforesame", "beforesame"},
    {"hammer", "hammer"},
    {"bomb", "bomb"},
    {"same", "same"},
};
// Types 0 to 2 are all coins and share one balance in the wallet.
constexpr AwardBoxType kLastCoinType = 2;

constexpr int kOpeningEndFrame = 40;
// The opening is played in two parts, 0 to 33 and 33 to 40, so that particles can start in
// between.
constexpr int kOpeningFirstPart = 33;
constexpr int kEndBoxLastFrame = 50;
constexpr float kEndCardInterval = 0.1f;
// Matches the longest list of card_names, six cards with indexes 0 to 5.
constexpr int kLastCardIndex = 5;
constexpr float kRingDelay = 0.4f;
constexpr float kCountUpDelay = 0.5f;
// Taps are compared with the engine's tolerance, so 30 frames of 1/60 s make the half second.
constexpr double kTimeTolerance = 1e-4;

const char* const kBoxOneSound = "music/sound_awardbox_oneshow.mp3";
const char* const kBoxEndSound = "music/sound_awardbox_end.mp3";
const char* const kClickSound = "music/sound_button_clicked.mp3";

// Needs the stem that of_init_ui fills in; before that the name would be just "node_".
std::string node_of(const AwardBoxInfo& info) { return "node_" + info.stem; }

// "*" + count, or "+" + count + "h" for the hours of unlimited lives.
std::string amount_text(AwardBoxType type, int32_t count) {
    return type == award_box_rules::kLifeUnlimited ? "+" + PF::tostring(count) + "h"
                                                   : "*" + PF::tostring(count);
}

void restart_particles(eng::Node* node) {
    if (node == nullptr) return;
    node->set_visible(true);
    // The reset lets a system that has already run play again for the next box. A node of another
    // class is only made visible.
    if (auto* particles = dynamic_cast<eng::ParticleSystem*>(node)) particles->reset_system();
}

}  // namespace

// ---- Rules
// ---------------------------------------------------------------------------------------

namespace award_box_rules {

std::string item_name(AwardBoxType type) {
    return type >= 0 && type < kTypes ? kTypeRows[type].item : "";
}

std::string stem(AwardBoxType type) {
    return type >= 0 && type < kTypes ? kTypeRows[type].stem : "";
}

// The reverse of item_name, by exact match; -1 marks an unknown item, which callers must test
// before using it as an index.
AwardBoxType type_of(const std::string& item) {
    for (AwardBoxType type = 0; type < kTypes; ++type)
        if (item == kTypeRows[type].item) return type;
    return -1;
}

// Splits a count into a step, a number of ticks and a time span in seconds. Small counts go up by
// one; from 100 on the step grows so that the ticks stay below 60. A count of 30 gives 15 steps of
// 2 in one second, and 250 gives a step of 250 / 60 + 1 = 5 and 50 ticks.
CountUp count_up(int32_t count) {
    CountUp up;
    if (count <= 4) {
        // At least one tick, since the span is later divided by the ticks.
        up = {1, std::max<int32_t>(count, 1), 0.5f};
    } else if (count <= 19) {
        up = {1, count, 0.8f};
    } else if (count <= 99) {
        // Half of an odd count drops a remainder: 31 gives 15 ticks, which reach 30. The extra
        // tick in of_play_numup_ani adds the rest.
        up = {2, count / 2, 1.0f};
    } else {
        const int32_t step = count / 60 + 1;
        up = {step, std::max<int32_t>(count / step, 1), 1.0f};
    }
    return up;
}

int32_t count_up_next(int32_t value, int32_t step, int32_t target) {
    // Added in 64 bits, so a value near the 32-bit maximum cannot wrap before it is cut to the
    // target.
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(value) + step, target));
}

// The cards of the end box in the order they appear, matched by index with type_list. A number
// outside 1 to 6 gives no cards, and the end then goes straight to waiting for the closing tap.
std::vector<std::string> card_names(int boxes) {
    switch (boxes) {
        case 1:
            return {"node_card_a_2"};
        case 2:
            return {"node_card_b_2", "node_card_b_3"};
        case 3:
            return {"node_card_a_1", "node_card_a_2", "node_card_a_3"};
        case 4:
            return {"node_card_b_1", "node_card_b_2", "node_card_b_3", "node_card_b_4"};
        case 5:
            return {"node_card_a_1", "node_card_a_2", "node_card_a_3", "node_card_a_4",
                    "node_card_a_5"};
        case 6:
            return {"node_card_a_1", "node_card_a_2", "node_card_a_3",
                    "node_card_a_4", "node_card_a_5", "node_card_a_6"};
        default:
            return {};
    }
}

}  // namespace award_box_rules

// ---- Factories
// -----------------------------------------------------------------------------------

DialogAwardBox* DialogAwardBox::make(eng::Node* parent, int z, DialogListener* box_listener) {
    return make_dialog<DialogAwardBox>(parent, z, box_listener);
}

DialogAwardBox* DialogAwardBox::make_with_callback(eng::Node* parent, int z,
                                                   std::function<void()> callback) {
    DialogAwardBox* box = make_dialog<DialogAwardBox>(parent, z, nullptr);
    // With this callback on_close runs it and then closes the box itself.
    if (box != nullptr) box->callback_remove = std::move(callback);
    return box;
}

DialogAwardBox* DialogAwardBox::make_callback(eng::Node* parent, int z,
                                              std::function<void()> callback) {
    DialogAwardBox* box = make_dialog<DialogAwardBox>(parent, z, nullptr);
    // With this one on_close runs the callback and does not close the box, which is left to the
    // callback's side.
    if (box != nullptr) box->callback_plain = std::move(callback);
    return box;
}

DialogAwardBox* DialogAwardBox::create() { return create_dialog<DialogAwardBox>(); }

// ---- The reward
// ------------------------------------------------------------------------------------

void DialogAwardBox::set_award(AwardBoxType type, int32_t count) { award_map[type].count = count; }

// The numbers are row indexes of kTypeRows, so the table cannot be reordered without changing
// them. A second call for a type replaces its count and does not add to it.
void DialogAwardBox::of_set_award_coin_big(int32_t count) { set_award(0, count); }
void DialogAwardBox::of_set_award_coin_normal(int32_t count) { set_award(1, count); }
void DialogAwardBox::of_set_award_coin_little(int32_t count) { set_award(2, count); }
void DialogAwardBox::of_set_award_life_unlimited(int32_t count) { set_award(3, count); }
void DialogAwardBox::of_set_award_beforebombbomb(int32_t count) { set_award(4, count); }
void DialogAwardBox::of_set_award_beforelineline(int32_t count) { set_award(5, count); }
void DialogAwardBox::of_set_award_beforesame(int32_t count) { set_award(6, count); }
void DialogAwardBox::of_set_award_hammer(int32_t count) { set_award(7, count); }
void DialogAwardBox::of_set_award_bome(int32_t count) { set_award(8, count); }
void DialogAwardBox::of_set_award_same(int32_t count) { set_award(9, count); }

// Reads "item,count" entries separated by semicolons: "coin_big,30;hammer,2" sets type 0 to 30 and
// type 7 to 2. Entries without exactly two fields or with an unknown item are skipped, and of two
// entries for one item the later count stands.
void DialogAwardBox::of_award_by_string(const std::string& reward) {
    for (const std::string& item : PF::spilt(reward, ";")) {
        if (item.empty()) continue;
        const std::vector<std::string> fields = PF::spilt(item, ",");
        if (fields.size() != 2) continue;
        const AwardBoxType type = award_box_rules::type_of(fields[0]);
        if (type < 0) continue;
        // Read as atol reads it; a negative count shows nothing, a huge one the 32-bit maximum.
        const int64_t count = std::max<int64_t>(0, PF::to_long(fields[1]));
        set_award(type, PShop::of_clamp_int32(count));
    }
}

// ---- Set-up
// ----------------------------------------------------------------------------------------

eng::Node* DialogAwardBox::find(const std::string& name) const {
    return PUI::of_find_by_name(layout_root, name);
}

void DialogAwardBox::play_once(eng::Node* node, const std::string& layout, int start, int end,
                               std::function<void()> done) {
    if (node == nullptr) return;
    // Stops whatever else runs on this node as well. On layout_root that includes the count-up of
    // the previous box, and a timeline stopped here does not reach its callback.
    node->stop_all_actions();
    eng::Timeline* timeline = eng::LayoutLoader::create_timeline(layout);
    if (timeline == nullptr) return;
    node->run_action(timeline);
    if (done) timeline->set_last_frame_callback(std::move(done));
    timeline->play(start, end, false);
}

void DialogAwardBox::of_init_ui() {
    const std::string reward = g != nullptr ? g->pending_string : std::string();
    if (reward.empty()) {
        eng::Log::write(eng::Log::Priority::Debug, "DialogAwardBox", "jxtest_xxxxx error msg:");
    }
    // Comes before the loop below, which needs the counts to work out the start values.
    of_award_by_string(reward);

    touch_enabled = true;
    close_ready = false;
    box_count = 0;
    boxes_left = 0;
    last_touch_time = 0;

    const float scale = g != nullptr ? g->ui_scale : 1.0f;
    layout_root = PUI::of_create_dialog(this, kLayout, 0, scale, kOpeningEndFrame);
    if (g != nullptr) g->of_set_ui_by_country(layout_root);

    // Every type gets its entry and stem; the holding before the reward is read now.
    for (AwardBoxType type = 0; type < award_box_rules::kTypes; ++type) {
        AwardBoxInfo& info = award_map[type];
        info.stem = award_box_rules::stem(type);
        int64_t holding = info.count;  // no wallet: the count-up starts at 0
        if (g != nullptr && g->magic != nullptr) {
            if (type <= kLastCoinType) {
                // Each coin type reads the same balance.
                holding = g->magic->pub_money1;
            } else if (type != award_box_rules::kLifeUnlimited) {
                holding = g->magic->of_get_magic(kTypeRows[type].item)->own_count;
            }
        }
        // The holding already contains the reward, so the count is taken off again: with 130 coins
        // after a reward of 30 the label runs from 100 to 130. Unlimited lives have no holding to
        // show and count their hours from 0.
        info.start_value = type == award_box_rules::kLifeUnlimited
                               ? 0
                               : PShop::of_clamp_int32(holding - static_cast<int64_t>(info.count));
    }

    type_list.clear();
    for (const auto& entry : award_map) {
        // Types without a count keep their map entry, which the show and hide loops need, but get
        // no box or card.
        if (entry.second.count < 1) continue;
        type_list.push_back(entry.first);
        box_count += 1;
    }
    // Types beyond the limit stay in type_list but are never opened, and the shorter list of card
    // names keeps them off the end cards.
    box_count = std::min<int32_t>(box_count, award_box_rules::kMaxBoxes);
    boxes_left = box_count;

    if (layout_root == nullptr) return;
    PShop::of_bind(layout_root, "button_for_touch", [this] { on_touch(); });
    PUI::of_set_string(find("fnt_awardcount"), PF::tostring(boxes_left));
    for (const char* name :
         {"node_box_end", "particle_2", "particle_3", "particle_4", "node_pos_end_par"}) {
        PShop::of_set_visible(find(name), false);
    }
    play_once(layout_root, kLayout, 0, kOpeningFirstPart, [this] { of_play_33frame_effect(); });
}

// ---- Opening the boxes
// -------------------------------------------------------------------------------

void DialogAwardBox::of_play_33frame_effect() {
    // Reached at frame 33; the rest of the opening continues from the same frame.
    restart_particles(find("particle_3"));
    restart_particles(find("particle_4"));
    // The end of the opening opens the first box as a tap would.
    play_once(layout_root, kLayout, kOpeningFirstPart, kOpeningEndFrame, [this] { on_touch(); });
}

// One handler for each tap and for the end of the opening. With two rewards the opening opens the
// first box, the next tap the second, and the tap after that starts the end. An empty reward goes
// to the end at once.
void DialogAwardBox::on_touch() {
    if (!touch_enabled) return;
    // Tested before the time guard, so the closing tap is not held back by an earlier one.
    if (close_ready) {
        if (g != nullptr) g->play_sound(kClickSound);
        on_close();
        return;
    }
    const double now = eng::Clock::now();
    // A tap dropped here does not renew last_touch_time, so steady quick tapping still opens a box
    // each time the guard has run out.
    if (now - last_touch_time + kTimeTolerance < kTapGuardSeconds) return;
    last_touch_time = now;

    if (boxes_left > 0) {
        for (auto& entry : award_map) {
            AwardBoxInfo& info = entry.second;
            if (info.opened || info.count <= 0) continue;
            info.opened = true;
            // Lowered before of_set_next_ani_info, so the number shown is the boxes still closed
            // after this one.
            boxes_left -= 1;
            of_set_next_ani_info(entry.first);
            of_play_award_ani(entry.first);
            if (g != nullptr) g->play_sound(kBoxOneSound);
            return;
        }
    }
    if (layout_root != nullptr) layout_root->stop_all_actions();
    // Taps are ignored from here until of_play_endcard_ani has run out of cards.
    touch_enabled = false;
    of_play_end_ani();
    if (g != nullptr) g->play_sound(kClickSound);
}

void DialogAwardBox::of_set_next_ani_info(AwardBoxType type) {
    const auto shown = award_map.find(type);
    if (shown == award_map.end()) return;
    PUI::of_set_string(find("fnt_awardcount"), PF::tostring(boxes_left));
    eng::Node* magic = find("node_magic");
    eng::Node* explain = PUI::of_find_by_name(magic, "node_magic_explain");
    eng::Node* cards = PUI::of_find_by_name(magic, "node_card_all");
    // Walks through every type, so the item of the previous box is hidden in the same pass that
    // shows the new one.
    for (const auto& entry : award_map) {
        const bool on = entry.first == type;
        PShop::of_set_visible(PUI::of_find_by_name(explain, node_of(entry.second)), on);
        PShop::of_set_visible(PUI::of_find_by_name(cards, node_of(entry.second)), on);
    }
    const AwardBoxInfo& info = shown->second;
    const std::string start = PF::tostring(info.start_value);
    // The explanation starts at the earlier holding and is counted up later, while the card below
    // shows the reward itself at once, such as "*30" or "+2h".
    PUI::of_set_string(
        PUI::of_find_by_name(PUI::of_find_by_name(explain, node_of(info)), "fnt_count"),
        type == award_box_rules::kLifeUnlimited ? start + "h" : start);
    PUI::of_set_string(
        PUI::of_find_by_name(PUI::of_find_by_name(cards, node_of(info)), "fnt_count"),
        amount_text(type, info.count));
}

void DialogAwardBox::of_play_award_ani(AwardBoxType type) {
    if (award_map.find(type) == award_map.end()) return;
    restart_particles(find("particle_2"));
    // The count-up waits for the last frame. A tap for the next box before that replaces this
    // timeline, and the count-up of this box is left out.
    play_once(layout_root, kLayout, kOpeningEndFrame, -1,
              [this, type] { of_play_numup_ani(type); });
    // On the box itself, so that the next box's tap does not stop it.
    run_action(
        eng::Sequence::create(eng::DelayTime::create(kRingDelay),
                              eng::CallFunc::create([this] { of_play_box_around_light(); })));
}

void DialogAwardBox::of_play_box_around_light() {
    eng::Node* holder = find("node_pos_end_par");
    if (holder == nullptr) return;
    // Hidden by of_init_ui until the first ring plays.
    holder->set_visible(true);
    PUI::of_create_movie_by_csb_once(holder, kRingLayout, 0, 0, 1, 1);
}

void DialogAwardBox::of_play_numup_ani(AwardBoxType type) {
    const auto shown = award_map.find(type);
    if (shown == award_map.end() || layout_root == nullptr) return;
    const AwardBoxInfo& info = shown->second;
    const award_box_rules::CountUp up = award_box_rules::count_up(info.count);
    // Value and step are members shared by the ticks, which works because stopping layout_root's
    // actions leaves a single count-up running.
    upcount_value = info.start_value;
    upcount_step = up.step;
    const int32_t target =
        PShop::of_clamp_int32(static_cast<int64_t>(info.start_value) + info.count);
    const bool hours = type == award_box_rules::kLifeUnlimited;
    eng::Node* label = PUI::of_find_by_name(
        PUI::of_find_by_name(find("node_magic_explain"), node_of(info)), "fnt_count");

    layout_root->stop_all_actions();
    // One tick sets the label, then waits its share of the span: a count of 30 waits 1 / 15 s each
    // time.
    auto* one =
        eng::Sequence::create(eng::CallFunc::create([this, label, target, hours] {
                                  of_callback_upcountset(label, target, hours);
                              }),
                              eng::DelayTime::create(up.span / static_cast<float>(up.ticks)));
    // One tick more than count_up gives, to pick up the remainder of its division. When there is
    // none, the cut at the target makes that tick repeat the final value.
    layout_root->run_action(
        eng::Sequence::create(eng::DelayTime::create(kCountUpDelay),
                              eng::Repeat::create(one, static_cast<unsigned>(up.ticks) + 1)));
}

void DialogAwardBox::of_callback_upcountset(eng::Node* label, int32_t target, bool hours) {
    upcount_value = award_box_rules::count_up_next(upcount_value, upcount_step, target);
    const std::string value = PF::tostring(upcount_value);
    PUI::of_set_string(label, hours ? "+" + value + "h" : value);
}

// ---- The end
// -------------------------------------------------------------------------------------------

void DialogAwardBox::of_play_end_ani() {
    // Index and names are set before the end box plays, as its callback takes the number of
    // repeats from the names. box_count is used because boxes_left has reached 0 by now.
    card_index = 0;
    card_names = award_box_rules::card_names(box_count);
    eng::Node* end_box = find("node_box_end");
    PShop::of_set_visible(end_box, true);
    PShop::of_set_visible(find("node_box_all"), false);
    PShop::of_set_visible(find("node_magic"), false);
    play_once(end_box, kEndBoxLayout, 0, kEndBoxLastFrame,
              [this] { of_callback_endbox(kEndCardInterval); });
    if (g != nullptr) g->play_sound(kBoxEndSound);
}

void DialogAwardBox::of_callback_endbox(float interval) {
    eng::Node* end_box = find("node_box_end");
    if (end_box == nullptr) return;
    end_box->stop_all_actions();
    auto* one = eng::Sequence::create(eng::DelayTime::create(interval),
                                      eng::CallFunc::create([this] { of_play_endcard_ani(); }));
    // One round per card and one more that finds no card left and allows closing. With three cards
    // they appear after 0.1, 0.2 and 0.3 s, and a tap closes from 0.4 s on.
    end_box->run_action(eng::Repeat::create(one, static_cast<unsigned>(card_names.size()) + 1));
}

void DialogAwardBox::of_play_endcard_ani() {
    const size_t index = static_cast<size_t>(card_index);
    // Whichever list ends first ends the row.
    if (card_index > kLastCardIndex || index >= type_list.size() || index >= card_names.size()) {
        touch_enabled = true;
        close_ready = true;
        return;
    }
    const AwardBoxType type = type_list[index];
    if (eng::Node* card = PUI::of_find_by_name(find("node_box_end"), card_names[index])) {
        for (const auto& entry : award_map) {
            eng::Node* holder = PUI::of_find_by_name(card, node_of(entry.second));
            const bool on = entry.first == type;
            PShop::of_set_visible(holder, on);
            if (on) {
                PUI::of_set_string(PUI::of_find_by_name(holder, "fnt_count"),
                                   amount_text(type, entry.second.count));
            }
        }
        // Needs no callback, since the repeat on the end box brings the next card while this one
        // still plays.
        play_once(card, kCardLayout, 0, -1, nullptr);
    }
    // Moves on even when the layout lacks the card, so the final round is still reached.
    card_index += 1;
}

void DialogAwardBox::on_close() {
    // Cleared before anyone is told, so a callback or listener that looks at the box finds no
    // reward left in it.
    for (auto& entry : award_map) {
        entry.second.count = 0;
        entry.second.opened = false;
    }
    // A callback may remove the box's owner, and with it the box: it stays alive until this
    // returns.
    eng::Retained<DialogAwardBox> hold(this);
    // The first one set decides, in this order: callback_remove, callback_plain, the listener, and
    // with none of them the box closes itself.
    if (callback_remove) {
        // A local copy, so the function stays valid while it runs even if the call replaces the
        // member.
        const std::function<void()> callback = callback_remove;
        callback();
        of_close_dialog();
    } else if (callback_plain) {
        const std::function<void()> callback = callback_plain;
        callback();
    } else if (listener != nullptr) {
        // The listener gets the box as sender, and the box does not close itself in this case.
        listener->doDialogAction(this, DialogAction::kAwardBoxClosed);
    } else {
        of_close_dialog();
    }
}
