// Feeds arbitrary bytes to the player's other saves: the profile, the daily task, the
// achievement counters and paid flags, the event tracker's save, and the small keys and
// configuration assets the manager reads at the game's start. Each is loaded as a start
// of the game loads it, used as a session uses it, and written back; what it writes must read
// back as what it wrote.
//   selector % 5: 0 profile  files: "pub_user_save_file"
//                 1 task     files: "star_gift_award", today's day file
//                 2 achievements  files: "screen/achievement", the three counters, the paid flags
//                                 (one text for all six lists)
//                 3 tracker  files: "TiloRavikTrack_savedata"
//                 4 start    files: "config/apple_config", "ii_last_level",
//                            "ii_count_fail_times_current_level",
//                            "config/level_max_fail_times_001",
//                            "TiloManager_of_pub_cal_date_used",
//                            "config/apple_config_coin_reward", "coin_reward_time_count",
//                            "ad_video_play_control"

#include "FuzzWorld.h"

#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "manager/TiloAchievement.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloRavikTrack.h"
#include "manager/TiloTask.h"
#include "manager/TiloUser.h"

#include <cstdint>
#include <limits>

namespace {

const char* const kKinds[] = {"star", "level", "ad", "magicused", "succ_box", "succ_box_002"};

size_t files_of(uint8_t selector) {
    switch (selector % 5) {
        case 1:
            return 2;
        case 2:
            return 5;
        case 4:
            return 8;
        default:
            return 1;
    }
}

void profile(const fuzz::Input& in) {
    fuzz::write_save("pub_user_save_file", in.file(0));
    TiloUser user;
    user.of_load();
    const std::string written = user.of_get_save_text();
    user.of_save();

    TiloUser again;
    again.of_load();
    // The stored form has no escape: a value holding a field's tag ends that field early, so
    // the check holds for texts in which every tag stands only around its own field.
    if (!fuzz::holds_nul(in) &&
        fuzz::tags_stand_alone(written, {"is_facebook_user_id", "is_facebook_user_name",
                                         "is_facebook_user_png_path", "list_record"})) {
        FUZZ_CHECK(again.of_get_save_text() == written);
    }
}

void task(const fuzz::Input& in) {
    fuzz::write_save(TiloTask::kStarGiftKey, in.file(0));
    fuzz::write_save(TiloTask::of_get_today_key(), in.file(1));
    TiloTask today;
    today.of_load();
    const int index = today.of_get_star_gift_index(0);
    FUZZ_CHECK(index >= -1 && index < static_cast<int>(today.star_gifts.size()));
    today.of_save();

    TiloTask again;
    again.of_load();
    FUZZ_CHECK(again.today_target_play == today.today_target_play &&
               again.today_target_succ == today.today_target_succ &&
               again.today_target_use_magic == today.today_target_use_magic &&
               again.today_target_3star == today.today_target_3star &&
               again.today_real_play == today.today_real_play &&
               again.today_real_succ == today.today_real_succ &&
               again.today_real_use_magic == today.today_real_use_magic &&
               again.today_real_3star == today.today_real_3star &&
               again.today_have_award == today.today_have_award);
    for (size_t i = 0; i < today.star_gifts.size(); ++i) {
        FUZZ_CHECK(again.star_gifts[i].awarded == today.star_gifts[i].awarded);
    }
}

void achievements(const fuzz::Input& in) {
    fuzz::write_asset(TiloAchievement::kAsset, in.file(0));
    fuzz::write_save(TiloAchievement::kCountStars, in.file(1));
    fuzz::write_save(TiloAchievement::kCountAd, in.file(2));
    fuzz::write_save(TiloAchievement::kCountMagicUsed, in.file(3));
    for (const char* kind : kKinds) {
        fuzz::write_save(std::string("achieve_") + kind + ".saved", in.file(4));
    }

    TiloAchievement& list = *g->achievement;
    for (const int64_t progress :
         {static_cast<int64_t>(in.day), int64_t{-1}, std::numeric_limits<int64_t>::max(),
          std::numeric_limits<int64_t>::min()}) {
        list.of_reset_data(progress);
        for (const char* kind : kKinds) {
            const std::vector<TiloAchievementOne>& rows = list.of_get_list(kind);
            FUZZ_CHECK(!rows.empty());
            for (size_t i = 1; i < rows.size(); ++i) {
                // Ranges follow the listed order.
                FUZZ_CHECK(rows[i].from >= rows[i - 1].target ||
                           rows[i - 1].target == std::numeric_limits<int64_t>::max());
            }
        }
    }
    // Paying every current row once, as the achievement screen does, and counting progress.
    for (const char* kind : kKinds) {
        TiloAchievementOne* row = list.of_get_last(kind);
        FUZZ_CHECK(row != nullptr);
        if (!row->awarded) g->of_achievement_award_do(*row);
    }
    for (const char* key : {TiloAchievement::kCountStars, TiloAchievement::kCountAd,
                            TiloAchievement::kCountMagicUsed}) {
        const int64_t before = TiloAchievement::of_load_key(key);
        TiloAchievement::of_add_key(key);
        const int64_t after = TiloAchievement::of_load_key(key);
        FUZZ_CHECK(after == before + (before < std::numeric_limits<int64_t>::max() ? 1 : 0));
    }
    // The paid flags written read back by position.
    list.of_save();
    TiloAchievement again;
    again.of_reset_data(in.day);
    for (const char* kind : kKinds) {
        const auto& held = list.of_get_list(kind);
        const auto& read = again.of_get_list(kind);
        FUZZ_CHECK(held.size() == read.size());
        for (size_t i = 0; i < held.size(); ++i) FUZZ_CHECK(held[i].awarded == read[i].awarded);
    }
}

void tracker(const fuzz::Input& in) {
    fuzz::write_save(TiloRavikTrack::kSaveKey, in.file(0));
    TiloRavikTrack& track = *g->ravik_track;
    track.of_load_track_info();
    g->current_level = static_cast<int64_t>(in.day) - 100;
    track.of_start_level();
    track.of_add_magic_used("hammer");
    track.of_track_start();
    track.of_track_succ();
    track.of_track_fail();
    track.of_track_coin_use("bomb", 1, 1500);

    TiloRavikTrack again;
    again.of_load_track_info();
    FUZZ_CHECK(again.il_max_level == track.il_max_level &&
               again.il_last_level == track.il_last_level &&
               again.is_last_model == track.is_last_model);
}

// The game's start as the manager runs it: its switches, the last level's fail count and the fail
// tables, every model's save (here all empty), then the first-date key, the test switches with
// the one-off coin reward, and the video cap.
void start(const fuzz::Input& in) {
    fuzz::write_asset("config/apple_config", in.file(0));
    fuzz::write_save("ii_last_level", in.file(1));
    fuzz::write_save("ii_count_fail_times_current_level", in.file(2));
    fuzz::write_asset("config/level_max_fail_times_001", in.file(3));
    fuzz::write_save("TiloManager_of_pub_cal_date_used", in.file(4));
    fuzz::write_asset("config/apple_config_coin_reward", in.file(5));
    fuzz::write_save("coin_reward_time_count", in.file(6));
    fuzz::write_save("ad_video_play_control", in.file(7));

    g->of_init_app_data();
    FUZZ_CHECK(g->same_bomb_type >= 1 && g->same_bomb_type <= 3);
    FUZZ_CHECK(g->fail_limits.size() == 1000 && g->gift_bag_fail_limits.size() == 1000);
    g->of_pub_cal_date_used(static_cast<long>(in.selector));
    g->of_init_model("001");
    const long coins = g->magic->pub_money1;
    g->of_set_test_data();
    FUZZ_CHECK(g->magic->pub_money1 >= coins || g->magic->pub_money1 == 5000);
    (void)PFJava::of_vedio_can_play();
    fuzz::advance(86400.0 * 400);
    g->of_pub_cal_date_used(static_cast<long>(in.selector));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in = fuzz::split_input(data, size, files_of(size > 0 ? data[0] : 0));
    fuzz::fresh(in.day);
    switch (in.selector % 5) {
        case 0:
            profile(in);
            break;
        case 1:
            task(in);
            break;
        case 2:
            achievements(in);
            break;
        case 3:
            tracker(in);
            break;
        default:
            start(in);
            break;
    }
    fuzz::settle();
    return 0;
}
