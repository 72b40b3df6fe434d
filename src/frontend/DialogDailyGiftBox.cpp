/*
 * Lets the player tap one of nine boxes and pays a weighted random reward that does not depend on
 * which box was tapped. The functions in daily_box_rules draw the reward and spread the table over
 * the boxes without touching a node; the dialog turns their result into labels, icons and
 * animations. The first tap goes through on_box, which has of_set_data draw, fill and grant, then
 * queues on_box_post for the turning of the other boxes. picked_box serves both as the lock
 * against further taps and as the mark by which on_box_post tells the tapped box from the rest.
 */
#include "frontend/DialogDailyGiftBox.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "foundation/VideoPoll.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

const char* const DialogDailyGiftBox::kLayout = "csb_ui999/daily_box_gift/dialog_dailybox.csb";
const char* const DialogDailyGiftBox::kGiftMovie = "csb_ui999/daily_box_gift/node_gift.csb";

namespace {

const char* const kGetSound = "music/sound_gift_get.mp3";
const char* const kTurnSound = "music/sound_create.mp3";
const char* const kPage = "dailyBonus";
constexpr int kPickedZ = 99;
constexpr float kPopSeconds = 0.3f;
constexpr float kPopScale = 1.5f;

}  // namespace

namespace daily_box_rules {

// Weights are relative to their sum: 500 of 860 lets coin_little come up in about 58 % of draws.
// life_unlimited stands here twice with different counts, so an entry is identified by its index
// and not by its name. The number of entries has to match kBoxes, because shown_rewards fills one
// box per entry.
std::vector<StructGiftAward> of_reward_table() {
    return {{"coin_little", 50, 500}, {"coin_normal", 100, 200}, {"coin_big", 300, 20},
            {"hammer", 1, 10},        {"beforebombbomb", 1, 20}, {"beforelineline", 1, 20},
            {"beforesame", 1, 20},    {"life_unlimited", 1, 60}, {"life_unlimited", 2, 10}};
}

// Walks the running sums 500, 700, 720, 730 and so on. With the reward table, r = 499 gives index
// 0, r = 500 gives index 1 because the sum must exceed r, and r = 725 gives index 3, the hammer.
size_t drawn_index(const std::vector<StructGiftAward>& table, int64_t r) {
    int64_t sum = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        sum += table[i].weight;
        if (sum > r) return i;
    }
    return 0;
}

size_t of_draw(const std::vector<StructGiftAward>& table) {
    int64_t total = 0;
    for (const StructGiftAward& award : table) total += award.weight;
    // The test for a positive total avoids a modulo by zero for an empty or weightless table;
    // drawn_index then answers 0.
    const int64_t r = total > 0 ? PRandom::next() % total : 0;
    return drawn_index(table, r);
}

// Expects drawn to be a valid index into table. Example with drawn = 3 and picked = 0: box 0 gets
// the hammer, and if order[0] is 3, box 1 gets others[3], which is beforebombbomb because the
// hammer is no longer in that list.
std::vector<StructGiftAward> shown_rewards(const std::vector<StructGiftAward>& table, size_t drawn,
                                           int picked, const std::vector<int>& order) {
    std::vector<StructGiftAward> others;
    for (size_t i = 0; i < table.size(); ++i)
        if (i != drawn) others.push_back(table[i]);
    std::vector<StructGiftAward> boxes;
    size_t k = 0;  // the next of the remaining rewards to place
    for (int j = 0; j < static_cast<int>(table.size()); ++j) {
        if (j == picked) {
            boxes.push_back(table[drawn]);
            continue;
        }
        // An order shorter than the remaining rewards (or out of range) keeps table order.
        const bool ordered =
            k < order.size() && order[k] >= 0 && order[k] < static_cast<int>(others.size());
        const size_t from = ordered ? static_cast<size_t>(order[k]) : k;
        // If picked matches no box, there is one box more than remaining rewards; the last index
        // can then run past the end, and that box gets an empty award.
        boxes.push_back(from < others.size() ? others[from] : StructGiftAward{});
        ++k;
    }
    return boxes;
}

// Two hours of life_unlimited read "*2h", fifty coins "*50".
std::string count_text(const StructGiftAward& award) {
    return "*" + PF::tostring(award.count) + (award.name == "life_unlimited" ? "h" : "");
}

}  // namespace daily_box_rules

DialogDailyGiftBox* DialogDailyGiftBox::make(eng::Node* parent, int z,
                                             DialogListener* box_listener) {
    return make_dialog<DialogDailyGiftBox>(parent, z, box_listener);
}

eng::Node* DialogDailyGiftBox::box(int index) const {
    return PUI::of_find_by_name(root, "node_gift_" + PF::tostring(index));
}

void DialogDailyGiftBox::of_init_ui() {
    picked_box = -1;
    if (g == nullptr) return;
    of_show_layout(kLayout, kOpeningEndFrame, kClosingStartFrame);
    close_end_frame = -1;

    PShop::of_bind(root, "button_getit", [this] { on_getit(); });
    // Stays hidden until on_box_post shows it, so the button cannot be used before the boxes have
    // turned.
    PShop::of_set_visible(PUI::of_find_by_name(root, "button_getit"), false);
    for (int i = 0; i < daily_box_rules::kBoxes; ++i)
        PShop::of_bind(box(i), "button_clicked", [this, i] { on_box(i); });

    PFJava::of_set_page(kPage);
    if (PFJava::of_vedio_can_play()) VideoPoll::of_track_shown(kPage);
    PUI::of_language_hide_and_show(root, "node_message", g->language);
}

void DialogDailyGiftBox::on_box(int index) {
    if (picked_box != -1) return;
    // Set before of_set_data draws and grants, so that a further tap returns at the check above
    // and cannot draw a second reward.
    picked_box = index;
    PShop::of_set_visible(PUI::of_find_by_name(root, "node_message"), true);
    of_set_data(index);
    if (eng::Node* picked = box(index)) {
        PUI::of_play_node_csb_action(root, picked->name(), kGiftMovie, false);
        // Raised above its neighbours, so that they do not cover the gift when on_box_post
        // enlarges it.
        picked->set_local_z_order(kPickedZ);
    }
    run_action(eng::Sequence::create(eng::DelayTime::create(kTurnDelay),
                                     eng::CallFunc::create([this] { on_box_post(); })));
    if (g != nullptr) g->play_sound(kGetSound);
}

void DialogDailyGiftBox::of_set_data(long picked) {
    const std::vector<StructGiftAward> table = daily_box_rules::of_reward_table();
    const size_t drawn = daily_box_rules::of_draw(table);
    // Eight positions for the eight rewards left once the drawn one is taken out.
    const std::vector<int> order =
        PF::of_get_rand_postions(daily_box_rules::kBoxes - 1, daily_box_rules::kBoxes - 1);
    shown = daily_box_rules::shown_rewards(table, drawn, static_cast<int>(picked), order);

    for (int j = 0; j < static_cast<int>(shown.size()); ++j) {
        eng::Node* node = box(j);
        if (node == nullptr) continue;
        const StructGiftAward& award = shown[j];
        eng::Node* count = PUI::of_find_by_name(node, "label_count");
        eng::Node* count_left = PUI::of_find_by_name(node, "label_count_left");
        PShop::of_set_visible(count, false);
        PShop::of_set_visible(count_left, award.name == "life_unlimited");
        const std::string text = daily_box_rules::count_text(award);
        PUI::of_set_string(count, text);
        PUI::of_set_string(count_left, text);
        // Icons are chosen by node name: "icon_" plus the reward name stays visible and its
        // siblings are hidden, so a new reward in the table needs a matching icon in the layout.
        if (eng::Node* icons = PUI::of_find_by_name(node, "node_icon"))
            for (eng::Node* icon : icons->children())
                icon->set_visible(icon->name() == "icon_" + award.name);
    }
    // Granted before anything turns: a dialog closed early keeps the reward.
    if (g != nullptr && g->magic != nullptr)
        g->magic->of_award_by_string(table[drawn].name + "," + PF::tostring(table[drawn].count));
}

void DialogDailyGiftBox::on_box_post() {
    for (int i = 0; i < daily_box_rules::kBoxes; ++i) {
        eng::Node* node = box(i);
        if (node == nullptr) continue;
        if (i == picked_box) {
            if (eng::Node* gift = PUI::of_find_by_name(node, "node_gift")) {
                // Ends what still runs on the gift, so that no earlier action competes with the
                // scaling below: up to 1.5 in 0.3 seconds, then down to 0 in another 0.3.
                gift->stop_all_actions();
                gift->run_action(eng::Sequence::create(eng::ScaleTo::create(kPopSeconds, kPopScale),
                                                       eng::ScaleTo::create(kPopSeconds, 0)));
            }
        } else {
            PUI::of_play_node_csb_action(root, node->name(), kGiftMovie, false);
        }
        if (eng::Node* light = PUI::of_find_by_name(node, "sp_light_effect")) light->set_opacity(0);
    }
    PShop::of_set_visible(PUI::of_find_by_name(root, "button_getit"), true);
    if (g != nullptr) g->play_sound(kTurnSound);
}

// Has nothing to grant, as of_set_data paid the reward at the tap.
void DialogDailyGiftBox::on_getit() { of_close_dialog(); }

void DialogDailyGiftBox::of_post_close() { of_close_dialog(); }
