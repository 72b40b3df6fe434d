/*
 * Keeps one cell's costs and parent link for the search; of_set_parent adds the stored h to the
 * new g, so h must be filled in between of_reset and the first parent.
 */
#include "foundation/AStarNode.h"

#include <cmath>

AStarNode::AStarNode(int row_, int col_) : row(row_), col(col_) {}

void AStarNode::of_set_value(float f_value, float g_value, float h_value) {
    f = f_value;
    g = g_value;
    h = h_value;
}

void AStarNode::of_reset() {
    of_set_value(kUnset, kUnset, kUnset);
    state = kNotSeen;
    parent = nullptr;
}

void AStarNode::of_set_parent(AStarNode* node) {
    parent = node;
    g = of_cal_g_by_parent(node);
    f = g + h;
}

float AStarNode::of_cal_g_by_parent(const AStarNode* node) const {
    return node->g + std::hypot(x - node->x, y - node->y);
}
