#pragma once
// A shortest-path finder on a rectangular or hexagonal grid of cells, some of them blocked. The
// grid owns its nodes; a path found is a list of those nodes, valid while the grid lives.

#include "foundation/AStarNode.h"

#include <memory>
#include <vector>

class AStar {
public:
    // Grid kinds.
    static constexpr int kSquare4 = 0;  // four neighbours
    static constexpr int kSquare8 = 1;  // eight neighbours
    static constexpr int kHexEven = 2;  // hexagonal, even rows shifted by half a cell
    static constexpr int kHexOdd = 3;   // hexagonal, odd rows shifted by half a cell
    static constexpr float kCellSize = 100.0f;
    static constexpr float kHexRowStep = 86.6f;

    // grid[row][col] non-zero marks a blocked cell; cells the grid lacks are free. Negative sizes
    // count as 0; an unknown type is the four-neighbour square grid.
    AStar(int rows, int cols, const std::vector<std::vector<int>>& grid, int type);
    AStar(const AStar&) = delete;
    AStar& operator=(const AStar&) = delete;

    // The cheapest path from (row1, col1) to (row2, col2): goal first, start last. A cell to
    // itself gives that cell alone; a position outside the grid or a goal that cannot be reached
    // (blocked or walled in) gives an empty path.
    std::vector<AStarNode*> of_find(int row1, int col1, int row2, int col2);

    // Blocks or frees a cell; positions outside the grid are ignored.
    void block(int row, int col);
    void free(int row, int col);
    // The node of a cell, or null outside the grid.
    AStarNode* get(int row, int col) const;
    bool is_valid(int row, int col) const;

    // Single steps of the search.
    // Gives every node its estimate h towards goal, by the grid kind's distance.
    void of_cal_h(const AStarNode* goal);
    // Places every node's centre.
    void of_set_position();
    // Builds every node's neighbour list.
    void of_set_around();
    // The open node with the least f, the earliest among equals; null when none is open.
    AStarNode* of_get_min_f() const;

    int type;
    int rows;
    int cols;
    float cell_size = kCellSize;
    float hex_row_step = kHexRowStep;
    std::vector<std::vector<std::unique_ptr<AStarNode>>> nodes;

private:
    std::vector<AStarNode*> open_;
};
