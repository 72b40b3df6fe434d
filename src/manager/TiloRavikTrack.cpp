#include "manager/TiloRavikTrack.h"

#include "events/TiloBuildingLittle.h"
#include "events/TiloCompetition.h"
#include "events/TiloTreasure.h"
#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"

namespace {

// The boosters of the holdings text, in their fixed order.
const char* const kHoldings[] = {"same",           "bomb",           "hammer",
                                 "beforelineline", "beforebombbomb", "beforesame"};

void send(const std::string& record) { PFJava::of_satcic_ravik_track(record); }

}  // namespace

void TiloRavikTrack::of_save_track_info() const {
    PF::save_string(kSaveKey, PF::create_key("il_max_level", il_max_level) +
                                  PF::create_key("il_last_level", il_last_level) +
                                  PF::create_key("is_last_model", is_last_model) +
                                  PF::create_key("is_last_level_version", is_last_level_version));
}

void TiloRavikTrack::of_load_track_info() {
    const std::string text = PF::read_string(kSaveKey);
    il_max_level = PF::to_long(PF::key(text, "il_max_level"));
    il_last_level = PF::to_long(PF::key(text, "il_last_level"));
    is_last_model = PF::key_format(text, "is_last_model");
    is_last_level_version = PF::key_format(text, "is_last_level_version");
}

std::string TiloRavikTrack::of_get_level_text() const {
    return PF::tostring(il_last_level) + "," + is_last_model + "," + is_last_level_version + ",";
}

void TiloRavikTrack::of_start_level() {
    if (g->mode_id == "001" && il_max_level < g->current_level) il_max_level = g->current_level;
    il_last_level = g->current_level;
    is_last_model = g->mode_id;
    is_last_level_version = g->version;
    PFJava::of_satcic_ravik_set_level(of_get_level_text());
    of_save_track_info();
    track_time_used = 0;
    magic_all.clear();
    magic_use = "false";
    of_reset_activity_info();
}

void TiloRavikTrack::of_reset_activity_info() {
    activity.clear();
    if (g->building_little->of_is_in_task()) activity += "building_snowman,";
    if (g->competition->is_in_competing())
        activity += "competing_" + g->competition->competition_type + ",";
    if (g->treasure->of_is_doing())
        activity += "treasure_" + PF::tostring(g->treasure->level_succ_continue_count) + ",";
    if (g->magic->of_christmas_have_today()) activity += "christmas,";
}

void TiloRavikTrack::of_add_magic_used(const std::string& name) {
    magic_all += name + ",";
    magic_use = "true";
    if (std::string(kTrackedNames).find("," + name + ",") != std::string::npos)
        of_track_magic_use(name);
}

std::string TiloRavikTrack::of_get_magic_left() const {
    const TiloMagic& magic = *g->magic;
    std::string text = "life," + PF::tostring(magic.pub_life) + ";";
    for (const char* name : kHoldings)
        text += std::string(name) + "," + PF::tostring(magic.of_get_own_count(name)) + ";";
    return text;
}

std::string TiloRavikTrack::of_get_pub_string(const std::string& event) const {
    return PF::create_track_line("u_event", event) +
           PF::create_track_line("u_level", il_last_level) +
           PF::create_track_line("u_model", is_last_model) +
           PF::create_track_line("u_resource_ver", is_last_level_version) +
           PF::create_track_line("u_activity", activity) +
           PF::create_track_line("u_coin_left", g->magic->pub_money1) +
           PF::create_track_line("u_page", page) +
           PF::create_track_line("u_props_status", of_get_magic_left());
}

std::string TiloRavikTrack::of_get_end_lines() const {
    return PF::create_track_line("u_move_used", g->moves_used) +
           PF::create_track_line("u_time_used", track_time_used) +
           PF::create_track_line("u_magic_use", magic_use) +
           PF::create_track_line("u_magic_all", magic_all);
}

void TiloRavikTrack::of_track_start() { send(of_get_pub_string("level_start")); }

void TiloRavikTrack::of_track_succ() {
    send(of_get_pub_string("level_succ") + PF::create_track_line("u_move_used", g->moves_used) +
         PF::create_track_line("u_move_left", g->moves_left) +
         PF::create_track_line("u_time_used", track_time_used) +
         PF::create_track_line("u_stars_count", g->of_track_target_stars()) +
         PF::create_track_line("u_score", g->of_track_target_score()) +
         PF::create_track_line("u_magic_use", magic_use) +
         PF::create_track_line("u_magic_all", magic_all));
}

void TiloRavikTrack::of_track_fail() { send(of_get_pub_string("level_fail") + of_get_end_lines()); }

void TiloRavikTrack::of_track_pause_retry() {
    send(of_get_pub_string("level_retry") + of_get_end_lines());
}

void TiloRavikTrack::of_track_pause_exit() {
    send(of_get_pub_string("level_exit") + of_get_end_lines());
}

void TiloRavikTrack::of_track_magic_use(const std::string& name) {
    send(of_get_pub_string("level_use_magic") +
         PF::create_track_line("u_move_used", g->moves_used) +
         PF::create_track_line("u_time_used", track_time_used) +
         PF::create_track_line("u_props_name", name) + PF::create_track_line("u_props_used", 1));
}

void TiloRavikTrack::of_track_coin_use(const std::string& name, int64_t, int64_t coins) {
    send(of_get_pub_string("level_use_coin") + PF::create_track_line("u_coin_used", coins) +
         PF::create_track_line("u_props_name", name) + PF::create_track_line("u_props_added", 1));
}
