#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tessary::Localization {

// One row of the text table: a text id and its texts by language code, in the order of the
// table's columns. Only languages with a non-empty text are present. Value type.
struct LocalizedTextModel {
    std::string textId;
    std::string fullName;  // kept for the table's shape; nothing sets or reads it
    std::vector<std::pair<std::string, std::string>> translate;

    // The text for `languageCode`, or nothing when this row has none.
    std::optional<std::string> Find(std::string_view languageCode) const {
        for (const auto& [code, text] : translate)
            if (code == languageCode) return text;
        return std::nullopt;
    }

    // Sets the text for `languageCode`; a code already present keeps its place and takes the new text.
    void Set(std::string_view languageCode, std::string text) {
        for (auto& [code, existing] : translate)
            if (code == languageCode) {
                existing = std::move(text);
                return;
            }
        translate.emplace_back(std::string(languageCode), std::move(text));
    }
};

}  // namespace Tessary::Localization
