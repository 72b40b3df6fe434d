#pragma once
// The leaderboard competition against simulated rivals. Created and owned by the game manager,
// loaded at start-up.

#include <cstdint>
#include <string>
#include <vector>

// One rival of the competition.
struct TiloCompetitionRow {
    std::string name;
    std::string sex = "1";
    std::string country = "us";
    int score = 0;
    int64_t interval = 2000;
    int64_t last = 20000;
    int64_t chance = 50;
};

class TiloCompetition {
public:
    int64_t competition_count_all = 0;
    int competition_state = 0;  // 1 from a start until its prize is collected
    std::string competition_type = "line";
    int score_self = 0;
    int64_t time_begin = 0;
    int64_t time_end = 0;
    int64_t time_next_competition_begin = 0;
    int64_t level_begin = 0;
    int64_t level_count = 0;
    int64_t level_end = 0;
    std::vector<int> history_scores;
    std::vector<int> history_ranks;
    std::vector<TiloCompetitionRow> rows;  // sorted by score, highest first
    int lines_pending = 0;  // points waiting to be added to the player's score; not saved

    // Reads "pub_save_TiloCompetition_1"; a missing file keeps the values above.
    void of_load_data();
    // State 1 and now within [time_begin, time_end].
    bool is_in_competing() const;
    // The player's place counted from 0: the rivals with a higher score.
    long of_get_self_rank_index() const;
};
