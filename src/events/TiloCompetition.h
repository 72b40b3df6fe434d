#pragma once
// The leaderboard competition: three days in which the line targets of new levels score for the
// player against up to 49 simulated rivals, who advance by themselves over time and after each
// scoring level and are re-placed around a player who falls behind a pace of levels per day.
// After the three days the player's place decides a prize, collected in the result dialog.
// Created and owned by the game manager, loaded once at start-up; every change is saved at once.

#include <cstdint>
#include <string>
#include <vector>

// One rival of the competition.
struct TiloCompetitionRow {
    std::string name;
    std::string sex = "1";  // "1" man, "2" woman: picks the avatar
    std::string country = "us";
    int score = 0;
    int64_t interval = 2000;  // seconds per time step
    int64_t last = 20000;     // time of the last advance
    int64_t chance = 50;      // percent chance to advance when asked
};

class TiloCompetition {
public:
    static constexpr const char* kSaveKey = "pub_save_TiloCompetition_1";
    static constexpr const char* kNameList = "config/xml_name_list.plist";
    static constexpr int64_t kWindowSeconds = 259200;
    // The next start at the earliest, counted from a start and from a collection.
    static constexpr int64_t kNextAfterStartSeconds = 345600;
    static constexpr int64_t kNextAfterCollectSeconds = 86400;
    static constexpr int kFirstLevel = 50;
    static constexpr size_t kRivalsMax = 49;

    int64_t competition_count_all = 0;
    int competition_state = 0;  // 1 from a start until its prize is collected
    std::string competition_type = "line";
    int score_self = 0;
    int64_t time_begin = 0;
    int64_t time_end = 0;
    int64_t time_next_competition_begin = 0;
    int64_t level_begin = 0;
    int64_t level_count = 0;          // scoring levels counted in this competition
    int64_t level_end = 0;            // the last scoring level
    std::vector<int> history_scores;  // kept from the save file, written back unchanged
    std::vector<int> history_ranks;
    std::vector<TiloCompetitionRow> rows;  // sorted by score, highest first
    int lines_pending = 0;                 // line targets credited since the last result; not saved

    // A new competition is due at this level number: none in state 1, its start time has come,
    // the platform reports Friday to Sunday (5, 6, 7) and the level is 50 or more.
    bool of_need_start_competition(int level) const;
    // Starts a three-day competition at this level number, draws the rivals from the name list
    // and saves.
    void of_start_competition(long level);
    // Credits a scoring level of this many lines at this level number: the rivals advance by time
    // first, then the score counts and every rival may advance by a spread that depends on how
    // the player keeps the pace; saves.
    void of_add_score_self(int lines, int level);
    // Advances the rivals by the time passed and, inside the window, re-places them when the
    // player is ahead of the pace; saves only when asked.
    void of_cal_score_machine(bool save, int level);
    // The player's place from 0: the rivals with a higher score (an equal score ranks below).
    long of_get_self_rank_index() const;
    // State 1 and now within [time_begin, time_end].
    bool is_in_competing() const;
    // The prize is waiting: state 1 and the window is over, whatever the pending lines.
    bool is_need_award() const;
    // The result dialog has something to show: pending lines to credit while in state 1, or a
    // prize waiting. The result panel asks this after a won level, so a competition that ended
    // with nothing pending can still be collected and does not block the next one.
    bool of_need_show_result() const;
    // Collects the prize of the player's place when the window is over and the state is 1: the
    // state returns to 0, the next start comes a day from now, saved. The reward string, or ""
    // (nothing changed) otherwise.
    std::string of_finish_competition();

    void of_save_data() const;
    // Reads the save file; a file of 9 characters or fewer keeps the values above.
    void of_load_data();

    // The prize of a place counted from 0.
    static std::string of_prize_of_place(long place);

private:
    void sort_rows();
};
