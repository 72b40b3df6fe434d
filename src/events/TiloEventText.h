#pragma once
// The text forms several event models share: the two ways their key files end a tagged field
// besides the plain CR LF record, and the festival dates of "config/activity_config" that the
// Christmas offers open on. Only static operations; nothing creates an instance.

#include <cstdint>
#include <string>

class TiloEventText {
public:
    // "[name]value[name]" followed by two LF instead of CR LF: how the side mode, the Christmas
    // offers and the video chest write each field.
    static std::string of_field_lf2(const std::string& name, int64_t value);
    // The tagged record (ending CR LF) followed by one more LF: how the competition and the
    // building task write each field.
    static std::string of_record_lf(const std::string& name, const std::string& value);
    // Today's device date lies within the dates of an offer's record in "config/activity_config"
    // (its fields offer + "_date_begin" and offer + "_date_end", eight digits each), both
    // included, compared as text. A missing record or field never matches.
    static bool of_is_festival_date(const std::string& offer);
};
