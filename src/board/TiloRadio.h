#pragma once
// One spawn-odds table of a level and the factory of the random cells it deals. Owned by the
// game manager until the next level starts.

#include <string>

class TiloRadio {
public:
    TiloRadio(const std::string& section_text, int color_count);
    ~TiloRadio();
};
