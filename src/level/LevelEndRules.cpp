/*
 * Turns a level's final numbers into the values a continue grants and the text record of the
 * result. The functions hold no state, so equal input gives equal output.
 */
#include "level/LevelEndRules.h"

#include "foundation/PF.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int64_t kGoonMovesFloor = 4;  // a continue raises 4 moves or fewer
constexpr int64_t kGoonMoves = 5;
constexpr int64_t kGoonSeconds = 21;
}  // namespace

int64_t goon_moves_left(int64_t moves_left) {
    // With 2 or 4 left the result is 5; with 9 it stays 9.
    return moves_left <= kGoonMovesFloor ? kGoonMoves : moves_left;
}

int64_t goon_time_left(int64_t time_left, int64_t time_total) {
    // The total is applied last, so it beats the floor: 3 seconds left become 21 of 60, but 15 of
    // 15.
    return std::min(std::max(time_left, kGoonSeconds), time_total);
}

std::string level_end_record_payload(const LevelEndRecord& record) {
    const int64_t score = std::clamp<int64_t>(record.score, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max());
    return "U:" + record.player + (record.side_mode ? ";M:1;G:" : ";M:0;G:") +
           PF::tostring(record.level) + ";D:" + PF::tostring(record.seconds) +
           ";T:" + PF::tostring(record.moves_used) + ";P:" + (record.passed ? "1" : "0") +
           ";S:" + PF::tostring(score) + ";F:" + (record.first_play ? "1" : "0");
}
