/*
 * Finds the cheapest path over a grid of nodes with A*. The constructor creates the nodes, places
 * their centres and links neighbours once; each of_find then resets the search fields, fills in h
 * for the goal and moves nodes from not seen to open to closed. Step costs and estimates both come
 * from the centres, so positions must be set before a search. Costs, states and parents live in
 * the shared nodes, so a new search between two different cells overwrites those of the last one.
 */
#include "foundation/AStar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

AStar::AStar(int rows_, int cols_, const std::vector<std::vector<int>>& grid, int type_)
    : type(type_ >= kSquare4 && type_ <= kHexOdd ? type_ : kSquare4),
      rows(std::max(rows_, 0)),
      cols(std::max(cols_, 0)) {
    nodes.resize(rows);
    for (int r = 0; r < rows; ++r) {
        nodes[r].reserve(cols);
        for (int c = 0; c < cols; ++c) {
            // Nodes are held by pointer, so the addresses kept in around, parent and open_ stay
            // good wherever the vectors store them.
            nodes[r].push_back(std::make_unique<AStarNode>(r, c));
            // The grid may be short or ragged, so row and column are tested before it is read.
            const bool in_grid =
                static_cast<size_t>(r) < grid.size() && static_cast<size_t>(c) < grid[r].size();
            nodes[r][c]->blocked = in_grid && grid[r][c] != 0;
        }
    }
    // Runs after all nodes exist, because of_set_around links a node to later rows too. A later
    // change of cell_size or hex_row_step reaches the centres only through another
    // of_set_position.
    of_set_position();
    of_set_around();
}

bool AStar::is_valid(int row, int col) const {
    return row >= 0 && col >= 0 && row < rows && col < cols;
}

AStarNode* AStar::get(int row, int col) const {
    return is_valid(row, col) ? nodes[row][col].get() : nullptr;
}

void AStar::block(int row, int col) {
    if (AStarNode* node = get(row, col)) node->blocked = true;
}

void AStar::free(int row, int col) {
    if (AStarNode* node = get(row, col)) node->blocked = false;
}

void AStar::of_set_position() {
    for (auto& line : nodes) {
        for (auto& node : line) {
            if (type == kHexEven || type == kHexOdd) {
                // True for even rows on kHexEven and for odd rows on kHexOdd. With the default
                // sizes a diagonal hex step is 50 across and 86.6 down, about 100, so it costs
                // nearly the same as a sideways step.
                const bool shifted = (type == kHexEven) == (node->row % 2 == 0);
                node->x = (node->col + 0.5f) * cell_size + (shifted ? cell_size / 2 : 0.0f);
                node->y = cell_size / 2 + hex_row_step * node->row;
            } else {
                node->x = (node->row + 0.5f) * cell_size;
                node->y = (node->col + 0.5f) * cell_size;
            }
        }
    }
}

// Blocked neighbours are listed as well, since of_find tests blocked during the search; block and
// free therefore need no rebuild.
void AStar::of_set_around() {
    struct Step {
        int dr, dc;
    };
    // On hexagonal grids the two steps along dr already give one neighbour in the row above and
    // one below; the extra pair adds the other two. On kHexEven, cell (2, 3) touches columns 3 and
    // 4 of rows 1 and 3.
    static const Step kSides[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    static const Step kDiagonals[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    static const Step kHexLeft[] = {{1, -1}, {-1, -1}};
    static const Step kHexRight[] = {{1, 1}, {-1, 1}};
    for (auto& line : nodes) {
        for (auto& node : line) {
            std::vector<Step> steps(std::begin(kSides), std::end(kSides));
            const bool odd = node->row % 2 != 0;
            if (type == kSquare8) {
                steps.insert(steps.end(), std::begin(kDiagonals), std::end(kDiagonals));
            } else if (type == kHexEven) {
                // Even rows lie half a cell to the right: their diagonal neighbours too.
                const Step* extra = odd ? kHexLeft : kHexRight;
                steps.insert(steps.end(), extra, extra + 2);
            } else if (type == kHexOdd) {
                const Step* extra = odd ? kHexRight : kHexLeft;
                steps.insert(steps.end(), extra, extra + 2);
            }
            node->around.clear();
            for (const Step& s : steps) {
                if (AStarNode* next = get(node->row + s.dr, node->col + s.dc))
                    node->around.push_back(next);
            }
        }
    }
}

// The estimate must not exceed the real remaining cost, because of_find never reopens a closed
// node. For dx 300 and dy 100 it is 400 on kSquare4 and 200 + 141.4 = 341.4 on kSquare8; hexagonal
// grids take the straight line. goal must not be null.
void AStar::of_cal_h(const AStarNode* goal) {
    for (auto& line : nodes) {
        for (auto& node : line) {
            const float dx = std::fabs(node->x - goal->x);
            const float dy = std::fabs(node->y - goal->y);
            if (type == kSquare4) {
                node->h = dx + dy;
            } else if (type == kSquare8) {
                const float lo = std::min(dx, dy);
                const float hi = std::max(dx, dy);
                node->h = hi - lo + lo * std::sqrt(2.0f);
            } else {
                node->h = std::hypot(dx, dy);
            }
        }
    }
}

AStarNode* AStar::of_get_min_f() const {
    AStarNode* best = nullptr;
    for (AStarNode* node : open_) {
        if (best == nullptr || node->f < best->f) best = node;
    }
    return best;
}

std::vector<AStarNode*> AStar::of_find(int row1, int col1, int row2, int col2) {
    std::vector<AStarNode*> path;
    AStarNode* start = get(row1, col1);
    AStarNode* goal = get(row2, col2);
    if (start == nullptr || goal == nullptr) return path;
    // Answered before the search, where a start without a parent would look like an unreachable
    // goal.
    if (start == goal) {
        path.push_back(start);
        return path;
    }

    for (auto& line : nodes)
        for (auto& node : line) node->of_reset();
    // Has to follow the reset, which wipes h, and precede of_set_parent, which adds h into f.
    of_cal_h(goal);
    start->of_set_value(0, 0, 0);
    start->state = AStarNode::kOpen;
    open_.assign(1, start);

    while (!open_.empty()) {
        AStarNode* current = of_get_min_f();
        // Erasing keeps the order of the rest, on which the choice among equal f values depends.
        open_.erase(std::find(open_.begin(), open_.end(), current));
        current->state = AStarNode::kClosed;
        // The search ends when the goal is taken from the open list, not when first seen, so a
        // cheaper way in can still replace its parent.
        if (current == goal) break;
        for (AStarNode* next : current->around) {
            // Only entering a cell tests blocked, so a path may start on a blocked cell.
            if (next->state == AStarNode::kClosed || next->blocked) continue;
            if (next->state == AStarNode::kNotSeen) {
                next->of_set_parent(current);
                next->state = AStarNode::kOpen;
                open_.push_back(next);
            } else if (next->g > next->of_cal_g_by_parent(current)) {
                // A cheaper way to an open node lowers g and f in place; of_get_min_f scans the
                // whole list, so nothing needs reordering.
                next->of_set_parent(current);
            }
        }
    }
    open_.clear();

    // The start is closed first and never gets a parent, so the walk back ends there.
    if (goal->parent == nullptr) return path;
    for (AStarNode* node = goal; node != nullptr; node = node->parent) path.push_back(node);
    return path;
}
