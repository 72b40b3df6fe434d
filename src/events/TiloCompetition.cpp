#include "events/TiloCompetition.h"

#include "engine/Clock.h"

void TiloCompetition::of_load_data() {}

bool TiloCompetition::is_in_competing() const {
    const int64_t now = eng::Clock::epoch_seconds();
    return competition_state == 1 && time_begin <= now && now <= time_end;
}

long TiloCompetition::of_get_self_rank_index() const {
    // Rows stay sorted, so the first row not above the player is the player's place.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].score <= score_self) return static_cast<long>(i);
    }
    return static_cast<long>(rows.size());
}
