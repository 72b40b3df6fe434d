#pragma once
// The photo album dialog: the album of all started photos ("show_all" in the pending string), or
// one photo (its id in the pending string) as a puzzle in which the player drags the collected
// pieces of the current photo to their places; three boxes open at 3, 9 and 16 placed pieces.
// It takes the pending string and empties it. The close button reports DialogAction 25 to the
// listener with the dialog as sender, or closes the dialog without one.

#include "engine/Geometry.h"
#include "engine/Widget.h"
#include "foundation/DialogListener.h"
#include "foundation/DialogPub.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Node;
class Ref;
}  // namespace eng

// The album's and the puzzle's rules, apart from any scene.
namespace photo_rules {

// A piece snaps home when it lies this close to its place, or closer.
constexpr float kSnapDistance = 15;
// Where the album button at index i goes: three a row from (27, 595), 154 across and 167 down.
eng::Vec2 album_position(int index);
// A point for a piece of size w x h moved so that the whole piece stays inside lo..hi; a piece
// larger than the area ends at the upper bound.
eng::Vec2 clamp_to_area(eng::Vec2 point, float w, float h, eng::Vec2 lo, eng::Vec2 hi);
bool snaps(eng::Vec2 point, eng::Vec2 home);
// A random point for a piece of size w x h inside lo..hi, with u1 and u2 in [0, 1).
eng::Vec2 scatter_point(eng::Vec2 lo, eng::Vec2 hi, float w, float h, float u1, float u2);
// The three boxes' progress labels for a count of placed pieces: n/3, n/9, n/16.
std::vector<std::string> box_labels(size_t placed);
// The box (1 to 3) that opens at this count of placed pieces, 0 for other counts.
int box_opened_at(size_t placed);

}  // namespace photo_rules

class DialogPhoto : public DialogPub, public DialogListener {
public:
    static const char* const kLayout;       // "csb_ui_photo/dialog_photocollect.csb"
    static const char* const kPanelDown;    // "csb_ui_photo/node_panel_down.csb"
    static const char* const kPhotoPrefix;  // "csb_ui_photo/photocollect/node_photo_"
    static const char* const kCurrentName;  // "csb_node_one_current"
    static constexpr float kAwardBoxDelay = 1.5f;
    static constexpr int kBoxes = 3;

    std::string view_mode = "show_one";      // "show_all" or "show_one"
    std::string photo_id = "001";            // the photo of the one-photo view
    eng::Widget* touch_panel = nullptr;      // "panel_for_touch"
    std::vector<eng::Node*> movable_pieces;  // collected, unplaced pieces, in collected order
    std::vector<eng::Vec2> home_positions;   // each movable piece's place, same index
    eng::Vec2 last_touch{-1, -1};
    int64_t selected_piece = -1;       // index into movable_pieces; -1 none
    eng::Node* pieces_node = nullptr;  // "node_pieces" of the photo shown
    eng::Vec2 area_lo{-1, -1};         // the touch panel in the pieces node's coordinates
    eng::Vec2 area_hi{-1, -1};
    bool busy = false;  // from a box reward until its award box opens

    static DialogPhoto* make(eng::Node* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    void doDialogAction(DialogPub* sender, DialogAction action) override;

    void on_close();
    void on_button_gift(int box);
    void on_clicked(const std::string& photo);
    void on_touch(eng::Ref* sender, eng::Widget::TouchEventType type);
    void of_init_ui_typs_all();
    void of_init_ui_typs_one();
    void of_reset_pieces_position(eng::Node* photo);
    void of_refresh_box_pre();
    void of_refresh_box_info();
    void of_do_check();
    void of_show_awardbox(const std::string& reward);

    std::string type_name() const override { return "DialogPhoto"; }
    DialogPhoto() = default;

private:
    eng::Node* find(const std::string& name) const;
    eng::Node* gift_box(int box) const;
    bool photo_finished(const std::string& photo) const;
    void drag_to(const eng::Vec2& world);
    void play_finish();
};
