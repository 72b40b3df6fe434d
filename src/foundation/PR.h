#pragma once
// The area finder: the four-connected region of equal values around one cell of a matrix. Match
// detection measures the size of a run's region with it.

#include <vector>

// One reached cell of an area: x is the row, y the column.
struct PRPoint {
    float x = 0;
    float y = 0;
};

class PR {
public:
    // Finds the four-connected region of cells whose value equals the start cell's, within the
    // rows x columns range of values. marks is overwritten over that range (grown to it when
    // smaller): 0 for an equal value, 3 for a different one (also for cells values lacks), then 2
    // for every reached cell. points is emptied and receives the cells in the order reached, the
    // start cell first; the walk is depth first and goes right before left, up before down.
    // Returns the number of cells; 0, with nothing changed, when the start lies outside the range
    // or outside values.
    static long of_find_area(const std::vector<std::vector<int>>& values, long row, long col,
                             std::vector<std::vector<int>>& marks, long rows, long columns,
                             std::vector<PRPoint>& points);

    // The same with any point type built from {x, y} floats (the engine's 2D vector, for one).
    template <typename Point>
    static long of_find_area(const std::vector<std::vector<int>>& values, long row, long col,
                             std::vector<std::vector<int>>& marks, long rows, long columns,
                             std::vector<Point>& points) {
        std::vector<PRPoint> found;
        const long count = of_find_area(values, row, col, marks, rows, columns, found);
        if (count == 0) return 0;
        points.clear();
        points.reserve(found.size());
        for (const PRPoint& p : found) points.push_back(Point{p.x, p.y});
        return count;
    }
};
