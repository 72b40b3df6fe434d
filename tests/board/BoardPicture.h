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
#include "board/TiloScreen.h"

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

// The reasons queued on every record, drawn the same way: one field per cell, separated by
// blanks; '.' for none, else the reasons in queued order (10 and above as 'a', 'b', 'c').
inline std::string reasons(const TiloScreen& s) {
    std::string out;
    for (int r = s.row_count - 1; r >= 0; --r) {
        for (int c = 0; c < s.column_count; ++c) {
            std::string cell;
            for (int x : s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)].reasons) {
                cell += x < 10 ? static_cast<char>('0' + x) : static_cast<char>('a' + x - 10);
            }
            out += cell.empty() ? "." : cell;
            if (c + 1 < s.column_count) out += " ";
        }
        out += "\n";
    }
    return out;
}

}  // namespace board_picture
