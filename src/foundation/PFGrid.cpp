// Grid helpers: distinct random indices and the converter of the other level format.

#include "foundation/PF.h"

#include "foundation/PRandom.h"

std::vector<int> PF::of_get_rand_postions(int n, int k) {
    std::vector<int> result;
    if (n <= 0 || k <= 0) return result;
    result.reserve(static_cast<size_t>(n < k ? n : k));
    if (n < k) {
        for (int i = 0; i < n; ++i) result.push_back(i);
        return result;
    }
    std::vector<int> pool;
    pool.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pool.push_back(i);
    while (static_cast<int>(result.size()) < k) {
        const int at = PRandom::below(static_cast<int>(pool.size()));
        result.push_back(pool[at]);
        pool.erase(pool.begin() + at);
    }
    return result;
}
