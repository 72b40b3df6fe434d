/*
 * Covers the photo puzzle from its geometry rules up to the dialog with its dragging, gift boxes
 * and album. The model holds which pieces are collected and which are placed, and the dialog makes
 * the difference between the two movable. A piece brought within 15 points of its home snaps there
 * and is recorded as placed, and the third, ninth and sixteenth placed piece open a box. The
 * pending string picks the view: a photo's id opens that photo, and "show_all" opens the album.
 * Most dialog tests fill the model first, open the dialog and then drag, or set a piece's position
 * and call the check themselves.
 */
#include "events/DialogPhoto.h"

#include "engine/Layer.h"
#include "events/TiloPhotoCollect.h"
#include "foundation/PF.h"
#include "foundation/PUI.h"
#include "frontend/DialogAwardBox.h"
#include "frontend/FrontendFixture.h"
#include "manager/TiloMagic.h"
#include "support/DialogOwner.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using tk::FrontendStage;

// The distance is measured in a straight line and 15 itself still counts. An offset of (9, 12) is
// exactly 15, while (11, 11) is about 15.6 and misses although both parts are below 15.
TEST(PhotoRules, APieceSnapsAtFifteenPointsOrLess) {
    const eng::Vec2 home(100, 100);
    const std::pair<eng::Vec2, bool> cases[] = {
        {{100, 100}, true},     {{115, 100}, true},    {{109, 112}, true},
        {{115.1f, 100}, false}, {{100, 84.9f}, false}, {{111, 111}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(photo_rules::snaps(c.first, home), c.second) << c.first.x << "," << c.first.y;
}

// The point is the centre of the piece, so it has to stay half a width and half a height away from
// the borders. For a 64 by 64 piece in 400 by 300 that leaves x from 32 to 368 and y from 32 to
// 268.
TEST(PhotoRules, ADraggedPieceStaysWholeInsideTheArea) {
    const eng::Vec2 lo(0, 0), hi(400, 300);
    struct Case {
        eng::Vec2 point;
        float w, h;
        eng::Vec2 expected;
    } cases[] = {
        {{200, 150}, 64, 64, {200, 150}},   // inside
        {{-50, 150}, 64, 64, {32, 150}},    // left
        {{390, 299}, 64, 64, {368, 268}},   // upper right
        {{10, -10}, 64, 40, {32, 20}},      // lower left
        {{200, 150}, 500, 64, {150, 150}},  // wider than the area: the upper clamp
    };
    for (const Case& c : cases) {
        const eng::Vec2 p = photo_rules::clamp_to_area(c.point, c.w, c.h, lo, hi);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.point.x;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.point.y;
    }
}

TEST(PhotoRules, AlbumRowsBoxLabelsAndBoxes) {
    const float rows[] = {595, 428, 261, 94};
    for (int i = 0; i < 10; ++i) {
        const eng::Vec2 p = photo_rules::album_position(i);
        // Photos fill three columns 154 apart, and the rows go down by 167. The tenth photo, index
        // 9, stands alone in the fourth row.
        EXPECT_FLOAT_EQ(p.x, 27 + 154 * (i % 3)) << i;
        EXPECT_FLOAT_EQ(p.y, rows[i / 3]) << i;
    }
    EXPECT_EQ(photo_rules::box_labels(3), (std::vector<std::string>{"3/3", "3/9", "3/16"}));
    EXPECT_EQ(photo_rules::box_labels(0), (std::vector<std::string>{"0/3", "0/9", "0/16"}));
    // A box opens on the exact count, so 3 gives box 1 but 4 gives 0. Otherwise a later piece
    // would open the same box again.
    const std::pair<size_t, int> boxes[] = {{0, 0}, {2, 0}, {3, 1}, {4, 0}, {9, 2}, {16, 3}};
    for (const auto& b : boxes) EXPECT_EQ(photo_rules::box_opened_at(b.first), b.second);
    // The scatter keeps the piece inside the rectangle for draws at both ends.
    const eng::Vec2 a = photo_rules::scatter_point({0, 0}, {400, 300}, 64, 64, 0, 0);
    // A draw just below 1 gives 32 + 0.9999 * 336, about 367.97, which is why the upper end is
    // compared with a tolerance.
    const eng::Vec2 b = photo_rules::scatter_point({0, 0}, {400, 300}, 64, 64, 0.9999f, 0.9999f);
    EXPECT_FLOAT_EQ(a.x, 32);
    EXPECT_NEAR(b.x, 368, 0.1);
    EXPECT_NEAR(b.y, 268, 0.1);
}

// Holds the layer the dialogs open on and helpers to fill the model, open a dialog and convert
// positions. Dragging works in world coordinates while pieces and homes are stored in those of
// their parent node, so points have to be converted before a drag.
class PhotoDialog : public FrontendStage {
protected:
    void SetUp() override {
        FrontendStage::SetUp();
        layer = eng::Layer::create();
        scene()->add_child(layer);
    }
    TiloPhotoCollect& model() { return *g->photo_collect; }
    // The current photo "001" with `collected` pieces, the first `placed` of them placed.
    void current(int collected, int placed) {
        model().current_photo = "001";
        model().started_photos = {"001"};
        model().collected_pieces.clear();
        model().placed_pieces.clear();
        // Pieces are named by number from 0 in both lists, so the placed ones are a leading part
        // of the collected ones as long as `placed` is not larger than `collected`.
        for (int i = 0; i < collected; ++i) model().collected_pieces.push_back(PF::tostring(i));
        for (int i = 0; i < placed; ++i) model().placed_pieces.push_back(PF::tostring(i));
        model().of_save();
    }
    DialogPhoto* open(const std::string& pending, DialogListener* listener = nullptr) {
        // The string has to be set before the dialog is made, because the dialog picks its view
        // from it and then empties it.
        g->pending_string = pending;
        DialogPhoto* dialog = DialogPhoto::make(layer, 999, listener);
        tk::tick();
        return dialog;
    }
    static eng::Vec2 world_of(eng::Node* node) {
        // A node's own coordinates start at its lower left corner, so half its size is the centre,
        // where a finger would grab it.
        const eng::Size size = node->content_size();
        return node->convert_to_world_space(eng::Vec2(size.width / 2, size.height / 2));
    }
    static eng::Vec2 home_world(DialogPhoto* dialog, size_t i) {
        // Home positions belong to the pieces node and not to the piece, so that node does the
        // conversion.
        return dialog->pieces_node->convert_to_world_space(dialog->home_positions[i]);
    }
    static bool shown(eng::Node* root, const std::string& name) {
        eng::Node* node = PUI::of_find_by_name(root, name);
        return node != nullptr && node->visible();
    }
    static DialogAwardBox* award_box(DialogPhoto* dialog) {
        for (eng::Node* child : dialog->children())
            if (auto* box = dynamic_cast<DialogAwardBox*>(child)) return box;
        return nullptr;
    }

    eng::Layer* layer = nullptr;
};

TEST_F(PhotoDialog, CollectedPiecesAreScatteredInsideTheTouchPanelAndPlacedOnesStayHome) {
    current(5, 2);
    DialogPhoto* dialog = open("001");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->view_mode, "show_one");
    EXPECT_EQ(g->pending_string, "");
    ASSERT_NE(dialog->pieces_node, nullptr);
    // Of five collected pieces 0 and 1 are placed, so the movable list starts with piece 2. Its
    // index is therefore not the piece number.
    ASSERT_EQ(dialog->movable_pieces.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        eng::Node* piece = dialog->movable_pieces[i];
        EXPECT_EQ(piece->name(), "sp_piece" + PF::tostring(static_cast<long>(i + 2)));
        // Earlier pieces lie on top: piece 2 gets 998 and piece 4 gets 996. A placed piece drops
        // to 0, below all the loose ones.
        EXPECT_EQ(piece->local_z_order(), 1000 - static_cast<int>(i + 2));
        const eng::Vec2 p = piece->position();
        // The 32 is half the width of a piece, so its edges and not just its centre have to be
        // inside. The 0.01 allows for rounding.
        EXPECT_GE(p.x - 32, dialog->area_lo.x - 0.01f);
        EXPECT_LE(p.x + 32, dialog->area_hi.x + 0.01f);
        EXPECT_GE(p.y - 32, dialog->area_lo.y - 0.01f);
        EXPECT_LE(p.y + 32, dialog->area_hi.y + 0.01f);
    }
    eng::Node* placed = PUI::of_find_by_name(dialog->pieces_node, "sp_piece1");
    EXPECT_TRUE(placed->visible());
    EXPECT_EQ(placed->local_z_order(), 0);
    // Piece 7 has not been collected, so it stays hidden.
    EXPECT_FALSE(PUI::of_find_by_name(dialog->pieces_node, "sp_piece7")->visible());
    EXPECT_TRUE(shown(dialog, "node_boxes"));
    EXPECT_FALSE(shown(dialog, "scrollview_photoes"));
}

TEST_F(PhotoDialog, ADraggedPieceSnapsHomeOnTheWayAndIsPlaced) {
    current(2, 0);
    DialogPhoto* dialog = open("001");
    ASSERT_EQ(dialog->movable_pieces.size(), 2u);
    eng::Node* piece = dialog->movable_pieces[0];
    const eng::Vec2 home = dialog->home_positions[0];
    // Past the home point: the piece snaps on the way and stays.
    const eng::Vec2 from = world_of(piece);
    const eng::Vec2 target = home_world(dialog, 0);
    // The drag ends a fifth of the distance beyond home. That the piece still rests exactly on its
    // home shows that the rest of the drag no longer moves it.
    const eng::Vec2 beyond(target.x + (target.x - from.x) * 0.2f,
                           target.y + (target.y - from.y) * 0.2f);
    plat::drag(from, beyond, 6);
    EXPECT_FLOAT_EQ(piece->position_x(), home.x);
    EXPECT_FLOAT_EQ(piece->position_y(), home.y);
    EXPECT_EQ(model().placed_pieces, (std::vector<std::string>{"0"}));
    // The placed piece leaves the movable list, and the selection goes back to -1, which means
    // none. A selection left at 0 would now point at the other piece.
    EXPECT_EQ(dialog->movable_pieces.size(), 1u);
    EXPECT_EQ(dialog->selected_piece, -1);
}

TEST_F(PhotoDialog, SnapAtFifteenPointsAndNotAtFifteenPointOne) {
    current(2, 0);
    DialogPhoto* dialog = open("001");
    eng::Node* piece = dialog->movable_pieces[0];
    const eng::Vec2 home = dialog->home_positions[0];
    piece->set_position(home.x + 15.1f, home.y);
    // Setting the selection by hand stands in for a touch, since the check works on the selected
    // piece.
    dialog->selected_piece = 0;
    dialog->of_do_check();
    EXPECT_FLOAT_EQ(piece->position_x(), home.x + 15.1f);
    EXPECT_TRUE(model().placed_pieces.empty());
    // The offset (9, -12) is exactly 15 long. The piece is not selected again, so the failed check
    // before has to leave the selection alone.
    piece->set_position(home.x + 9, home.y - 12);
    dialog->of_do_check();
    EXPECT_FLOAT_EQ(piece->position_x(), home.x);
    EXPECT_EQ(model().placed_pieces.size(), 1u);
}

TEST_F(PhotoDialog, ADragCannotPushAPiecePartlyOutOfTheArea) {
    current(1, 0);
    DialogPhoto* dialog = open("001");
    eng::Node* piece = dialog->movable_pieces[0];
    // The piece starts 40 from both borders and is dragged by 30, which would leave its centre at
    // 10. The clamp stops it at 32, half its size.
    piece->set_position(dialog->area_lo.x + 40, dialog->area_lo.y + 40);
    const eng::Vec2 from = world_of(piece);
    plat::drag(from, eng::Vec2(from.x - 30, from.y - 30), 3);
    EXPECT_FLOAT_EQ(piece->position_x(), dialog->area_lo.x + 32);
    EXPECT_FLOAT_EQ(piece->position_y(), dialog->area_lo.y + 32);
}

TEST_F(PhotoDialog, OverlappingPiecesGiveTheEarlierCollectedOne) {
    current(3, 0);
    DialogPhoto* dialog = open("001");
    const eng::Vec2 spot(dialog->area_lo.x + 100, dialog->area_lo.y + 100);
    // All three pieces share one spot, so the touch hits every one of them and the order alone
    // decides. The piece with the highest z order, the first in the list, has to be the one that
    // moves.
    for (eng::Node* piece : dialog->movable_pieces) piece->set_position(spot);
    const eng::Vec2 from = world_of(dialog->movable_pieces[0]);
    plat::drag(from, eng::Vec2(from.x + 20, from.y), 2);
    EXPECT_FLOAT_EQ(dialog->movable_pieces[0]->position_x(), spot.x + 20);
    EXPECT_FLOAT_EQ(dialog->movable_pieces[1]->position_x(), spot.x);
    EXPECT_GT(dialog->movable_pieces[0]->local_z_order(),
              dialog->movable_pieces[1]->local_z_order());
}

TEST_F(PhotoDialog, TheThirdPieceOpensBoxOneAfterItsAwardBox) {
    // Pieces 0 and 1 are placed, so the first movable piece is number 2, and placing it makes the
    // count of three that opens box 1.
    current(4, 2);
    TiloMagic& wallet = *g->magic;
    const long lines = wallet.of_get_own_count("beforelineline");
    tk::DialogOwner owner;
    DialogPhoto* dialog = open("001", &owner);
    eng::Node* box1 = PUI::of_find_by_name(dialog, "button_gift1");
    dialog->movable_pieces[0]->set_position(dialog->home_positions[0]);
    dialog->selected_piece = 0;
    dialog->of_do_check();
    // The reward is in the wallet as soon as the piece is placed, before the award box shows it.
    // Closing the dialog early could therefore lose the display but not the reward.
    EXPECT_EQ(wallet.of_get_own_count("beforelineline"), lines + 1);
    EXPECT_TRUE(dialog->busy);
    EXPECT_EQ(PUI::of_get_string(PUI::of_find_by_name(box1, "label_progress")), "3/3");
    EXPECT_FALSE(shown(box1, "sp_number"));
    EXPECT_TRUE(box1->visible());
    EXPECT_GT(box1->number_of_running_actions(), 0u);  // shaking
    dialog->on_close();                                // ignored while busy
    EXPECT_TRUE(owner.received.empty());

    // The award box comes about 1.5 s after the piece is placed, so the test looks at 1.4 s and
    // again at 1.6 s. The dialog stays busy until it is there.
    run_for(1.4);
    EXPECT_EQ(award_box(dialog), nullptr);
    run_for(0.2);
    DialogAwardBox* box = award_box(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(dialog->busy);
    EXPECT_EQ(box->listener, dialog);
    EXPECT_TRUE(box1->visible());  // until the award box closes
    // The dialog is the award box's listener, so it closes the box and then hides the opened gift.
    // The last check makes sure that this step doesn't grant the reward a second time.
    dialog->doDialogAction(box, DialogAction::kAwardBoxClosed);
    EXPECT_TRUE(box->closing());
    EXPECT_FALSE(box1->visible());
    EXPECT_EQ(wallet.of_get_own_count("beforelineline"), lines + 1);  // granted once
}

TEST_F(PhotoDialog, TheLastPieceShowsTheFinishedPictureAfterTheAwardBox) {
    // With 15 of 16 pieces placed, one check finishes the photo and opens the third box.
    current(16, 15);
    DialogPhoto* dialog = open("001");
    ASSERT_EQ(dialog->movable_pieces.size(), 1u);
    dialog->movable_pieces[0]->set_position(dialog->home_positions[0]);
    dialog->selected_piece = 0;
    dialog->of_do_check();
    run_for(1.6);
    DialogAwardBox* box = award_box(dialog);
    ASSERT_NE(box, nullptr);
    // The finished picture waits for this report. It starts visible but fully transparent and
    // fades in over the pieces, which are hidden once the fade is done.
    dialog->doDialogAction(box, DialogAction::kAwardBoxClosed);
    EXPECT_TRUE(shown(dialog, "node_book"));
    EXPECT_FALSE(shown(dialog, "node_boxes"));
    eng::Node* photo = PUI::of_find_by_name(dialog, DialogPhoto::kCurrentName);
    eng::Node* picture = PUI::of_find_by_name(photo, "sp_normal_one");
    EXPECT_TRUE(picture->visible());
    EXPECT_EQ(picture->opacity(), 0);
    run_for(5.2);
    EXPECT_EQ(picture->opacity(), 255);
    EXPECT_FALSE(PUI::of_find_by_name(photo, "node_pieces")->visible());
}

TEST_F(PhotoDialog, APhotoThatIsNotCurrentShowsFinished) {
    current(3, 1);
    // Photo "002" is started but not the current one, and that alone makes it count as finished.
    // The collected and placed pieces belong to "001" and must not show up here.
    model().started_photos = {"002", "001"};
    DialogPhoto* dialog = open("002");
    EXPECT_TRUE(dialog->movable_pieces.empty());
    eng::Node* photo = PUI::of_find_by_name(dialog, DialogPhoto::kCurrentName);
    EXPECT_TRUE(shown(photo, "sp_normal_one"));
    EXPECT_TRUE(shown(dialog, "node_book"));
    EXPECT_FALSE(shown(dialog, "node_boxes"));
}

TEST_F(PhotoDialog, TheAlbumPlacesStartedPhotosFirstThreeARow) {
    current(3, 1);
    model().started_photos = {"004", "001", "002"};
    DialogPhoto* dialog = open("show_all");
    EXPECT_EQ(dialog->view_mode, "show_all");
    EXPECT_FALSE(shown(dialog, "node_photo_one"));
    eng::Node* all = PUI::of_find_by_name(dialog, "node_panel_photo_all");
    // Started photos take the first places in the order they were started, and the others follow
    // by number. So "004" stands at index 0, "003" comes fourth at the start of the second row,
    // and "010" is alone in the last row. The current photo shows its progress in place of the
    // finished picture.
    struct Expect {
        const char* button;
        float x, y;
        bool normal, progress, shadow;
    } expected[] = {
        {"node_button_004", 27, 595, true, false, true},
        {"node_button_001", 181, 595, false, true, true},
        {"node_button_002", 335, 595, true, false, true},
        {"node_button_003", 27, 428, false, false, false},
        {"node_button_010", 27, 94, false, false, false},
    };
    for (const Expect& e : expected) {
        eng::Node* button = all->child_by_name(e.button);
        ASSERT_NE(button, nullptr) << e.button;
        EXPECT_FLOAT_EQ(button->position_x(), e.x) << e.button;
        EXPECT_FLOAT_EQ(button->position_y(), e.y) << e.button;
        EXPECT_EQ(shown(button, "sp_normal"), e.normal) << e.button;
        EXPECT_EQ(PUI::of_find_by_name(button, "node_progress")->visible(), e.progress) << e.button;
        EXPECT_EQ(shown(button, "sp_shadow"), e.shadow) << e.button;
        EXPECT_EQ(shown(button, "sp_none"), true) << e.button;
    }
    // The unfinished photo's unplaced pieces are hidden in the album; a tap opens the photo.
    eng::Node* progress =
        PUI::of_find_by_name(all->child_by_name("node_button_001"), "node_progress");
    // One of the three collected pieces is placed, so piece 0 shows and piece 1, collected but
    // still loose, does not.
    EXPECT_TRUE(PUI::of_find_by_name(progress, "sp_piece0")->visible());
    EXPECT_FALSE(PUI::of_find_by_name(progress, "sp_piece1")->visible());
    dialog->on_clicked("001");
    DialogPhoto* one = nullptr;
    for (eng::Node* child : dialog->children())
        if (auto* hit = dynamic_cast<DialogPhoto*>(child)) one = hit;
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->photo_id, "001");
    // The photo opens as a child of the album and without a listener, so it closes itself instead
    // of reporting to the album.
    EXPECT_EQ(one->listener, nullptr);
}

TEST_F(PhotoDialog, TheGiftButtonsToggleOneContents) {
    current(1, 0);
    DialogPhoto* dialog = open("001");
    auto contents = [dialog](int box) {
        return shown(PUI::of_find_by_name(dialog, "button_gift" + std::to_string(box)), "sp_cont");
    };
    // Opening one box's contents closes those of another, so at most one is open, and a second tap
    // on the same button closes it.
    dialog->on_button_gift(2);
    EXPECT_TRUE(contents(2));
    dialog->on_button_gift(1);
    EXPECT_TRUE(contents(1));
    EXPECT_FALSE(contents(2));
    dialog->on_button_gift(1);
    EXPECT_FALSE(contents(1));
}

TEST_F(PhotoDialog, CloseReports25OrClosesItself) {
    current(1, 0);
    tk::DialogOwner owner;
    DialogPhoto* reported = open("001", &owner);
    // With a listener the dialog reports and leaves the closing to its owner. Without one there is
    // nobody to do that, so it has to close itself.
    reported->on_close();
    ASSERT_EQ(owner.received.size(), 1u);
    EXPECT_EQ(owner.received[0].first, reported);
    EXPECT_EQ(owner.received[0].second, DialogAction::kPhotoClosed);
    DialogPhoto* alone = open("show_all");
    alone->on_close();
    EXPECT_TRUE(alone->closing());
}

}  // namespace
