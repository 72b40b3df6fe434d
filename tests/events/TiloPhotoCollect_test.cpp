/*
 * Exercises a photo album whose sixteen pieces are awarded one at a time, placed by the player and
 * kept in a tagged text save. The fixture fixes the platform date, the mode and the level, which
 * together decide whether an award happens and for which photo. The tests then call the game's own
 * album and read its public fields and the stored text, and some load a second album from the same
 * save to see what really lasted. Image files have to be written before an award can return a
 * path.
 */
#include "events/TiloPhotoCollect.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "events/EventFixture.h"
#include "events/TiloValentine.h"
#include "foundation/PF.h"
#include "foundation/PRandom.h"
#include "manager/TiloManager.h"
#include "platform/FakeOrvelPub.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using tk::kT0;

// Serves both as the PF key and as the file name under writable(), so a test can compare the
// stored text either way.
constexpr const char* kKey = "pub_photocollect_save_file";

using List = std::vector<std::string>;

// Starts in a state where an award is due: a date inside a season, the main map's mode and the
// lowest level that earns pieces. Only the image files are left for a test to add.
class PhotoAlbum : public tk::WithPlatform<tk::GameFixture> {
protected:
    void SetUp() override {
        WithPlatform::SetUp();
        platform.state.today = 20260305;  // the season of photo "003"
        g->mode_id = "001";
        g->current_level = 30;
        // The piece images live in an asset root of the test's own.
        root = tk::use_own_assets(writable());
    }

    // Every piece image of a photo, as empty files.
    void images(const std::string& photo) {
        // Pieces are numbered "0" to "15". A failed ASSERT here leaves only this helper, so the
        // calling test would still go on.
        for (int piece = 0; piece < 16; ++piece) {
            ASSERT_TRUE(tk::write_asset(
                root, TiloPhotoCollect::of_piece_path(photo, std::to_string(piece)), ""));
        }
    }

    TiloPhotoCollect& album() { return *g->photo_collect; }

    std::string root;
};

TEST_F(PhotoAlbum, PiecesAreAwardedInTheMainMapFromLevelThirty) {
    images("003");
    struct Case {
        const char* mode;
        int64_t level;
        bool want;
    } cases[] = {{"001", 29, false},
                 {"001", 30, true},
                 {"001", 200, true},
                 {"003", 30, false},
                 {"002", 90, false}};
    // The rows share one album, so pieces add up from row to row. The size is therefore compared
    // with the one taken just before the award: it grows by one for levels 30 and 200 in mode
    // "001" and stays put for the other rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " level " << c.level);
        g->mode_id = c.mode;
        g->current_level = c.level;
        const size_t before = album().collected_pieces.size();
        EXPECT_EQ(!album().of_get_award_piece_png().empty(), c.want);
        EXPECT_EQ(album().collected_pieces.size(), before + (c.want ? 1 : 0));
    }
}

TEST_F(PhotoAlbum, TheSeasonOfThePlatformDatePicksThePhoto) {
    // Dates are whole numbers in year, month, day order. The rows sit on both sides of the season
    // limits: 20261224 still gives "009" and 20261225 gives "010", which runs over the new year up
    // to 20270105. An empty result means no season.
    struct Case {
        long date;
        bool valentine;  // the Valentine event was started
        const char* want;
    } cases[] = {
        {20261217, false, "001"}, {20261218, false, "009"}, {20261224, false, "009"},
        {20261225, false, "010"}, {20261230, false, "010"}, {20261231, false, "010"},
        {20270101, false, "010"}, {20270105, false, "010"}, {20270106, false, ""},
        {20260210, true, "002"},  {20260210, false, ""},    {20260204, true, ""},
        {20260303, false, ""},    {20260304, false, "003"}, {20260310, false, "003"},
        {20260311, false, ""},    {20260312, false, "004"}, {20260318, false, "004"},
        {20260326, false, ""},    {20260327, false, "005"}, {20260402, false, "005"},
        {20260416, false, "006"}, {20260428, false, "006"}, {20260501, false, "007"},
        {20260518, false, "007"}, {20260519, false, ""},    {20261019, false, ""},
        {20261020, false, "008"}, {20261105, false, "008"}, {20261106, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        platform.state.today = c.date;
        // Photo "002" needs the started event as well as the date: 20260210 gives it only with a
        // begin time that is not zero, and 20260204 gives nothing even then.
        g->valentine->time_begin = c.valentine ? kT0 : 0;
        EXPECT_EQ(TiloPhotoCollect::of_season_photo(c.date), c.want);
    }
}

TEST_F(PhotoAlbum, ATinyScreenDatesItselfJanuaryFirst) {
    images("010");
    // The platform still reports 20260305, which would pick "003". Getting "010", the photo of
    // 20270101 in the season table, shows that the small screen overrides the platform's date.
    eng::Director::instance()->set_visible_size(eng::Size(240, 320));
    EXPECT_FALSE(album().of_get_award_piece_png().empty());
    EXPECT_EQ(album().current_photo, "010");
}

TEST_F(PhotoAlbum, TheFirstAwardStartsThePhotoAndSixteenAwardsCollectEveryPiece) {
    images("003");
    // Draws sixteen numbers and then seeds again with the same value, so the album meets the same
    // sequence. This holds only while an award takes exactly one number from PRandom; an extra
    // draw would shift the later picks.
    const std::vector<int> d = [] {
        PRandom::seed(31);
        std::vector<int> out;
        for (int i = 0; i < 16; ++i) out.push_back(PRandom::next());
        PRandom::seed(31);
        return out;
    }();
    List remaining;
    for (int p = 0; p < 16; ++p) remaining.push_back(std::to_string(p));
    for (int award = 0; award < 16; ++award) {
        SCOPED_TRACE(award);
        // The draw is an index into the pieces still missing, in ascending order. A draw of 37
        // picks index 5 of 16, piece "5"; the same draw next time gives index 7 of 15, which is
        // piece "8" because "5" has gone.
        const std::string want =
            remaining[static_cast<size_t>(d[award] % static_cast<int>(remaining.size()))];
        remaining.erase(std::find(remaining.begin(), remaining.end(), want));
        EXPECT_EQ(album().of_get_award_piece_png(),
                  "csb_ui_photo/photocollect/photo003/003_" + want + ".png");
        EXPECT_EQ(album().collected_pieces.back(), want);
    }
    EXPECT_EQ(album().current_photo, "003");
    EXPECT_EQ(album().started_photos, List{"003"});
    EXPECT_EQ(album().photo_candidates, List{"003"});
    EXPECT_EQ(
        std::set<std::string>(album().collected_pieces.begin(), album().collected_pieces.end())
            .size(),
        16u);

    // With all sixteen collected, a further award must return nothing and leave both the album and
    // the stored text as they were.
    const std::string saved = PF::read_string(kKey);
    EXPECT_EQ(album().of_get_award_piece_png(), "");
    EXPECT_EQ(album().collected_pieces.size(), 16u);
    EXPECT_EQ(album().started_photos, List{"003"});
    EXPECT_EQ(PF::read_string(kKey), saved);
}

TEST_F(PhotoAlbum, AnotherSeasonDropsTheCurrentPhotoAndAStartedOneAwardsNothing) {
    images("003");
    images("004");
    // Photo "003" is put halfway: five pieces collected, two of them placed. The new season has to
    // clear both lists, or pieces of "003" would count towards "004".
    album().current_photo = "003";
    album().started_photos = {"001", "003"};
    album().collected_pieces = {"1", "2", "3", "4", "5"};
    album().placed_pieces = {"1", "2"};

    platform.state.today = 20260312;
    EXPECT_FALSE(album().of_get_award_piece_png().empty());
    EXPECT_EQ(album().current_photo, "004");
    EXPECT_EQ(album().started_photos, (List{"001", "003", "004"}));
    EXPECT_EQ(album().collected_pieces.size(), 1u);
    EXPECT_TRUE(album().placed_pieces.empty());

    const std::string saved = PF::read_string(kKey);
    // Back in the season of "003", that photo is already in started_photos and no longer current,
    // so it can't be started a second time.
    platform.state.today = 20260305;
    EXPECT_EQ(album().of_get_award_piece_png(), "");
    EXPECT_EQ(album().current_photo, "");  // dropped in memory only
    EXPECT_EQ(album().started_photos, (List{"001", "003", "004"}));
    EXPECT_EQ(PF::read_string(kKey), saved);
}

TEST_F(PhotoAlbum, OutsideTheSeasonsTheCurrentPhotoGoesOnUntilItIsComplete) {
    images("003");
    platform.state.today = 20260601;
    EXPECT_EQ(album().of_get_award_piece_png(), "");  // nothing current, no season
    EXPECT_TRUE(album().started_photos.empty());

    // Sets the photo up as begun in its season. With no season on 20260601 nothing replaces it, so
    // the award adds a fourth piece to the same photo.
    album().current_photo = "003";
    album().started_photos = {"003"};
    album().collected_pieces = {"0", "1", "2"};
    EXPECT_FALSE(album().of_get_award_piece_png().empty());
    EXPECT_EQ(album().collected_pieces.size(), 4u);
    EXPECT_EQ(album().current_photo, "003");

    album().collected_pieces.clear();
    for (int p = 0; p < 16; ++p) album().collected_pieces.push_back(std::to_string(p));
    EXPECT_EQ(album().of_get_award_piece_png(), "");
    EXPECT_EQ(album().collected_pieces.size(), 16u);
}

TEST_F(PhotoAlbum, AMissingImageAwardsThePieceButGivesNoPath) {
    // No image was written in this test. The empty string is the same answer as for no award at
    // all, so a caller can't tell from it whether a piece was added.
    EXPECT_EQ(album().of_get_award_piece_png(), "");
    EXPECT_EQ(album().current_photo, "003");
    EXPECT_EQ(album().collected_pieces.size(), 1u);
    TiloPhotoCollect loaded;
    loaded.of_load();
    EXPECT_EQ(loaded.collected_pieces, album().collected_pieces);
}

TEST_F(PhotoAlbum, PlacingThreeNineAndSixteenDistinctPiecesOpensTheBoxes) {
    album().current_photo = "003";
    for (int p = 0; p < 16; ++p) album().collected_pieces.push_back(std::to_string(p));
    // An empty piece name is ignored and not counted: the first real piece below still brings the
    // count to 1.
    EXPECT_EQ(album().of_right_done(""), "");
    for (int p = 0; p < 16; ++p) {
        SCOPED_TRACE(p);
        const std::string reward = album().of_right_done(std::to_string(p));
        // Pieces go in from "0" upwards, so p + 1 is the number placed after this call. Piece "2"
        // is the third one and opens the first box.
        switch (p + 1) {
            case 3:
                EXPECT_EQ(reward, "beforelineline,1;beforesame,1");
                break;
            case 9:
                EXPECT_EQ(reward, "beforebombbomb,1;beforesame,1;coin_little,100");
                break;
            case 16:
                EXPECT_EQ(reward,
                          "hammer,1;beforelineline,1;beforesame,1;coin_big,100;life_unlimited,1;"
                          "beforebombbomb,1");
                break;
            default:
                EXPECT_EQ(reward, "");
        }
        // A repeated piece must neither grow the list nor pay again, otherwise placing "2" twice
        // would give the three-piece reward twice.
        EXPECT_EQ(album().of_right_done(std::to_string(p)), "");  // the same piece again
        EXPECT_EQ(album().placed_pieces.size(), static_cast<size_t>(p + 1));
    }
    TiloPhotoCollect loaded;
    loaded.of_load();
    EXPECT_EQ(loaded.placed_pieces.size(), 16u);
}

TEST_F(PhotoAlbum, ThePhotoIsDoneWhenAllSixteenAreCollectedAndPlaced) {
    TiloPhotoCollect& a = album();
    EXPECT_TRUE(a.of_is_current_done());  // no current photo
    a.current_photo = "005";
    for (int p = 0; p < 16; ++p) a.collected_pieces.push_back(std::to_string(p));
    for (int p = 0; p < 15; ++p) a.placed_pieces.push_back(std::to_string(p));
    EXPECT_FALSE(a.of_is_current_done());
    a.placed_pieces.push_back("15");
    EXPECT_TRUE(a.of_is_current_done());
    // Three collected and three placed match each other but are not done: the check is against the
    // full sixteen, not between the two lists.
    a.collected_pieces.resize(3);
    a.placed_pieces.resize(3);
    EXPECT_FALSE(a.of_is_current_done());
}

TEST_F(PhotoAlbum, SaveFileSeparatesTheFourFieldsByAnEmptyLine) {
    TiloPhotoCollect& a = album();
    a.current_photo = "003";
    a.started_photos = {"001", "003"};
    // Blank elements are treated differently on saving: the collected list is written without
    // them, as 4,9, while the placed list keeps its own, as 9 and a trailing comma.
    a.collected_pieces = {"4", "", "9"};
    a.placed_pieces = {"9", ""};
    a.of_save();
    const std::string want =
        "[is_photo_current]003[is_photo_current]\r\n\r\n"
        "[list_photo_collected]001,003[list_photo_collected]\r\n\r\n"
        "[list_current_pieces_collect]4,9[list_current_pieces_collect]\r\n\r\n"
        "[list_current_pieces_right]9,[list_current_pieces_right]\r\n\r\n";
    EXPECT_EQ(tk::read_file(writable() + kKey), want);

    TiloPhotoCollect loaded;
    loaded.of_load();
    EXPECT_EQ(loaded.current_photo, "003");
    EXPECT_EQ(loaded.started_photos, (List{"001", "003"}));
    EXPECT_EQ(loaded.collected_pieces, (List{"4", "9"}));
    EXPECT_EQ(loaded.placed_pieces, List{"9"});
    EXPECT_EQ(loaded.photo_candidates, (List{"001", "002"}));
    // Loading dropped the blank from the placed list, so it is put back to get the same bytes from
    // the second save.
    loaded.placed_pieces.push_back("");
    loaded.of_save();
    EXPECT_EQ(tk::read_file(writable() + kKey), want);
}

TEST_F(PhotoAlbum, LoadDropsBlankElementsAndAShortFileKeepsAnEmptyAlbum) {
    ASSERT_TRUE(PF::save_string(kKey, "[is_photo"));
    album().of_load();
    EXPECT_EQ(album().current_photo, "");
    EXPECT_TRUE(album().started_photos.empty());

    // Blanks inside the current photo are removed, so " 0 04 " reads as "004". The last tag lacks
    // its closing bracket, so the placed list counts as missing, as does the absent list of
    // started photos.
    const std::string text =
        "[is_photo_current] 0 04 [is_photo_current]\r\n"
        "[list_current_pieces_collect]3,,5, \t,[list_current_pieces_collect]"
        "[list_current_pieces_right]3[list_current_pieces_right";
    ASSERT_TRUE(PF::save_string(kKey, text));
    album().of_load();
    EXPECT_EQ(album().current_photo, "004");
    EXPECT_EQ(album().collected_pieces, (List{"3", "5"}));
    EXPECT_TRUE(album().placed_pieces.empty());
    EXPECT_TRUE(album().started_photos.empty());
    EXPECT_EQ(PF::read_string(kKey), text);

    List list{"", " ", "a", "\r\n", "b", "\t"};
    // The list is edited in place, and the elements that stay keep their order.
    TiloPhotoCollect::of_remove_space_string(list);
    EXPECT_EQ(list, (List{"a", "b"}));
}

}  // namespace
