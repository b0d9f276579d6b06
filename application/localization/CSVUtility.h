#pragma once

#include "application/localization/LocalizedTextModel.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessary::Localization {

// Reads a translation table whose cells are separated by ';': the first line names the language
// codes after its first cell, every further line is a text id and its texts in those languages.
// Nothing in the program calls it. Static, stateless; any thread.
class CSVUtility {
public:
    static constexpr char DELIMITER = ';';

    // Declared for a caller that wants the parsed table; never set or raised here.
    static std::function<void(const std::vector<LocalizedTextModel>&)>& onComplete();

    // One entry per line after the first, in order. Line ends may be "\n" or "\r\n"; empty lines
    // are skipped. Cell i after the id is the text of language i; cells beyond the languages are
    // ignored, an empty cell (or a column without a code) gives no text, and a repeated code
    // keeps its last text.
    static std::vector<LocalizedTextModel> ParseTable(std::string_view table);
    // Does nothing.
    static void SaveCSV(const std::vector<LocalizedTextModel>& models, const std::string& fileName);
    // The application's data folder followed by "/Resources".
    static std::string GetPath();
};

}  // namespace Tessary::Localization
