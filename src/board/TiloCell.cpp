/*
 * Holds the rules of one board square: what it may contain, what can move through it, how blows
 * wear its contents down and which picture shows them. of_format forces the fields into the ranges
 * and combinations the other methods rely on. Tile contents travel by of_copy_dynamic, while
 * walls, jelly and portals stay with the place. Damage enters at do_clear_layered, which plays a
 * record's reasons one by one through do_clear_by_reason and then wipes the marks of an emptied
 * cell.
 */
#include "board/TiloCell.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>
#include <string_view>

#include "foundation/PRandom.h"

namespace {

// Tests and writes only a value out of range: a cell is formatted whenever it is made or moved,
// and nearly all of its fields are in range already.
void clamp(int& v, int lo, int hi) {
    if (__builtin_expect(v < lo, 0)) {
        v = lo;
    } else if (__builtin_expect(v > hi, 0)) {
        v = hi;
    }
}

bool is_colour(int s) { return s >= 0 && s <= 7; }

// Writes "0" (no obstacle) only when the text is not "0" already: formatting every new tile and
// every falling one passes here, and almost all of them hold "0".
void set_no_obstacle(std::string& letter) {
    if (letter.size() != 1 || letter[0] != '0') letter = "0";
}

bool is_double_tap_tool(int t) { return t == 1 || t == 2 || t == 4 || t == 6; }

// Hits range of each stone kind, and whether the kind keeps its colour.
struct StoneRule {
    int lo_subtype, hi_subtype;
    int max_hits;
    bool keeps_colour;
};
// Ranges must not overlap, since of_format stops at the first row that fits. Subtype 21 with 9
// hits falls under 20 to 23, so it comes out with 6 hits and stone colour -1; subtype 0 with 9
// hits is cut to 5 and may keep its colour.
constexpr StoneRule kStoneRules[] = {
    {0, 0, 5, true},    {1, 1, 1, false},    {10, 13, 3, false},   {20, 23, 6, false},
    {30, 30, 4, true},  {40, 40, 201, true}, {50, 50, 200, false}, {60, 60, 5, false},
    {70, 70, 2, false}, {80, 80, 2, false},  {90, 90, 2, false},   {100, 100, 20, false},
};

// A picture's name: the head, the number and ".png", written into one buffer and made into the
// string in one go. Tile pictures are named so for every tile drawn: the heads are short, so the
// name fits the string's own storage and nothing is appended piece by piece.
std::string numbered_png(std::string_view head, int number) {
    constexpr std::string_view kExtension = ".png";
    char text[48];
    constexpr size_t kDigitsRoom = 12;  // the longest int, sign included
    // A head of more than 32 characters would not leave room for 12 digits and the 4 of the
    // extension in 48 bytes, so it goes through std::string instead. This test keeps the unchecked
    // copies below within the buffer.
    if (head.size() + kDigitsRoom + kExtension.size() > sizeof text) {
        std::string name(head);
        return name.append(std::to_string(number)).append(kExtension);
    }
    char* end = std::copy(head.begin(), head.end(), text);
    end = std::to_chars(end, end + kDigitsRoom, number).ptr;
    end = std::copy(kExtension.begin(), kExtension.end(), end);
    return std::string(text, static_cast<size_t>(end - text));
}

}  // namespace

std::unique_ptr<TiloCell> TiloCell::of_clone() const {
    auto c = std::make_unique<TiloCell>();
    of_copy_all(this, c.get());
    return c;
}

// Carries what travels with a tile from place to place. Kind, walls, jelly and generator settings
// belong to the place and are left out, so a new field must be added here if it should fall or
// swap with the tile. A null or identical pair is silently ignored.
void TiloCell::of_copy_dynamic(const TiloCell* from, TiloCell* to) {
    if (from == nullptr || to == nullptr || from == to) return;
    to->symbol = from->symbol;
    to->subtype = from->subtype;
    to->lotus_touched = from->lotus_touched;
    to->hits = from->hits;
    to->final_blow = from->final_blow;
    to->stone_color = from->stone_color;
    to->charge_tool = from->charge_tool;
    to->move_hits = from->move_hits;
    to->move_type = from->move_type;
    to->bottle_color = from->bottle_color;
    to->chocolate = from->chocolate;
    to->tool = from->tool;
    to->bomb_state = from->bomb_state;
    to->wheel_tool = from->wheel_tool;
    to->wheel_dir = from->wheel_dir;
    to->timer = from->timer;
    to->timer_fresh = from->timer_fresh;
    to->color2 = from->color2;
    to->lock = from->lock;
    to->oil = from->oil;
    to->coin = from->coin;
    to->wind = from->wind;
    to->moveoil = from->moveoil;
    to->havechocolate = from->havechocolate;
    to->havetool = from->havetool;
    if (to->haveobstacle != from->haveobstacle) to->haveobstacle = from->haveobstacle;
    to->collect = from->collect;
    to->bigstone_type = from->bigstone_type;
    to->bigstone_hits = from->bigstone_hits;
    to->bigstone_height = from->bigstone_height;
    to->bigstone_width = from->bigstone_width;
    to->bigstone_row = from->bigstone_row;
    to->bigstone_col = from->bigstone_col;
    to->bigstone_anchor = from->bigstone_anchor;
    to->can_clear = from->can_clear;
    to->second_blast = from->second_blast;
    to->activated = from->activated;
    to->combined = from->combined;
}

void TiloCell::of_copy_all(const TiloCell* from, TiloCell* to) {
    if (from == nullptr || to == nullptr || from == to) return;
    // Keep what a copy must not carry (the place's portal links, coverings and falling flag),
    // copy everything, then put those back.
    std::vector<CellPoint> keep_to = std::move(to->portal_to);
    std::vector<CellPoint> keep_from = std::move(to->portal_from);
    const int c0 = to->covering, c1 = to->covering_kind, c2 = to->covering_need,
              c3 = to->covering_height, c4 = to->covering_width, c5 = to->covering_row,
              c6 = to->covering_col, c7 = to->covering_anchor;
    const bool keep_moving = to->moving;
    *to = *from;
    to->portal_to = std::move(keep_to);
    to->portal_from = std::move(keep_from);
    to->covering = c0;
    to->covering_kind = c1;
    to->covering_need = c2;
    to->covering_height = c3;
    to->covering_width = c4;
    to->covering_row = c5;
    to->covering_col = c6;
    to->covering_anchor = c7;
    to->moving = keep_moving;
}

// Swaps contents only, and leaves both places as they were. Neither walls nor can_move_exchange
// are consulted, so the caller decides first whether the swap is legal; a false return means a
// null cell and no change.
bool TiloCell::do_exchange(TiloCell* a, TiloCell* b) {
    if (a == nullptr || b == nullptr) return false;
    TiloCell tmp;
    of_copy_dynamic(a, &tmp);
    of_copy_dynamic(b, a);
    of_copy_dynamic(&tmp, b);
    return true;
}

// Brings a cell into a consistent state in a fixed order: ranges first, then what the place
// allows, then what the symbol can carry, then the links between tool, symbol and wind. Later
// steps rely on earlier ones, so moving one changes results. The only random draw is for symbols 6
// and 7, and as its result is below 6, a second call does not draw again.
void TiloCell::of_format() {
    // Ranges of the place, generator and symbol fields.
    clamp(kind, 0, 5);
    clamp(footcloth, 0, 1);
    clamp(jelly, 0, 5);
    clamp(covering, 0, 1);
    clamp(covering_kind, 0, 7);
    clamp(covering_need, 0, 300);
    clamp(covering_height, 0, 20);
    clamp(covering_width, 0, 20);
    clamp(covering_row, -1, 20);
    clamp(covering_col, -1, 20);
    clamp(covering_anchor, 0, 1);
    clamp(bigstone_type, 0, 8);
    clamp(bigstone_hits, 0, 16);
    clamp(bigstone_height, 0, 20);
    clamp(bigstone_width, 0, 20);
    clamp(bigstone_row, -1, 20);
    clamp(bigstone_col, -1, 20);
    clamp(bigstone_anchor, 0, 1);
    clamp(collect, 0, 9);
    clamp(new_type, 0, 4);
    clamp(new_type2, -1, 4);
    clamp(new_n1, 1, 10000);
    clamp(new_n2, 1, 10000);
    clamp(symbol, -1, 13);

    // Hits and stone colour by stone kind, whatever the symbol (a cell that holds no stone loses
    // them further down).
    for (const StoneRule& r : kStoneRules) {
        if (subtype < r.lo_subtype || subtype > r.hi_subtype) continue;
        clamp(hits, 0, r.max_hits);
        if (r.keeps_colour) {
            clamp(stone_color, -1, 7);
        } else {
            stone_color = -1;
        }
        if (subtype == 90) lotus_touched = 0;
        break;
    }

    // Ranges of the obstacle fields and of what comes out of a stone; 3 is no tool to hold back.
    clamp(bottle_color, -1, 5);
    clamp(bear, 0, 1);
    clamp(bear_height, 0, 9);
    clamp(bear_width, 0, 9);
    clamp(charge_tool, 0, 7);
    clamp(move_hits, 0, 5);
    clamp(chocolate, 0, 2);
    clamp(moveoil, 0, 2);
    clamp(havechocolate, 0, 2);
    clamp(havetool, 0, 7);
    if (havetool == 3) havetool = 0;

    // Exactly one letter of the list; a longer text that merely contains one is not a letter.
    if (haveobstacle.size() != 1 ||
        (haveobstacle[0] != '0' &&
         std::string_view(kObstacleLetters).find(haveobstacle[0]) == std::string_view::npos)) {
        set_no_obstacle(haveobstacle);
    }

    // Ranges of the tool and of the tile's layers.
    clamp(tool, 0, 12);
    clamp(bomb_state, 0, 4);
    clamp(timer, 0, 30);
    clamp(color2, -1, 7);
    clamp(lock, 0, 3);
    clamp(oil, 0, 2);
    clamp(coin, 0, 2);
    clamp(wind, 0, 2);

    // Without a first special drop there is no second one.
    if (new_type == 0) new_type2 = -1;

    // A place that is not playable holds nothing.
    if (kind != 1) {
        bear = 0;
        jelly = 0;
        footcloth = 0;
        lock = 0;
        oil = 0;
        wind = 0;
        moveoil = 0;
        havechocolate = 0;
        havetool = 0;
        collect = 0;
        // Emptying the symbol here, ahead of the carry rules, lets their branches for non-stones
        // also clear tool, coin, hits, chocolate and the move fields, so this block need not list
        // them.
        symbol = -1;
        set_no_obstacle(haveobstacle);
    }

    // What each symbol can carry.
    if (symbol == 9) {
        move_hits = 0;
        move_type = 0;
        chocolate = 0;
        tool = 0;
        lock = 0;
        oil = 0;
        coin = 0;
        if (subtype >= 30) moveoil = 0;
    } else {
        subtype = 0;
        stone_color = -1;
        hits = 0;
        if (symbol == 10) {
            tool = 0;
            coin = 0;
            move_hits = 0;
            move_type = 0;
            lock = 0;
            oil = 0;
            havechocolate = 0;
        } else if (symbol == 11) {
            chocolate = 0;
            tool = 0;
            lock = 0;
            oil = 0;
            coin = 0;
            if (move_type == 1) {
                moveoil = 0;
                havechocolate = 0;
            }
            if (move_type != 0 && move_type != 2 && move_type != 3) havechocolate = 0;
        } else {
            chocolate = 0;
            move_hits = 0;
            move_type = 0;
            if (symbol < 0 || symbol > 8) {
                tool = 0;
                lock = 0;
                oil = 0;
                coin = 0;
            }
            if (symbol == -1) collect = 0;
            havechocolate = 0;
            havetool = 0;
            set_no_obstacle(haveobstacle);
        }
    }

    // Tool carriers.
    if (tool == 5 || tool == 7) {
        // Must come after the carry rules, which have zeroed the tool of stones, obstacles and
        // empty places; otherwise a stone left with tool 5 would turn into symbol 8 here.
        symbol = 8;
    } else if (symbol == 8) {
        tool = 5;
    } else if (tool == 3) {
        tool = 1;
    }

    // A second colour equal to the first is no second colour.
    if (symbol >= 0 && color2 == symbol) color2 = symbol > 0 ? symbol - 1 : 1;

    // Wind holds no tile; the two extra colours are dealt as one of the six.
    if (symbol >= 0 && symbol <= 8 && wind > 0) {
        symbol = -1;
        tool = 0;
    } else if (symbol == 6 || symbol == 7) {
        symbol = PRandom::below(6);
    }

    // A road place keeps no jelly.
    if (road) jelly = 0;

    // A factory, and a firefly of 100 hits or more, stand on no jelly.
    if (symbol == 9 && hits > 0) {
        if (subtype == 30) jelly = 0;
        if (subtype == 50 && hits >= 100) jelly = 0;
    }
}

// ---- queries ----

bool TiloCell::can_move_exchange() const {
    if (!can_move_except_bar() || moveoil > 0) return false;
    if (wall_up && wall_left && wall_right && wall_down) {
        // Walled in on four sides, a tile has no neighbour to swap with, so the answer is yes only
        // for a tool that works by double tap.
        return is_colour(symbol) && is_double_tap_tool(tool);
    }
    return !(symbol == 11 && move_type == 2);
}

bool TiloCell::is_can_double_tool() const { return is_colour(symbol) && is_double_tap_tool(tool); }

// The source lies above for direction 1, above left for 2 and above right for other values. A
// diagonal step has two routes, sideways then down or down then sideways, and one free of walls is
// enough: with source->wall_right set, direction 2 still passes when source->wall_down and this
// cell's wall_left are clear. Whether this cell is empty is not tested.
bool TiloCell::can_down_from(const TiloCell* source, int direction) const {
    if (source == nullptr || !source->can_move()) return false;
    if (direction == 1) return !source->wall_down && !wall_up;
    if (direction == 2) {
        return (!source->wall_right && !wall_up) || (!source->wall_down && !wall_left);
    }
    return (!source->wall_left && !wall_up) || (!source->wall_down && !wall_right);
}

bool TiloCell::can_clear_by_same_same() const {
    return kind == 1 && wind <= 0 && symbol >= 0 && symbol != 12 && symbol != 13 && can_clear;
}

bool TiloCell::is_stone_10_13() const {
    return kind == 1 && symbol == 9 && hits > 0 && subtype >= 10 && subtype <= 13;
}

bool TiloCell::is_stone_20_23() const {
    return kind == 1 && symbol == 9 && hits > 0 && subtype >= 20 && subtype <= 23;
}

bool TiloCell::is_firefly() const { return kind == 1 && symbol == 9 && hits > 0 && subtype == 50; }

bool TiloCell::is_mushroom() const { return kind == 1 && symbol == 9 && hits > 0 && subtype == 70; }

bool TiloCell::is_lotus() const { return kind == 1 && symbol == 9 && hits > 0 && subtype == 90; }

bool TiloCell::is_bigstone() const {
    return kind == 1 && symbol == 9 && hits > 0 && subtype == 100;
}

bool TiloCell::is_factory_color(int color) const {
    return kind == 1 && symbol == 9 && hits > 0 && subtype == 30 && stone_color == color;
}

bool TiloCell::is_ghost() const {
    return kind == 1 && symbol == 11 && move_hits > 0 && move_type == 1;
}

bool TiloCell::is_bottle() const {
    return kind == 1 && symbol == 11 && move_hits > 0 && move_type == 4;
}

bool TiloCell::can_create_tool() const {
    return kind == 1 && wind <= 0 && is_colour(symbol) && (tool <= 0 || tool >= 8) && lock <= 0 &&
           oil <= 0;
}

bool TiloCell::can_create_symbol_or_tool() const {
    return kind == 1 && wind <= 0 && (is_colour(symbol) || symbol == -1) &&
           (tool <= 0 || tool >= 8) && lock <= 0 && oil <= 0;
}

bool TiloCell::is_static_to_down() const {
    return kind != 1 || lock > 0 || oil > 0 || wind > 0 || symbol == 9 || symbol == 10 || wall_down;
}

// ---- values ----

int TiloCell::of_get_tool_award_finish() const {
    if (kind != 1 || symbol < 0 || symbol > 8) return 0;
    switch (tool) {
        case 1:
        case 2:
        case 6:
            return 1;
        case 4:
        case 5:
        case 7:
            return 2;
        default:
            return 0;
    }
}

// ---- makers ----

bool TiloCell::of_create_tool(int color, int tool_code) {
    if (color < 0 || color > 8 || tool_code < 1 || kind != 1) return false;
    symbol = (tool_code == 5 || tool_code == 7) ? 8 : color;
    tool = tool_code;
    // State 1 is what lets do_clear_by_reason keep the bomb through its first blow; at state 0 the
    // first blow would simply remove it.
    if (tool_code == 4) bomb_state = 1;
    return true;
}

// Decides whether the generator releases a special drop and writes it to out. False means no such
// drop, and out is then untouched. Only the fields of the drop are set and of_format is not run,
// so the rest of out keeps what the caller put there.
bool TiloCell::of_create_by_new_type(int color_count, int timer_value, bool want_fruit_12,
                                     bool want_fruit_13, bool force_fruit_12, bool force_fruit_13,
                                     TiloCell* out) {
    if (out == nullptr || !generator || new_type == 0) return false;
    int drop = 0;
    if (new_by_moves) {
        const int d = new_burst;
        int& b = new_burst_done;
        int& m = new_moves;
        // Counts moves instead of rolling. With new_n1 5 and new_burst 3, the call that finds
        // new_moves at 5 drops and sets new_burst_done to 1; the next two calls drop again without
        // waiting, taking it to 2 and then 3, which resets it to 0 and starts the wait over.
        // new_moves is only reset in this method, not counted up.
        if (d >= 1 && b >= 1 && b < d) {
            drop = new_type;
            ++b;
            m = 0;
            if (b >= d) b = 0;
        } else if (m >= new_n1) {
            drop = new_type;
            m = 0;
            ++b;
            if (d < 1 || b >= d) b = 0;
        } else if (b >= d) {
            b = 0;
        }
    } else {
        // Both rolls run, and a hit of the second replaces the first; a forced fruit replaces
        // both, but only if the generator lists type 1 at all.
        if (new_n1 >= 1 && PRandom::next() % new_n1 == 0) drop = new_type;
        if (new_n2 >= 1 && PRandom::next() % new_n2 == 0) drop = new_type2;
        if ((force_fruit_12 || force_fruit_13) && (new_type == 1 || new_type2 == 1)) drop = 1;
    }

    switch (drop) {
        case 1:
            if (want_fruit_12 && want_fruit_13) {
                out->symbol = PRandom::next() % 2 == 0 ? 12 : 13;
            } else if (want_fruit_12) {
                out->symbol = 12;
            } else if (want_fruit_13) {
                out->symbol = 13;
            } else {
                return false;
            }
            return true;
        case 2:
            out->symbol = PRandom::below(color_count);
            out->timer = timer_value;
            out->tool = 10;
            return true;
        case 3:
            out->symbol = 11;
            out->move_type = 0;
            out->move_hits = 1;
            return true;
        case 4:
            out->symbol = 10;
            out->chocolate = 1;
            return true;
        default:
            return false;
    }
}

// The caller owns the new cell. An unlisted code, such as 6 or 9100, gives null, so the result
// must be tested before use.
std::unique_ptr<TiloCell> TiloCell::of_create_by_code(int code) {
    auto c = std::make_unique<TiloCell>();
    if ((code >= 0 && code <= 5) || code == 12 || code == 13) {
        c->symbol = code;
    } else if (code == 8) {
        c->symbol = 8;
        c->tool = 5;
    } else if (code == 11) {
        c->symbol = 11;
        c->move_hits = 1;
    } else if (code >= 1102 && code <= 1105) {
        c->symbol = 11;
        c->move_hits = code - 1100;
    } else if (code >= 1131 && code <= 1135) {
        c->symbol = 11;
        c->move_type = 3;
        c->move_hits = code - 1130;
    } else if (code == 1140) {
        c->symbol = 11;
        c->move_type = 4;
        c->move_hits = 2;
        c->bottle_color = -1;
    } else if (code >= 9050 && code <= 9055) {
        c->symbol = 8;
        c->tool = 5;
    } else if ((code >= 9010 && code <= 9015) || (code >= 9020 && code <= 9025) ||
               (code >= 9040 && code <= 9045) || (code >= 9060 && code <= 9065) ||
               (code >= 9110 && code <= 9115) || (code >= 9120 && code <= 9125)) {
        // The last digit is the colour, and the digits between it and the leading 9 are the tool:
        // 9045 gives colour 5 with tool 4, 9123 colour 3 with tool 12.
        c->symbol = code % 10;
        c->tool = (code % 1000) / 10;
        if (c->tool == 4) c->bomb_state = 1;
    } else if (code >= 8001 && code <= 8999) {
        // The hundreds are the colour and the last two digits the timer: 8230 is colour 2 with 30.
        // 8700 lands on colour 5 with timer 1, and 8299 is cut to 35 here, then to 30 by
        // of_format.
        int colour = (code % 1000) / 100;
        if (colour >= 6) colour = 5;
        int t = code % 100;
        if (t == 0) t = 1;
        if (t > 35) t = 35;
        c->symbol = colour;
        c->tool = 10;
        c->timer = t;
        c->timer_fresh = true;
    } else {
        return nullptr;
    }
    c->of_format();
    return c;
}

// ---- appearance names ----

std::string TiloCell::of_get_tex_file_symbol(bool use_line_movie) const {
    if (kind != 1 || symbol < 0) return "";
    if (is_colour(symbol)) {
        switch (tool) {
            case 0:
            case 8:
            case 9:
                return numbered_png("f", symbol);
            case 1:
                // With use_line_movie set, the tile gets its plain colour picture, while
                // of_get_spine_symbol_face still names the row or col face for the same tool.
                return numbered_png(use_line_movie ? "f" : "row", symbol);
            case 2:
                return numbered_png(use_line_movie ? "f" : "col", symbol);
            case 4:
                return numbered_png("bomb", symbol);
            case 6:
                return numbered_png("fish", symbol);
            case 10:
                return numbered_png("timer_bomb", symbol);
            case 11:
                return numbered_png("egg", symbol);
            case 12:
                return numbered_png("luck", symbol);
            default:
                return "";
        }
    }
    switch (symbol) {
        case 8:
            if (tool == 5) return "same.png";
            if (tool == 7) return "wheel.png";
            return "";
        case 9:
            switch (subtype) {
                case 0:
                    if (hits < 1) return "";
                    if (is_colour(stone_color)) {
                        return "stone_color" + std::to_string(stone_color) + "_" +
                               std::to_string(hits) + ".png";
                    }
                    return numbered_png("stone", hits);
                case 1:
                    return hits >= 1 ? "stone_oil.png" : "";
                case 10:
                case 11:
                case 12:
                case 13:
                case 20:
                case 21:
                case 22:
                case 23:
                case 30:
                case 40:
                case 50:
                case 80:
                case 100:
                    return "batch_back_128.png";
                case 60:
                    return hits >= 1 ? numbered_png("hardstone", hits) : "";
                case 70:
                    return hits >= 1 ? numbered_png("mushroom", hits) : "";
                case 90:
                    // Unlike the mushroom, a lotus at 0 hits still has a picture, lotus0.png;
                    // blow_stone removes it on the next blow that reaches it.
                    return numbered_png("lotus", hits);
                default:
                    return "";
            }
        case 10:
        case 12:
        case 13:
            return "batch_back_128.png";
        case 11: {
            const std::string n = std::to_string(move_hits);
            switch (move_type) {
                case 0:
                    return move_hits >= 1 ? "move_stone" + n + ".png" : "";
                case 1:
                    return move_hits == 1 ? "move_stone_bug.png" : "";
                case 2:
                    return move_hits >= 1 ? "move_static_stone" + n + ".png" : "";
                case 3:
                    return move_hits >= 1 ? "hard_move_stone" + n + ".png" : "";
                case 4:
                    if (move_hits == 2) return "bottle_empty.png";
                    if (move_hits == 1) return "bottle" + std::to_string(bottle_color) + ".png";
                    return "";
                default:
                    return "";
            }
        }
        default:
            return "";
    }
}

std::string TiloCell::of_get_spine_symbol_face() const {
    if (kind != 1 || symbol < 0) return "";
    if (is_colour(symbol)) {
        // Most tiles are plain colours with no face: their number is not written out.
        if (tool == 1) return "row" + std::to_string(symbol);
        if (tool == 2) return "col" + std::to_string(symbol);
        if (tool == 4) return "bomb" + std::to_string(symbol);
        return "";
    }
    if (symbol == 8 && tool == 5) return "same";
    if (symbol == 8 && tool == 7) return "wheel";
    return "";
}

std::string TiloCell::of_get_tex_file_tool() const {
    if (kind != 1 || !is_colour(symbol)) return "";
    if (tool == 8) return "add5seconds.png";
    if (tool == 9) return "add5moves.png";
    if (tool == 10 && timer >= 0) return "num" + std::to_string(timer) + ".png";
    return "";
}

// ---- damage ----

namespace {

// A stone blow that removes the stone.
void remove_stone(TiloCell& c) {
    c.symbol = -1;
    // Subtype -1 matches no stone kind, while 0 would still read as the basic one. Hits are not
    // touched here, so callers bring them to 0 themselves where needed.
    c.subtype = -1;
}

// A part of a 2x2 stone group or a mushroom: hits go down to 1, and only the given last blow on
// an armed part destroys it.
bool blow_armed_part(TiloCell& c, ClearReason reason, ClearReason last_blow) {
    // At 2 hits, an armed part struck by the right last blow drops to 1 and goes in the same call.
    // The result is true only on destruction: a lost hit returns false, so do_clear_layered goes
    // on to the next reason, and three other reasons can take 6 hits to 3.
    if (c.hits > 1) --c.hits;
    if (c.hits == 1 && reason == last_blow && c.final_blow) {
        c.stone_color = -1;
        c.hits = 0;
        remove_stone(c);
        return true;
    }
    return false;
}

bool blow_stone(TiloCell& c, ClearReason reason) {
    const int s = c.subtype;
    if (s == 0 || s == 1 || s == 30 || s == 50 || s == 60) {
        // A factory is never destroyed: it keeps its last hit.
        if (s == 30 && c.hits < 2) {
            c.hits = 1;
            return false;
        }
        // The result reports removal, not damage: it is false while hits remain, so a record with
        // two reasons takes a basic stone from 3 hits to 1.
        --c.hits;
        if (c.hits < 1) {
            remove_stone(c);
            return true;
        }
        return false;
    }
    if (s >= 10 && s <= 13) {
        // Kinds 10 to 13 wear down by blows other than reason 8 and report each as taken, so one
        // record normally costs them one hit. The last hit yields only to reason 8 with final_blow
        // set; other blows leave it at 1.
        if (c.hits > 1 && reason != 8) {
            --c.hits;
            return true;
        }
        if (c.hits == 1 && reason == 8 && c.final_blow) {
            c.hits = 0;
            remove_stone(c);
            return true;
        }
        return false;
    }
    if (s >= 20 && s <= 23) return blow_armed_part(c, reason, 10);
    if (s == 70) return blow_armed_part(c, reason, 11);
    if (s == 90) {
        if (c.hits <= 0) {
            remove_stone(c);
            return true;
        }
        // Each lost hit uses up the touch, so lotus_touched must be set anew before the next one
        // counts.
        if (c.lotus_touched == 0) return false;
        c.lotus_touched = 0;
        --c.hits;
        if (c.hits > 0) return false;
        remove_stone(c);
        return true;
    }
    if (s == 100) {
        // The whole big stone's hits stand on its anchor; the play controller lifts it.
        if (c.bigstone_anchor == 0 || c.bigstone_type < 1) return false;
        c.bigstone_hits = std::max(0, c.bigstone_hits - 1);
        return true;
    }
    return false;  // a charge stone with hits, a covering part
}

bool blow_moving_obstacle(TiloCell& c, ClearReason reason) {
    switch (c.move_type) {
        case 0:
        case 2:
        case 3:
            break;
        case 4:
            // An empty bottle fills only from a direct hit.
            if (c.move_hits == 2) {
                // Reason 1 fills the bottle, taking move_hits from 2 to 1, and a bottle with no
                // colour gets colour 0. Once filled, it breaks at the next blow whatever the
                // reason.
                if (reason != 1) return false;
                if (c.bottle_color < 0) c.bottle_color = 0;
            }
            break;
        default:
            return false;  // a bug
    }
    --c.move_hits;
    if (c.move_hits <= 0) c.symbol = -1;
    return true;
}

}  // namespace

// Works through a record's reasons in order, normally stopping at the first that takes effect, so
// a tile with lock 2 loses one lock per record however many reasons it holds.
bool TiloCell::do_clear_layered(const TiloCellClear& record) {
    // The kind is noted before the loop because a blow can empty the cell or reset its subtype
    // while the loop still has to judge it.
    const bool lotus = symbol == 9 && hits > 0 && subtype == 90;
    const bool big_stone = symbol == 9 && hits > 0 && subtype == 100;
    const bool bottle = symbol == 11 && move_type == 4 && move_hits > 0;
    if (symbol == 11 && move_type == 1) return false;

    int effective = 0;
    for (const ClearReason& reason : record.reasons) {
        const bool took = do_clear_by_reason(reason);
        if (took) ++effective;
        // A wind just blown off or a bomb just armed ends the record: the remaining reasons must
        // not go on to remove the bomb before its blast.
        if (wind == 1 || !can_clear) break;
        if (big_stone) {
            // Up to four effective reasons count against a big stone: with six in the record,
            // bigstone_hits 10 ends at 6.
            if (effective > 3) break;
        } else if (lotus) {
            break;
        } else if (took && (!activated || bottle)) {
            // An activated tool keeps taking reasons, while a bottle stops after one so that it
            // cannot fill and break within one record.
            break;
        }
    }

    if (symbol < 0) {
        // These marks belong to the tile that went. With activated left on, the next blow on the
        // empty place would take the used-up-tool branch of do_clear_by_reason.
        color2 = -1;
        second_blast = false;
        activated = false;
        collect = 0;
    }
    if (bomb_state == 2 || bomb_state == 4) color2 = -1;
    return effective > 0;
}

// Tests run from the outside in: wind and covering, moveoil, lock or oil, then the symbol. The
// first layer met normally uses up the blow, hence the returns between steps. Some stones lose a
// hit and still return false.
bool TiloCell::do_clear_by_reason(const ClearReason& reason) {
    if (reason == 0) return false;
    if (wind == 1 || covering != 0) return false;
    if (moveoil >= 1) {
        --moveoil;
        return true;
    }
    if (symbol == 9 && subtype == 40 && hits <= 0) return false;

    // A standing wind is blown off by lines, bombs and pie blasts; other blows pass it by.
    if (wind == 2 && (reason == 3 || reason == 4 || reason == 8)) {
        wind = 1;
        return true;
    }
    if (reason == 12) {
        // Reason 12 ignores lock and oil, so even a locked tile goes in one blow; of the layers on
        // the tile, only moveoil, tested above, holds it off.
        if (symbol >= 0 && symbol <= 8) {
            lock = 0;
            oil = 0;
            symbol = -1;
            return true;
        }
        if (symbol == 10) {
            chocolate = 0;
            symbol = -1;
            return true;
        }
        if (symbol == 11 && (move_type == 0 || move_type == 2 || move_type == 3)) {
            // Blown away; the blow goes on over the place it leaves empty.
            symbol = -1;
            // With no lock or oil, control then reaches the empty-place branch, which takes no
            // jelly for reason 12 and returns false.
            move_hits = 0;
        }
    }

    if (activated) {
        lock = 0;
        oil = 0;
        moveoil = 0;
        if (tool != 4) {
            symbol = -1;  // the activated tool is used up
            return true;
        }
    } else if (lock >= 1) {
        // Lock comes off before oil, one step per blow: lock 2 and oil 1 take three blows before
        // the tile itself is hit.
        --lock;
        return true;
    } else if (oil >= 1) {
        --oil;
        return true;
    }

    if (symbol == 9) return blow_stone(*this, reason);
    if (symbol == 10) {
        --chocolate;
        if (chocolate <= 0) symbol = -1;
        return true;
    }
    if (symbol == 11) return blow_moving_obstacle(*this, reason);
    if (symbol >= 0 && symbol <= 8) {
        // State 1 goes to 2 and state 3 to 4. Neither 2 nor 4 passes this test, so the next blow
        // that gets here removes the bomb, and so does the first one when combined is set.
        if (tool == 4 && (bomb_state == 1 || bomb_state == 3) && !combined) {
            // A bomb survives its first blow, armed for its blast (a double one at state 3).
            if (bomb_state == 3) second_blast = true;
            ++bomb_state;
            can_clear = false;
            activated = true;
        } else {
            symbol = -1;
        }
        if (jelly > 0) --jelly;
        return true;
    }
    if (symbol == 12 || symbol == 13) {
        if (reason != 1) return false;
        symbol = -1;
        return true;
    }
    if (symbol < 0) {
        if ((reason == 1 || reason == 3 || reason == 4 || reason == 6 || reason == 8) && jelly > 0)
            --jelly;
        // Lost jelly does not count as a taken blow, so on an empty place each listed reason of a
        // record can lower it in turn.
        return false;
    }
    return false;
}

ClearReason TiloCell::of_get_clear_symbol_reason(const TiloCellClear& record) const {
    if (record.reasons.empty() || kind != 1 || symbol > 8 || wind > 0) return 0;
    // Lock and oil are counted as one reason per step, so the symbol's reason stands at index lock
    // + oil: lock 1 and oil 1 look at index 2. A record of two reasons does not reach that far and
    // yields 0, no reason.
    const size_t n = static_cast<size_t>(std::max(0, lock + oil));
    return record.reasons.size() > n ? record.reasons[n] : 0;
}

ClearReason TiloCell::of_get_clear_lock_reason(const TiloCellClear& record) const {
    if (kind != 1 || symbol < 0 || symbol > 8 || wind > 0 || lock < 1) return 0;
    return record.reasons.empty() ? 0 : record.reasons.front();
}

bool TiloCell::do_color2() {
    if (kind != 1 || !is_colour(symbol) || !is_colour(color2)) return false;
    // The old colour becomes the second one, so a second call undoes the first.
    std::swap(symbol, color2);
    return true;
}

// Empties the tile fields directly, without of_format, and leaves jelly, walls and coverings,
// which belong to the place. The result is true in all cases.
bool TiloCell::do_clear_symbol_for_down() {
    havetool = 0;
    symbol = -1;
    tool = -1;  // every tool test reads a negative code as no tool
    lock = 0;
    oil = 0;
    moveoil = 0;
    havechocolate = 0;
    set_no_obstacle(haveobstacle);
    bomb_state = 0;
    timer = 0;
    timer_fresh = false;
    wind = 0;
    subtype = 0;
    hits = 0;
    move_hits = 0;
    move_type = 0;
    collect = 0;
    return true;
}
