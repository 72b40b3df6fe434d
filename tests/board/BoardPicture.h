#pragma once
// Level texts drawn as pictures for the board tests: one string per row, the top row first, one
// character per column.
//   '0'..'5' a tile of that colour     '.' an empty playable place     '#' no position (a hole)
//   'S' a plain stone with one hit     'C' chocolate with one layer    'B' a bug
//   'M' a moving stone                 'F' fruit 12                    'G' fruit 13
// Tools, layers and walls are then set on the cells by the test itself.

#include <string>
#include <vector>

#include "board/BoardText.h"

namespace board_picture {

inline std::string symbol_code(char ch) {
    switch (ch) {
        case '.':
        case '#':
            return "z";
        case 'S':
            return "901";
        case 'C':
            return "1001";
        case 'B':
            return "1120";
        case 'M':
            return "1101";
        case 'F':
            return "x";
        case 'G':
            return "y";
        default:
            return std::string(1, ch);
    }
}

// The level text of the picture, with `colours` colours and `extra` after the board section.
inline std::string level(const std::vector<std::string>& rows, int colours = 5,
                         const std::string& extra = "") {
    const int row_count = static_cast<int>(rows.size());
    const int column_count = row_count > 0 ? static_cast<int>(rows[0].size()) : 0;
    std::string map, symbols;
    for (const std::string& line : rows) {
        if (!map.empty()) {
            map += "\n";
            symbols += "\n";
        }
        for (size_t c = 0; c < line.size(); ++c) {
            map += line[c] == '#' ? '0' : '1';
            if (c > 0) symbols += ",";
            symbols += symbol_code(line[c]);
        }
    }
    using board_text::sec;
    return "[row_count]" + std::to_string(row_count) + "[row_count]\n[column_count]" +
           std::to_string(column_count) + "[column_count]\n[color_count]" +
           std::to_string(colours) + "[color_count]\n" +
           sec("screen", sec("map", map) + sec("symbol", symbols)) + extra;
}

}  // namespace board_picture
