/*
 * Turns a level's state into text for the console, without changing it. A cell becomes a short
 * token made of its content, its tool and its layers, in that order. board_picture collects the
 * tokens, pads them to one width and prints the rows from the top down. print_level puts the
 * level's setup above that picture and print_play puts the progress of the attempt there; both
 * name their targets through goal_name. The legend is written by hand, so a changed letter must be
 * changed there as well.
 */
#include "LevelPrint.h"

#include "board/TiloCell.h"
#include "board/TiloScreen.h"
#include "board/TiloTarget.h"
#include "manager/TiloManager.h"
#include "manager/TiloStage.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace plat {
namespace {

// One layer is shown by its letter alone and more by letter and number: jelly 1 prints "j", jelly
// 3 prints "j3".
std::string count(int n) { return n > 1 ? std::to_string(n) : std::string(); }

// Stones and chocolate in capitals, things that fall in lower case, colours as digits.
std::string content(const TiloCell& c) {
    switch (c.symbol) {
        case -1:
            return ".";
        case 8:
            return "*";
        case 9: {
            // The subtype picks the letter; pies and groups take a range of four values each.
            // Subtype 12 with 2 hits left prints "P2", and an unknown subtype prints "?" with its
            // hits.
            const int s = c.subtype;
            std::string letter = "?";
            if (s == 0) letter = "S";
            if (s == 1) letter = "O";
            if (s >= 10 && s <= 13) letter = "P";
            if (s >= 20 && s <= 23) letter = "G";
            if (s == 30) letter = "T";
            if (s == 40) letter = "C";
            if (s == 50) letter = "Y";
            if (s == 60) letter = "H";
            if (s == 70) letter = "M";
            if (s == 80) letter = "V";
            if (s == 90) letter = "L";
            if (s == 100) letter = "B";
            // A covering and a big stone count as one block: the count left stands on the
            // lower-left cell, the other cells show the letter alone.
            if (s == 80)
                return c.covering_anchor ? letter + std::to_string(c.covering_need) : letter;
            if (s == 100)
                return c.bigstone_anchor ? letter + std::to_string(c.bigstone_hits) : letter;
            return letter + std::to_string(c.hits);
        }
        case 10:
            return "K" + std::to_string(c.chocolate);
        case 11: {
            static const char* const kinds[] = {"m", "u", "s", "h", "b"};
            // The range check protects the table lookup. A bottle (4) has no hits to show, so type
            // 2 with 1 hit prints "s1" but a bottle just "b".
            const std::string kind =
                (c.move_type >= 0 && c.move_type <= 4) ? kinds[c.move_type] : "?";
            return kind + (c.move_type == 4 ? std::string() : std::to_string(c.move_hits));
        }
        case 12:
            return "f";
        case 13:
            return "g";
        default:
            // Colours end up here as their own number, and so does any symbol without a case
            // above, which keeps an unknown one visible.
            return std::to_string(c.symbol);
    }
}

std::string tool(const TiloCell& c) {
    // At most one tool is shown, right after the content: colour 3 with a row tool prints "3-".
    // Values without a case add nothing, and only the timer bomb carries a number, as in "!7".
    switch (c.tool) {
        case 1:
            return "-";
        case 2:
            return "|";
        case 4:
            return "+";
        case 5:
            return "@";
        case 6:
            return ">";
        case 7:
            return "o";
        case 8:
            return "t";
        case 9:
            return "n";
        case 10:
            return "!" + std::to_string(c.timer);
        case 11:
            return "e";
        case 12:
            return "l";
        default:
            return "";
    }
}

std::string layers(const TiloCell& c) {
    std::string out;
    // Colour 0 is a real colour, so "no second colour" is a negative value here, while the other
    // layers are absent at 0. Second colour 0, jelly 2 and one lock print "/0j2k".
    if (c.color2 >= 0) out += "/" + std::to_string(c.color2);
    if (c.jelly > 0) out += "j" + count(c.jelly);
    if (c.footcloth > 0) out += "c";
    if (c.bear > 0) out += "J";
    if (c.lock > 0) out += "k" + count(c.lock);
    // A lower-case o is oil here but a wheel when it comes from tool(), which prints before the
    // layers.
    if (c.oil > 0) out += "o" + count(c.oil);
    if (c.moveoil > 0) out += "=" + count(c.moveoil);
    // A wind that has just moved on or been blown off leaves its place marked for the rest of
    // the move: the board picture tells it from a standing wind.
    if (c.wind == 2) out += "w";
    if (c.wind == 1) out += "x";
    if (c.coin > 0) out += "$" + count(c.coin);
    // The collectable's number is written even when it is 1, unlike the layer counts, which leave
    // out a 1.
    if (c.collect > 0) out += "i" + std::to_string(c.collect);
    if (c.covering > 0) out += "v";
    if (c.generator) out += "^";
    if (c.exit) out += "_";
    if (c.road) out += "r";
    // The four sides share one mark, so the picture shows that a cell has a bar but not on which
    // side.
    if (c.wall_up || c.wall_down || c.wall_left || c.wall_right) out += "%";
    if (c.portal_source) out += "(";
    if (c.portal_target) out += ")";
    return out;
}

std::string goal_name(int index) {
    static const char* const names[] = {
        "",
        "score",
        "jelly",
        "colour 0",
        "colour 1",
        "colour 2",
        "colour 3",
        "colour 4",
        "colour 5",
        "colour 6",
        "colour 7",
        "",
        "fruit f",
        "fruit g",
        "line tools",
        "bombs",
        "colour bombs",
        "line+line",
        "bomb+bomb",
        "bomb+line",
        "colour bomb pairs",
        "colour bomb+line",
        "colour bomb+bomb",
        "plain stones",
        "oil stones",
        "pie groups",
        "stone groups",
        "moving stones",
        "chocolate",
        "locks",
        "oil",
        "jelly bears",
        "firefly hits",
        "static moving stones",
        "hard moving stones",
        "hard stones",
        "bottles",
        "carpet",
    };
    // The bounds must match the table, whose last entry is 37. Past it the numbers restart for
    // each group: 38 is collectable 1, 46 is collectable 9, 47 is big stone type 1 and 54 is type
    // 8. Anything else prints as "goal" with its index.
    if (index >= 1 && index <= 37) return names[index];
    if (index >= 38 && index <= 46) return "collectables " + std::to_string(index - 37);
    if (index >= 47 && index <= 54) return "big stone hits, type " + std::to_string(index - 46);
    return "goal " + std::to_string(index);
}

}  // namespace

std::string cell_token(const TiloCell& c) {
    // A cell of any other kind is a hole. Its empty token is padded to blanks by board_picture, so
    // the columns stay aligned.
    if (c.kind != 1) return "";
    return content(c) + tool(c) + layers(c);
}

std::string level_legend() {
    return "legend: 0-5 colour, * colourless carrier, . empty, blank hole;\n"
           "  stones S plain, O oil, P pie, G group, T factory, C charge, Y firefly, H hard,\n"
           "  M mushroom, V covering, L lotus, B big stone, K chocolate (layers); a covering's\n"
           "  count and a big stone's hits on its lower-left cell;\n"
           "  falling m moving stone, u bug, s static, h hard (with hits), b bottle, f g fruit;\n"
           "  tools - row, | column, + bomb, @ colour bomb, > fish, o wheel, t +5 s, n +5 moves,\n"
           "  !N timer bomb, e egg, l luck;\n"
           "  layers /N second colour, jN jelly, c carpet, J bear, kN lock, oN oil, =N moving "
           "oil,\n"
           "  w wind, x a wind just gone (moved on or blown off), $N coin, iN collectable,\n"
           "  v covered, ^ generator, _ exit, r road, % bar,\n"
           "  ( ) portal entry and exit\n";
}

std::string print_level(const TiloManager& m) {
    std::ostringstream out;
    if (!m.screen || !m.target) return "no level is set up\n";
    const TiloScreen& board = *m.screen;

    std::string file;
    if (m.stage) {
        // Levels count from 1 and stage points from 0, so level 5 reads point 4. Without a point
        // the file name stays empty.
        if (const TiloStagePoint* p = m.stage->of_point(m.current_level - 1)) file = p->file_name;
    }
    out << "level " << m.current_level << " (" << file << ", mode " << m.mode_id
        << "): " << board.row_count << " x " << board.column_count << ", " << board.color_count
        << " colours\n";
    // A moves total of at least 1 marks a level played by moves; otherwise it is played against
    // time. print_play makes the same choice.
    if (m.moves_total >= 1) {
        out << "moves " << m.moves_left;
        if (m.moves_left != m.moves_total) out << " (of " << m.moves_total << ")";
        out << "\n";
    } else {
        out << "time " << m.time_left << " s\n";
    }
    if (m.ease_divisor >= 1) out << "eased: repeat 1 in " << m.ease_divisor << "\n";

    out << "targets:";
    const char* sep = " ";
    for (const auto& t : m.target->target_list) {
        // Each listed goal points into the target's goal array, so the pointer difference is its
        // index: goal + 28 is named "chocolate". A goal stored anywhere else would make this
        // subtraction invalid.
        const int index = static_cast<int>(t->goal - m.target->goal);
        out << sep << goal_name(index) << " " << *t->goal;
        sep = ", ";
    }
    out << "\n";
    out << "stars: " << m.target->star_score[1] << " " << m.target->star_score[2] << " "
        << m.target->star_score[3] << "\n";

    out << board_picture(board);
    return out.str();
}

std::string print_play(const TiloManager& m) {
    std::ostringstream out;
    if (!m.screen || !m.target) return "no level is set up\n";
    const TiloTarget& t = *m.target;
    out << "level " << m.current_level << ": ";
    if (m.moves_total >= 1) {
        out << "moves " << m.moves_left << " (" << m.moves_used << " used)";
    } else {
        out << "time " << m.time_left << " s (" << m.time_used << " used)";
    }
    // Index 1 is the score, as in goal_name, and the star scores also start at index 1.
    out << ", score " << t.progress[1] << ", stars " << t.stars << " (at " << t.star_score[1] << " "
        << t.star_score[2] << " " << t.star_score[3] << ")\n";
    out << "targets:";
    const char* sep = " ";
    for (const auto& target : t.target_list) {
        const int index = static_cast<int>(target->goal - t.goal);
        out << sep << goal_name(index) << " " << *target->progress << "/" << *target->goal;
        sep = ", ";
    }
    if (t.target_list.empty()) out << " none";
    out << (t.is_passed() ? " (met)" : "") << "\n";
    out << board_picture(*m.screen);
    return out.str();
}

std::string board_picture(const TiloScreen& board) {
    std::ostringstream out;
    std::vector<std::vector<std::string>> tokens(static_cast<size_t>(board.row_count));
    // The width must be known before any row is printed, hence the two passes. Starting at 1 keeps
    // a column visible on a board made only of holes.
    size_t width = 1;
    for (int r = 0; r < board.row_count; ++r) {
        for (int c = 0; c < board.column_count; ++c) {
            // The cell is dereferenced untested, so of_cell must return one for every row and
            // column within the board's counts.
            tokens[static_cast<size_t>(r)].push_back(cell_token(*board.of_cell(r, c)));
            width = std::max(width, tokens[static_cast<size_t>(r)].back().size());
        }
    }
    out << "board, top row first:\n";
    // Row 0 is the bottom row, so counting down prints the board the way it is seen.
    for (int r = board.row_count - 1; r >= 0; --r) {
        // Row labels take two characters and a blank, " 5 " or "12 ", which the three blanks that
        // open the footer match.
        std::string line = (r < 10 ? " " : "") + std::to_string(r) + " ";
        for (const std::string& t : tokens[static_cast<size_t>(r)])
            line += " " + t + std::string(width - t.size(), ' ');
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << "\n";
    }
    std::string footer = "   ";
    for (int c = 0; c < board.column_count; ++c) {
        const std::string n = std::to_string(c);
        // The sizes are unsigned, so the comparison is needed: with width 1 and column 10, the
        // plain difference would wrap to a huge number of blanks.
        footer += " " + n + std::string(width > n.size() ? width - n.size() : 0, ' ');
    }
    while (!footer.empty() && footer.back() == ' ') footer.pop_back();
    out << footer << "\n";
    return out.str();
}

}  // namespace plat
