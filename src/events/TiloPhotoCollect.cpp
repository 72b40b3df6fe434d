/*
 * Carries the album from award to box. An award settles which photo is current, draws a missing
 * piece into collected_pieces and saves; placing a piece adds it to placed_pieces, saves, and lets
 * the new length of that list pick the box. Both lists belong to current_photo and are emptied
 * whenever it changes, while started_photos keeps its entries so that no photo starts twice. Each
 * save writes all four fields from memory, so of_load has to come before the first award or
 * placing.
 */
#include "events/TiloPhotoCollect.h"

#include "engine/FileUtils.h"
#include "events/TiloValentine.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "foundation/PRandom.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

#include <algorithm>

namespace {

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool between(long value, long low, long high) { return low <= value && value <= high; }

// A list as the save file holds it: the non-empty elements, each followed by "," unless it is
// the last element of the list.
std::string joined(const std::vector<std::string>& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].empty()) continue;
        text += list[i];
        // The test looks at the position, not at what follows: {"3", ""} becomes "3,". The blank
        // this may leave on reading is dropped by list_of.
        if (i + 1 < list.size()) text += ",";
    }
    return text;
}

// A saved field: the tagged record and one more CR LF, so an empty line separates the fields.
std::string record(const std::string& name, const std::string& value) {
    return PF::create_key(name, value) + "\r\n";
}

// Blank elements must go, because the list lengths decide the box and whether the photo is
// complete.
std::vector<std::string> list_of(const std::string& text, const std::string& name) {
    std::vector<std::string> list = PF::spilt(PF::key_format(text, name), ",");
    TiloPhotoCollect::of_remove_space_string(list);
    return list;
}

}  // namespace

TiloPhotoCollect::TiloPhotoCollect() : photo_candidates{"001", "002"} {}

std::string TiloPhotoCollect::of_season_photo(long date) {
    // Keeps month and day only, so the seasons return each year: 20241225 gives 1225 and 20250105
    // gives 105.
    const long md = date % 10000;
    if (between(md, 1218, 1224)) return "009";
    if (between(md, 1225, 1231)) return "010";
    // Second half of the range that starts on 1225; it needs its own test because the number falls
    // back to 101 at New Year.
    if (between(md, 101, 105)) return "010";
    // The first match wins, so the two event models are asked only when the fixed dates above do
    // not apply, and they take precedence over the ranges below. A missing manager or model just
    // skips its test.
    if (g != nullptr && g->magic && g->magic->of_christmas_have_today()) return "001";
    if (g != nullptr && g->valentine && g->valentine->of_is_doing()) return "002";
    if (between(md, 304, 310)) return "003";
    if (between(md, 312, 318)) return "004";
    if (between(md, 327, 402)) return "005";
    if (between(md, 416, 428)) return "006";
    if (between(md, 501, 518)) return "007";
    if (between(md, 1020, 1105)) return "008";
    return "";
}

std::string TiloPhotoCollect::of_box_reward(size_t placed) {
    switch (placed) {
        case 3:
            return "beforelineline,1;beforesame,1";
        case 9:
            return "beforebombbomb,1;beforesame,1;coin_little,100";
        case 16:
            return "hammer,1;beforelineline,1;beforesame,1;coin_big,100;life_unlimited,1;"
                   "beforebombbomb,1";
        default:
            return "";
    }
}

std::string TiloPhotoCollect::of_piece_path(const std::string& photo, const std::string& piece) {
    return "csb_ui_photo/photocollect/photo" + photo + "/" + photo + "_" + piece + ".png";
}

std::string TiloPhotoCollect::of_get_award_piece_png() {
    // Checked before anything is changed, so a refused call leaves the photo and its pieces as
    // they were.
    if (g == nullptr || g->mode_id != "001" || g->current_level < kFirstLevel) return "";

    photo_candidates.clear();
    std::string season = of_season_photo(static_cast<long>(PFJava::of_get_today_number_or_tiny()));
    if (season.empty()) {
        // Outside every season the photo being collected goes on while pieces are missing.
        if (current_photo.size() < 2 || collected_pieces.size() >= kPieces) return "";
        season = current_photo;
    }
    photo_candidates.push_back(season);

    // Another season's photo drops the current one and its progress (saved with the next save).
    if (season != current_photo) {
        current_photo.clear();
        collected_pieces.clear();
        placed_pieces.clear();
    }
    // Also empty for a photo still in progress, which does no harm: chosen is read only when no
    // photo is current or no piece remains.
    const std::string chosen = contains(started_photos, season) ? std::string() : season;

    std::vector<std::string> remaining;
    for (int piece = 0; piece < kPieces; ++piece) {
        bool collected = false;
        // Entries are compared as numbers rather than as text. With "0" and "5" collected, the
        // other 14 pieces remain.
        for (const std::string& entry : collected_pieces) {
            if (PF::to_int(entry) == piece) collected = true;
        }
        if (!collected) remaining.push_back(PF::tostring(piece));
    }

    if (current_photo.empty() || remaining.empty()) {
        // A photo is started only once: a season whose photo was started before awards nothing.
        if (chosen.empty()) return "";
        current_photo = chosen;
        collected_pieces.clear();
        placed_pieces.clear();
        started_photos.push_back(chosen);
        // The block can be entered with nothing remaining, so the list is filled again with all 16
        // pieces for the draw below.
        remaining.clear();
        for (int piece = 0; piece < kPieces; ++piece) remaining.push_back(PF::tostring(piece));
    }

    // There is at least one element here: either a piece was missing or the block above refilled
    // the list.
    const std::string piece =
        remaining[static_cast<size_t>(PRandom::below(static_cast<int>(remaining.size())))];
    collected_pieces.push_back(piece);
    of_save();

    const std::string path = of_piece_path(current_photo, piece);
    if (eng::FileUtils::full_path(path).empty()) return "";
    return path;
}

std::string TiloPhotoCollect::of_right_done(const std::string& piece) {
    if (piece.empty() || contains(placed_pieces, piece)) return "";
    placed_pieces.push_back(piece);
    of_save();
    // An accepted call adds exactly one piece, so the count passes 3, 9 and 16 one step at a time
    // and a repeated piece cannot open a box again.
    return of_box_reward(placed_pieces.size());
}

bool TiloPhotoCollect::of_is_current_done() const {
    if (current_photo.empty()) return true;
    return collected_pieces.size() == placed_pieces.size() && collected_pieces.size() >= kPieces;
}

void TiloPhotoCollect::of_remove_space_string(std::vector<std::string>& list) {
    // Runs from the back, so an erase shifts only elements already checked. The index is tested
    // before it is lowered, which ends the loop at 0 without wrapping and skips an empty list.
    for (size_t i = list.size(); i-- > 0;) {
        // Cleans a copy, so the elements that stay keep their original text.
        std::string cleaned = list[i];
        PF::format_string(cleaned);
        if (cleaned.empty()) list.erase(list.begin() + static_cast<long>(i));
    }
}

void TiloPhotoCollect::of_load() {
    const std::string text = PF::read_string(save_key);
    if (text.size() < 10) return;
    current_photo = PF::key_format(text, "is_photo_current");
    started_photos = list_of(text, "list_photo_collected");
    collected_pieces = list_of(text, "list_current_pieces_collect");
    placed_pieces = list_of(text, "list_current_pieces_right");
}

void TiloPhotoCollect::of_save() const {
    std::string text;
    text += record("is_photo_current", current_photo);
    text += record("list_photo_collected", joined(started_photos));
    text += record("list_current_pieces_collect", joined(collected_pieces));
    text += record("list_current_pieces_right", joined(placed_pieces));
    PF::save_string(save_key, text);
}
