// The board counts behind the level's targets, asked once at level start (TiloTarget).

#include "board/TiloScreen.h"

namespace {

// Sums value(content) over the playable places; a covered place contributes what lies under its
// covering.
template <typename Value>
int sum_content(const TiloScreen& s, Value value) {
    int n = 0;
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            const TiloCell* place = s.of_cell(r, c);
            // The test reads the top cell even for a covered place, so whether a place is playable
            // never depends on what lies under its covering.
            if (place->kind != 1) continue;
            // load_s_covering has turned a covered place into a covering stone and moved its
            // content to the under grid, so reading the top cell here would count the covering
            // instead of what it hides.
            const TiloCell* content = place->covering != 0 ? s.of_cell_under(r, c) : place;
            n += value(*content);
        }
    }
    return n;
}

// Sums value(place) over the playable places, looking at the top grid only.
template <typename Value>
int sum_places(const TiloScreen& s, Value value) {
    int n = 0;
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            const TiloCell* place = s.of_cell(r, c);
            if (place->kind == 1) n += value(*place);
        }
    }
    return n;
}

// The tag in the level text switches the automatic goal on. Without it the result is 0 and goal
// keeps the value the caller passed in; with it goal is overwritten, even by 0 when nothing
// matches. The tag is matched as a plain substring, and its closing bracket keeps
// "[target_stone_1_auto]" from matching inside "[target_stone_10_auto]".
template <typename Value>
int tagged_count(const TiloScreen& s, const std::string& level_text, const char* tag,
                 std::int64_t& goal, Value value) {
    if (level_text.find(tag) == std::string::npos) return 0;
    const int n = sum_content(s, value);
    goal = n;
    return n;
}

}  // namespace

// Counts places, not amounts: a cell with jelly 2 adds 1, the same as a cell with jelly 1.
int TiloScreen::of_cal_jelly() const {
    return sum_places(*this, [](const TiloCell& k) { return k.jelly > 0 ? 1 : 0; });
}

int TiloScreen::of_cal_bear() const {
    return sum_places(*this, [](const TiloCell& k) { return k.bear == 1 ? 1 : 0; });
}

// One place with footcloth exactly 1 is enough to make every playable place part of the target:
// with 60 playable places and 4 carpeted ones the result is 60, and with no carpeted one it is 0.
int TiloScreen::of_cal_target_footcloth() const {
    const int carpeted = sum_places(*this, [](const TiloCell& k) { return k.footcloth == 1; });
    if (carpeted == 0) return 0;
    return sum_places(*this, [](const TiloCell&) { return 1; });
}

// Counts the places that carry a footcloth now, accepting any non-zero value, whereas
// of_cal_target_footcloth looks for the value 1 only.
int TiloScreen::of_cal_footcolth_real() const {
    return sum_places(*this, [](const TiloCell& k) { return k.footcloth != 0 ? 1 : 0; });
}

// Needs no tag in the level text: goal is overwritten on every call, with 0 when no content has
// this collect value.
int TiloScreen::of_cal_target_collect(int k, std::int64_t& goal) const {
    const int n = sum_content(*this, [k](const TiloCell& c) { return c.collect == k ? 1 : 0; });
    goal = n;
    return n;
}

int TiloScreen::of_cal_target_stone_0(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_stone_0_auto]", goal,
                        [](const TiloCell& k) { return k.symbol == 9 && k.subtype == 0 ? 1 : 0; });
}

int TiloScreen::of_cal_target_stone_1(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_stone_1_auto]", goal,
                        [](const TiloCell& k) { return k.symbol == 9 && k.subtype == 1 ? 1 : 0; });
}

int TiloScreen::of_cal_target_stone_10(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_stone_10_auto]", goal,
                        [](const TiloCell& k) { return k.symbol == 9 && k.subtype == 10 ? 1 : 0; });
}

int TiloScreen::of_cal_target_stone_20(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_stone_20_auto]", goal,
                        [](const TiloCell& k) { return k.symbol == 9 && k.subtype == 20 ? 1 : 0; });
}

// Symbol 11 is shared by three targets that differ in move_type (0 here, 2 and 3 below), so one
// stone counts for at most one of them.
int TiloScreen::of_cal_target_movestone(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_movestone_auto]", goal, [](const TiloCell& k) {
        return k.symbol == 11 && k.move_type == 0 ? 1 : 0;
    });
}

// Both tests must hold: a cell with symbol 10 whose chocolate is 0 adds nothing.
int TiloScreen::of_cal_target_chocolate(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_chocolate_auto]", goal, [](const TiloCell& k) {
        return k.symbol == 10 && k.chocolate > 0 ? 1 : 0;
    });
}

// Ignores the symbol, so a locked cell can also count towards the target of the tile it holds. A
// lock of 3 still adds 1.
int TiloScreen::of_cal_target_lock(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_lock_auto]", goal,
                        [](const TiloCell& k) { return k.lock > 0 ? 1 : 0; });
}

int TiloScreen::of_cal_target_oil(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_oil_auto]", goal,
                        [](const TiloCell& k) { return k.oil > 0 ? 1 : 0; });
}

// Adds up hits instead of counting cells: two matching cells with hits 3 and 2 give a goal of 5.
int TiloScreen::of_cal_target_firefly(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_firefly_auto]", goal, [](const TiloCell& k) {
        return k.symbol == 9 && k.subtype == 50 ? k.hits : 0;
    });
}

// The lambda yields a bool, which sum_content adds as 0 or 1, so it counts just like the ones
// written with "? 1 : 0".
int TiloScreen::of_cal_target_move_static_stone(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_move_static_stone_auto]", goal,
                        [](const TiloCell& k) { return k.symbol == 11 && k.move_type == 2; });
}

int TiloScreen::of_cal_target_hard_move_stone(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_hard_move_stone_auto]", goal,
                        [](const TiloCell& k) { return k.symbol == 11 && k.move_type == 3; });
}

int TiloScreen::of_cal_target_hardstone1(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_hardstone1_auto]", goal,
                        [](const TiloCell& k) { return k.symbol == 9 && k.subtype == 60; });
}

int TiloScreen::of_cal_target_bottle(const std::string& text, std::int64_t& goal) const {
    return tagged_count(*this, text, "[target_bottle_auto]", goal,
                        [](const TiloCell& k) { return k.is_bottle(); });
}
