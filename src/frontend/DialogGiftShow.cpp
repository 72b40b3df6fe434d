/*
 * Grants a reward string and shows its contents as a row of gift slots. of_init_ui takes the text
 * from the pending string, hands it to the wallet unless it carries the granted mark, and fills
 * the slots with what gifts_of can parse. The wallet gets the whole text, so the slot limit
 * affects only the display. Closing has two stages: on_button_close sends the row flying and
 * starts a delay, after which on_button_close_do reports to the listener or, without one, closes
 * the dialog.
 */
#include "frontend/DialogGiftShow.h"

#include "engine/Audio.h"
#include "engine/BezierTo.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/PShop.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

#include <new>

const char* const DialogGiftShow::kLayout = "csb_ui999/dialog_award_show.csb";
const char* const DialogGiftShow::kJingle = "music/sound_award_show.mp3";

namespace {

constexpr float kFlySeconds = 0.5f;
constexpr float kShrinkSeconds = 0.6f;
constexpr float kShrinkScale = 0.2f;
constexpr float kSunTurnSeconds = 10;

}  // namespace

// ---- Rules -----------------------------------------------------------------------------------

namespace gift_show_rules {

// The mark counts only at the very start of the text. granted is written in either case, so the
// caller's earlier value does not matter; a text that is just the mark gives an empty reward with
// granted set.
std::string strip_granted_mark(const std::string& text, bool& granted) {
    const std::string mark = kGrantedMark;
    granted = text.size() >= mark.size() && text.compare(0, mark.size(), mark) == 0;
    return granted ? text.substr(mark.size()) : text;
}

// "hammer,2;;life_unlimited,1" gives icon_hammer with "X2" and icon_life_unlimited with "X1h"; the
// empty item between them is dropped.
std::vector<Gift> gifts_of(const std::string& reward) {
    std::vector<Gift> gifts;
    for (const std::string& item : PF::spilt(reward, ";")) {
        // Counts accepted gifts, not items read, so an empty or malformed item does not use up a
        // slot.
        if (gifts.size() >= static_cast<size_t>(kSlots)) break;
        if (item.empty()) continue;
        const std::vector<std::string> fields = PF::spilt(item, ",");
        if (fields.size() != 2) continue;
        Gift gift;
        gift.icon = "icon_" + fields[0];
        gift.amount = "X" + fields[1];
        if (gift.icon == "icon_life_unlimited") gift.amount += "h";
        gifts.push_back(gift);
    }
    return gifts;
}

}  // namespace gift_show_rules

// ---- The dialog ------------------------------------------------------------------------------

DialogGiftShow* DialogGiftShow::make(eng::Node* parent, int z, DialogListener* gift_listener) {
    return make_dialog<DialogGiftShow>(parent, z, gift_listener);
}

DialogGiftShow* DialogGiftShow::create() { return create_dialog<DialogGiftShow>(); }

void DialogGiftShow::of_init_ui() {
    if (g == nullptr) return;
    const std::string pending = g->pending_string;
    // Emptied as soon as it is copied, so that a later reader of the pending string does not find
    // this reward and grant it again.
    g->pending_string.clear();
    bool granted = false;
    reward_text = gift_show_rules::strip_granted_mark(pending, granted);
    // Granted before anything shows: however the dialog goes, the reward is not lost.
    if (!granted && g->magic != nullptr) g->magic->of_award_by_string(reward_text);
    closing_started = false;

    eng::Node* layout = PUI::of_create_dialog(this, kLayout, 0, g->ui_scale, kOpeningEndFrame);
    g->of_set_ui_by_country(layout);
    PShop::of_bind(this, "button_close", [this] { on_button_close(); });

    std::vector<eng::Node*> slots;
    // Every slot starts hidden; the loop below shows again just those that receive a gift.
    for (int i = 0; i < gift_show_rules::kSlots; ++i) {
        if (eng::Node* slot = PUI::of_find_by_name(this, "node_gift" + PF::tostring(i)))
            slot->set_visible(false);
    }
    for (const gift_show_rules::Gift& gift : gift_show_rules::gifts_of(reward_text)) {
        // The number of slots filled so far is also the number of the next free one.
        eng::Node* slot = PUI::of_find_by_name(this, "node_gift" + PF::tostring(slots.size()));
        // Slots fill from 0 upwards: without this one, no later gift has a place either.
        if (slot == nullptr) break;
        slot->set_visible(true);
        PUI::of_set_string(PUI::of_find_by_name(slot, "label_count"), gift.amount);
        if (eng::Node* left = PUI::of_find_by_name(slot, "label_count_left"))
            left->set_visible(false);
        if (eng::Node* icons = PUI::of_find_by_name(slot, "node_icon")) {
            for (eng::Node* icon : icons->children()) icon->set_visible(icon->name() == gift.icon);
        }
        slots.push_back(slot);
    }

    // Centre the shown slots on the place of the first one.
    if (eng::Node* row = PUI::of_find_by_name(this, "node_gifts")) {
        // Has to come before the shift, which reads the row's scale.
        if (slots.size() >= 3) row->setScale(1.0f);
        if (slots.size() >= 2) {
            // Moves the row back by half the distance between the first and last slot. With slots
            // at x = 100 and 300 and scale 1 the shift is -100, which puts their middle where the
            // first slot was. The factor scale_x converts the distance from the row's own units to
            // those of its parent, in which the row is positioned.
            const float shift =
                (slots.back()->position_x() - slots.front()->position_x()) * -0.5f * row->scale_x();
            row->set_position_x(row->position_x() + shift);
        }
    }

    if (eng::Node* sun = PUI::of_find_by_name(this, "sp_sunlight_back")) {
        // A full turn every ten seconds ends at the angle it began with, so the repetition shows
        // no jump.
        sun->run_action(eng::RepeatForever::create(eng::RotateBy::create(kSunTurnSeconds, 360)));
    }
    if (g->music_on) eng::Audio::play_music(kJingle, false);
}

void DialogGiftShow::on_button_close() {
    // A second tap during the flight would otherwise start another flight and lead to a second
    // report.
    if (closing_started) return;
    closing_started = true;
    if (eng::Node* row = PUI::of_find_by_name(this, "node_gifts")) {
        // The path is built from the row's present place, because of_init_ui may have shifted it
        // to centre the gifts.
        const eng::Vec2 at = row->position();
        eng::BezierConfig path;
        path.end_position = eng::Vec2(at.x + 350, at.y + 400);
        path.control_point_1 = eng::Vec2(at.x - 130, at.y - 200);
        path.control_point_2 = eng::Vec2(at.x - 50, at.y + 300);
        row->run_action(eng::BezierTo::create(kFlySeconds, path));
        // Runs alongside the flight and lasts 0.1 seconds longer, so the row is still shrinking
        // when it arrives.
        row->run_action(eng::ScaleTo::create(kShrinkSeconds, kShrinkScale));
    }
    if (eng::Node* sun = PUI::of_find_by_name(this, "sp_sunlight_back")) sun->set_visible(false);
    run_action(eng::Sequence::create(eng::DelayTime::create(kReportDelay),
                                     eng::CallFunc::create([this] { on_button_close_do(); })));
}

// With a listener the dialog does not close itself: it passes itself as sender and leaves the
// close to the listener.
void DialogGiftShow::on_button_close_do() {
    if (listener != nullptr) {
        listener->doDialogAction(this, DialogAction::kGiftClosed);
    } else {
        of_close_dialog();
    }
}
