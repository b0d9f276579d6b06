#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::Serialization {

// A rectangular grid of text cells indexed [column, row] from 0. A cell that no row of the text
// supplied is null (std::nullopt), which differs from an empty cell. Value type.
class CsvGrid {
public:
    CsvGrid() = default;
    // A grid of `columns` by `rows` null cells.
    CsvGrid(std::size_t columns, std::size_t rows);

    std::size_t Columns() const { return columns; }
    std::size_t Rows() const { return rows; }

    // The cell at [column, row]; null outside the grid as well.
    const std::optional<std::string>& At(std::size_t column, std::size_t row) const;
    // Stores `text` at [column, row]; ignored outside the grid.
    void Set(std::size_t column, std::size_t row, std::string text);

    // The cell's text, or "" when it is null.
    std::string_view Text(std::size_t column, std::size_t row) const;
    // Whether the cell is null or empty.
    bool IsEmpty(std::size_t column, std::size_t row) const;

private:
    std::size_t columns = 0;
    std::size_t rows = 0;
    std::vector<std::optional<std::string>> cells;  // column-major: [column * rows + row]
};

// Turns the text of a comma-separated table into a grid of cells. Its one user is the
// localization table (row 0 the language codes, column 0 the text ids). Stateless; any thread.
//
// How a row is cut into cells, at each position in turn (one comma after a cell is consumed):
//   a comma follows       -> an empty cell ("a,,b" has an empty middle cell, ",a" an empty first);
//   "..." with "" inside  -> the text between the quotes, doubled quotes kept doubled;
//   anything else         -> the longest run without a comma, quotes and spaces kept.
// A trailing comma adds no cell; an empty row has no cells; line feeds and carriage returns are
// dropped from every cell.
class CsvReader {
public:
    // The grid of `text`: one spare column and one spare row of null cells beyond the data, and
    // null cells where a row is shorter than the widest. An escaped comma (backslash, comma) stays
    // in its cell as backslash-tilde; the two characters backslash and n end a row like a line feed.
    static CsvGrid SplitCsvGrid(std::string_view text);

    // The cells of one row, in order.
    static std::vector<std::string> SplitCsvLine(std::string_view line);

    // Writes the grid to the log as one information entry: "[{0},{1}]" (the highest column and row
    // index), then a line per data row with each data cell followed by "|".
    static void DebugOutputGrid(const CsvGrid& grid);
};

}  // namespace Common::Serialization
