// Feeds arbitrary bytes to the saves of the live events and the side mode, with the assets they
// read beside them. Each model is loaded as a start of the game loads it, asked and driven as
// its screens do (now and again days later), and written back; what it writes must read back as
// what it wrote.
//   selector % 10, with the files of each (the save is the rest of the input):
//   0 win-streak treasure      "pub_treasure_save_file"
//   1 photo album              "pub_photocollect_save_file"
//   2 competition              "config/xml_name_list.plist", "pub_save_TiloCompetition_1"
//   3 building task            "pub_save_TiloBuildingLittle_1"
//   4 Valentine                "pub_valentine_save_file"
//   5 side mode                "screen/stages_003", "config/third_model_config",
//                              "third_model_save_file"
//   6 Christmas double coins   "config/activity_config",
//                              "activity_christmas_double_coin_save_file"
//   7 Christmas package        "config/activity_config", "activity_christmas_package_save_file"
//   8 coin carnival            "tilo_coin_carnival_progress.plist"
//   9 video chest              "watch_video_get_award_box_save"
//   The day byte sets the date; the selector's high bits vary the levels played.

#include "FuzzWorld.h"

#include "events/TiloBuildingLittle.h"
#include "events/TiloChristmasDoubleCoin.h"
#include "events/TiloChristmasPackage.h"
#include "events/TiloCoinCarnival.h"
#include "events/TiloCompetition.h"
#include "events/TiloPhotoCollect.h"
#include "events/TiloThirdModel.h"
#include "events/TiloTreasure.h"
#include "events/TiloValentine.h"
#include "events/TiloWatchVideoGetAward.h"
#include "foundation/PF.h"
#include "manager/TiloManager.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kDay = 86400.0;

size_t files_of(uint8_t selector) {
    switch (selector % 10) {
        case 2:
        case 6:
        case 7:
            return 2;
        case 5:
            return 3;
        default:
            return 1;
    }
}

// A level number the selector's high bits pick, from below the first event level to far beyond.
int level_of(const fuzz::Input& in) {
    static const int kLevels[] = {1, 19, 20, 29, 30, 49, 50, 120, 250, 100000};
    return kLevels[(in.selector / 10) % 10];
}

// The text a model wrote (the key file now) reads back as the same text: `reload` loads a fresh
// model from the file and writes it again. For a model with text fields, the tags of those
// fields are given: the check then holds for texts whose values hold no tag and no NUL byte.
void check_rewrite(const fuzz::Input& in, const std::string& key,
                   const std::function<void()>& reload, const std::vector<std::string>& tags = {}) {
    const std::string written = PF::read_string(key);
    if (!tags.empty() && (fuzz::holds_nul(in) || !fuzz::tags_stand_alone(written, tags))) return;
    reload();
    const std::string rewritten = PF::read_string(key);
    if (rewritten != written) {
        std::fprintf(stderr, "fuzz: written:\n%s\nfuzz: written again:\n%s\n", written.c_str(),
                     rewritten.c_str());
    }
    FUZZ_CHECK(rewritten == written);
}

void treasure(const fuzz::Input& in) {
    TiloTreasure& t = *g->treasure;
    fuzz::write_save(t.save_key, in.file(0));
    t.of_load();
    const int level = level_of(in);
    for (int round = 0; round < 2; ++round) {
        (void)t.of_need_start(level);
        (void)t.of_get_time_left_string();
        // Two levels started and won in a row, as the level scene reports them.
        for (const int played : {level, level + 1}) {
            t.of_last_start_set(played);
            t.of_pass_level(played);
        }
        FUZZ_CHECK(t.of_get_gift() >= 0 && t.of_get_gift() <= 5);
        fuzz::advance(kDay / 2);
    }
    // What was written reads back, but for the rule a load applies: a level started after the
    // last counted win was lost, so the streak it left is broken.
    t.of_save();
    TiloTreasure again;
    again.of_load();
    const bool unfinished_start = t.level_last_start != t.level_last_passed;
    FUZZ_CHECK(again.time_begin == t.time_begin && again.time_end == t.time_end &&
               again.level_last_passed == t.level_last_passed &&
               again.level_last_start == t.level_last_start &&
               again.level_succ_continue_count ==
                   (unfinished_start ? 0 : t.level_succ_continue_count));
    t.of_fail();
    t.of_start_treasure();
    FUZZ_CHECK(t.of_is_doing());
}

void photo_collect(const fuzz::Input& in) {
    TiloPhotoCollect& album = *g->photo_collect;
    fuzz::write_save(album.save_key, in.file(0));
    album.of_load();
    g->current_level = level_of(in);
    for (int piece = 0; piece < TiloPhotoCollect::kPieces + 1; ++piece) {
        (void)album.of_get_award_piece_png();
        if (!album.collected_pieces.empty())
            (void)album.of_right_done(album.collected_pieces.back());
        (void)album.of_is_current_done();
    }
    (void)album.of_right_done("");
    album.of_save();
    // A list's clean-up keeps a line feed inside an element, but drops one that starts the field:
    // an element after a dropped empty one loses its leading line feed at the next read. Photo
    // and piece names hold no line feed, so such a list is left out of the check.
    for (const auto* list :
         {&album.started_photos, &album.collected_pieces, &album.placed_pieces}) {
        for (const std::string& element : *list) {
            if (element.find('\n') != std::string::npos) return;
        }
    }
    check_rewrite(in, album.save_key,
                  [] {
                      TiloPhotoCollect again;
                      again.of_load();
                      again.of_save();
                  },
                  {"is_photo_current", "list_photo_collected", "list_current_pieces_collect",
                   "list_current_pieces_right"});
}

void competition(const fuzz::Input& in) {
    fuzz::write_asset(TiloCompetition::kNameList, in.file(0));
    fuzz::write_save(TiloCompetition::kSaveKey, in.file(1));
    TiloCompetition& c = *g->competition;
    c.of_load_data();
    const int level = level_of(in);
    for (int round = 0; round < 2; ++round) {
        (void)c.of_need_start_competition(level);
        (void)c.is_in_competing();
        (void)c.of_need_show_result();
        c.of_cal_score_machine(true, level);
        c.of_add_score_self(in.selector % 40, level);
        c.of_add_score_self(0, level);
        const long rank = c.of_get_self_rank_index();
        FUZZ_CHECK(rank >= 0 && rank <= static_cast<long>(c.rows.size()));
        (void)TiloCompetition::of_prize_of_place(rank);
        fuzz::advance(kDay * 2);
    }
    (void)c.of_finish_competition();
    c.of_save_data();
    check_rewrite(
        in, TiloCompetition::kSaveKey,
        [] {
            TiloCompetition again;
            again.of_load_data();
            again.of_save_data();
        },
        {"competition_count_all", "competition_state", "competition_type", "score_self",
         "time_begin", "time_end", "time_next_competition_begin", "list_row", "list_history_score",
         "list_history_rank", "level_begin", "level_count", "level_end"});
    c.of_start_competition(level);
    FUZZ_CHECK(c.rows.size() <= TiloCompetition::kRivalsMax);
    c.of_add_score_self(12, level);
}

void building_little(const fuzz::Input& in) {
    TiloBuildingLittle& b = *g->building_little;
    fuzz::write_save(TiloBuildingLittle::kSaveKey, in.file(0));
    b.of_load_data();
    for (int step = 0; step < TiloBuildingLittle::kSteps + 2; ++step) {
        (void)b.of_need_open_task();
        (void)b.of_is_in_task();
        (void)b.of_get_left_time();
        (void)b.of_add_level_passed();
    }
    b.of_save_data();
    check_rewrite(in, TiloBuildingLittle::kSaveKey,
                  [] {
                      TiloBuildingLittle again;
                      again.of_load_data();
                      again.of_save_data();
                  },
                  {"role_name", "time_begin", "time_end", "time_next_task_begin", "level_begin",
                   "level_passed"});
    b.of_open_new_task(level_of(in));
    FUZZ_CHECK(b.of_is_in_task());
}

void valentine(const fuzz::Input& in) {
    TiloValentine& v = *g->valentine;
    fuzz::write_save(v.save_key, in.file(0));
    v.of_load();
    for (int round = 0; round < 2; ++round) {
        (void)v.of_is_doing();
        (void)v.of_need_start_valentine(level_of(in));
        (void)v.of_need_show_button();
        (void)v.of_can_buy_discount();
        (void)v.of_can_continue();
        (void)v.of_take_start_award();
        fuzz::advance(kDay * 40);
    }
    v.of_save();
    check_rewrite(in, v.save_key, [] {
        TiloValentine again;
        again.of_load();
        again.of_save();
    });
}

void side_mode(const fuzz::Input& in) {
    fuzz::write_asset("screen/stages_003", in.file(0));
    fuzz::write_asset("config/third_model_config", in.file(1));
    TiloThirdModel& side = *g->third_model;
    fuzz::write_save(side.save_key, in.file(2));
    side.of_load();
    // The set holds the levels of one set and the index lies inside it, whatever the save held.
    const int stage_lines =
        static_cast<int>(PF::spilt(PF::key_format(in.file(0), "stage"), "\n").size());
    for (int round = 0; round < 8; ++round) {
        FUZZ_CHECK(side.current_set.size() <= static_cast<size_t>(side.set_length));
        FUZZ_CHECK(side.current_set.empty() ||
                   (side.current_index >= 0 &&
                    side.current_index < static_cast<int>(side.current_set.size())));
        (void)side.of_is_during_activity();
        (void)side.of_is_reach_accomplish_limit();
        (void)side.of_is_need_start_activity();
        (void)side.of_get_activity_remian_time_as_string();
        const int stage_index = side.of_get_start_stage_index();
        FUZZ_CHECK(stage_index >= -1 && stage_index < stage_lines);
        side.of_level_finish_callback((in.selector >> round) & 1);
        if (round == 3) {
            side.of_start_activity();
            (void)side.of_start_game();
            fuzz::advance(kDay * 3);
        }
    }
    side.of_save_data();
    // Without a level in the side mode's list no save passes the checks (no level was won), and
    // there is no progress to keep. A list naming one level twice runs out of distinct levels for
    // a set before the set is full, and the loader rejects the shorter set: the shipped list names
    // each level once, which its own test checks.
    const std::set<std::string> distinct(side.pool.begin(), side.pool.end());
    if (side.pool.empty() || distinct.size() != side.pool.size()) return;
    check_rewrite(in, side.save_key,
                  [] {
                      TiloThirdModel again;
                      again.of_load();
                      again.of_save_data();
                  },
                  {"last_open_time", "current_level_index", "level_filename_set", "pass_count",
                   "max_level_so_far"});
}

void christmas_double_coin(const fuzz::Input& in) {
    fuzz::write_asset("config/activity_config", in.file(0));
    TiloChristmasDoubleCoin& offer = *g->christmas_double_coin;
    fuzz::write_save(offer.save_key, in.file(1));
    offer.of_load();
    for (int round = 0; round < 3; ++round) {
        (void)offer.of_is_match_date();
        (void)offer.of_is_need_pop_activity_window();
        (void)offer.of_get_activity_remain_seconds_as_string();
        if (round == 1) offer.of_add_participate_count();
        (void)offer.of_is_reach_count();
        fuzz::advance(kDay);
    }
    offer.of_save_data();
    check_rewrite(in, offer.save_key, [] {
        TiloChristmasDoubleCoin again;
        again.of_load();
        again.of_save_data();
    });
}

void christmas_package(const fuzz::Input& in) {
    fuzz::write_asset("config/activity_config", in.file(0));
    TiloChristmasPackage& offer = *g->christmas_package;
    fuzz::write_save(offer.save_key, in.file(1));
    offer.of_load();
    for (const int64_t opened : {int64_t{0}, int64_t{21}, std::numeric_limits<int64_t>::max(),
                                 std::numeric_limits<int64_t>::min()}) {
        (void)offer.of_is_match_date();
        (void)offer.of_is_need_pop_activity_window(opened);
        fuzz::advance(kDay * 4);
    }
    offer.of_save_data();
    check_rewrite(in, offer.save_key, [] {
        TiloChristmasPackage again;
        again.of_load();
        again.of_save_data();
    });
}

void coin_carnival(const fuzz::Input& in) {
    TiloCoinCarnival& carnival = *g->coin_carnival;
    fuzz::write_save(carnival.file_name, in.file(0));
    carnival.of_load();
    for (int round = 0; round < 9; ++round) {
        FUZZ_CHECK(carnival.claims >= 0 && carnival.claims <= carnival.claim_limit);
        (void)carnival.of_activity_available();
        (void)carnival.of_get_daily_claim_reward();
        if (round == 0) (void)carnival.of_claim_purchase();
        const int64_t coins = carnival.of_take_daily_claim();
        FUZZ_CHECK(coins == 0 || coins == 1000 || coins == 2500);
        fuzz::advance(kDay);
    }
    carnival.of_save_data();
    TiloCoinCarnival again;
    again.of_load();
    FUZZ_CHECK(again.bought == carnival.bought && again.claims == carnival.claims &&
               again.last_claim_date == carnival.last_claim_date);
}

void video_chest(const fuzz::Input& in) {
    TiloWatchVideoGetAward& chest = *g->watch_video_get_award;
    fuzz::write_save(chest.save_key, in.file(0));
    chest.of_load();
    for (int round = 0; round < 5; ++round) {
        const long wait = chest.of_get_time_to_next_award();
        FUZZ_CHECK(wait >= -1);
        (void)TiloWatchVideoGetAward::of_get_time_text(wait);
        // A damaged save's negative count gives a chest number below 1, a chest holding nothing.
        FUZZ_CHECK(chest.of_get_next_award_level() <= 3);
        const int taken = chest.of_take_award();
        FUZZ_CHECK(taken <= 3);
        (void)TiloWatchVideoGetAward::of_get_award_string(taken);
        fuzz::advance(round == 2 ? kDay : 1000.0);
    }
    chest.of_save_data();
    check_rewrite(in, chest.save_key, [] {
        TiloWatchVideoGetAward again;
        again.of_load();
        again.of_save_data();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in = fuzz::split_input(data, size, files_of(size > 0 ? data[0] : 0));
    fuzz::fresh(in.day);
    switch (in.selector % 10) {
        case 0:
            treasure(in);
            break;
        case 1:
            photo_collect(in);
            break;
        case 2:
            competition(in);
            break;
        case 3:
            building_little(in);
            break;
        case 4:
            valentine(in);
            break;
        case 5:
            side_mode(in);
            break;
        case 6:
            christmas_double_coin(in);
            break;
        case 7:
            christmas_package(in);
            break;
        case 8:
            coin_carnival(in);
            break;
        default:
            video_chest(in);
            break;
    }
    fuzz::settle();
    return 0;
}
