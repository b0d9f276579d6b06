#pragma once

#include "application/localization/LocalizedTextModel.h"
#include "engine/core/Signal.h"
#include "foundation/container/IContainerItem.h"

#include <fmt/format.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Tessary::Localization {

// The translation of text ids ("ID_YES") into the current interface language, from one CSV table
// with a column per language (row 0 the language codes, column 0 the ids). Registered in the
// service container under its own class by the start-up sequence; owns the parsed entries.
// Main thread only.
//
// A view gets a text with
//   if (auto texts = LocalizationManager::Registered()) label = texts->GetTranslate("ID_YES").value_or("");
// and follows language changes through LangaugeChanged.
class LocalizationManager : public Container::IContainerItem {
public:
    // The name of the built-in text resource (assets/LocalizationCSV.csv).
    static constexpr const char* FILE_NAME = "LocalizationCSV";

    // Parses the built-in table.
    LocalizationManager();
    // Parses `csvString`.
    explicit LocalizationManager(std::string_view csvString);

    std::type_index ItemType() const override { return typeid(LocalizationManager); }
    void Dispose() override {}

    // Raised when a table has been parsed, before the stored language is applied.
    engine::Signal<> Ready;
    // Raised on every ChangeLanguage (the name keeps the game's spelling).
    engine::Signal<> LangaugeChanged;

    // Replaces the entries with those of `csvString`, then applies the stored language (see the
    // class comment for the table's layout; "\~" in a cell is a comma, "*" a line break).
    void ParseTranslates(std::string_view csvString);

    // The text of `textId` in the current language: "" when no entry has the id (or there are no
    // entries), nothing when the id's entry has no text in this language. Ids match exactly;
    // the first entry of an id wins.
    std::optional<std::string> GetTranslate(const std::string& textId) const;

    // The text of `textId` ("" when missing) formatted with `args` as {0}, {1}, ...; a text whose
    // placeholders do not fit the values is given unformatted, with a warning.
    template <typename... Args>
    std::string GetTranslateFormatted(const std::string& textId, const Args&... args) const {
        return FormatTranslation(textId, GetTranslate(textId).value_or(std::string()), args...);
    }

    // `format` (the text of `textId`) formatted with `args` as {0}, {1}, ...; when the placeholders
    // do not fit, `format` itself and a warning naming the id. Never logs an error.
    template <typename... Args>
    static std::string FormatTranslation(std::string_view textId, const std::string& format, const Args&... args) {
        try {
            return fmt::vformat(format, fmt::make_format_args(args...));
        } catch (const fmt::format_error& e) {
            WarnUnfitFormat(textId, format, e.what());
            return format;
        }
    }

    // Switches to `targetLanguage` (any text), stores it under "en" and raises LangaugeChanged.
    void ChangeLanguage(const std::string& targetLanguage);

    // The language codes that have a text in the first data row, in column order.
    const std::vector<std::string>& AvailableLanguages() const { return availableLanguages; }
    const std::string& CurrentLanguage() const { return currentLanguage; }
    // Whether a table has been parsed.
    bool IsReady() const { return isReady; }
    // The entries in table order.
    const std::vector<LocalizedTextModel>& TextModels() const { return textModels; }

    // The manager registered in the service container, or null (without logging) when none is.
    static std::shared_ptr<LocalizationManager> Registered();
    // Registers `manager` in the service container (refused, with the container's error line,
    // when one is registered already), then raises ManagerRegistered so that the texts already
    // on screen take their translations from it.
    static void Register(std::shared_ptr<LocalizationManager> manager);
    // Raised by Register once the manager is in the container.
    static engine::Signal<>& ManagerRegistered();

    // The rows of a CSV text table (see the class comment), in table order.
    static std::vector<LocalizedTextModel> ReadTable(std::string_view csvString);

private:
    static void WarnUnfitFormat(std::string_view textId, const std::string& format, const char* reason);

    std::vector<LocalizedTextModel> textModels;
    std::unordered_map<std::string, std::size_t> firstEntryOfId;
    std::vector<std::string> availableLanguages;
    std::string currentLanguage;
    bool isReady = false;
};

}  // namespace Tessary::Localization
