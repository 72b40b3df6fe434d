#pragma once
// One cell of the path finder's grid (AStar owns every node): its place, its search costs and
// state, its neighbours and its parent on the best path found so far.

#include <vector>

class AStarNode {
public:
    // Cost value meaning "not worked out yet".
    static constexpr float kUnset = 99999.0f;
    // Search states.
    static constexpr int kNotSeen = 0;
    static constexpr int kOpen = 1;
    static constexpr int kClosed = 2;

    AStarNode(int row, int col);

    // Sets the three costs at once.
    void of_set_value(float f_value, float g_value, float h_value);
    // Back to the state before a search: costs unset, not seen, no parent (blocked is kept).
    void of_reset();
    // Takes node as parent: g becomes of_cal_g_by_parent(node), f = g + h.
    void of_set_parent(AStarNode* node);
    // node's g plus the straight distance between the two centres.
    float of_cal_g_by_parent(const AStarNode* node) const;

    int row;
    int col;
    float f = kUnset;  // total estimate, g + h
    float g = kUnset;  // cost from the start
    float h = kUnset;  // estimate to the goal
    bool blocked = false;
    float x = 0;  // centre in the grid's plane
    float y = 0;
    int state = kNotSeen;
    std::vector<AStarNode*> around;  // neighbours, built once with the grid
    AStarNode* parent = nullptr;
};
