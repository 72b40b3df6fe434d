#pragma once
// The goals and progress counters of one level attempt, read from the level text. Owned by the
// game manager until the next level starts.

#include <string>

class TiloTarget {
public:
    explicit TiloTarget(const std::string& level_text);
    ~TiloTarget();
};
