#include "foundation/csv/CsvReader.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Common::Serialization {

namespace {

const std::optional<std::string> kNullCell;

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        auto found = text.find(from, start);
        if (found == std::string_view::npos) break;
        result.append(text.substr(start, found - start));
        result.append(to);
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

std::string WithoutLineBreaks(std::string_view cell) {
    std::string result;
    result.reserve(cell.size());
    for (char c : cell)
        if (c != '\n' && c != '\r') result.push_back(c);
    return result;
}

// The end of the quoted content that starts after the opening quote at `open`, or npos when the
// text from `open` is not a quoted cell. The content is a run of tokens, each a character other
// than a quote or a doubled quote; the longest run that is followed by a quote wins, so a cell
// whose closing quote is missing still closes at the last doubled quote, if any.
std::size_t QuotedContentEnd(std::string_view line, std::size_t open) {
    std::size_t position = open + 1;
    std::size_t tokens = 0;
    std::size_t lastPairStart = std::string_view::npos;  // start of the last "" token after the first
    while (position < line.size()) {
        if (line[position] != '"') {
            ++position;
        } else if (position + 1 < line.size() && line[position + 1] == '"') {
            if (tokens >= 1) lastPairStart = position;
            position += 2;
        } else {
            break;  // a lone quote: the closing one
        }
        ++tokens;
    }
    if (position < line.size()) return tokens >= 1 ? position : std::string_view::npos;
    // The line ended inside the quotes: give tokens back until one is followed by a quote, that
    // is, close at the first quote of the last doubled quote that has content before it.
    return lastPairStart;
}

}  // namespace

CsvGrid::CsvGrid(std::size_t columns, std::size_t rows) : columns(columns), rows(rows), cells(columns * rows) {}

const std::optional<std::string>& CsvGrid::At(std::size_t column, std::size_t row) const {
    if (column >= columns || row >= rows) return kNullCell;
    return cells[column * rows + row];
}

void CsvGrid::Set(std::size_t column, std::size_t row, std::string text) {
    if (column >= columns || row >= rows) return;
    cells[column * rows + row] = std::move(text);
}

std::string_view CsvGrid::Text(std::size_t column, std::size_t row) const {
    const auto& cell = At(column, row);
    return cell ? std::string_view(*cell) : std::string_view();
}

bool CsvGrid::IsEmpty(std::size_t column, std::size_t row) const {
    const auto& cell = At(column, row);
    return !cell || cell->empty();
}

CsvGrid CsvReader::SplitCsvGrid(std::string_view text) {
    // An escaped comma must not separate cells; the localization table turns the placeholder back.
    std::string prepared = ReplaceAll(text, "\\,", "\\~");
    prepared = ReplaceAll(prepared, "\\n", "\n");

    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (true) {
        auto end = prepared.find('\n', start);
        std::string_view row(prepared.data() + start, (end == std::string::npos ? prepared.size() : end) - start);
        lines.push_back(SplitCsvLine(row));
        if (end == std::string::npos) break;
        start = end + 1;
    }

    std::size_t width = 0;
    for (const auto& line : lines) width = std::max(width, line.size());

    CsvGrid grid(width + 1, lines.size() + 1);
    for (std::size_t y = 0; y < lines.size(); ++y)
        for (std::size_t x = 0; x < lines[y].size(); ++x) grid.Set(x, y, std::move(lines[y][x]));
    return grid;
}

std::vector<std::string> CsvReader::SplitCsvLine(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t position = 0;
    while (position < line.size()) {
        std::string_view cell;
        if (line[position] == ',') {
            cell = {};  // an empty cell; its comma is consumed below
        } else if (line[position] == '"' && QuotedContentEnd(line, position) != std::string_view::npos) {
            auto end = QuotedContentEnd(line, position);
            cell = line.substr(position + 1, end - position - 1);
            position = end + 1;
        } else {
            auto end = std::min(line.find(',', position), line.size());
            cell = line.substr(position, end - position);
            position = end;
        }
        if (position < line.size() && line[position] == ',') ++position;
        cells.push_back(WithoutLineBreaks(cell));
    }
    return cells;
}

void CsvReader::DebugOutputGrid(const CsvGrid& grid) {
    std::string text = engine::Format("[{0},{1}]", grid.Columns() == 0 ? 0 : grid.Columns() - 1,
                                      grid.Rows() == 0 ? 0 : grid.Rows() - 1);
    for (std::size_t y = 0; y + 1 < grid.Rows(); ++y) {
        text += '\n';
        for (std::size_t x = 0; x + 1 < grid.Columns(); ++x) {
            text += grid.Text(x, y);
            text += '|';
        }
    }
    engine::Log::Info(text);
}

}  // namespace Common::Serialization
