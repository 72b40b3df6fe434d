#pragma once
// The photo album: one photo of 16 pieces at a time, chosen by the season of the platform's
// date. Each new main-map level won from level 30 on awards one random missing piece; the player
// places the pieces in the photo dialog, and 3, 9 and 16 placed pieces each open a box. Created
// and owned by the game manager, loaded once at start-up; every change is saved at once.

#include <string>
#include <vector>

class TiloPhotoCollect {
public:
    TiloPhotoCollect();

    static constexpr int kPieces = 16;
    // Pieces are awarded in the main map from this level number on.
    static constexpr int kFirstLevel = 30;

    std::string save_key = "pub_photocollect_save_file";
    std::vector<std::string> photo_candidates;  // working list of the award, rebuilt each time
    std::vector<std::string> started_photos;    // every photo that has been current, in order
    std::vector<std::string> collected_pieces;  // pieces of the current photo, in award order
    std::vector<std::string> placed_pieces;     // pieces placed by the player, in placing order
    std::string current_photo;                  // "001".."010"; empty for none

    // Awards one piece for a won new level: the season's photo (started when it never was), a
    // random missing piece of it, saved. The path of the piece's image, or "" when nothing is
    // awarded or the image is not among the assets (the piece stays awarded then).
    std::string of_get_award_piece_png();
    // Records a piece placed by the player and saves; the reward string of the box this placing
    // opens (3, 9 or 16 placed), else "". An empty or already placed piece changes nothing.
    std::string of_right_done(const std::string& piece);
    // No unfinished photo is current: none at all, or all 16 pieces collected and placed.
    bool of_is_current_done() const;

    // Reads the save file; a file of fewer than 10 characters keeps the values above.
    void of_load();
    void of_save() const;
    // Drops the elements that are blank once spaces, tabs and line breaks are removed.
    static void of_remove_space_string(std::vector<std::string>& list);

    // The season's photo for a platform date (YYYYMMDD), or "" when no season holds it; the
    // Christmas window and the Valentine event are asked through the manager's models.
    static std::string of_season_photo(long date);
    // The reward string of the box opened at this count of placed pieces; "" for other counts.
    static std::string of_box_reward(size_t placed);
    // "csb_ui_photo/photocollect/photo" + id + "/" + id + "_" + piece + ".png".
    static std::string of_piece_path(const std::string& photo, const std::string& piece);
};
