#include "manager/TiloUser.h"

#include "foundation/PF.h"
#include "foundation/PFJava.h"
#include "manager/TiloMagic.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char kId[] = "is_facebook_user_id";
constexpr char kName[] = "is_facebook_user_name";
constexpr char kPicture[] = "is_facebook_user_png_path";
constexpr char kRecords[] = "list_record";
// Each record line ends in these four characters (slash, r, slash, n), not a line break: the
// stored files have it so, and the reader relies on the numeric read stopping at the "/r".
constexpr char kLineEnd[] = "/r/n";
constexpr char kLineSplit[] = "/n";

// The cloud channel's request kinds.
constexpr int kCloudSave = 200;
constexpr int kCloudRestore = 201;
// The boosters the cloud keeps, in the order of the saved text.
const char* const kCloudBoosters[] = {"hammer",         "bomb",           "same",
                                      "beforelineline", "beforebombbomb", "beforesame"};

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

void TiloUser::of_save_user_procress() const {
    if (g->mode_id != "001" || !g->stage) return;
    const TiloMagic& magic = *g->magic;
    std::string text = PF::create_key("li_max_level_index",
                                      static_cast<long>(g->stage->of_get_passed_index_max()));
    text += PF::create_key("pub_money1", magic.pub_money1);
    text += PF::create_key("pub_money2", magic.pub_money2);
    for (const char* name : kCloudBoosters)
        text += PF::create_key(name, magic.of_get_own_count(name));
    text += PF::create_key("pub_money_buyed_total", magic.pub_money_buyed_total);
    PFJava::of_static_firebase_call(kCloudSave, text);
}

void TiloUser::of_restore_user_procress() const {
    if (g->mode_id != "001" || !g->stage) return;
    const std::string answer = PFJava::of_static_firebase_call(kCloudRestore, "");
    // An answer without the level field as a number is no saved progress: read as 0 it would
    // mark level 1 won on a fresh profile and zero the bells and boosters.
    std::string level_text;
    if (answer.size() <= 9 || !PF::key_number_text(answer, "li_max_level_index", level_text))
        return;
    TiloStage& stage = *g->stage;
    const long local = stage.of_get_passed_index_max();
    const long restored = PF::to_long(level_text);
    if (restored <= local) return;

    // Levels beyond the list are not there to open.
    const long last = std::min<long>(restored, stage.of_count() - 1);
    for (long index = local + 1; index <= last; ++index) {
        TiloStagePoint* point = stage.of_point(index);
        if (point == nullptr) continue;
        point->opened = true;
        point->stars = 3;
        point->best_score = 10000;
    }

    TiloMagic& magic = *g->magic;
    magic.pub_money1 = std::max(magic.pub_money1, PF::to_long(PF::key(answer, "pub_money1")));
    magic.pub_money2 = PF::to_long(PF::key(answer, "pub_money2"));
    const float paid = std::strtof(PF::key(answer, "pub_money_buyed_total").c_str(), nullptr);
    magic.pub_money_buyed_total = std::max(magic.pub_money_buyed_total, paid);
    for (const char* name : kCloudBoosters)
        magic.of_get_magic(name)->own_count = PF::to_long(PF::key(answer, name));
    stage.of_save_stage();
    magic.of_save();
}
