#pragma once
// The one seam every random draw of the game goes through: a thin wrapper over the C library's
// rand()/srand(), so a test that seeds it gets the same choices every run.

class PRandom {
public:
    // One draw of the C library's rand(): 0 .. RAND_MAX.
    static int next();
    // A draw modulo n; 0 (and draws nothing) when n <= 0, so callers never divide by zero.
    static int below(int n);
    // Seeds the C library's generator (the game seeds it once per run with the current time).
    static void seed(unsigned int value);
};
