#include "board/TiloCellClear.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every field of a record, as the tests compare them.
struct RecordState {
    std::vector<ClearReason> reasons;
    std::vector<int> symbols;
    CellPoint position, follow_point;
    int footcloth, follow_tool;
    float effect_time;
    bool blew_obstacles, blew_layers;

    explicit RecordState(const TiloCellClear& r)
        : reasons(r.reasons),
          symbols(r.symbols),
          position(r.position),
          follow_point(r.follow_point),
          footcloth(r.footcloth),
          follow_tool(r.follow_tool),
          effect_time(r.effect_time),
          blew_obstacles(r.blew_obstacles),
          blew_layers(r.blew_layers) {}

    bool operator==(const RecordState& o) const {
        return reasons == o.reasons && symbols == o.symbols && position == o.position &&
               follow_point == o.follow_point && footcloth == o.footcloth &&
               follow_tool == o.follow_tool && effect_time == o.effect_time &&
               blew_obstacles == o.blew_obstacles && blew_layers == o.blew_layers;
    }
};

// A reset puts every field back to its value after construction, whichever fields a phase set
// (the plain fields go back as one block), and keeps the lists' room for the next phase.
TEST(TiloCellClearTest, AResetPutsEveryFieldBackAsAfterConstruction) {
    const RecordState fresh{TiloCellClear()};
    struct Case {
        const char* name;
        void (*dirty)(TiloCellClear&);
    };
    const Case cases[] = {
        {"nothing set", [](TiloCellClear&) {}},
        {"hits with symbols",
         [](TiloCellClear& r) {
             r.of_add_reason(3);
             r.of_add_reason(1, 4);
         }},
        {"positions",
         [](TiloCellClear& r) {
             r.position = CellPoint(2, 3);
             r.follow_point = CellPoint(4, 5);
         }},
        {"carpet, follow-up tool and delay",
         [](TiloCellClear& r) {
             r.footcloth = 1;
             r.follow_tool = 15;
             r.effect_time = 0.25f;
         }},
        {"blows passed on",
         [](TiloCellClear& r) {
             r.blew_obstacles = true;
             r.blew_layers = true;
         }},
        {"everything",
         [](TiloCellClear& r) {
             r.of_add_reason(4, 2);
             r.position = CellPoint(0, 0);
             r.follow_point = CellPoint(7, 1);
             r.footcloth = 1;
             r.follow_tool = 14;
             r.effect_time = 1.5f;
             r.blew_obstacles = true;
             r.blew_layers = true;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TiloCellClear record;
        k.dirty(record);
        const std::size_t room = record.reasons.capacity();
        record.reset();
        EXPECT_TRUE(RecordState(record) == fresh);
        EXPECT_EQ(record.reasons.capacity(), room);
        // The record takes hits again as a new one does.
        record.of_add_reason(1, 3);
        EXPECT_EQ(record.reasons, std::vector<ClearReason>{1});
        EXPECT_EQ(record.symbols, std::vector<int>{3});
    }
}

// A hit with a symbol after hits without one fills the symbols up to it with -1 (also when the
// record's first hits came without one), and a first hit needs no filling.
TEST(TiloCellClearTest, SymbolsStayIndexForIndexWithTheirHits) {
    struct Case {
        const char* name;
        std::vector<std::pair<ClearReason, int>> hits;  // symbol -2: a hit without one
        std::vector<int> symbols;
    };
    const Case cases[] = {
        {"first hit with a symbol", {{1, 4}}, {4}},
        {"without, then with", {{3, -2}, {3, -2}, {1, 2}}, {-1, -1, 2}},
        {"with, without, with", {{1, 0}, {4, -2}, {5, 3}}, {0, -1, 3}},
        {"with, then without", {{1, 5}, {3, -2}}, {5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TiloCellClear record;
        for (const auto& [reason, symbol] : k.hits) {
            if (symbol == -2) {
                record.of_add_reason(reason);
            } else {
                record.of_add_reason(reason, symbol);
            }
        }
        EXPECT_EQ(record.reasons.size(), k.hits.size());
        EXPECT_EQ(record.symbols, k.symbols);
    }
}

}  // namespace
