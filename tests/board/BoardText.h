#pragma once
// Small builders of level texts for the board tests: a header, a board section made of named
// sections, and a full map.

#include <string>

namespace board_text {

// "[name]" LF body LF "[name]" LF: one tagged section written the way level files write them.
inline std::string sec(const std::string& name, const std::string& body) {
    return "[" + name + "]\n" + body + "\n[" + name + "]\n";
}

// rows lines of cols copies of ch.
inline std::string grid(int rows, int cols, char ch) {
    std::string out;
    for (int r = 0; r < rows; ++r) {
        if (r > 0) out += "\n";
        out += std::string(static_cast<size_t>(cols), ch);
    }
    return out;
}

// A level text with the given size and colours and a board section that holds a full map
// followed by the given sections; extra goes after the board section.
inline std::string level(int rows, int cols, const std::string& screen,
                         const std::string& extra = "", int colours = 5) {
    return "[row_count]" + std::to_string(rows) + "[row_count]\n[column_count]" +
           std::to_string(cols) + "[column_count]\n[color_count]" + std::to_string(colours) +
           "[color_count]\n" + sec("screen", sec("map", grid(rows, cols, '1')) + screen) + extra;
}

}  // namespace board_text
