/*
 * Shows the photo collection in one of two views, chosen by the pending string: an album of the
 * photos, or one photo whose loose pieces are dragged to their places. For a photo in progress,
 * of_reset_pieces_position scatters the loose pieces and records them with their homes in two
 * parallel lists. Touches then run through on_touch, drag_to and of_do_check, which snaps a piece
 * home and reports it to the model. If that earns a reward, input is blocked until the award box
 * is up, and doDialogAction carries on when the box closes, up to the finishing animation.
 */
#include "events/DialogPhoto.h"

#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/FadeOut.h"
#include "engine/FadeTo.h"
#include "engine/Hide.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Panel.h"
#include "engine/RepeatForever.h"
#include "engine/RotateTo.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/Timeline.h"
#include "events/TiloPhotoCollect.h"
#include "foundation/ButtonBind.h"
#include "foundation/PF.h"
#include "foundation/PRandom.h"
#include "foundation/PUI.h"
#include "frontend/DialogAwardBox.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

#include <algorithm>
#include <cmath>

const char* const DialogPhoto::kLayout = "csb_ui_photo/dialog_photocollect.csb";
const char* const DialogPhoto::kPanelDown = "csb_ui_photo/node_panel_down.csb";
const char* const DialogPhoto::kPhotoPrefix = "csb_ui_photo/photocollect/node_photo_";
const char* const DialogPhoto::kCurrentName = "csb_node_one_current";

namespace photo_rules {

// Fills a grid of three columns from the top left, row by row: index 0 lies at (27, 595), index 2
// at (335, 595) and index 4, in the second column and row, at (181, 428).
eng::Vec2 album_position(int index) {
    return eng::Vec2(27.0f + 154.0f * static_cast<float>(index % 3),
                     595.0f - 167.0f * static_cast<float>(index / 3));
}

// Treats the point as the piece's centre, so half its size is kept free at the borders: in an area
// from 0 to 300 a piece 40 wide stays between x 20 and 280.
eng::Vec2 clamp_to_area(eng::Vec2 point, float w, float h, eng::Vec2 lo, eng::Vec2 hi) {
    // The upper bound is applied last, so a piece larger than the area ends there.
    point.x = std::min(std::max(point.x, lo.x + w / 2), hi.x - w / 2);
    point.y = std::min(std::max(point.y, lo.y + h / 2), hi.y - h / 2);
    return point;
}

bool snaps(eng::Vec2 point, eng::Vec2 home) {
    const float dx = point.x - home.x;
    const float dy = point.y - home.y;
    // A piece exactly kSnapDistance away still snaps.
    return std::sqrt(dx * dx + dy * dy) <= kSnapDistance;
}

// Maps two draws from [0, 1) to a centre that keeps the whole piece inside the area. For an area
// from 0 to 300 and a width of 40, u1 = 0 gives x 20, 0.5 gives 150, and values near 1 approach
// 280.
eng::Vec2 scatter_point(eng::Vec2 lo, eng::Vec2 hi, float w, float h, float u1, float u2) {
    return eng::Vec2(lo.x + w / 2 + (hi.x - lo.x - w) * u1, lo.y + h / 2 + (hi.y - lo.y - h) * u2);
}

// The count is not capped at a box's target: 5 placed pieces give "5/3", "5/9" and "5/16".
// of_refresh_box_info hides a box whose target is reached.
std::vector<std::string> box_labels(size_t placed) {
    const std::string n = PF::tostring(static_cast<long>(placed));
    return {n + "/3", n + "/9", n + "/16"};
}

// Tests for equality, so a box is named just at the count that opens it: 9 gives box 2, while 8
// and 10 give 0.
int box_opened_at(size_t placed) {
    if (placed == 3) return 1;
    if (placed == 9) return 2;
    if (placed == 16) return 3;
    return 0;
}

}  // namespace photo_rules

namespace {

constexpr char kGiftSound[] = "music/sound_dialog_out.mp3";
constexpr char kSnapSound[] = "music/sound_create.mp3";
constexpr char kBoxSound[] = "music/sound_gift_get.mp3";
constexpr char kClickSound[] = "music/sound_button_clicked.mp3";
constexpr char kSnapEffect[] = "csb_effect1/effect_bottle.csb";
constexpr char kBoxEffect[] = "csb_effect1/effect_hecheng.csb";
constexpr char kPiecePrefix[] = "sp_piece";
constexpr int kOpenEndFrame = 45;
constexpr int kCloseStartFrame = 55;
constexpr int kPanelDownEndFrame = 45;

eng::Node* child(eng::Node* node, const std::string& name) {
    return PUI::of_find_by_name(node, name);
}

void show(eng::Node* node, bool on) {
    if (node != nullptr) node->set_visible(on);
}

TiloPhotoCollect* album() { return g != nullptr ? g->photo_collect.get() : nullptr; }

size_t placed_count() {
    const TiloPhotoCollect* model = album();
    return model != nullptr ? model->placed_pieces.size() : 0;
}

// A draw in [0, 1) in steps of 1/10000.
float unit_draw() { return static_cast<float>(PRandom::next() % 10000) / 10000.0f; }

// The lower-left and upper-right corners of a node's own rectangle in another node's space.
void corners_in(const eng::Node* node, const eng::Node* space, eng::Vec2& lo, eng::Vec2& hi) {
    const eng::Size size = node->content_size();
    lo = space->convert_to_node_space(node->convert_to_world_space(eng::Vec2(0, 0)));
    hi = space->convert_to_node_space(
        node->convert_to_world_space(eng::Vec2(size.width, size.height)));
}

// Tests in the node's own space, so its position, scale and rotation are taken into account. The
// left and bottom edges belong to the rectangle, the right and top ones do not.
bool inside_own_rect(const eng::Node* node, const eng::Vec2& world) {
    const eng::Vec2 p = node->convert_to_node_space(world);
    const eng::Size size = node->content_size();
    return p.x >= 0 && p.x < size.width && p.y >= 0 && p.y < size.height;
}

void shake_for_ever(eng::Node* box) {
    // Stops a shake already running, so a repeated call does not stack a second one on the same
    // box.
    box->stop_all_actions();
    box->run_action(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(0.04f, 10), eng::RotateTo::create(0.08f, -10),
                              eng::RotateTo::create(0.04f, 0))));
}

}  // namespace

DialogPhoto* DialogPhoto::make(eng::Node* parent, int z, DialogListener* listener) {
    return make_dialog<DialogPhoto>(parent, z, listener);
}

eng::Node* DialogPhoto::find(const std::string& name) const { return child(root, name); }

// Boxes are counted from 1, as in the node names: box 2 is "button_gift2".
eng::Node* DialogPhoto::gift_box(int box) const { return find("button_gift" + PF::tostring(box)); }

// Just the model's current photo can be unfinished; another id counts as done. Without a model the
// answer is also true, so no pieces are offered for dragging.
bool DialogPhoto::photo_finished(const std::string& photo) const {
    const TiloPhotoCollect* model = album();
    if (model == nullptr || photo != model->current_photo) return true;
    return model->of_is_current_done();
}

void DialogPhoto::of_init_ui() {
    std::string pending;
    if (g != nullptr) {
        // The string is taken and cleared, so the request is used once. Text other than "show_all"
        // is taken as the id of the photo to show.
        pending = g->pending_string;
        g->pending_string.clear();
    }
    if (pending == "show_all") {
        view_mode = "show_all";
    } else {
        view_mode = "show_one";
        photo_id = pending;
    }
    csb_name = kLayout;
    root = PUI::of_create_dialog(this, csb_name, 0, g != nullptr ? g->ui_scale : 1, kOpenEndFrame);
    if (root == nullptr) return;
    const eng::Size visible = eng::Director::instance()->visible_size();
    root->set_position(0, 0);
    // Stretches a 480 x 800 design to the visible size, each axis by its own factor.
    root->setScale(visible.width / 480, visible.height / 800);
    if (g != nullptr) g->of_set_ui_by_country(root);
    close_start_frame = kCloseStartFrame;

    of_bind_button(root, "button_close", [this] { on_close(); });
    for (int box = 1; box <= kBoxes; ++box)
        of_bind_button(root, "button_gift" + PF::tostring(box),
                       [this, box] { on_button_gift(box); });
    // Touches are read from this panel and it bounds the dragging. If it is missing, the photo
    // still shows but its pieces cannot be moved.
    touch_panel = dynamic_cast<eng::Widget*>(find("panel_for_touch"));
    if (auto* panel = dynamic_cast<eng::Panel*>(touch_panel))
        panel->set_background_color_type(eng::Panel::BackgroundColorType::kNone);

    if (view_mode == "show_all") {
        show(find("node_photo_one"), false);
        show(find("node_boxes"), false);
        of_init_ui_typs_all();
    } else {
        show(find("scrollview_photoes"), false);
        of_init_ui_typs_one();
    }
}

void DialogPhoto::of_init_ui_typs_all() {
    eng::Node* all = find("node_panel_photo_all");
    const TiloPhotoCollect* model = album();
    if (all == nullptr || model == nullptr) return;
    // Puts each button into its not-started look first; the loop over the started photos then
    // switches on what they need.
    for (eng::Node* button : all->children())
        for (eng::Node* part : button->children()) part->set_visible(part->name() == "sp_none");

    std::vector<eng::Node*> order;
    // A started photo without a button in the layout is skipped and takes up no grid slot.
    for (const std::string& id : model->started_photos) {
        eng::Node* button = all->child_by_name("node_button_" + id);
        if (button == nullptr) continue;
        order.push_back(button);
        show(child(button, "sp_shadow"), true);
        eng::Node* open = child(button, "button_open_detail");
        show(open, true);
        // The id is captured by value, so the listener does not depend on the loop's reference.
        if (auto* widget = dynamic_cast<eng::Widget*>(open))
            widget->add_click_event_listener([this, id](eng::Ref*) { on_clicked(id); });
        if (photo_finished(id)) {
            show(child(button, "sp_normal"), true);
        } else {
            eng::Node* progress = child(button, "node_progress");
            show(progress, true);
            // The same routine serves the small preview; in this view it leaves just the placed
            // pieces visible.
            of_reset_pieces_position(progress);
        }
    }
    // Started photos come first, in the order they were started; the remaining buttons follow in
    // layout order. The index in this list decides the grid slot.
    for (eng::Node* button : all->children())
        if (std::find(order.begin(), order.end(), button) == order.end()) order.push_back(button);
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->set_position(photo_rules::album_position(static_cast<int>(i)));
}

void DialogPhoto::of_init_ui_typs_one() {
    eng::Node* holder = find("node_photo_one");
    eng::Node* demo = child(holder, "node_demo");
    show(demo, false);
    if (holder == nullptr) return;
    // The hidden demo node marks where the photo goes; without it the photo sits at the holder's
    // origin.
    const eng::Vec2 at = demo != nullptr ? demo->position() : eng::Vec2(0, 0);
    eng::Node* photo = PUI::of_create_movie_by_csb_retain(holder, kPhotoPrefix + photo_id + ".csb",
                                                          at.x, at.y, 0, 1);
    // A photo without its layout shows the empty frame and its boxes only.
    if (photo == nullptr) return;
    // play_finish finds the photo again by this name.
    photo->set_name(kCurrentName);
    if (g != nullptr) g->of_set_ui_by_country(photo);

    // A finished photo shows its full picture, info and book; an unfinished one shows its pieces
    // and the gift boxes instead.
    const bool finished = photo_finished(photo_id);
    show(child(photo, "sp_normal_one"), finished);
    show(child(photo, "node_photo_info"), finished);
    show(find("node_book"), finished);
    show(child(photo, "node_pieces"), !finished);
    show(find("node_boxes"), !finished);

    pieces_node = child(photo, "node_pieces");
    // The corners are converted into the pieces' space because drag_to clamps piece positions in
    // that space.
    if (pieces_node != nullptr && touch_panel != nullptr)
        corners_in(touch_panel, pieces_node, area_lo, area_hi);
    of_refresh_box_info();
    // A finished photo has nothing to drag, so it gets neither scattered pieces nor a touch
    // listener.
    if (finished) return;
    of_reset_pieces_position(photo);
    if (touch_panel != nullptr)
        touch_panel->add_touch_event_listener(
            [this](eng::Ref* sender, eng::Widget::TouchEventType type) { on_touch(sender, type); });
}

// Used by both views, so `photo` is either the large photo or an album button's progress node. It
// works on the model's current pieces and leaves everything as it is if one of the four nodes or
// the model is missing.
void DialogPhoto::of_reset_pieces_position(eng::Node* photo) {
    eng::Node* info = child(photo, "node_photo_info");
    eng::Node* pieces = child(photo, "node_pieces");
    eng::Node* normal = child(photo, "sp_normal_one");
    eng::Node* shadow = child(photo, "sp_shadow_one");
    const TiloPhotoCollect* model = album();
    if (info == nullptr || pieces == nullptr || normal == nullptr || shadow == nullptr ||
        model == nullptr)
        return;
    info->set_visible(false);
    normal->set_visible(false);
    const bool in_album = view_mode == "show_all";
    eng::Vec2 lo, hi;
    // Decides where loose pieces are scattered: over the photo's shadow in the album or without a
    // touch panel, otherwise over the touch panel.
    if (in_album || touch_panel == nullptr) {
        corners_in(shadow, pieces, lo, hi);
    } else {
        corners_in(touch_panel, pieces, lo, hi);
    }
    // Pieces not collected yet stay hidden; the loop below shows the collected ones.
    for (eng::Node* piece : pieces->children()) piece->set_visible(false);

    const std::vector<std::string>& placed = model->placed_pieces;
    for (size_t i = 0; i < model->collected_pieces.size(); ++i) {
        const std::string& name = model->collected_pieces[i];
        eng::Node* piece = pieces->child_by_name(kPiecePrefix + name);
        if (piece == nullptr) continue;
        piece->set_visible(true);
        // A placed piece keeps its layout position, which is its home, and lies beneath the loose
        // ones.
        if (std::find(placed.begin(), placed.end(), name) != placed.end()) {
            piece->set_local_z_order(0);
            continue;
        }
        // The two lists share their indexes, and the home must be read before the piece is
        // scattered, because the layout position is its sole source.
        movable_pieces.push_back(piece);
        home_positions.push_back(piece->position());
        const eng::Size size = piece->content_size();
        // Drawn in separate statements so that u1 is drawn before u2; within one argument list C++
        // leaves that order open.
        const float u1 = unit_draw();
        const float u2 = unit_draw();
        piece->set_position(photo_rules::scatter_point(lo, hi, size.width, size.height, u1, u2));
        if (in_album) piece->set_visible(false);
        // Pieces collected earlier lie higher: 1000 for the first, 999 for the next. on_touch
        // searches in the same order, so where pieces overlap the first hit is the topmost one.
        piece->set_local_z_order(1000 - static_cast<int>(i));
    }
}

void DialogPhoto::of_refresh_box_pre() {
    const size_t placed = placed_count();
    const std::vector<std::string> labels = photo_rules::box_labels(placed);
    // Boxes count from 1 and labels from 0, hence box - 1.
    for (int box = 1; box <= kBoxes; ++box)
        PUI::of_set_string(child(gift_box(box), "label_progress"),
                           labels[static_cast<size_t>(box - 1)]);
    // Nonzero just when the placed count equals a box's target. That box then shakes, and the
    // effect plays in place of its number.
    const int opened = photo_rules::box_opened_at(placed);
    eng::Node* box = opened > 0 ? gift_box(opened) : nullptr;
    if (box == nullptr) return;
    eng::Node* number = child(box, "sp_number");
    show(number, false);
    shake_for_ever(box);
    const eng::Vec2 at = number != nullptr ? number->position() : eng::Vec2(0, 0);
    PUI::of_create_movie_by_csb_once(number != nullptr ? number->parent() : box, kBoxEffect, at.x,
                                     at.y, 99, 1);
}

void DialogPhoto::of_refresh_box_info() {
    of_refresh_box_pre();
    const size_t placed = placed_count();
    // A box disappears once its target is reached: with 9 placed pieces just box 3 remains. The
    // contents are closed again on each refresh.
    show(gift_box(1), placed < 3);
    show(gift_box(2), placed < 9);
    show(gift_box(3), placed < 16);
    for (int box = 1; box <= kBoxes; ++box) show(child(gift_box(box), "sp_cont"), false);
}

void DialogPhoto::on_button_gift(int box) {
    for (int k = 1; k <= kBoxes; ++k) {
        eng::Node* contents = child(gift_box(k), "sp_cont");
        if (contents == nullptr) continue;
        // Toggles the tapped box and closes the others, so at most one shows its contents; a
        // second tap on the same box closes it.
        contents->set_visible(k == box && !contents->visible());
    }
    if (g != nullptr) g->play_sound(kGiftSound);
}

void DialogPhoto::on_touch(eng::Ref*, eng::Widget::TouchEventType type) {
    // While an award is pending (busy), touches are ignored, so no further piece can be placed
    // before the award box appears.
    if (view_mode != "show_one" || pieces_node == nullptr || busy || touch_panel == nullptr) return;
    using Type = eng::Widget::TouchEventType;
    switch (type) {
        case Type::kBegan: {
            const eng::Vec2 point = touch_panel->touch_began_position();
            selected_piece = -1;
            for (size_t i = 0; i < movable_pieces.size(); ++i) {
                if (inside_own_rect(movable_pieces[i], point)) {
                    selected_piece = static_cast<int64_t>(i);
                    break;
                }
            }
            // Stored even without a hit; the next move is measured from here.
            last_touch = point;
            break;
        }
        case Type::kMoved:
            drag_to(touch_panel->touch_moved_position());
            break;
        case Type::kEnded:
            // The release point is applied as a last move, so a quick release can still snap the
            // piece before it is let go.
            drag_to(touch_panel->touch_ended_position());
            selected_piece = -1;
            break;
        case Type::kCanceled:
            // A cancelled touch leaves the piece where the last move put it.
            selected_piece = -1;
            break;
    }
}

void DialogPhoto::drag_to(const eng::Vec2& world) {
    if (selected_piece < 0 || selected_piece >= static_cast<int64_t>(movable_pieces.size())) return;
    eng::Node* piece = movable_pieces[static_cast<size_t>(selected_piece)];
    // Both touch points are converted before subtracting, so the piece follows the finger when the
    // photo is scaled: at scale 2, a move of 20 on screen shifts the piece by 10.
    const eng::Vec2 now = pieces_node->convert_to_node_space(world);
    const eng::Vec2 before = pieces_node->convert_to_node_space(last_touch);
    const eng::Size size = piece->content_size();
    eng::Vec2 moved = piece->position();
    moved.x += now.x - before.x;
    moved.y += now.y - before.y;
    piece->set_position(
        photo_rules::clamp_to_area(moved, size.width, size.height, area_lo, area_hi));
    // May snap the piece, which removes it from the lists and resets selected_piece; the rest of
    // the drag then has no effect.
    of_do_check();
    // Advances even while the clamp holds the piece at a border, so it moves back as soon as the
    // finger turns round.
    last_touch = world;
    // Leaving the panel drops the piece, and it takes a new touch to pick it up.
    if (!inside_own_rect(touch_panel, world)) selected_piece = -1;
}

void DialogPhoto::of_do_check() {
    if (selected_piece < 0 || selected_piece >= static_cast<int64_t>(movable_pieces.size())) return;
    const size_t index = static_cast<size_t>(selected_piece);
    eng::Node* piece = movable_pieces[index];
    // Copied, because the entry is erased from home_positions below.
    const eng::Vec2 home = home_positions[index];
    if (!photo_rules::snaps(piece->position(), home)) return;

    piece->set_position(home);
    const float scale = piece->scale();
    // Swells to 1.3 times the current scale, then settles at 1.
    piece->run_action(eng::Sequence::create(eng::ScaleTo::create(0.2f, scale * 1.3f),
                                            eng::ScaleTo::create(0.2f, 1)));
    piece->set_local_z_order(0);
    // Both lists lose the same index, or the following pieces would be paired with the wrong
    // homes.
    movable_pieces.erase(movable_pieces.begin() + static_cast<std::ptrdiff_t>(index));
    home_positions.erase(home_positions.begin() + static_cast<std::ptrdiff_t>(index));
    selected_piece = -1;
    if (g != nullptr) g->play_sound(kSnapSound);
    const eng::Size size = piece->content_size();
    PUI::of_create_movie_by_csb_once(piece, kSnapEffect, 0.5f * size.width, 0.2f * size.height, 1,
                                     1);

    TiloPhotoCollect* model = album();
    const std::string& name = piece->name();
    // sizeof counts the closing zero byte, so minus 1 gives the 8 characters of the prefix.
    // "sp_piece12" passes and hands "12" to the model.
    if (model == nullptr || name.compare(0, sizeof kPiecePrefix - 1, kPiecePrefix) != 0) return;
    const std::string reward = model->of_right_done(name.substr(sizeof kPiecePrefix - 1));
    // No reward means no box was reached; refreshing the progress is enough.
    if (reward.empty()) {
        of_refresh_box_info();
        return;
    }
    // A non-null model implies a non-null g here, see album(). The award is granted at once; the
    // box shown later just presents it.
    g->magic->of_award_by_string(reward);
    // Blocks touches and closing until of_show_awardbox has run, so the delayed box is not lost.
    busy = true;
    run_action(
        eng::Sequence::create(eng::DelayTime::create(kAwardBoxDelay),
                              eng::CallFunc::create([this, reward] { of_show_awardbox(reward); })));
    // Read after of_right_done. With 9 pieces placed on the second started photo the events are
    // "n_photo_done_9" and "n_photo_2_step2".
    const size_t placed = model->placed_pieces.size();
    g->of_track_function("n_photo_done_" + PF::tostring(static_cast<long>(placed)));
    const std::string step = placed == 16 ? "_step3" : (placed == 9 ? "_step2" : "_step1");
    g->of_track_function("n_photo_" +
                         PF::tostring(static_cast<long>(model->started_photos.size())) + step);
    g->play_sound(kBoxSound);
    // Just the labels and the shaking are refreshed, so the opened box stays visible until the
    // award box closes.
    of_refresh_box_pre();
}

void DialogPhoto::of_show_awardbox(const std::string& reward) {
    // The reward travels in the pending string, so it is set before the award box is made.
    if (g != nullptr) g->pending_string = reward;
    DialogAwardBox::make(this, 999, this);
    busy = false;
}

void DialogPhoto::doDialogAction(DialogPub* sender, DialogAction action) {
    if (sender != nullptr) sender->of_close_dialog();
    // Closing the sender applies to each action, but the photo moves on just after the award box:
    // the reached gift box is hidden, and with the last piece placed the finish plays.
    if (action != DialogAction::kAwardBoxClosed) return;
    of_refresh_box_info();
    if (placed_count() >= static_cast<size_t>(TiloPhotoCollect::kPieces)) play_finish();
}

void DialogPhoto::play_finish() {
    eng::Node* down = find("node_panel_down");
    show(child(down, "node_book"), true);
    show(child(down, "node_boxes"), false);
    if (down != nullptr) {
        // Plays the lower panel's animation once, without looping; if it cannot be loaded, the
        // panel still switches from boxes to book.
        if (eng::Timeline* timeline = eng::LayoutLoader::create_timeline(kPanelDown)) {
            down->run_action(timeline);
            timeline->play(0, kPanelDownEndFrame, false);
        }
    }
    eng::Node* photo = child(find("node_photo_one"), kCurrentName);
    // The second value is the delay in seconds. The pieces fade out from 2 to 4 s, the full
    // picture fades in from 3 to 5 s and the info from 4 to 6 s, so picture and pieces overlap for
    // a second.
    const std::pair<const char*, float> fade_ins[] = {{"sp_normal_one", 3}, {"node_photo_info", 4}};
    for (const auto& fade : fade_ins) {
        eng::Node* node = child(photo, fade.first);
        if (node == nullptr) continue;
        node->set_visible(true);
        // Made visible but fully transparent, so that nothing flashes up before the fade starts.
        node->set_opacity(0);
        node->run_action(
            eng::Sequence::create(eng::DelayTime::create(fade.second), eng::FadeIn::create(2)));
    }
    if (eng::Node* pieces = child(photo, "node_pieces"))
        pieces->run_action(eng::Sequence::create(eng::DelayTime::create(2), eng::FadeOut::create(2),
                                                 eng::Hide::create()));
}

void DialogPhoto::on_clicked(const std::string& photo) {
    // The new dialog takes the id from the pending string in of_init_ui, so it must be set first.
    if (g != nullptr) g->pending_string = photo;
    DialogPhoto::make(this, 999, nullptr);
}

void DialogPhoto::on_close() {
    // Refused while an award is pending, as the delayed award box runs on this dialog, and during
    // closing, so the action is not sent twice.
    if (busy || closing()) return;
    of_send_action(DialogAction::kPhotoClosed);
    if (g != nullptr) g->play_sound(kClickSound);
}
