#include "manager/TiloUser.h"

#include "foundation/PF.h"

namespace {

constexpr char kId[] = "is_facebook_user_id";
constexpr char kName[] = "is_facebook_user_name";
constexpr char kPicture[] = "is_facebook_user_png_path";
constexpr char kRecords[] = "list_record";
// Each record line ends in these four characters (slash, r, slash, n), not a line break: the
// stored files have it so, and the reader relies on the numeric read stopping at the "/r".
constexpr char kLineEnd[] = "/r/n";
constexpr char kLineSplit[] = "/n";

}  // namespace

TiloUser::TiloUser() {}

void TiloUser::of_load() {
    const std::string text = PF::read_string(save_key);
    if (text.size() <= 9) return;

    social_id = PF::key_format(text, kId);
    social_name = PF::key_format(text, kName);
    social_picture_path = PF::key_format(text, kPicture);

    for (const std::string& line : PF::spilt(PF::key_format(text, kRecords), kLineSplit)) {
        const std::vector<std::string> parts = PF::spilt(line, ",");
        if (parts.size() <= 4) continue;
        TiloUserLevelRecord record;
        record.mode = parts[0];
        record.level = PF::to_int(parts[1]);
        record.result = PF::to_int(parts[2]);
        record.continues = PF::to_int(parts[3]);
        record.boosters_used = PF::to_int(parts[4]);
        records.push_back(record);
    }
}

std::string TiloUser::of_get_save_text() const {
    std::string lines;
    for (const TiloUserLevelRecord& r : records) {
        lines += r.mode + "," + PF::tostring(r.level) + "," + PF::tostring(r.result) + "," +
                 PF::tostring(r.continues) + "," + PF::tostring(r.boosters_used) + kLineEnd;
    }
    return PF::create_key(kId, social_id) + PF::create_key(kName, social_name) +
           PF::create_key(kPicture, social_picture_path) + PF::create_key(kRecords, lines);
}

void TiloUser::of_save() const { PF::save_string(save_key, of_get_save_text()); }
