/*
 * Checks the flood fill that collects the cells of equal value joined to a start cell through
 * their sides. Each call yields three results that must agree: the returned count, the list of
 * points in walk order, and a matrix of marks. Matrices are indexed from the bottom row, and a
 * point carries its row in x and its column in y.
 */
#include "foundation/PR.h"

#include "testkit/TestKit.h"

#include <utility>
#include <vector>

namespace {

using IntMatrix = std::vector<std::vector<int>>;
using Cells = std::vector<std::pair<int, int>>;

// Rows written top first, as a grid looks on screen; row 0 of the result is the bottom one.
IntMatrix bottom_up(IntMatrix top_first) { return IntMatrix(top_first.rbegin(), top_first.rend()); }

// Row and column are stored as floats in the points, so they are cast back to int for exact
// comparison.
Cells cells_of(const std::vector<PRPoint>& points) {
    Cells out;
    for (const auto& p : points) out.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    return out;
}

class PRArea : public tk::Fresh {};

// The walk is depth first, and sideways steps come before going up. In the 3 x 3 square it runs
// right along row 0, steps up at column 2, runs left along row 1, and so on, which gives the
// snake.
TEST_F(PRArea, ListsTheRegionInWalkOrder) {
    struct Case {
        const char* name;
        IntMatrix values;  // bottom row first
        long row, col;
        Cells want;
    } cases[] = {
        {"right before left", {{5, 5, 5}}, 0, 1, {{0, 1}, {0, 2}, {0, 0}}},
        {"up before down", {{5}, {5}, {5}}, 1, 0, {{1, 0}, {2, 0}, {0, 0}}},
        {"full square walks as a snake",
         {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
         0,
         0,
         {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        {"U joined only through the bottom",
         bottom_up({{1, 0, 1}, {1, 0, 1}, {1, 1, 1}}),
         2,
         0,
         {{2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"lone cell", {{4, 2}, {2, 4}}, 0, 0, {{0, 0}}},
    };
    for (const auto& c : cases) {
        const long rows = static_cast<long>(c.values.size());
        const long cols = static_cast<long>(c.values[0].size());
        IntMatrix marks;
        std::vector<PRPoint> points{{9, 9}};  // emptied first
        const long n = PR::of_find_area(c.values, c.row, c.col, marks, rows, cols, points);
        EXPECT_EQ(n, static_cast<long>(c.want.size())) << c.name;
        EXPECT_EQ(cells_of(points), c.want) << c.name;
    }
}

TEST_F(PRArea, MarksReachedDifferentAndUnreachedEqualCells) {
    const IntMatrix values = {{4, 2}, {2, 4}};  // diagonal 4s never join
    IntMatrix marks = {{7, 7}, {7, 7}};
    std::vector<PRPoint> points;
    EXPECT_EQ(PR::of_find_area(values, 0, 0, marks, 2, 2, points), 1);
    // Old marks are cleared first. Then 2 means part of the region, 3 a different cell touched by
    // the walk, and 0 never reached, like the other 4 at (1, 1).
    EXPECT_EQ(marks, (IntMatrix{{2, 3}, {3, 0}}));
}

TEST_F(PRArea, StartOutsideChangesNothing) {
    const IntMatrix values = {{1, 1}, {1, 1}};
    const std::pair<long, long> starts[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}};
    for (const auto& [r, c] : starts) {
        IntMatrix marks = {{7, 7}, {7, 7}};
        std::vector<PRPoint> points{{9, 9}};
        // The start is checked before anything is written, so even the old marks and points
        // survive.
        EXPECT_EQ(PR::of_find_area(values, r, c, marks, 2, 2, points), 0) << r << "," << c;
        EXPECT_EQ(marks, (IntMatrix{{7, 7}, {7, 7}})) << r << "," << c;
        EXPECT_EQ(points.size(), 1u) << r << "," << c;
    }
}

TEST_F(PRArea, SizesBeyondTheValuesAreSafe) {
    // The range is larger than the value matrix (one row short, one row ragged): missing cells
    // count as different and the marks grow to the range.
    const IntMatrix values = {{1, 1, 1}, {1}};
    IntMatrix marks;
    std::vector<PRPoint> points;
    EXPECT_EQ(PR::of_find_area(values, 1, 0, marks, 3, 3, points), 4);
    // The region is (1,0), (0,0), (0,1) and (0,2). Cells (2,1) and (2,2) touch none of these, yet
    // read 3: cells missing from the values are marked whether or not the walk reaches them.
    EXPECT_EQ(marks, (IntMatrix{{2, 2, 2}, {2, 3, 3}, {3, 3, 3}}));
    // A start inside the range but outside the values finds nothing.
    EXPECT_EQ(PR::of_find_area(values, 1, 2, marks, 3, 3, points), 0);
}

TEST_F(PRArea, LargeUniformRegionIsFoundWhole) {
    const long n = 120;
    const IntMatrix values(n, std::vector<int>(n, 3));
    IntMatrix marks;
    std::vector<PRPoint> points;
    // The walk starts in the middle and must list each of the 120 x 120 = 14400 cells exactly
    // once.
    EXPECT_EQ(PR::of_find_area(values, n / 2, n / 2, marks, n, n, points), n * n);
    EXPECT_EQ(static_cast<long>(points.size()), n * n);
}

// Unrelated to PRPoint, so the test compiles only while of_find_area accepts other point types.
struct OtherPoint {
    float x, y;
};

TEST_F(PRArea, FillsAnyTwoFloatPointType) {
    const IntMatrix values = {{1, 1}};
    IntMatrix marks;
    std::vector<OtherPoint> points;
    EXPECT_EQ(PR::of_find_area(values, 0, 0, marks, 1, 2, points), 2);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, 0.0f);
    EXPECT_EQ(points[1].y, 1.0f);
}

}  // namespace
