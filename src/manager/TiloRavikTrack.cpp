/*
 * Builds the level and booster analytics as text records of named lines and hands them to the Java
 * side. A level start copies level, mode and version from the manager, saves them and clears the
 * booster and time data, so it has to come before the level's other records. Those open with the
 * same shared lines and then add their own. Moves, score, coins and holdings are read from the
 * game when a record is built, while the level's identity and the activity text are the stored
 * copies.
 */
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
    // The four values share one saved text, so a name changed here must change in
    // of_load_track_info too, or that value is no longer found.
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

// The order is fixed and each part ends in a comma, the last one included: level 12 of "001" with
// version "3" gives "12,001,3,".
std::string TiloRavikTrack::of_get_level_text() const {
    return PF::tostring(il_last_level) + "," + is_last_model + "," + is_last_level_version + ",";
}

void TiloRavikTrack::of_start_level() {
    // The maximum rises only in "001" and never falls: replaying level 5 after level 40 leaves it
    // at 40, while il_last_level becomes 5 and follows every mode.
    if (g->mode_id == "001" && il_max_level < g->current_level) il_max_level = g->current_level;
    il_last_level = g->current_level;
    is_last_model = g->mode_id;
    is_last_level_version = g->version;
    PFJava::of_satcic_ravik_set_level(of_get_level_text());
    of_save_track_info();
    track_time_used = 0;
    magic_all.clear();
    magic_use = "false";
    // The running events are noted once at the start, so the level's records keep this text even
    // if an event ends midway, unless it is refreshed again.
    of_reset_activity_info();
}

// Each running event adds a piece with its own comma, so the snowman task plus a treasure at count
// 2 gives "building_snowman,treasure_2,". With none running the text is empty.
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
    // Repeats are kept in order of use: two hammers give "hammer,hammer,".
    magic_all += name + ",";
    magic_use = "true";
    // The commas around the name force a whole-name match; without them "same" would also be found
    // inside "beforesame". The list therefore needs a comma before its first name and after its
    // last.
    if (std::string(kTrackedNames).find("," + name + ",") != std::string::npos)
        of_track_magic_use(name);
}

std::string TiloRavikTrack::of_get_magic_left() const {
    std::string text;
    append_magic_left(text);
    return text;
}

// A booster use sends a record at once: the records are appended in place, their line heads
// written out whole, rather than a string built for every line and holding.
void TiloRavikTrack::append_magic_left(std::string& out) const {
    // Gives text such as "life,5;same,2;bomb,0;" and so on: a booster the player has none of is
    // still written, so the positions never shift.
    const TiloMagic& magic = *g->magic;
    out += "life,";
    PF::append_text(out, magic.pub_life);
    out += ';';
    for (const char* name : kHoldings) {
        out += name;
        out += ',';
        PF::append_text(out, magic.of_get_own_count(name));
        out += ';';
    }
}

std::string TiloRavikTrack::of_get_pub_string(const std::string& event) const {
    std::string text;
    append_pub_string(text, event);
    return text;
}

void TiloRavikTrack::append_pub_string(std::string& out, const std::string& event) const {
    // Room for the shared lines is taken once instead of growing the string line by line. It is
    // only a hint, and a longer record still fits.
    out.reserve(out.size() + 320);
    PF::append_track_line(out, "u_event=", event);
    PF::append_track_line(out, "u_level=", il_last_level);
    PF::append_track_line(out, "u_model=", is_last_model);
    PF::append_track_line(out, "u_resource_ver=", is_last_level_version);
    PF::append_track_line(out, "u_activity=", activity);
    PF::append_track_line(out, "u_coin_left=", g->magic->pub_money1);
    PF::append_track_line(out, "u_page=", page);
    // Put together by hand because append_magic_left writes the value straight into the record, so
    // the line end has to be added here as well.
    out += "u_props_status=";
    append_magic_left(out);
    out += "\r\n";
}

// Shared by the fail, retry and exit records. The win record writes its own lines, as it puts
// moves left, stars and score among them.
std::string TiloRavikTrack::of_get_end_lines() const {
    return PF::create_track_line("u_move_used", g->moves_used) +
           PF::create_track_line("u_time_used", track_time_used) +
           PF::create_track_line("u_magic_use", magic_use) +
           PF::create_track_line("u_magic_all", magic_all);
}

void TiloRavikTrack::of_track_start() { send(of_get_pub_string("level_start")); }

void TiloRavikTrack::of_track_succ() {
    // Stars and score come through the manager, which answers 0 when there is no target, so this
    // needs no check of its own.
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

// The line heads carry their "=" here, since append_track_line takes them whole, while
// create_track_line is given the bare name. One record stands for one use, hence the fixed 1.
void TiloRavikTrack::of_track_magic_use(const std::string& name) {
    std::string record;
    append_pub_string(record, "level_use_magic");
    PF::append_track_line(record, "u_move_used=", g->moves_used);
    PF::append_track_line(record, "u_time_used=", track_time_used);
    PF::append_track_line(record, "u_props_name=", name);
    PF::append_track_line(record, "u_props_used=", 1);
    send(record);
}

// The coins spent are passed in, but the coins left come from the wallet at this moment, so
// whether they include this spending depends on when the caller sends the record.
void TiloRavikTrack::of_track_coin_use(const std::string& name, int64_t, int64_t coins) {
    send(of_get_pub_string("level_use_coin") + PF::create_track_line("u_coin_used", coins) +
         PF::create_track_line("u_props_name", name) + PF::create_track_line("u_props_added", 1));
}
