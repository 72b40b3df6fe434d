/*
 * Builds the tagged fields of key files and tests whether today lies within an offer's dates,
 * which are read from the configuration anew on each call.
 */
#include "events/TiloEventText.h"

#include "engine/FileUtils.h"
#include "foundation/PF.h"

std::string TiloEventText::of_field_lf2(const std::string& name, int64_t value) {
    return "[" + name + "]" + PF::tostring(value) + "[" + name + "]\n\n";
}

std::string TiloEventText::of_record_lf(const std::string& name, const std::string& value) {
    return PF::create_key(name, value) + "\n";
}

bool TiloEventText::of_is_festival_date(const std::string& offer) {
    const std::string record = PF::key(eng::FileUtils::get_string("config/activity_config"), offer);
    const std::string begin = PF::key(record, offer + "_date_begin");
    const std::string end = PF::key(record, offer + "_date_end");
    if (begin.empty() || end.empty()) return false;
    const std::string today = PF::of_get_todays_date();
    // Text order matches date order only while all three strings share one year-first, fixed-width
    // form.
    return begin <= today && today <= end;
}
