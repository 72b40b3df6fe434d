#include "foundation/PF.h"

#include "foundation/PRandom.h"
#include "testkit/TestKit.h"

#include <algorithm>
#include <vector>

namespace {

class PFGrid : public tk::Fresh {};

TEST_F(PFGrid, RandPositionsEdgeCases) {
    using V = std::vector<int>;
    EXPECT_EQ(PF::of_get_rand_postions(5, 0), V{});
    EXPECT_EQ(PF::of_get_rand_postions(0, 3), V{});
    EXPECT_EQ(PF::of_get_rand_postions(-2, 3), V{});
    EXPECT_EQ(PF::of_get_rand_postions(4, -1), V{});
    EXPECT_EQ(PF::of_get_rand_postions(3, 5), (V{0, 1, 2}));
}

TEST_F(PFGrid, RandPositionsArePermutationDrawnFromThePool) {
    for (int n : {1, 2, 9, 30}) {
        std::vector<int> got = PF::of_get_rand_postions(n, n);
        std::sort(got.begin(), got.end());
        std::vector<int> all(n);
        for (int i = 0; i < n; ++i) all[i] = i;
        EXPECT_EQ(got, all) << n;
    }
    // Each pick is the pool entry at rand() modulo the pool size, the pool kept in order.
    PRandom::seed(77);
    const std::vector<int> got = PF::of_get_rand_postions(9, 4);
    PRandom::seed(77);
    std::vector<int> pool = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> want;
    for (int i = 0; i < 4; ++i) {
        const int at = std::rand() % static_cast<int>(pool.size());
        want.push_back(pool[at]);
        pool.erase(pool.begin() + at);
    }
    EXPECT_EQ(got, want);
}

}  // namespace
