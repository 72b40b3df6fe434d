/*
 * Checks the PF matrix helpers on literal inputs: filling a grid, parsing separated text into
 * numbers or strings, and cutting CSV text out of a TMX map. The parsers share one row order: the
 * last non-empty line becomes row 0, so text written top row first comes out bottom row first. The
 * requested sizes, not the text, decide the shape of the result, and cells the text does not reach
 * hold the fill value.
 */
#include "foundation/PF.h"

#include "testkit/TestKit.h"

#include <string>
#include <vector>

namespace {

using IntMatrix = std::vector<std::vector<int>>;

class PFMatrix : public tk::Fresh {};

TEST_F(PFMatrix, CreateMatrixFillsRowsTimesColumns) {
    EXPECT_EQ(PF::create_matrix<int>(2, 3, 7), (IntMatrix{{7, 7, 7}, {7, 7, 7}}));
    EXPECT_TRUE(PF::create_matrix<double>(0, 4, 1.5).empty());
    const auto no_columns = PF::create_matrix<std::string>(3, 0, "x");
    ASSERT_EQ(no_columns.size(), 3u);
    for (const auto& row : no_columns) EXPECT_TRUE(row.empty());
    const auto lists = PF::create_matrix<std::vector<int>>(1, 2, {1, 2});
    EXPECT_EQ(lists[0][1], (std::vector<int>{1, 2}));
}

// With "1,2,3\n4,5" at 2 x 3 and fill 9, the last line gives row 0, and its missing third piece
// leaves {4, 5, 9}. A line of blanks still counts as a line: it is one piece that reads as 0, so
// at two columns it becomes {0, 9}.
TEST_F(PFMatrix, ParseMatrixReadsBottomRowFromTheLastLine) {
    struct Case {
        const char* name;
        std::string text, separator;
        int rows, columns, fill;
        IntMatrix want;
    } cases[] = {
        {"comma grid, short line", "1,2,3\n4,5", ",", 2, 3, 9, {{4, 5, 9}, {1, 2, 3}}},
        {"fewer rows ignore upper lines", "1,2,3\n4,5", ",", 1, 3, 9, {{4, 5, 9}}},
        {"more rows keep the fill on top",
         "1,2,3\n4,5",
         ",",
         3,
         3,
         9,
         {{4, 5, 9}, {1, 2, 3}, {9, 9, 9}}},
        {"CR LF and blank lines", "\r\n1,2\r\n\r\n\r\n3,4\r\n\r\n", ",", 2, 2, 0, {{3, 4}, {1, 2}}},
        {"a line of blanks is a row of zeros",
         "1,1\n   \n2,2",
         ",",
         3,
         2,
         9,
         {{2, 2}, {0, 9}, {1, 1}}},
        {"character grid", "10\n02", "", 2, 2, 7, {{0, 2}, {1, 0}}},
        {"letters read as 0", "a,-3,4x", ",", 1, 3, 9, {{0, -3, 4}}},
        {"extra pieces ignored", "1,2,3,4", ",", 1, 2, 9, {{1, 2}}},
        {"huge numbers clamp",
         "99999999999,-99999999999",
         ",",
         1,
         2,
         0,
         {{2147483647, -2147483647 - 1}}},
        {"empty text keeps the fill", "", ",", 2, 1, 5, {{5}, {5}}},
        {"no rows", "1,2", ",", 0, 2, 5, {}},
        {"no columns", "1,2", ",", 2, 0, 5, {{}, {}}},
        {"negative sizes read as none", "1,2", ",", -3, 2, 5, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PF::parse_matrix(c.text, c.separator, c.rows, c.columns, c.fill), c.want)
            << c.name;
    }
}

TEST_F(PFMatrix, ParseMatrixLeavesTheCallersTextAlone) {
    const std::string text = "1,2\r\n3,4\r\n";
    PF::parse_matrix(text, ",", 2, 2, 0);
    EXPECT_EQ(text, "1,2\r\n3,4\r\n");
}

TEST_F(PFMatrix, ParseMatrixStringKeepsPieceTexts) {
    const auto m = PF::parse_matrix_string("a, b,c\r\n\r\nXY", ",", 3, 3, "-");
    using S = std::vector<std::string>;
    ASSERT_EQ(m.size(), 3u);
    // Pieces are not trimmed, so " b" keeps its blank in the row below.
    EXPECT_EQ(m[0], (S{"XY", "-", "-"}));
    EXPECT_EQ(m[1], (S{"a", " b", "c"}));
    EXPECT_EQ(m[2], (S{"-", "-", "-"}));
    const auto chars = PF::parse_matrix_string("AB\nC", "", 2, 2, ".");
    EXPECT_EQ(chars[0], (S{"C", "."}));
    EXPECT_EQ(chars[1], (S{"A", "B"}));
}

TEST_F(PFMatrix, TmxLayerGivesItsCleanedCsvData) {
    const std::string tmx =
        "<map>\n"
        " <layer id=\"1\" name=\"back\" width=\"2\">\n"
        "  <data encoding=\"csv\">\n9,9,\n9,9\n</data>\n"
        " </layer>\n"
        " <layer id=\"2\" name=\"map\" width=\"2\">\n"
        "  <data encoding=\"base64\">AAAA</data>\n"
        "  <data encoding=\"csv\">\r\n1, 2,\r\n3, 4\r\n</data>\n"
        " </layer>\n"
        "</map>\n";
    // The layer is chosen by its name, and inside it the base64 data is passed over for the CSV
    // one. Blanks, CRs and the outer line feeds go.
    EXPECT_EQ(PF::key_tmx_matrix(tmx, "map"), "1,2,\n3,4");
    EXPECT_EQ(PF::key_tmx_matrix(tmx, "back"), "9,9,\n9,9");
    EXPECT_EQ(PF::key_tmx_matrix(tmx, "none"), "");
    // An unclosed data element, and below it an unclosed layer tag, give an empty text, not a
    // partial one.
    EXPECT_EQ(PF::key_tmx_matrix("<layer name=\"m\"><data encoding=\"csv\">1,2", "m"), "");
    EXPECT_EQ(PF::key_tmx_matrix("<layer name=\"m\"", "m"), "");
}

}  // namespace
