/*
 * Checks the shortest path search on a grid where 1 marks a blocked cell and row 0 is the bottom
 * row. A search returns its nodes from the goal back to the start, both included, and an empty
 * list when there is no way. The grid kind given to the constructor decides which neighbours a
 * cell lists and where its centre lies. The order of the neighbours matters too, as it settles
 * which of several equally short paths is found.
 */
#include "foundation/AStar.h"

#include "testkit/TestKit.h"

#include <utility>
#include <vector>

namespace {

using Grid = std::vector<std::vector<int>>;
using Cells = std::vector<std::pair<int, int>>;

// Turns nodes into positions, so that results compare by place and in order instead of by pointer.
Cells cells_of(const std::vector<AStarNode*>& nodes) {
    Cells out;
    for (const AStarNode* n : nodes) out.emplace_back(n->row, n->col);
    return out;
}

// Rows written top first, as a grid looks on screen; row 0 of the result is the bottom one.
Grid bottom_up(Grid top_first) { return Grid(top_first.rbegin(), top_first.rend()); }

class AStarSearch : public tk::Fresh {};

// A straight or hexagonal step costs 100 and a diagonal one about 141.42, so two diagonals give
// 282.84. In the equal costs case (0, 1) comes before (1, 0) among the neighbours of the start,
// and the path goes through it.
TEST_F(AStarSearch, FindsTheShortestPathGoalFirst) {
    struct Case {
        const char* name;
        Grid grid;
        int type, r1, c1, r2, c2;
        Cells want;
        float goal_g;
    } cases[] = {
        {"open row, one node per cell",
         Grid(3, std::vector<int>(4, 0)),
         AStar::kSquare4,
         0,
         0,
         0,
         3,
         {{0, 3}, {0, 2}, {0, 1}, {0, 0}},
         300},
        {"around a wall",
         bottom_up({{0, 0, 0}, {1, 1, 0}, {0, 0, 0}}),
         AStar::kSquare4,
         0,
         0,
         2,
         0,
         {{2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}},
         600},
        {"equal costs: the earlier open node wins",
         Grid(2, std::vector<int>(2, 0)),
         AStar::kSquare4,
         0,
         0,
         1,
         1,
         {{1, 1}, {0, 1}, {0, 0}},
         200},
        {"eight neighbours cut the corner",
         Grid(3, std::vector<int>(3, 0)),
         AStar::kSquare8,
         0,
         0,
         2,
         2,
         {{2, 2}, {1, 1}, {0, 0}},
         282.84f},
        {"hexagonal grid steps onto the shifted row",
         Grid(3, std::vector<int>(3, 0)),
         AStar::kHexEven,
         0,
         0,
         2,
         1,
         {{2, 1}, {1, 1}, {0, 0}},
         200},
    };
    for (const auto& c : cases) {
        // The column count comes from the first row, so a case needs at least one row.
        AStar grid(static_cast<int>(c.grid.size()), static_cast<int>(c.grid[0].size()), c.grid,
                   c.type);
        const auto path = grid.of_find(c.r1, c.c1, c.r2, c.c2);
        EXPECT_EQ(cells_of(path), c.want) << c.name;
        // Stops the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(path.empty()) << c.name;
        EXPECT_NEAR(path.front()->g, c.goal_g, 0.05) << c.name;
    }
}

TEST_F(AStarSearch, UnreachableOrOutsideGivesNoPath) {
    const Grid walled = bottom_up({{0, 1, 0}, {1, 1, 0}, {0, 0, 0}});  // (2, 0) walled in
    AStar grid(3, 3, walled, AStar::kSquare4);
    // The goal is itself free, but its neighbours (1, 0) and (2, 1) are both blocked.
    EXPECT_TRUE(grid.of_find(0, 0, 2, 0).empty());
    EXPECT_TRUE(grid.of_find(0, 0, 1, 1).empty());  // blocked goal
    EXPECT_TRUE(grid.of_find(-1, 0, 0, 0).empty());
    EXPECT_TRUE(grid.of_find(0, 0, 0, 3).empty());
    // A start that is also the goal gives a path of that one cell, not an empty one.
    EXPECT_EQ(cells_of(grid.of_find(2, 2, 2, 2)), (Cells{{2, 2}}));
    // Freeing one wall opens the way; a later search starts afresh.
    grid.free(2, 1);
    // Seven cells: along the bottom row, up the right column, then back through the freed (2, 1).
    EXPECT_EQ(cells_of(grid.of_find(0, 0, 2, 0)).size(), 7u);
    grid.block(2, 1);
    // The path found a moment ago must not survive in the nodes.
    EXPECT_TRUE(grid.of_find(0, 0, 2, 0).empty());
}

TEST_F(AStarSearch, OutsidePositionsAreIgnoredAndGridSizesAreSafe) {
    AStar grid(2, 2, Grid{{1}}, AStar::kSquare4);  // the grid lists one cell only
    EXPECT_TRUE(grid.get(0, 0)->blocked);
    // Cells the given grid does not list are free.
    EXPECT_FALSE(grid.get(1, 1)->blocked);
    EXPECT_EQ(grid.get(2, 0), nullptr);
    EXPECT_EQ(grid.get(0, -1), nullptr);
    grid.block(5, 5);
    grid.free(-1, 0);
    EXPECT_FALSE(grid.is_valid(2, 2));
    AStar none(-3, 4, Grid{}, AStar::kSquare4);
    // A negative row count becomes 0, which leaves no cell to search.
    EXPECT_EQ(none.rows, 0);
    EXPECT_TRUE(none.of_find(0, 0, 0, 1).empty());
}

// The order is part of the check: right, left, up, down, then the diagonals. On hexagonal grids a
// shifted row has its extra neighbours on the right and an unshifted row on the left; those
// outside the grid are left out.
TEST_F(AStarSearch, NeighboursFollowTheGridKind) {
    struct Case {
        const char* name;
        int type, row, col;
        Cells want;
    } cases[] = {
        {"four, corner", AStar::kSquare4, 0, 0, {{0, 1}, {1, 0}}},
        {"four, middle", AStar::kSquare4, 1, 1, {{1, 2}, {1, 0}, {2, 1}, {0, 1}}},
        {"eight, middle",
         AStar::kSquare8,
         1,
         1,
         {{1, 2}, {1, 0}, {2, 1}, {0, 1}, {0, 0}, {0, 2}, {2, 2}, {2, 0}}},
        {"hex even-shifted, even row", AStar::kHexEven, 0, 0, {{0, 1}, {1, 0}, {1, 1}}},
        {"hex even-shifted, odd row",
         AStar::kHexEven,
         1,
         1,
         {{1, 2}, {1, 0}, {2, 1}, {0, 1}, {2, 0}, {0, 0}}},
        {"hex odd-shifted, odd row",
         AStar::kHexOdd,
         1,
         1,
         {{1, 2}, {1, 0}, {2, 1}, {0, 1}, {2, 2}, {0, 2}}},
        {"hex odd-shifted, even row", AStar::kHexOdd, 2, 1, {{2, 2}, {2, 0}, {1, 1}, {1, 0}}},
    };
    for (const auto& c : cases) {
        AStar grid(3, 3, Grid(3, std::vector<int>(3, 0)), c.type);
        EXPECT_EQ(cells_of(grid.get(c.row, c.col)->around), c.want) << c.name;
    }
}

// Cells are 100 wide with centres 50 in. On the square grid x follows the row and y the column, so
// (1, 2) gives 150 and 250. On hexagonal grids x follows the column, and a shifted row adds 50: 50
// + 100 + 50 = 200.
TEST_F(AStarSearch, CentresFollowTheGridKind) {
    const Grid open(3, std::vector<int>(3, 0));
    AStar square(3, 3, open, AStar::kSquare4);
    EXPECT_FLOAT_EQ(square.get(1, 2)->x, 150);
    EXPECT_FLOAT_EQ(square.get(1, 2)->y, 250);
    AStar even(3, 3, open, AStar::kHexEven);
    EXPECT_FLOAT_EQ(even.get(0, 1)->x, 200);  // shifted row
    EXPECT_FLOAT_EQ(even.get(0, 1)->y, 50);
    EXPECT_FLOAT_EQ(even.get(1, 1)->x, 150);
    // Hexagonal rows lie 100 * sqrt(3) / 2, about 86.6, apart, so row 1 is at 50 + 86.6.
    EXPECT_FLOAT_EQ(even.get(1, 1)->y, 136.6f);
    AStar odd(3, 3, open, AStar::kHexOdd);
    EXPECT_FLOAT_EQ(odd.get(0, 1)->x, 150);
    // With the odd kind row 1 is the shifted one, so the x values of the two rows swap.
    EXPECT_FLOAT_EQ(odd.get(1, 1)->x, 200);
}

}  // namespace
