/*
 * Checks how CSV text becomes cells and then a grid. SplitCsvLine cuts one row, SplitCsvGrid finds
 * the rows and pads the grid with one spare column and one spare row of null cells, and
 * DebugOutputGrid logs the result without that padding. Hand-written cases fix the known edge
 * cases, and an exhaustive comparison with a regular expression covers short rows. Cells are
 * addressed column first, and a null cell is distinct from an empty one.
 */
#include "foundation/csv/CsvReader.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

using Common::Serialization::CsvGrid;
using Common::Serialization::CsvReader;

namespace {

struct LineCase {
    const char* name;
    std::string line;
    std::vector<std::string> cells;
};

class SplitCsvLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SplitCsvLineTest, CutsTheRowIntoCells) {
    EXPECT_EQ(CsvReader::SplitCsvLine(GetParam().line), GetParam().cells);
}

// Doubled quotes are kept as they are, not reduced to one. In the unclosed case \"a\"\"b no final
// quote exists, so the match falls back to the first quote after a as the closing one; that yields
// a, and the rest, \"b, is read as an unquoted cell.
INSTANTIATE_TEST_SUITE_P(
    Rows, SplitCsvLineTest,
    ::testing::Values(
        LineCase{"Plain", "id,en,ru", {"id", "en", "ru"}},
        LineCase{"EmptyRow", "", {}},
        LineCase{"OnlyCarriageReturn", "\r", {""}},
        LineCase{"TrailingCommaAddsNoCell", "a,b,", {"a", "b"}},
        LineCase{"TwoCommasGiveAnEmptyCell", "a,,b", {"a", "", "b"}},
        LineCase{"LeadingCommaGivesAnEmptyFirstCell", ",a", {"", "a"}},
        LineCase{"OnlyCommas", ",,", {"", ""}},
        LineCase{"SpacesKept", " a , b ", {" a ", " b "}},
        LineCase{"QuotedCellKeepsCommasAndDoubledQuotes", "x,\"say \"\"hi\"\"\",z", {"x", "say \"\"hi\"\"", "z"}},
        LineCase{"QuotedCellKeepsSpaces", "\" a, b \",c", {" a, b ", "c"}},
        LineCase{"EmptyQuotesAreTwoQuoteCharacters", "\"\",a", {"\"\"", "a"}},
        LineCase{"QuotedCellFollowedByTextGivesTwoCells", "\"ab\"cd,e", {"ab", "cd", "e"}},
        LineCase{"UnclosedQuoteIsPartOfTheCell", "\"abc,d", {"\"abc", "d"}},
        LineCase{"UnclosedQuoteClosesAtTheLastDoubledQuote", "\"a\"\"b", {"a", "\"b"}},
        LineCase{"QuoteInsideUnquotedCellKept", "a\"b,c", {"a\"b", "c"}},
        LineCase{"CarriageReturnDropped", "a,b\r", {"a", "b"}},
        LineCase{"EscapedCommaPlaceholderStays", "ID_A,one\\~ two", {"ID_A", "one\\~ two"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cell pattern the rules above come from, run through a backtracking regular-expression
// engine: every short text over the characters that matter must split the same way.
std::vector<std::string> SplitWithPattern(const std::string& line) {
    // The alternatives are tried in order: an empty cell just before a comma, a quoted cell of at
    // least one character (group 2), then a run without commas (group 3). A comma that follows is
    // consumed with the cell, which is why a,b, gives two cells and not three. Static, so the
    // pattern is compiled once for thousands of rows.
    static const std::regex pattern(R"re(((?=,)|"((?:[^"]|"")+)"|([^,]+)),?)re");
    std::vector<std::string> cells;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), pattern); it != std::sregex_iterator(); ++it) {
        // If neither group took part, the match was the empty look-ahead before a comma, which
        // stands for an empty cell.
        std::string cell = (*it)[2].matched ? (*it)[2].str() : (*it)[3].matched ? (*it)[3].str() : std::string();
        // Line-break characters are removed after matching, so a row holding just a carriage
        // return still gives one empty cell, whereas an empty row gives none.
        std::erase(cell, '\r');
        std::erase(cell, '\n');
        cells.push_back(cell);
    }
    return cells;
}

TEST(SplitCsvLine, AgreesWithTheCellPatternOnEveryShortText) {
    const std::string alphabet = "a,\"\r";
    std::vector<std::string> texts{""};
    // Builds all texts of up to six characters over the four-letter alphabet: 1 + 4 + 16 + 64 +
    // 256 + 1024 + 4096 = 5461 rows.
    for (int length = 1; length <= 6; ++length) {
        std::vector<std::string> longer;
        // Only texts of the previous length are extended, so nothing is produced twice. New texts
        // go into a separate vector because growing the one being walked would invalidate the
        // loop.
        for (const auto& text : texts)
            if (text.size() == static_cast<std::size_t>(length - 1))
                for (char c : alphabet) longer.push_back(text + c);
        texts.insert(texts.end(), longer.begin(), longer.end());
    }
    // ASSERT stops at the first difference, and since texts are ordered by length, the row shown
    // is among the shortest that fail.
    for (const auto& text : texts) ASSERT_EQ(CsvReader::SplitCsvLine(text), SplitWithPattern(text)) << "row: " << text;
}

TEST(SplitCsvGrid, HasASpareColumnAndRowOfNullCells) {
    auto grid = CsvReader::SplitCsvGrid("id,en,ru\nID_YES,Yes,Ja");
    ASSERT_EQ(grid.Columns(), 4u);
    ASSERT_EQ(grid.Rows(), 3u);
    EXPECT_EQ(grid.At(0, 0), "id");
    EXPECT_EQ(grid.At(2, 1), "Ja");
    for (std::size_t row = 0; row < 3; ++row) EXPECT_EQ(grid.At(3, row), std::nullopt) << row;
    for (std::size_t column = 0; column < 4; ++column) EXPECT_EQ(grid.At(column, 2), std::nullopt) << column;
    // Positions outside the grid also read as null, so a caller need not check bounds first.
    EXPECT_EQ(grid.At(9, 9), std::nullopt);
}

TEST(SplitCsvGrid, ShortRowsEndInNullCellsAndEmptyCellsStayEmpty) {
    auto grid = CsvReader::SplitCsvGrid("id,en,ru\nID_A,,x\nID_B");
    EXPECT_EQ(grid.At(1, 1), "");
    EXPECT_EQ(grid.At(2, 1), "x");
    EXPECT_EQ(grid.At(0, 2), "ID_B");
    // The last row has one cell, so columns 1 and 2 are null there, while the blank between two
    // commas above is an empty string. IsEmpty treats both alike.
    EXPECT_EQ(grid.At(1, 2), std::nullopt);
    EXPECT_TRUE(grid.IsEmpty(1, 1));
    EXPECT_TRUE(grid.IsEmpty(1, 2));
    EXPECT_FALSE(grid.IsEmpty(2, 1));
}

TEST(SplitCsvGrid, EscapedCommaStaysInItsCellAsPlaceholder) {
    auto grid = CsvReader::SplitCsvGrid("ID_A,one\\, two");
    ASSERT_EQ(grid.Columns(), 3u);
    EXPECT_EQ(grid.At(0, 0), "ID_A");
    // An escaped comma is turned into a placeholder before the row is cut, and the backslash
    // stays. Two cells plus the spare column make the three columns.
    EXPECT_EQ(grid.At(1, 0), "one\\~ two");
}

struct RowsCase {
    const char* name;
    std::string text;
    std::vector<std::vector<std::string>> rows;  // the data rows, cell by cell
};

class SplitCsvGridRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(SplitCsvGridRowsTest, EndsRowsWhereTheTextSays) {
    const auto& expected = GetParam().rows;
    auto grid = CsvReader::SplitCsvGrid(GetParam().text);
    ASSERT_EQ(grid.Rows(), expected.size() + 1);
    std::size_t width = 0;
    for (const auto& row : expected) width = std::max(width, row.size());
    // The widest row sets the width for the whole grid, plus the spare column. For EmptyText the
    // width is 0, so the grid has 1 column and 2 rows.
    ASSERT_EQ(grid.Columns(), width + 1);
    for (std::size_t y = 0; y < expected.size(); ++y)
        for (std::size_t x = 0; x < width; ++x) {
            // Stays null where this row is shorter than the widest one, so the comparison also
            // checks the padding.
            std::optional<std::string> cell;
            if (x < expected[y].size()) cell = expected[y][x];
            EXPECT_EQ(grid.At(x, y), cell) << "[" << x << "," << y << "]";
        }
}

// A backslash followed by the letter n ends a row just like a real line feed. Rows are cut before
// quotes are considered, so a quoted cell cannot span them. With two backslashes before a comma,
// the second one still escapes it, leaving a single cell.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitCsvGridRowsTest,
    ::testing::Values(
        RowsCase{"BackslashNEndsARow", "a,b\\nc,d", {{"a", "b"}, {"c", "d"}}},
        RowsCase{"LineFeeds", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        RowsCase{"CarriageReturnLineFeed", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}, {}}},
        RowsCase{"FinalLineBreakGivesAnEmptyLastRow", "a\n", {{"a"}, {}}},
        RowsCase{"NoCommaNoBreak", "abc", {{"abc"}}},
        RowsCase{"EmptyText", "", {{}}},
        RowsCase{"QuotedCellCannotSpanRows", "\"a\nb\",c", {{"\"a"}, {"b\"", "c"}}},
        RowsCase{"EscapedBackslashBeforeComma", "a\\\\,b", {{"a\\\\~b"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitCsvGrid, TextWithoutCommaOrBreakIsTwoByTwo) {
    auto grid = CsvReader::SplitCsvGrid("hello");
    EXPECT_EQ(grid.Columns(), 2u);
    EXPECT_EQ(grid.Rows(), 2u);
    EXPECT_EQ(grid.At(0, 0), "hello");
    EXPECT_EQ(grid.At(1, 0), std::nullopt);
    EXPECT_EQ(grid.At(0, 1), std::nullopt);
}

TEST(DebugOutputGrid, WritesOneInformationEntryWithoutTheSpareCells) {
    testsupport::LogCapture log;
    CsvReader::DebugOutputGrid(CsvReader::SplitCsvGrid("id,en,ru\nID_YES,,Ja\nID_NO"));
    auto lines = log.At(engine::LogLevel::Info);
    ASSERT_EQ(lines.size(), 1u);
    // The 4 by 4 grid is reported as [3,3]. Every cell is followed by a bar, and null and empty
    // cells both print as nothing, so the short last row still shows three bars.
    EXPECT_EQ(lines[0], "[3,3]\nid|en|ru|\nID_YES||Ja|\nID_NO|||");
}

}  // namespace
