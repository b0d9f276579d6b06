/*
 * Turns a translation table with ';' between cells into LocalizedTextModel entries. ParseTable
 * cuts the table into lines and each line into cells with the same Split, then pairs cells with
 * the header's codes by position. The pieces are views into the caller's table and become owned
 * strings only when stored in a model.
 */
#include "application/localization/CSVUtility.h"

#include "engine/core/ProcessState.h"
#include "platform/files/DataFolder.h"

namespace Tessary::Localization {
namespace {

// Gives at least one piece, even for empty text, and keeps empty ones: "a;;b" gives "a", "" and
// "b". ParseTable's cells[0] and header.begin() + 1 rely on this.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// The non-empty lines of `table`, each without a trailing carriage return.
std::vector<std::string_view> Lines(std::string_view table) {
    std::vector<std::string_view> lines;
    for (auto line : Split(table, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::function<void(const std::vector<LocalizedTextModel>&)>& CSVUtility::onComplete() {
    static std::function<void(const std::vector<LocalizedTextModel>&)> callback = [] {
        // Runs only when the static is first initialised, so repeated calls of onComplete add no
        // further hooks.
        engine::ProcessState::AddResetHook("CSVUtility", [] { onComplete() = nullptr; });
        return nullptr;
    }();
    return callback;
}

std::vector<LocalizedTextModel> CSVUtility::ParseTable(std::string_view table) {
    std::vector<LocalizedTextModel> models;
    auto lines = Lines(table);
    if (lines.empty()) return models;
    auto header = Split(lines[0], DELIMITER);
    std::vector<std::string_view> languages(header.begin() + 1, header.end());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto cells = Split(lines[i], DELIMITER);
        LocalizedTextModel model;
        model.textId = std::string(cells[0]);
        // Cell c belongs to language c - 1: under "id;en;uk" the row "ID_YES;Yes" gets a text for
        // en and none for uk.
        for (std::size_t c = 1; c < cells.size() && c - 1 < languages.size(); ++c) {
            if (languages[c - 1].empty() || cells[c].empty()) continue;
            model.Set(languages[c - 1], std::string(cells[c]));
        }
        models.push_back(std::move(model));
    }
    return models;
}

void CSVUtility::SaveCSV(const std::vector<LocalizedTextModel>& /*models*/, const std::string& /*fileName*/) {}

std::string CSVUtility::GetPath() { return platform::DataFolder::Path().string() + "/Resources"; }

}  // namespace Tessary::Localization
