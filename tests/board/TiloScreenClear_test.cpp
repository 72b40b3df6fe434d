#include "board/TiloScreenClear.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardText.h"
#include "board/TiloBoardSettings.h"
#include "board/TiloScreen.h"
#include "testkit/TestKit.h"

namespace {

using board_text::level;
using board_text::sec;

class TiloScreenClearTest : public tk::Fresh {
protected:
    void SetUp() override {
        tk::Fresh::SetUp();
        TiloBoardSettings::reset();
    }
    void TearDown() override {
        TiloBoardSettings::reset();
        tk::Fresh::TearDown();
    }

    static std::unique_ptr<TiloScreen> board(const std::string& fixture_name) {
        return std::make_unique<TiloScreen>(fixture_text("board/" + fixture_name));
    }
};

struct Tool {
    int row, col, tool;
    bool operator==(const Tool& o) const {
        return row == o.row && col == o.col && tool == o.tool;
    }
};

std::string describe(const std::vector<Tool>& tools) {
    std::ostringstream out;
    for (const Tool& t : tools) out << "(" << t.row << "," << t.col << ")=" << t.tool << " ";
    return out.str();
}

std::vector<Tool> tools_of(const TiloScreen& s) {
    std::vector<Tool> out;
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            const int t = s.tool_create[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (t != 0) out.push_back({r, c, t});
        }
    }
    return out;
}

// Positions whose record holds a reason, row-major from row 0.
std::vector<CellPoint> marked(const TiloScreen& s) {
    std::vector<CellPoint> out;
    for (int r = 0; r < s.row_count; ++r) {
        for (int c = 0; c < s.column_count; ++c) {
            if (!s.cell_clears[static_cast<size_t>(r)][static_cast<size_t>(c)].reasons.empty()) {
                out.emplace_back(r, c);
            }
        }
    }
    return out;
}

std::string describe(const std::vector<CellPoint>& cells) {
    std::ostringstream out;
    for (const CellPoint& p : cells) out << "(" << p.row << "," << p.col << ") ";
    return out.str();
}

struct ShapeCase {
    const char* fixture;
    std::vector<CellPoint> swaps;   // swap history, oldest first
    std::vector<CellPoint> marked;  // cells queued with reason 1, row-major
    std::vector<Tool> tools;
};

TEST_F(TiloScreenClearTest, MatchShapesMakeTheirToolsOnTheMostRecentlySwappedCell) {
    const std::vector<CellPoint> four_across = {{1, 1}, {1, 2}, {1, 3}, {1, 4}};
    const std::vector<CellPoint> four_down = {{1, 2}, {2, 2}, {3, 2}, {4, 2}};
    const ShapeCase cases[] = {
        // A horizontal four makes a column line, a vertical four a row line; without a swap the
        // tool goes to the rightmost / topmost cell.
        {"match_four_across", {}, four_across, {{1, 4, 2}}},
        {"match_four_across", {{1, 2}, {2, 2}}, four_across, {{1, 2, 2}}},
        // The newest swap wins over an older one.
        {"match_four_across", {{1, 3}, {0, 3}, {1, 1}, {2, 1}}, four_across, {{1, 1, 2}}},
        {"match_four_down", {}, four_down, {{4, 2, 1}}},
        {"match_four_down", {{2, 2}, {2, 3}}, four_down, {{2, 2, 1}}},
        {"match_five", {}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}, {{2, 4, 5}}},
        {"match_five", {{2, 0}, {1, 0}}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}, {{2, 0, 5}}},
        // Crossing runs: the bomb goes on the crossing cell whatever was swapped.
        {"match_l", {{3, 1}, {3, 2}}, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}}, {{1, 1, 4}}},
        {"match_t", {}, {{1, 2}, {2, 2}, {3, 1}, {3, 2}, {3, 3}}, {{3, 2, 4}}},
        // A square makes a fish, on the last of bottom-left, top-left, top-right, bottom-right.
        {"match_square", {}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, {{1, 2, 6}}},
        {"match_square", {{2, 1}, {3, 1}}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, {{2, 1, 6}}},
        // A square on a four: the fish takes the square, the rest of the four makes nothing.
        {"match_square_four",
         {},
         {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2}},
         {{1, 2, 6}}},
        // A square on a five: the colour bomb takes the line, the square's top makes nothing.
        {"match_square_five",
         {},
         {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}},
         {{1, 5, 5}}},
    };
    for (const ShapeCase& k : cases) {
        SCOPED_TRACE(std::string(k.fixture) + " swaps " + describe(k.swaps));
        auto s = board(k.fixture);
        s->screen_clear->swap_history = k.swaps;
        const int n = s->screen_clear->do_clear_by_status(false);
        EXPECT_EQ(n, static_cast<int>(k.marked.size()));
        EXPECT_EQ(describe(marked(*s)), describe(k.marked));
        EXPECT_EQ(describe(tools_of(*s)), describe(k.tools));
        for (const CellPoint& p : k.marked) {
            const TiloCellClear& rec = s->cell_clears[p.row][p.col];
            EXPECT_EQ(rec.reasons, std::vector<ClearReason>{1});
            EXPECT_EQ(rec.symbols, std::vector<int>{5});
        }
    }
}

}  // namespace
