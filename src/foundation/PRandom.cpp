/*
 * Forwards draws and seeds to the C library's generator, one shared state.
 */
#include "foundation/PRandom.h"

#include <cstdlib>

int PRandom::next() { return std::rand(); }

int PRandom::below(int n) {
    if (n <= 0) return 0;
    return next() % n;
}

void PRandom::seed(unsigned int value) { std::srand(value); }
