// The board's choice of tool targets: the cells a fish flies to (preferring cells that advance an
// open level goal), the goal test behind that choice, and the cells and colour of a colour bomb.

#include <algorithm>

#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "foundation/PRandom.h"

namespace {

// Goal i is open when the level has it and has not reached it yet.
bool open_goal(const TiloTarget& t, int i) { return t.goal[i] > 0 && t.progress[i] < t.goal[i]; }

bool is_fish_kind(ToolDoingType kind) { return kind >= 13 && kind <= 15; }

}  // namespace

std::vector<CellPoint> TiloScreen::of_get_fish_positions(CellPoint p1, CellPoint p2, int n,
                                                         ToolDoingType kind) {
    const bool carpet = of_get_footcolth_by_region({p1, p2});
    std::vector<CellPoint> goals, others;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const CellPoint p(r, c);
            if (p == p1 || p == p2 || is_at_fish_aims(r, c)) continue;
            const TiloCell& k = *of_cell(r, c);
            const bool bare_fruit = (k.symbol == 12 || k.symbol == 13) && k.moveoil <= 0;
            if (k.kind != 1 || k.wind != 0 || !k.can_clear || bare_fruit) continue;
            (of_is_target_area(r, c, k, kind, carpet) ? goals : others).push_back(p);
        }
    }
    // Among the goal cells, those that hold something come first: empty ones go from the end
    // while more goal cells are left than fish.
    const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
    for (size_t i = goals.size(); i-- > 0 && goals.size() > want;) {
        if (of_cell(goals[i].row, goals[i].col)->symbol < 0) goals.erase(goals.begin() + i);
    }
    std::vector<CellPoint> out;
    for (size_t k = 0; k < want; ++k) {
        std::vector<CellPoint>& from = !goals.empty() ? goals : others;
        if (from.empty()) break;
        const int i = PRandom::below(static_cast<int>(from.size()));
        out.push_back(from[static_cast<size_t>(i)]);
        from.erase(from.begin() + i);
    }
    return out;
}

std::vector<CellPoint> TiloScreen::of_get_fish_positions(CellPoint p1, CellPoint p2) {
    return of_get_fish_positions(p1, p2, 1, 0);
}

bool TiloScreen::of_is_target_area(int row, int col, const TiloCell& k, ToolDoingType kind,
                                   bool carpet) const {
    // The hidden board has no targets, so nothing on it serves a goal.
    if (target == nullptr) return false;
    const TiloTarget& t = *target;

    if ((k.symbol == 12 || k.symbol == 13) && k.moveoil <= 0) return false;
    // An empty place already under carpet and without jelly has nothing left to give.
    if (k.symbol < 0 && k.jelly <= 0 && k.footcloth == 1) return false;
    const bool stone = k.symbol == 9;
    if (k.is_ghost() || k.wind != 0 || (stone && k.subtype == 70 && k.hits < 2) ||
        (stone && k.subtype == 90 && k.lotus_touched == 0) || k.covering != 0) {
        return false;
    }

    if (open_goal(t, 25) && k.is_stone_10_13() && k.hits > 1) return true;
    if (open_goal(t, 26) && k.is_stone_20_23() && k.hits > 1) return true;
    // A group part at its last hit only falls to the group's own final blow; one with hits to
    // spare still serves the goals below (jelly, carpet, bears, collectables, fruit).
    if ((k.is_stone_10_13() || k.is_stone_20_23()) && k.hits < 2) return false;
    if (open_goal(t, 2) && k.jelly > 0) return true;
    if (k.symbol >= 0 && k.symbol <= 7 && open_goal(t, 3 + k.symbol)) return true;
    if (stone && k.hits > 0 && k.subtype == 30 && k.stone_color >= 0 && k.stone_color <= 7 &&
        open_goal(t, 3 + k.stone_color)) {
        return true;
    }

    // Fruit comes down through this cell: one stands above it in a column it can fall along, or
    // the cell holds one under moving oil, or a portal out of it leads to one.
    for (int fruit = 12; fruit <= 13; ++fruit) {
        if (!open_goal(t, fruit) || k.symbol < 0) continue;
        if (k.symbol == fruit && k.moveoil > 0) return true;
        for (int r = row + 1; r < row_count; ++r) {
            const TiloCell* up = of_cell(r, col);
            if (up->kind != 1 || up->wall_down) break;
            if (up->symbol == fruit) return true;
        }
        for (const CellPoint& p : k.portal_to) {
            const TiloCell* to = of_cell(p.row, p.col);
            if (to != nullptr && to->symbol == fruit) return true;
        }
    }

    const bool coloured = k.symbol >= 0 && k.symbol <= 7;
    if (open_goal(t, 14) && coloured && (k.tool == 1 || k.tool == 2)) return true;
    if (open_goal(t, 15) && coloured && k.tool == 4) return true;
    if (open_goal(t, 16) && k.symbol == 8 && k.tool == 5) return true;

    if (stone && k.hits > 0) {
        const struct { int subtype, goal; } stones[] = {{0, 23}, {1, 24}, {60, 35}, {50, 32}};
        for (const auto& s : stones) {
            if (k.subtype == s.subtype && open_goal(t, s.goal)) return true;
        }
    }
    if (k.symbol == 11 && k.move_hits > 0) {
        const struct { int type, goal; } movers[] = {{0, 27}, {2, 33}, {3, 34}};
        for (const auto& m : movers) {
            if (k.move_type == m.type && open_goal(t, m.goal)) return true;
        }
    }
    if (open_goal(t, 36) && k.is_bottle() && k.move_hits == 1) return true;
    if (open_goal(t, 28) && k.symbol == 10 && k.chocolate > 0) return true;
    if (open_goal(t, 29) && k.lock > 0) return true;
    if (open_goal(t, 30) && k.oil > 0) return true;
    if (carpet && open_goal(t, 37) && k.footcloth == 0) return true;
    if (k.collect >= 1 && k.collect <= 9 && open_goal(t, 37 + k.collect)) return true;
    if (k.bigstone_type >= 1 && k.bigstone_type <= 8 && open_goal(t, 46 + k.bigstone_type) &&
        ((kind != 14 && kind != 15) || k.bigstone_anchor == 1)) {
        return true;
    }
    if (open_goal(t, 31) && k.jelly > 0) {
        // Jelly outside every bear points at no anchor.
        const TiloCell* anchor = of_cell(k.bear_row, k.bear_col);
        if (anchor != nullptr && anchor->bear == 1) return true;
    }
    return false;
}

bool TiloScreen::is_at_fish_aims(int row, int col) const {
    const CellPoint p(row, col);
    return std::any_of(tool_needs.begin(), tool_needs.end(), [p](const ToolNeeding& n) {
        return is_fish_kind(n.doing) &&
               std::find(n.fish_aims.begin(), n.fish_aims.end(), p) != n.fish_aims.end();
    });
}

int TiloScreen::of_get_same_color_random(int row, int col) const {
    int colours[4];
    int n = 0;
    for (const CellPoint& p : CellPoint::get_around(row, col)) {
        const TiloCell* k = of_cell(p.row, p.col);
        if (k != nullptr && k->of_get_color() >= 0) colours[n++] = k->of_get_color();
    }
    if (n > 0) return colours[PRandom::below(n)];
    return PRandom::below(color_count);
}

std::vector<CellPoint> TiloScreen::of_get_same_aims(int color, CellPoint p1, CellPoint p2) const {
    std::vector<CellPoint> out;
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; c < column_count; ++c) {
            const TiloCell* k = of_cell(r, c);
            const CellPoint p(r, c);
            if (k->kind == 1 && k->symbol == color && p != p1 && p != p2) out.push_back(p);
        }
    }
    return out;
}
