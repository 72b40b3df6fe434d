#include "board/TiloScreenClear.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "board/TiloBoardSettings.h"
#include "board/TiloCell.h"
#include "board/TiloScreen.h"

namespace {

// The four neighbours in the order every blow visits them: right, left, up, down.
constexpr int kAround[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

// The longest run a board can hold.
constexpr int kMaxRun =
    TiloScreen::kMaxRows > TiloScreen::kMaxColumns ? TiloScreen::kMaxRows : TiloScreen::kMaxColumns;

bool is_colour(int s) { return s >= 0 && s <= 7; }

// A run cell: plain data, so the run buffers on the stack cost nothing to set up.
struct RunCell {
    int row, col;
};

// The matching rules read a colour matrix through one of two views: the pass's own scratch, or a
// caller's ColorMatrix. at() is -1 off the board; take() removes a cell from the pool of a matrix
// the caller lets the rules write.
//
// The scratch is row-major with a border of -1 around the board, so reads one cell beyond an edge
// need no test: every walk along equal values stops at the border.
struct FlatGrid {
    signed char* v;
    int rows, cols;
    int stride() const { return cols + 2; }
    int index(int r, int c) const { return (r + 1) * stride() + c + 1; }
    int at(int r, int c) const { return v[index(r, c)]; }
    void take(int r, int c) { v[index(r, c)] = -1; }
};

struct NestedGrid {
    const ColorMatrix* m;
    ColorMatrix* writable;  // null for a read-only view
    int rows, cols;
    int at(int r, int c) const {
        if (r < 0 || c < 0 || r >= rows || c >= cols || static_cast<size_t>(r) >= m->size()) {
            return -1;
        }
        const std::vector<int>& line = (*m)[static_cast<size_t>(r)];
        return static_cast<size_t>(c) < line.size() ? line[static_cast<size_t>(c)] : -1;
    }
    void take(int r, int c) {
        if (writable != nullptr && at(r, c) != -1) {
            (*writable)[static_cast<size_t>(r)][static_cast<size_t>(c)] = -1;
        }
    }
};

// The cell at a position, null off the board.
TiloCell* cell_at(const TiloScreen& s, int row, int col) { return s.of_cell(row, col); }

NestedGrid view(const ColorMatrix& M, int rows, int cols) { return {&M, nullptr, rows, cols}; }
NestedGrid view(ColorMatrix& M, int rows, int cols) { return {&M, &M, rows, cols}; }

// The square whose bottom-left cell is (row, col), when all four cells hold v; listed
// bottom-left, top-left, top-right, bottom-right.
template <class Grid>
bool square_from(const Grid& g, int row, int col, int v, RunCell* out) {
    if (row < 0 || col < 0 || row + 1 >= g.rows || col + 1 >= g.cols) return false;
    if (g.at(row, col) != v || g.at(row + 1, col) != v || g.at(row + 1, col + 1) != v ||
        g.at(row, col + 1) != v) {
        return false;
    }
    out[0] = RunCell{row, col};
    out[1] = RunCell{row + 1, col};
    out[2] = RunCell{row + 1, col + 1};
    out[3] = RunCell{row, col + 1};
    return true;
}

// The first square holding the cell: as its bottom-left, bottom-right, top-left, top-right.
template <class Grid>
bool square_with(const Grid& g, int row, int col, RunCell* out) {
    const int v = g.at(row, col);
    if (v == -1) return false;
    return square_from(g, row, col, v, out) || square_from(g, row, col - 1, v, out) ||
           square_from(g, row - 1, col, v, out) || square_from(g, row - 1, col - 1, v, out);
}

template <class Grid>
bool match_at(const Grid& g, int row, int col) {
    const int v = g.at(row, col);
    if (v == -1) return false;
    int across = 0;
    for (int c = col - 1; g.at(row, c) == v; --c) ++across;
    for (int c = col + 1; g.at(row, c) == v; ++c) ++across;
    if (across >= 2) return true;
    int up_down = 0;
    for (int r = row - 1; g.at(r, col) == v; --r) ++up_down;
    for (int r = row + 1; g.at(r, col) == v; ++r) ++up_down;
    if (up_down >= 2) return true;
    // A square needs an equal neighbour both across and up or down.
    if (across == 0 || up_down == 0) return false;
    RunCell square[4];
    return square_with(g, row, col, square);
}

// A run of equal values through a start cell: the start, then the equal cells one way (left or
// down), then the equal cells the other way. Returns its length.
template <class Grid>
int collect_run(const Grid& g, int row, int col, int dr, int dc, RunCell* out) {
    const int v = g.at(row, col);
    int n = 0;
    out[n++] = RunCell{row, col};
    for (int r = row - dr, c = col - dc; g.at(r, c) == v; r -= dr, c -= dc) {
        out[n++] = RunCell{r, c};
    }
    for (int r = row + dr, c = col + dc; g.at(r, c) == v; r += dr, c += dc) {
        out[n++] = RunCell{r, c};
    }
    return n;
}

// The same on the pass's scratch: its border stops every walk, so the walk steps through the
// bytes (the next place along an axis lies a fixed step away) instead of working out each place.
int collect_run(const FlatGrid& g, int row, int col, int dr, int dc, RunCell* out) {
    const int step = dr * g.stride() + dc;
    const signed char* here = g.v + g.index(row, col);
    const int v = *here;
    int n = 0;
    out[n++] = RunCell{row, col};
    int r = row - dr, c = col - dc;
    for (const signed char* p = here - step; *p == v; p -= step, r -= dr, c -= dc) {
        out[n++] = RunCell{r, c};
    }
    r = row + dr, c = col + dc;
    for (const signed char* p = here + step; *p == v; p += step, r += dr, c += dc) {
        out[n++] = RunCell{r, c};
    }
    return n;
}

// Index of the newest swap of (row, col), -1 when it was never swapped.
int swap_age(const CellPoint* history, size_t size, int row, int col) {
    for (size_t i = size; i-- > 0;) {
        if (history[i].row == row && history[i].col == col) return static_cast<int>(i);
    }
    return -1;
}
int swap_age(const std::vector<CellPoint>& history, int row, int col) {
    return swap_age(history.data(), history.size(), row, col);
}

bool holds_tool(const TiloScreen& s, int row, int col) {
    return s.cells[s.cell_index(row, col)].of_get_tool() >= 1;
}

// Every run cell leaves the pool; the tool lands on the run cell swapped most recently, else on
// the last one without a tool (a cell holding a tool keeps it), and the run's cells fly into it.
template <class Grid>
void place_run_tool(TiloScreen& s, const std::vector<CellPoint>& history, Grid& g,
                    const RunCell* run, int n, int tool_code, std::uint32_t& tool_rows) {
    // Locals: taking a cell out of the pool writes a byte, which may alias anything the loop
    // would otherwise read anew each time.
    const TiloCell* cells = s.cells.data();
    const size_t width = static_cast<size_t>(s.column_count);
    const CellPoint* swaps = history.data();
    const size_t swap_count = history.size();
    int choice = -1;
    int choice_age = -1;
    for (int i = 0; i < n; ++i) {
        const RunCell& p = run[i];
        g.take(p.row, p.col);
        const size_t at = static_cast<size_t>(p.row) * width + static_cast<size_t>(p.col);
        if (cells[at].of_get_tool() >= 1) continue;
        const int age = swap_age(swaps, swap_count, p.row, p.col);
        if (choice >= 0 && choice_age > age) continue;
        choice = i;
        choice_age = age;
    }
    if (choice < 0) return;
    const CellPoint tool(run[choice].row, run[choice].col);
    s.tool_create[static_cast<size_t>(tool.row)][static_cast<size_t>(tool.col)] = tool_code;
    tool_rows |= 1u << tool.row;
    std::vector<CellPoint>* sources = s.tool_source.data();
    for (int i = 0; i < n; ++i) {
        sources[static_cast<size_t>(run[i].row)][static_cast<size_t>(run[i].col)] = tool;
    }
}

// Length of the run through a cell along one axis.
template <class Grid>
int run_length(const Grid& g, int row, int col, int dr, int dc) {
    const int v = g.at(row, col);
    int n = 1;
    for (int r = row - dr, c = col - dc; g.at(r, c) == v; r -= dr, c -= dc) ++n;
    for (int r = row + dr, c = col + dc; g.at(r, c) == v; r += dr, c += dc) ++n;
    return n;
}

// The same on the pass's scratch, stepping through its bytes (see collect_run).
int run_length(const FlatGrid& g, int row, int col, int dr, int dc) {
    const int step = dr * g.stride() + dc;
    const signed char* here = g.v + g.index(row, col);
    const int v = *here;
    int n = 1;
    for (const signed char* p = here - step; *p == v; p -= step) ++n;
    for (const signed char* p = here + step; *p == v; p += step) ++n;
    return n;
}

// Within the pass's scan (rows from 0 up, columns from the left): whether the cell before this
// one along an axis (left, or below) is still in the pool with the same colour. The scan met that
// cell first, and the pool only shrinks, so a run it found too short is too short here as well.
template <class Grid>
bool run_seen_before(bool scanning, const Grid& g, int row, int col, int dr, int dc) {
    return scanning && g.at(row - dr, col - dc) == g.at(row, col);
}

template <class Grid>
bool combine_same_line(TiloScreen& s, const std::vector<CellPoint>& history, Grid& g, int row,
                       int col, int need, bool scanning, std::uint32_t& tool_rows) {
    if (g.at(row, col) == -1) return false;
    const int length = need == 5 ? 5 : 4;
    RunCell run[kMaxRun];
    if (!run_seen_before(scanning, g, row, col, 0, 1) && run_length(g, row, col, 0, 1) >= length) {
        // A horizontal four makes a column line.
        const int n = collect_run(g, row, col, 0, 1, run);
        place_run_tool(s, history, g, run, n, need == 5 ? 5 : 2, tool_rows);
        return true;
    }
    if (!run_seen_before(scanning, g, row, col, 1, 0) && run_length(g, row, col, 1, 0) >= length) {
        const int n = collect_run(g, row, col, 1, 0, run);
        place_run_tool(s, history, g, run, n, need == 5 ? 5 : 1, tool_rows);
        return true;
    }
    return false;
}

template <class Grid>
bool combine_bomb(TiloScreen& s, Grid& g, int row, int col, bool scanning,
                  std::uint32_t& tool_rows) {
    if (g.at(row, col) == -1 || run_seen_before(scanning, g, row, col, 0, 1)) return false;
    if (run_length(g, row, col, 0, 1) < 3) return false;
    RunCell across[kMaxRun];
    RunCell down[kMaxRun];
    const int n = collect_run(g, row, col, 0, 1, across);
    for (int i = 0; i < n; ++i) {
        const RunCell x = across[i];
        if (run_length(g, x.row, x.col, 1, 0) < 3) continue;
        const int m = collect_run(g, x.row, x.col, 1, 0, down);
        // The bomb goes on the crossing cell, whatever it holds.
        for (const auto& [cells, count] : {std::make_pair(across, n), std::make_pair(down, m)}) {
            for (int j = 0; j < count; ++j) {
                g.take(cells[j].row, cells[j].col);
                s.tool_source[static_cast<size_t>(cells[j].row)]
                             [static_cast<size_t>(cells[j].col)] = CellPoint(x.row, x.col);
            }
        }
        s.tool_create[static_cast<size_t>(x.row)][static_cast<size_t>(x.col)] = 4;
        tool_rows |= 1u << x.row;
        return true;
    }
    return false;
}

template <class Grid>
bool combine_fish(TiloScreen& s, const std::vector<CellPoint>& history, Grid& g, int row, int col,
                  std::uint32_t& tool_rows) {
    RunCell square[4];
    if (!square_with(g, row, col, square)) return false;
    place_run_tool(s, history, g, square, 4, 6, tool_rows);
    return true;
}

std::vector<CellPoint> to_points(const RunCell* square) {
    return {CellPoint(square[0].row, square[0].col), CellPoint(square[1].row, square[1].col),
            CellPoint(square[2].row, square[2].col), CellPoint(square[3].row, square[3].col)};
}

// Whether a walk from the cell along its own colour reaches a carpet; the cell's own carpet does
// not count.
template <class Grid>
bool carpet_in_line(const Grid& carpets, const Grid& colours, int row, int col) {
    const int v = colours.at(row, col);
    if (v == -1) return false;
    for (const auto& d : kAround) {
        for (int r = row + d[0], c = col + d[1]; colours.at(r, c) == v; r += d[0], c += d[1]) {
            if (carpets.at(r, c) == 1) return true;
        }
    }
    return false;
}

}  // namespace

TiloScreenClear::TiloScreenClear(int row_count, int column_count, TiloScreen* board,
                                 std::vector<CellPoint> swaps)
    : rows(row_count), cols(column_count), screen(board), swap_history(std::move(swaps)) {
    // Each scratch matrix has a border of one cell around the board.
    const auto bordered = static_cast<size_t>((rows + 2) * (cols + 2));
    // The run measure reads the pool eight places at a time, beyond the top border (see below).
    const auto stride = static_cast<size_t>(cols + 2);
    pool_.assign(bordered + stride + 8, -1);
    cleared_.assign(pool_.size(), -1);
    carpets_.assign(bordered, 0);
    reached_.assign(bordered, 0u);
    run_rows_.assign(static_cast<size_t>(rows), RunRow{});
    same_across_.assign(static_cast<size_t>(rows + 2 * kRunPad), 0u);
    same_up_.assign(same_across_.size(), 0u);
    // Two streams of a bit per place of the board's rows, with room for a row's last read.
    const auto stream_bytes = static_cast<size_t>(rows * (cols + 2) / 8 + 8);
    same_stream_.assign(2 * stream_bytes, 0);
    // The quick match test's streams as words: a bit per place of the board's rows and a zero
    // word after each.
    const auto stream_words = static_cast<size_t>((rows * (cols + 2) + 63) / 64);
    match_words_.assign(2 * (stream_words + 1), 0u);
    pool_rows_.assign(static_cast<size_t>(rows), 0u);
    holds_rows_.assign(static_cast<size_t>(rows + 2), 0u);
    mute_rows_.assign(static_cast<size_t>(rows), 0u);
    area_.resize(static_cast<size_t>(rows * cols));
    sources_.reserve(static_cast<size_t>(rows * cols));
    around_.assign(bordered, 0);
}

// ---- marking pass ----

int TiloScreenClear::do_clear_auto() { return do_clear_auto(false); }

int TiloScreenClear::do_clear_auto(bool falling) {
    if (!TiloBoardSettings::shared().auto_clear) return 0;
    // The pass counts the marked cells; the blows add the cells they mark first.
    bool sources_listed = false;
    const int marked = mark(falling, sources_listed);
    newly_marked_ = 0;
    // The pass's snapshot has mapped the board for the blows: nothing has changed it since.
    if (!sources_listed) list_blow_sources();
    blow_from_listed_sources();
    return marked + newly_marked_;
}

int TiloScreenClear::do_clear_by_status() { return do_clear_by_status(false); }

int TiloScreenClear::do_clear_by_status(bool falling) {
    bool sources_listed = false;
    return mark(falling, sources_listed);
}

namespace {

// What the rules can find at each cell of the pool, found for whole rows at once instead of by a
// walk from every cell: a word per row, one bit per column (see RunRow). A cell matches when it
// lies in a line of three or more either way or in a 2x2 square of one value; the tool passes
// need to know which cells lie in a line of four or five, in a square, or in a line of three
// across that a line of three up crosses. As the marking only ever takes cells out of the pool,
// the lines and squares found here bound what the tool passes find later on.
//
// The measure compares eight places at once: a 64-bit word holds eight one-byte lanes, one per
// place, each 0 or 1, and the eight answers of a word are then packed into eight bits of a row.
// Words are read at any byte offset (memcpy). Every operation below keeps each lane to itself,
// so the result does not depend on the byte order of the machine.
using Lanes = std::uint64_t;
constexpr Lanes kLaneLow = 0x0101010101010101ull;
constexpr Lanes kLaneHigh = 0x8080808080808080ull;
constexpr Lanes kLaneRest = 0x7f7f7f7f7f7f7f7full;

template <class T>
Lanes load_lanes(const T* p) {
    Lanes x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

// 1 in each lane where a and b hold the same byte, else 0.
Lanes same_lanes(Lanes a, Lanes b) {
    const Lanes x = a ^ b;
    // The high bit of a lane is set exactly when the lane is not 0 (no carry leaves a lane).
    const Lanes nonzero = (((x & kLaneRest) + kLaneRest) | x) & kLaneHigh;
    return (~nonzero >> 7) & kLaneLow;
}

// 1 in each lane whose byte is a colour (0..7; -1, nothing, has its high bit set).
Lanes colour_lanes(Lanes a) { return (~a >> 7) & kLaneLow; }

// The lanes of a word of 0/1 lanes as bits: lane i (the place i steps along) as bit i. The
// product moves lane i to bit 56 + i; no two lanes' products meet, so nothing carries.
std::uint32_t lane_bits(Lanes x) {
    return static_cast<std::uint32_t>((x * 0x0102040810204080ull) >> 56);
}

// The column of the lowest bit set in a row's word (x is not 0).
int lowest_bit(std::uint32_t x) {
#if defined(__GNUC__)
    return __builtin_ctz(x);
#else
    int c = 0;
    for (; (x & 1u) == 0; x >>= 1) ++c;
    return c;
#endif
}

// Places in a line of at least three, four and five along a row, from the row's same-as-next
// bits (bit c: place c holds the colour of place c + 1).
struct LineBits {
    std::uint32_t three, four, five;
};
LineBits line_bits(std::uint32_t same) {
    // Bit c of each: a line of that length starts at c.
    const std::uint32_t p = same & (same >> 1), q = p & (same >> 2), f = q & (same >> 3);
    // Each start spread over its line, two places at a time where it can.
    const std::uint32_t q2 = q | q << 1, f2 = f | f << 1;
    return {p | p << 1 | p << 2, q2 | q2 << 2, f2 | f2 << 2 | f << 4};
}

}  // namespace

// One RunRow per row (run_rows_): see above.
static_assert(TiloScreen::kMaxColumns < 32 && TiloScreen::kMaxRows < 32,
              "a row of the run measure, and the rows of the board, fit a 32-bit word");
namespace {

// The same-as-neighbour measure on the pool v (rows x cols, bordered), into the row words across
// and up, through the two halves of the stream scratch. Inline in measure_runs, whose locals it
// shares.
[[gnu::always_inline]] inline void measure_sames_of(const signed char* v, int rows, int cols,
                                                    std::uint32_t* across, std::uint32_t* up,
                                                    unsigned char* across_stream,
                                                    unsigned char* up_stream) {
    const int stride = cols + 2;
    const std::uint32_t row_bits = (1u << cols) - 1u;
    // First for the board's rows as one stream of places, borders included, eight at a time:
    // bit j of byte k of the stream stands for place first + 8 k + j.
    const int first = stride, last = (rows + 1) * stride;
    for (int i = first, k = 0; i < last; i += 8, ++k) {
        const Lanes here = load_lanes(v + i);
        const Lanes coloured = colour_lanes(here);
        across_stream[k] = static_cast<unsigned char>(
            lane_bits(same_lanes(here, load_lanes(v + i + 1)) & coloured));
        up_stream[k] = static_cast<unsigned char>(
            lane_bits(same_lanes(here, load_lanes(v + i + stride)) & coloured));
    }
    // Then each row's places out of the stream.
    auto row_of = [row_bits](const unsigned char* stream, int offset) {
        const unsigned char* b = stream + offset / 8;
        const std::uint32_t word = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                   std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
        return (word >> (offset % 8)) & row_bits;
    };
    for (int r = 0; r < rows; ++r) {
        const int offset = r * stride + 1;  // the row's first place, from the stream's start
        across[r] = row_of(across_stream, offset);
        up[r] = row_of(up_stream, offset);
    }
}

}  // namespace

bool TiloScreenClear::pool_holds_a_match() {
    // The places of the board's rows as one stream, borders included, eight at a time as in
    // measure_sames_of: bit p of a stream stands for place stride + p. Across: the place holds
    // the colour of its right neighbour; up: of its upper one.
    const signed char* v = pool_.data();
    const int stride = cols + 2;
    const int first = stride, last = (rows + 1) * stride;
    const size_t words = (match_words_.size() - 2) / 2;  // per stream, each with a zero word after
    std::uint64_t* across = match_words_.data();
    std::uint64_t* up = across + words + 1;
    std::fill(match_words_.begin(), match_words_.end(), 0u);
    for (int i = first, k = 0; i < last; i += 8, ++k) {
        const Lanes here = load_lanes(v + i);
        const Lanes coloured = colour_lanes(here);
        const int shift = 8 * (k % 8);
        across[k / 8] |=
            std::uint64_t{lane_bits(same_lanes(here, load_lanes(v + i + 1)) & coloured)} << shift;
        up[k / 8] |=
            std::uint64_t{lane_bits(same_lanes(here, load_lanes(v + i + stride)) & coloured)}
            << shift;
    }
    // A line of three across: places p and p + 1 hold the colour of their right neighbours; up:
    // p and p + stride that of their upper ones; a square by its bottom-left place p: p that of
    // its right and upper neighbours, p + 1 that of its upper one. The borders hold no colour,
    // so no line runs through them into the next row, and the stream ends in zero words.
    for (size_t m = 0; m < words; ++m) {
        const auto later = [m](const std::uint64_t* w, int s) {
            return w[m] >> s | w[m + 1] << (64 - s);  // bit p: bit p + s of the stream
        };
        const std::uint64_t a = across[m], u = up[m];
        if (((a & later(across, 1)) | (u & later(up, stride)) | (a & u & later(up, 1))) != 0)
            return true;
    }
    return false;
}

void TiloScreenClear::measure_runs() {
    // Locals: the stores below may alias any member.
    const int height = rows;
    std::uint32_t* across = same_across_.data() + kRunPad;
    std::uint32_t* up = same_up_.data() + kRunPad;
    measure_sames_of(pool_.data(), height, cols, across, up, same_stream_.data(),
                     same_stream_.data() + same_stream_.size() / 2);
    RunRow* out = run_rows_.data();
    // Lines up through a row come from the same-as-upper words of the rows around it: the
    // padding rows below and above the board hold 0, so every window reads them as no line.
    // (Read from memory rather than carried along in locals: a window of nine words carried
    // from row to row does not fit the registers.)
    std::uint32_t square_below = 0;  // squares from the row below
    std::uint32_t kind_rows[4] = {0, 0, 0, 0};
    for (int r = 0; r < height; ++r) {
        const std::uint32_t same = across[r];
        const LineBits h = line_bits(same);
        // u[k]: the place of row k has the colour of the one above. A line up of n places
        // through row r is n - 1 consecutive such rows from some start k, r - n + 1 <= k <= r.
        const std::uint32_t z = up[r - 4], a = up[r - 3], b = up[r - 2], c = up[r - 1];
        const std::uint32_t here_up = up[r], e = up[r + 1], f = up[r + 2], g = up[r + 3];
        const std::uint32_t bc = b & c, de = here_up & e;
        const std::uint32_t abc = a & bc, bcd = bc & here_up, cde = c & de, def = de & f;
        const std::uint32_t three_up = (c & (b | here_up)) | de;
        const std::uint32_t four_up = abc | bcd | cde | def;
        const std::uint32_t five_up = (abc & (z | here_up)) | (bcd & e) | (cde & f) | (def & g);
        // A square by its bottom-left place: like its right and upper neighbour, and the right one
        // like the one above it. A place lies in the squares from itself, left, below, both.
        const std::uint32_t square_here = same & here_up & (here_up >> 1);
        const std::uint32_t square =
            square_here | square_here << 1 | square_below | square_below << 1;
        square_below = square_here;
        // The lines across that a line up crosses: every place of a line across that holds a
        // place of a line up, grown along the line's equal neighbours.
        std::uint32_t cross = h.three & three_up;
        if (cross != 0) {
            for (;;) {
                const std::uint32_t grown = cross | (cross & same) << 1 | ((cross >> 1) & same);
                if (grown == cross) break;
                cross = grown;
            }
        }
        const std::uint32_t five = h.five | five_up, four = h.four | four_up;
        out[r] = RunRow{
            h.three | three_up | square, {five, cross, square, four}, five | cross | square | four};
        const std::uint32_t row_bit = 1u << r;
        kind_rows[0] |= five != 0 ? row_bit : 0u;
        kind_rows[1] |= cross != 0 ? row_bit : 0u;
        kind_rows[2] |= square != 0 ? row_bit : 0u;
        kind_rows[3] |= four != 0 ? row_bit : 0u;
    }
    for (int kind = 0; kind < 4; ++kind) kind_rows_[kind] = kind_rows[kind];
}

namespace {

// What a neighbour blow may reach on a place (around_).
constexpr unsigned char kStone = 1, kMover = 2, kChocolate = 4, kOil = 8;

// A cell's traits in the snapshot: kOutOfTurn, a tile that waits to go off (an activated tool,
// a pending second blast) or a fruit on an exit: the scan marks these in its rule order.
constexpr unsigned char kOutOfTurn = 2;

unsigned char around_of(const TiloCell& k) {
    return static_cast<unsigned char>((k.symbol == 9 ? kStone : 0) | (k.symbol == 11 ? kMover : 0) |
                                      (k.symbol == 10 ? kChocolate : 0) | (k.oil > 0 ? kOil : 0));
}

// A playable tile without wind, which passes blows on once its record holds a reason.
bool is_blow_source(const TiloCell& k) {
    return k.kind == 1 && k.symbol >= 0 && k.symbol <= 8 && k.wind <= 0;
}

// The sources of one step of neighbour blows: the tiles whose records held a reason before it
// began (a cell that a blow reaches now, an oiled tile, passes nothing on until a later step),
// but those that have passed both kinds of blow on already. A source with nothing a blow may
// reach around it passes nothing on and spends nothing, so the list leaves it out too.
// `around` is the source's place in around_ (bordered, a row stride bytes long).
bool is_listed_source(const TiloCell& k, const TiloCellClear& rec, const unsigned char* around,
                      int stride) {
    return !rec.reasons.empty() && !(rec.blew_obstacles && rec.blew_layers) &&
           (around[1] | around[-1] | around[stride] | around[-stride]) != 0 && is_blow_source(k);
}

}  // namespace

namespace {

// What the snapshot holds of one place.
struct PlaceSnapshot {
    signed char colour;
    signed char carpet;
    unsigned char holds;
    unsigned char traits;
    unsigned char mute;  // 1: the content passes no blows on (is_blow_source is false)
};

// The OR of the fields that hold 0 on a plain colour tile besides its kind and symbol: carpet,
// covering, oil and wind as two words, the activated, second-blast and falling flags as one word
// with the flag after them (can_clear) masked off. Read through the cell's bytes (its plain fields
// are trivially copyable), since one wide read costs as much as one field's.
std::uint64_t zero_on_plain_tile(const TiloCell& k) {
    static_assert(offsetof(TiloCellFields, can_clear) == offsetof(TiloCellFields, moving) + 1,
                  "the three flags and can_clear fill one word");
    const auto* bytes =
        reinterpret_cast<const unsigned char*>(static_cast<const TiloCellFields*>(&k));
    std::uint64_t layers_low = 0, layers_high = 0;
    std::uint32_t flags = 0;
    std::memcpy(&layers_low, bytes + offsetof(TiloCellFields, footcloth), sizeof layers_low);
    std::memcpy(&layers_high, bytes + offsetof(TiloCellFields, oil), sizeof layers_high);
    std::memcpy(&flags, bytes + offsetof(TiloCellFields, activated), sizeof flags);
    // The mask of the word's first three bytes, in the machine's byte order (a constant).
    const unsigned char first_three[4] = {0xFF, 0xFF, 0xFF, 0};
    std::uint32_t mask = 0;
    std::memcpy(&mask, first_three, sizeof mask);
    return layers_low | layers_high | (flags & mask);
}

// The snapshot of a place that holds anything but a plain colour tile. Out of line: most places
// hold a plain tile, and the snapshot's loop stays short and keeps its values in registers.
[[gnu::noinline]] PlaceSnapshot snapshot_other(const TiloCell& k, bool& tool_waits) {
    const int sym = k.symbol;
    const bool playable = k.kind == 1;
    int colour_here = -1;
    unsigned char holds_here = 0;
    unsigned char traits_here = 0;
    if (sym >= 0 && sym <= 8) {
        if (playable && !k.moving && sym <= 7) colour_here = sym;
        if (k.oil > 0) holds_here = kOil;
        if ((k.activated || k.second_blast) && k.can_clear) {
            traits_here = kOutOfTurn;
            tool_waits = tool_waits || (k.activated && k.tool >= 1 && k.tool <= 7 && k.tool != 5);
        }
    } else {
        holds_here = around_of(k);
        if ((sym == 12 || sym == 13) && k.exit && k.moveoil < 1) traits_here = kOutOfTurn;
    }
    const signed char carpet_here = playable && k.footcloth == 1 ? 1 : 0;
    return PlaceSnapshot{static_cast<signed char>(colour_here), carpet_here, holds_here,
                         traits_here, static_cast<unsigned char>(is_blow_source(k) ? 0 : 1)};
}

}  // namespace

void TiloScreenClear::take_snapshot(bool& other_tool_active, bool& any_carpet, bool& any_special) {
    TiloScreen& s = *screen;
    FlatGrid M{pool_.data(), rows, cols};
    const int width = cols;  // locals throughout: the byte stores below may alias any member
    const TiloCell* cell = s.cells.data();
    bool tool_waits = false;
    int all_carpets = 0;
    unsigned all_traits = 0;
    std::uint32_t* holds_rows = holds_rows_.data() + 1;
    std::uint32_t* mute_rows = mute_rows_.data();
    const std::uint32_t marked_rows = tool_mark_rows_;
    tool_mark_rows_ = 0;
    for (int r = 0; r < rows; ++r) {
        // Bit c: the place holds what a blow may reach; bit 32 + c: its content passes no blows
        // on. One word, so that the loop keeps one more value in its registers, not two.
        std::uint64_t place_bits = 0;
        const int first = M.index(r, 0);
        signed char* colour = M.v + first;
        unsigned char* holds = around_.data() + first;
        // The tool marks start afresh (here rather than in a sweep of their own), in the rows
        // that may hold any.
        if (((marked_rows >> r) & 1u) != 0) {
            std::fill_n(s.tool_create[static_cast<size_t>(r)].data(), width, 0);
            std::fill_n(s.tool_area_size[static_cast<size_t>(r)].data(), width, 0);
        }
        for (int c = 0; c < width; ++c, ++cell) {
            const TiloCell& k = *cell;
            const int sym = k.symbol;
            // Most places hold a plain colour tile: a colour, a blow source, nothing else (and no
            // carpet: the carpets are only taken when some place has one, below). The test ORs
            // the fields that must be 0 and asks once; it is stricter than the rules need (it
            // sends a covered tile or a negative wind, say, the long way), and snapshot_other
            // comes to the same.
            // (sym & ~7 is 0 just for the colours 0..7.)
            const std::uint64_t odd =
                static_cast<unsigned>((k.kind ^ 1) | (sym & ~7)) | zero_on_plain_tile(k);
            if (odd == 0) {
                colour[c] = static_cast<signed char>(sym);
                holds[c] = 0;
                continue;
            }
            const PlaceSnapshot p = snapshot_other(k, tool_waits);
            colour[c] = p.colour;
            holds[c] = p.holds;
            all_traits |= p.traits;
            all_carpets |= p.carpet;
            place_bits |= (std::uint64_t{p.holds != 0} | std::uint64_t{p.mute} << 32) << c;
        }
        holds_rows[r] = static_cast<std::uint32_t>(place_bits);
        mute_rows[r] = static_cast<std::uint32_t>(place_bits >> 32);
    }
    other_tool_active = tool_waits;
    any_carpet = all_carpets != 0;
    any_special = (all_traits & kOutOfTurn) != 0;
    // carpets_ is read only on a board with carpet.
    if (any_carpet) take_carpets();
}

void TiloScreenClear::take_carpets() {
    const TiloCell* cell = screen->cells.data();
    const int stride = cols + 2;
    for (int r = 0; r < rows; ++r) {
        signed char* carpet = carpets_.data() + (r + 1) * stride + 1;
        for (int c = 0; c < cols; ++c, ++cell) {
            carpet[c] = cell->kind == 1 && cell->footcloth == 1 ? 1 : 0;
        }
    }
}

void TiloScreenClear::map_around() {
    const TiloScreen& s = *screen;
    const FlatGrid M{pool_.data(), rows, cols};
    const TiloCell* cell = s.cells.data();
    for (int r = 0; r < rows; ++r) {
        unsigned char* holds = around_.data() + M.index(r, 0);
        for (int c = 0; c < cols; ++c, ++cell) {
            holds[c] = around_of(*cell);
        }
    }
}

int TiloScreenClear::mark(bool falling, bool& sources_listed) {
    TiloScreen& s = *screen;
    FlatGrid M{pool_.data(), rows, cols};
    FlatGrid C{carpets_.data(), rows, cols};
    const bool matching = TiloBoardSettings::shared().auto_match;

    // The snapshot: colours (falling cells none) in the pool, carpets, what a blow may reach and
    // the traits below; and whether a tool other than a colour bomb waits to go off. A colour
    // bomb waits for those: it clears whatever colour is left after them.
    bool other_tool_active = false;
    bool any_carpet = false;
    bool any_special = false;
    take_snapshot(other_tool_active, any_carpet, any_special);

    // Every cell the match test holds true, at once (scan_in_order says why it holds all along).
    if (matching) measure_runs();

    // The scan, from the top row down, each row from the left: at most three activated tools and
    // a hundred second blasts a pass, in that order. On a board with none of those and no fruit on
    // an exit, every cell takes the match test alone and the order does not matter: the scan then
    // runs rows from 0 up and lists the marked cells as it goes, and the sources of the
    // neighbour blows with them (in the order list_blow_sources gives them).
    int counted = 0;
    // Whether any marked cell is still in the pool (then pool_rows_ lists them).
    bool any_in_pool = false;
    if (any_special) {
        counted = scan_in_order(falling, matching, other_tool_active);
        any_in_pool = list_pool_rows() != 0;
    } else {
        counted = scan_by_runs(matching, any_in_pool);
        sources_listed = true;
    }
    if (!any_in_pool) return counted;
    const std::uint32_t* in_pool = pool_rows_.data();

    // The colours of the cells to be cleared, kept while the tool passes use up the pool.
    cleared_ = pool_;
    FlatGrid A{cleared_.data(), rows, cols};
    const int stride = A.stride();

    // Carpet spreads along the matched lines it lies on.
    if (any_carpet) {
        for (int r = 0; r < rows; ++r) {
            for (std::uint32_t x = in_pool[r]; x != 0; x &= x - 1) {
                const int c = lowest_bit(x);
                if (carpet_in_line(C, A, r, c)) {
                    s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)].footcloth = 1;
                }
            }
        }
    }
    if (!matching) return counted;

    // Tools, one kind after the other so that the bigger shape wins a shared cell: five in a
    // line, crossing runs, squares, four in a line; each kind over the marked cells still in the
    // pool, rows from 0 up, each row from the left. A cell whose runs and squares, measured
    // before the scan, are too short for a kind is passed over for that kind: it would find
    // nothing.
    // A local: the tools placed below write through pointers that may alias any member.
    const RunRow* runs = run_rows_.data();
    std::uint32_t tool_rows = 0;  // the rows the tools land on (their areas lie on them too)
    for (int kind = 0; kind < 4; ++kind) {
        // Only the rows that hold a cell of the kind.
        for (std::uint32_t rows_left = kind_rows_[kind]; rows_left != 0;
             rows_left &= rows_left - 1) {
            const int r = lowest_bit(rows_left);
            for (std::uint32_t x = runs[r].kind[kind] & in_pool[r]; x != 0; x &= x - 1) {
                const int c = lowest_bit(x);
                if (M.at(r, c) == -1) continue;  // used by a tool of an earlier kind
                if (kind == 0) {
                    combine_same_line(s, swap_history, M, r, c, 5, true, tool_rows);
                } else if (kind == 1) {
                    combine_bomb(s, M, r, c, true, tool_rows);
                } else if (kind == 2) {
                    combine_fish(s, swap_history, M, r, c, tool_rows);
                } else {
                    combine_same_line(s, swap_history, M, r, c, 1, true, tool_rows);
                }
            }
        }
    }
    tool_mark_rows_ |= tool_rows;

    // The cleared area around each new tool: its size feeds the charge meter, and carpet on any
    // of it covers all of it. A tool stands on a cell of the run or square that made it, and
    // every such cell is a marked one that may make a tool, so only those are asked (in the
    // same order).
    for (int r = 0; r < rows; ++r) {
        for (std::uint32_t x = runs[r].shaped & in_pool[r]; x != 0; x &= x - 1) {
            const int c = lowest_bit(x);
            const auto R = static_cast<size_t>(r), Col = static_cast<size_t>(c);
            if (s.tool_create[R][Col] <= 0) continue;
            const int at = A.index(r, c);
            // The four-connected cells of the same value in A; the border stops the walk. Each
            // walk has a stamp of its own, so no walk has to clear the marks of the one before.
            if (++stamp_ == 0) {
                std::fill(reached_.begin(), reached_.end(), 0u);
                stamp_ = 1;
            }
            const int v = A.v[at];
            // Locals: the stamp stores below may alias the stamp member.
            const unsigned stamp = stamp_;
            unsigned* reached = reached_.data();
            const signed char* cleared = A.v;
            // carpets_ holds this pass's carpets only on a board with carpet.
            const signed char* carpets = any_carpet ? C.v : nullptr;
            int* area = area_.data();
            size_t size = 0;
            area[size++] = at;
            reached[at] = stamp;
            bool carpet = false;
            // Places as indices into the scratch: a neighbour is one step along the array.
            auto reach = [&](int j) {
                if (cleared[j] != v || reached[j] == stamp) return;
                reached[j] = stamp;
                area[size++] = j;
            };
            for (size_t n = 0; n < size; ++n) {
                const int i = area[n];
                if (carpets != nullptr && carpets[i] == 1) carpet = true;
                reach(i + 1);  // right, left, up, down
                reach(i - 1);
                reach(i + stride);
                reach(i - stride);
            }
            s.tool_area_size[R][Col] = static_cast<int>(size);
            if (!carpet) continue;
            for (size_t n = 0; n < size; ++n) {
                const int row = area[n] / stride - 1, col = area[n] % stride - 1;
                s.cell_clears[static_cast<size_t>(row)][static_cast<size_t>(col)].footcloth = 1;
            }
        }
    }
    return counted;
}

[[gnu::noinline]] int TiloScreenClear::scan_by_runs(bool matching, bool& any_in_pool) {
    TiloScreen& s = *screen;
    FlatGrid M{pool_.data(), rows, cols};
    int counted = 0;
    sources_.clear();
    // Locals: the record writes below may alias any member, which the loop would read anew.
    const int height = rows, width = cols;
    const RunRow* runs = run_rows_.data();
    signed char* pool = M.v;
    const std::uint32_t* holds = holds_rows_.data() + 1;
    const std::uint32_t* mute = mute_rows_.data();
    std::uint32_t* in_pool = pool_rows_.data();
    std::uint32_t any = 0;
    for (int r = 0; r < height; ++r) {
        TiloCellClear* records = s.cell_clears[static_cast<size_t>(r)].data();
        const std::uint32_t matched = matching ? runs[r].match : 0u;
        // The marked cells of the row still in the pool: every matched one (the match test
        // holds only on a colour), and the others below that hold a colour.
        std::uint32_t kept = matched;
        std::uint32_t held = 0;  // the unmatched cells whose record holds a reason already
        signed char* row_pool = pool + M.index(r, 0);
        for (int c = 0; c < width; ++c) {
            TiloCellClear& rec = records[c];
            // A matched cell's colour is its symbol (its record then holds a reason).
            if (((matched >> c) & 1u) != 0) {
                rec.of_add_reason(1, row_pool[c]);
            } else if (rec.reasons.empty()) {
                row_pool[c] = -1;
            } else {
                held |= 1u << c;
                if (row_pool[c] != -1) kept |= 1u << c;
            }
        }
        const std::uint32_t marked = matched | held;
        for (std::uint32_t x = marked; x != 0; x &= x - 1) ++counted;
        // The listed sources (is_listed_source), in the order list_blow_sources gives them: the
        // marked tiles that pass blows on, with something a blow may reach beside them (the
        // snapshot's words tell both), that have not passed both kinds of blow on yet.
        const std::uint32_t near = holds[r] << 1 | holds[r] >> 1 | holds[r - 1] | holds[r + 1];
        for (std::uint32_t x = marked & near & ~mute[r]; x != 0; x &= x - 1) {
            const int c = lowest_bit(x);
            if (!(records[c].blew_obstacles && records[c].blew_layers)) {
                sources_.push_back(CellPoint(r, c));
            }
        }
        in_pool[r] = kept;
        any |= kept;
    }
    any_in_pool = any != 0;
    return counted;
}

int TiloScreenClear::scan_in_order(bool falling, bool matching, bool other_tool_active) {
    TiloScreen& s = *screen;
    FlatGrid M{pool_.data(), rows, cols};
    // Every cell the match test holds true, at once (run_rows_). Taking the cells that stay
    // unmarked out of the pool during the scan does not change it: a cell that matches nothing is
    // no part of any other cell's line or square. Only a coloured cell held back without its test
    // (a colour bomb on a colour, which no formatted board holds) changes the pool; from there on
    // the scan asks the test of each cell.
    bool pool_changed = false;
    int tools_queued = 0;
    int second_blasts = 0;
    int counted = 0;
    for (int r = rows - 1; r >= 0; --r) {
        const TiloCell* line = s.cells.data() + s.cell_index(r, 0);
        TiloCellClear* records = s.cell_clears[static_cast<size_t>(r)].data();
        for (int c = 0; c < cols; ++c) {
            const TiloCell& k = line[c];
            TiloCellClear& rec = records[c];
            bool match_test = true;
            if (k.symbol >= 0 && k.symbol <= 8 && k.can_clear) {
                if (tools_queued < 3 && k.activated && !falling) {
                    match_test = false;
                    if (!(k.tool == 5 && other_tool_active)) {
                        rec.of_add_reason(1, k.symbol);
                        ++tools_queued;
                    }
                } else if (k.second_blast && second_blasts <= 99) {
                    match_test = false;
                    rec.of_add_reason(1);
                    ++second_blasts;
                }
            }
            if (match_test) {
                if (k.moveoil < 1 && (k.symbol == 12 || k.symbol == 13) && k.exit) {
                    rec.of_add_reason(1);
                } else if (matching &&
                           (pool_changed
                                ? match_at(M, r, c)
                                : ((run_rows_[static_cast<size_t>(r)].match >> c) & 1u) != 0)) {
                    rec.of_add_reason(1, k.symbol);
                }
            }
            if (rec.reasons.empty()) {
                pool_changed = pool_changed || (!match_test && M.at(r, c) != -1);
                M.take(r, c);
            } else {
                ++counted;
            }
        }
    }
    return counted;
}

std::uint32_t TiloScreenClear::list_pool_rows() {
    const int stride = cols + 2;
    const std::uint32_t row_bits = (1u << cols) - 1u;
    const signed char* v = pool_.data();
    std::uint32_t any = 0;
    for (int r = 0; r < rows; ++r) {
        const signed char* place = v + (r + 1) * stride + 1;
        std::uint32_t bits = 0;
        for (int c = 0; c < cols; c += 8)
            bits |= lane_bits(colour_lanes(load_lanes(place + c))) << c;
        bits &= row_bits;
        pool_rows_[static_cast<size_t>(r)] = bits;
        any |= bits;
    }
    return any;
}

// ---- matches ----

bool TiloScreenClear::of_match(const ColorMatrix& M, int row, int col) const {
    if (!TiloBoardSettings::shared().auto_match) return false;
    return match_at(view(M, rows, cols), row, col);
}

std::vector<CellPoint> TiloScreenClear::of_match_box4_left_down(const ColorMatrix& M, int row,
                                                                int col, int color) const {
    RunCell square[4];
    if (!square_from(view(M, rows, cols), row, col, color, square)) return {};
    return to_points(square);
}

std::vector<CellPoint> TiloScreenClear::of_match_box4(const ColorMatrix& M, int row,
                                                      int col) const {
    RunCell square[4];
    if (!square_with(view(M, rows, cols), row, col, square)) return {};
    return to_points(square);
}

void TiloScreenClear::of_set_combine_position(CellPoint& current, CellPoint& candidate) const {
    if (!screen->is_on_board(candidate.row, candidate.col) ||
        holds_tool(*screen, candidate.row, candidate.col)) {
        return;
    }
    if (current.is_valid() && swap_age(swap_history, current.row, current.col) >
                                  swap_age(swap_history, candidate.row, candidate.col)) {
        return;
    }
    current = candidate;
}

void TiloScreenClear::of_match_combine_set_source_pos(const std::vector<CellPoint>& cells,
                                                      CellPoint& target) {
    for (const CellPoint& p : cells) {
        if (!screen->is_on_board(p.row, p.col)) continue;
        screen->tool_source[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)] = target;
    }
}

bool TiloScreenClear::of_match_combine_same_line(ColorMatrix& M, int row, int col, int need) {
    NestedGrid g = view(M, rows, cols);
    return combine_same_line(*screen, swap_history, g, row, col, need, false, tool_mark_rows_);
}

bool TiloScreenClear::of_match_combine_bomb(ColorMatrix& M, int row, int col) {
    NestedGrid g = view(M, rows, cols);
    return combine_bomb(*screen, g, row, col, false, tool_mark_rows_);
}

bool TiloScreenClear::of_match_combine_fish(ColorMatrix& M, int row, int col) {
    NestedGrid g = view(M, rows, cols);
    return combine_fish(*screen, swap_history, g, row, col, tool_mark_rows_);
}

bool TiloScreenClear::of_have_matched() {
    // The colours into the pool, falling cells as -1 (its border stays -1), and on the way
    // whether a fruit stands on its exit. The marking pass leaves a fruit under moving oil on its
    // exit: asking about it here too keeps the fall from running passes that clear nothing.
    // (The sizes in locals: the stores into the pool may alias any member. The fall asks in every
    // frame: a cell holding no fruit, nearly every one, passes the fruit's test on its symbol.)
    FlatGrid M{pool_.data(), rows, cols};
    const int height = rows, width = cols;
    const TiloCell* cell = screen->cells.data();
    bool fruit_out = false;
    for (int r = 0; r < height; ++r) {
        signed char* out = M.v + M.index(r, 0);
        for (int c = 0; c < width; ++c, ++cell) {
            // of_get_color and is_goods on fields read once, before the store into the pool.
            const TiloCell& k = *cell;
            const int symbol = k.symbol;
            const bool playable = k.kind == 1;
            const bool colour = playable && !k.moving && static_cast<unsigned>(symbol) <= 7u;
            out[c] = static_cast<signed char>(colour ? symbol : -1);
            if (symbol == 12 || symbol == 13)
                fruit_out = fruit_out || (playable && k.exit && k.moveoil < 1);
        }
    }
    if (fruit_out) return true;
    if (!TiloBoardSettings::shared().auto_match) return false;
    // Whether any cell passes the match test, for all cells at once (the fall asks in every
    // frame, mostly of a board without a match).
    return pool_holds_a_match();
}

bool TiloScreenClear::of_footcolth_by_match(const ColorMatrix& carpets, const ColorMatrix& colours,
                                            int row, int col) const {
    return carpet_in_line(view(carpets, rows, cols), view(colours, rows, cols), row, col);
}

// ---- neighbour blows and resets ----

void TiloScreenClear::blow(int row, int col, ClearReason reason, const TiloCellClear& source) {
    TiloCellClear& to = screen->cell_clears[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (to.reasons.empty()) ++newly_marked_;
    to.of_add_reason(reason);
    // A blow plays with the clear that caused it.
    if (source.effect_time > 0.0001f &&
        (to.effect_time < 0.0001f || to.effect_time > source.effect_time)) {
        to.effect_time = source.effect_time;
    }
}

bool TiloScreenClear::do_exp_around() {
    map_around();
    list_blow_sources();
    blow_from_listed_sources();
    return true;
}

void TiloScreenClear::list_blow_sources() {
    const TiloScreen& s = *screen;
    const int stride = cols + 2;
    sources_.clear();
    for (int r = 0; r < rows; ++r) {
        const TiloCellClear* records = s.cell_clears[static_cast<size_t>(r)].data();
        const TiloCell* line = s.cells.data() + s.cell_index(r, 0);
        const unsigned char* around = around_.data() + (r + 1) * stride + 1;
        for (int c = 0; c < cols; ++c) {
            if (is_listed_source(line[c], records[c], around + c, stride)) {
                sources_.emplace_back(r, c);
            }
        }
    }
}

void TiloScreenClear::blow_from_listed_sources() {
    TiloScreen& s = *screen;
    // around_ tells what each place holds that a blow may reach; it is bordered like the pass's
    // scratch, so that a source asks its four neighbours without a bounds test.
    const int stride = cols + 2;
    for (const CellPoint& p : sources_) {
        const int r = p.row, c = p.col;
        const int i = (r + 1) * stride + c + 1;
        // What the four neighbours hold, in the order of kAround. Most tiles have only tiles
        // around them.
        const unsigned char side_holds[4] = {
            around_[static_cast<size_t>(i + 1)], around_[static_cast<size_t>(i - 1)],
            around_[static_cast<size_t>(i + stride)], around_[static_cast<size_t>(i - stride)]};
        const int near = side_holds[0] | side_holds[1] | side_holds[2] | side_holds[3];
        if (near == 0) continue;
        // The sides holding what a kind of blow reaches: each blow asks only those neighbours
        // (the others it would pass over).
        auto sides = [&side_holds](unsigned char kind) {
            unsigned bits = 0;
            for (int side = 0; side < 4; ++side) {
                if ((side_holds[side] & kind) != 0) bits |= 1u << side;
            }
            return bits;
        };
        TiloCellClear& rec = s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)];
        const TiloCell& k = s.cells[s.cell_index(r, c)];
        const ClearReason sym = k.of_get_clear_symbol_reason(rec);
        const ClearReason lock = k.of_get_clear_lock_reason(rec);
        const bool obstacles = !rec.blew_obstacles && (sym == 1 || sym == 5);
        const bool layers = !rec.blew_layers && (sym == 1 || sym == 3 || sym == 4 || sym == 5 ||
                                                 lock == 1 || lock == 4);
        // A kind of blow with nothing of its kind around is spent all the same: the neighbours
        // stay what they are while the rules mark.
        if (obstacles) {
            rec.blew_obstacles = true;
            if ((near & kStone) != 0) do_exp_around_stone(r, c, rec, sides(kStone));
            if ((near & kMover) != 0) do_exp_around_move_stone(r, c, rec, sides(kMover));
        }
        if (layers) {
            rec.blew_layers = true;
            if ((near & kChocolate) != 0) do_exp_around_chocolate(r, c, rec, sides(kChocolate));
            if ((near & kOil) != 0) do_exp_around_oil(r, c, rec, sides(kOil));
        }
    }
}

bool TiloScreenClear::do_exp_around_stone(int row, int col, TiloCellClear& record, unsigned sides) {
    for (int side = 0; side < 4; ++side) {
        if (((sides >> side) & 1u) == 0) continue;
        const int r = row + kAround[side][0], c = col + kAround[side][1];
        const TiloCell* k = cell_at(*screen, r, c);
        if (k == nullptr || k->kind != 1 || k->symbol != 9 || k->hits <= 0) continue;
        const int sub = k->subtype;
        if (sub == 0) {
            // A coloured stone breaks only beside a clear of its colour.
            if (!is_colour(k->stone_color) || record.of_has_symbol(k->stone_color)) {
                blow(r, c, 1, record);
            }
        } else if (sub >= 20 && sub <= 23) {
            blow(r, c, 2, record);
        } else if (sub == 60) {
            if (k->hits == 1) blow(r, c, 1, record);
        } else if (sub == 40 || sub == 80) {
            continue;
        } else if (sub == 100 && k->bigstone_type >= 1) {
            // Every part passes its blows to the big stone's anchor, which holds the hits.
            if (screen->is_on_board(k->bigstone_row, k->bigstone_col)) {
                blow(k->bigstone_row, k->bigstone_col, 1, record);
            }
        } else {
            blow(r, c, 1, record);
        }
    }
    return true;
}

bool TiloScreenClear::do_exp_around_move_stone(int row, int col, TiloCellClear& record,
                                               unsigned sides) {
    const TiloCell* source = cell_at(*screen, row, col);
    const bool source_tool = source != nullptr && source->tool >= 1 && source->tool <= 7;
    for (int side = 0; side < 4; ++side) {
        if (((sides >> side) & 1u) == 0) continue;
        const int r = row + kAround[side][0], c = col + kAround[side][1];
        TiloCell* k = cell_at(*screen, r, c);
        if (k == nullptr || k->kind != 1 || k->symbol != 11 || k->move_hits <= 0) continue;
        if (k->move_type != 0 && k->move_type != 2 && k->move_type != 4) continue;
        if (k->move_type == 4) {
            if (k->move_hits == 2) {
                // An empty bottle fills from a matched tile, not from a tool going off.
                if (source_tool) continue;
                if (k->bottle_color == -1) {
                    int colour = -1;
                    for (int v : record.symbols) {
                        if (v == k->bottle_color) break;
                        if (v >= 0) colour = v;
                    }
                    k->bottle_color = colour;
                }
            } else if (k->move_hits == 1) {
                if (!record.of_has_symbol(k->bottle_color)) continue;
            }
        }
        blow(r, c, 1, record);
    }
    return true;
}

bool TiloScreenClear::do_exp_around_chocolate(int row, int col, TiloCellClear& record,
                                              unsigned sides) {
    for (int side = 0; side < 4; ++side) {
        if (((sides >> side) & 1u) == 0) continue;
        const int r = row + kAround[side][0], c = col + kAround[side][1];
        const TiloCell* k = cell_at(*screen, r, c);
        if (k == nullptr || k->kind != 1 || k->symbol != 10 || k->chocolate <= 0) continue;
        blow(r, c, 1, record);
    }
    return true;
}

bool TiloScreenClear::do_exp_around_oil(int row, int col, TiloCellClear& record, unsigned sides) {
    for (int side = 0; side < 4; ++side) {
        if (((sides >> side) & 1u) == 0) continue;
        const int r = row + kAround[side][0], c = col + kAround[side][1];
        const TiloCell* k = cell_at(*screen, r, c);
        if (k == nullptr || k->kind != 1 || k->oil <= 0) continue;
        if (!screen->cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)].reasons.empty()) {
            continue;
        }
        blow(r, c, 1, record);
    }
    return true;
}

bool TiloScreenClear::do_exp_around_cake(int row, int col, TiloCellClear& record) {
    for (const auto& d : kAround) {
        const int r = row + d[0], c = col + d[1];
        const TiloCell* k = cell_at(*screen, r, c);
        if (k == nullptr || k->kind != 1 || k->symbol != 11 || k->move_hits <= 0) continue;
        blow(r, c, 1, record);
    }
    return true;
}

bool TiloScreenClear::do_clear_wind() {
    for (TiloCell& k : screen->cells) {
        if (k.wind == 1) k.wind = 0;
    }
    return true;
}

void TiloScreenClear::do_clear_cell_by_magic(int row, int col, bool group_part, bool with_fruit) {
    TiloCell* k = cell_at(*screen, row, col);
    if (k == nullptr || k->kind != 1 || k->wind > 0) return;
    if (!with_fruit && (k->symbol == 12 || k->symbol == 13) && k->moveoil < 1) return;
    TiloCellClear& rec = screen->cell_clears[static_cast<size_t>(row)][static_cast<size_t>(col)];
    rec.of_add_reason(group_part && k->is_stone_20_23() ? 2 : 1);
}

void TiloScreenClear::do_remove_clear_and_combine_status() {
    TiloScreen& s = *screen;
    const int width = cols;  // a local: the stores below may alias any member
    for (int r = 0; r < rows; ++r) {
        const auto R = static_cast<size_t>(r);
        TiloCellClear* records = s.cell_clears[R].data();
        int* create = s.tool_create[R].data();
        CellPoint* source = s.tool_source[R].data();
        int* area = s.tool_area_size[R].data();
        for (int c = 0; c < width; ++c) {
            records[c].reset();
            create[c] = 0;
            source[c] = CellPoint();
            area[c] = 0;
        }
    }
    tool_mark_rows_ = 0;
}
