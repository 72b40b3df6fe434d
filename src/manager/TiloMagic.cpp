#include "manager/TiloMagic.h"

TiloMagicOneCsb::TiloMagicOneCsb(const std::string& name, long price, long buy_count,
                                 const std::string& text)
    : name(name), text(text), price(price), buy_count(buy_count) {}

TiloMagic::TiloMagic() {
    const TiloMagicOneCsb boosters[] = {
        {"hammer", 1200, 3, "clear one"},        {"bomb", 1500, 3, "clear cross region"},
        {"same", 1500, 3, "clear same color"},   {"beforelineline", 1000, 3, "get 2 lines"},
        {"beforesame", 1000, 3, "get one same"}, {"beforebombbomb", 1200, 3, "get two bombs"},
    };
    for (const TiloMagicOneCsb& booster : boosters) magic_map[booster.name] = booster;
}

void TiloMagic::of_load() {}

void TiloMagic::of_save() {}

void TiloMagic::of_buy_succ(const std::string& result_text) {
    // Video outcomes only move the video state; nothing is saved for them.
    if (result_text == "VIDEO_PLAY_CANCEL") {
        video_state = 3;
        return;
    }
    if (result_text == "VIDEO_PLAY_SUCC") {
        video_state = 2;
        return;
    }
}

void TiloMagic::of_buy_fail() { buy_state = 2; }
