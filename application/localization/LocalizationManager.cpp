/*
 * Parses a CSV table into entries and answers lookups by text id in the current language. Both
 * constructors go through ParseTranslates, which rebuilds the entries and the id index together
 * and then applies the stored language through ChangeLanguage. Register puts a finished manager
 * into the service container and tells waiting components, which from then on follow
 * LangaugeChanged.
 */
#include "application/localization/LocalizationManager.h"

#include "application/localization/ApplicationConstants.h"
#include "application/localization/BuiltInTexts.h"
#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/csv/CsvReader.h"
#include "foundation/serialization/SaverAndLoader.h"

namespace Tessary::Localization {

namespace {

// The line separator the table's "*" stands for.
constexpr std::string_view kLineSeparator = "\n";

// Continues behind each inserted text, so a replacement is not searched again. `from` must not be
// empty: it would be found at every position and the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        position += to.size();
    }
    return text;
}

std::string LoadBuiltInTable() {
    std::string table = Common::Serialization::SaverAndLoader::LoadFromResources(LocalizationManager::FILE_NAME);
    if (table.empty())
        engine::Log::Warning(engine::Format("LocalizationManager: the built-in text table {0} is missing or empty.",
                                            LocalizationManager::FILE_NAME));
    return table;
}

}  // namespace

LocalizationManager::LocalizationManager() { ParseTranslates(LoadBuiltInTable()); }

LocalizationManager::LocalizationManager(std::string_view csvString) { ParseTranslates(csvString); }

std::vector<LocalizedTextModel> LocalizationManager::ReadTable(std::string_view csvString) {
    auto grid = Common::Serialization::CsvReader::SplitCsvGrid(csvString);

    std::vector<LocalizedTextModel> models;
    // The grid's last row and column are spare (never filled); the data ends before them.
    for (std::size_t row = 1; row + 1 < grid.Rows(); ++row) {
        LocalizedTextModel model;
        model.textId = std::string(grid.Text(0, row));
        for (std::size_t column = 1; column + 1 < grid.Columns(); ++column) {
            // Skipped cells leave no entry in the model, which is how GetTranslate later tells a
            // missing text from a present one.
            if (grid.IsEmpty(column, row) || grid.IsEmpty(column, 0)) continue;
            // A cell holding "Yes\~ sir*Go" becomes "Yes, sir", a line break and "Go".
            std::string text = ReplaceAll(std::string(grid.Text(column, row)), "\\~", ",");
            model.Set(grid.Text(column, 0), ReplaceAll(std::move(text), "*", kLineSeparator));
        }
        models.push_back(std::move(model));
    }
    return models;
}

void LocalizationManager::ParseTranslates(std::string_view csvString) {
    textModels = ReadTable(csvString);
    firstEntryOfId.clear();
    // try_emplace leaves an existing key alone, so a repeated id keeps its first index. The
    // indices point into textModels and must be rebuilt whenever it changes.
    for (std::size_t i = 0; i < textModels.size(); ++i) firstEntryOfId.try_emplace(textModels[i].textId, i);

    availableLanguages.clear();
    if (!textModels.empty())
        for (const auto& [code, text] : textModels.front().translate) availableLanguages.push_back(code);

    std::string storedLanguage = Common::Serialization::SaverAndLoader::Load(ApplicationConstants::LANGUAGE_KEY,
                                                                            std::string(ApplicationConstants::DEFAULT_LANGUAGE));
    // Set before Ready is raised, so its listeners see IsReady() as true; CurrentLanguage() is
    // still the former one, or empty on the first parse. During construction nobody can be
    // subscribed yet, so only a later ParseTranslates reaches listeners.
    isReady = true;
    Ready.Raise();
    ChangeLanguage(storedLanguage);
}

// An unknown id gives "", a known id without a text in this language gives nothing; no other
// language is tried.
std::optional<std::string> LocalizationManager::GetTranslate(const std::string& textId) const {
    auto found = firstEntryOfId.find(textId);
    if (found == firstEntryOfId.end()) return std::string();
    return textModels[found->second].Find(currentLanguage);
}

// The new language is in place before the signal, because listeners call GetTranslate from their
// handlers. The code is not checked against availableLanguages, and choosing the current language
// again still saves and raises.
void LocalizationManager::ChangeLanguage(const std::string& targetLanguage) {
    currentLanguage = targetLanguage;
    BuiltInTexts::SetLanguage(targetLanguage);
    Common::Serialization::SaverAndLoader::Save(ApplicationConstants::LANGUAGE_KEY, targetLanguage);
    LangaugeChanged.Raise();
}

std::shared_ptr<LocalizationManager> LocalizationManager::Registered() {
    if (!Container::ContainerManager::Contains<LocalizationManager>()) return nullptr;
    return Container::ContainerManager::Get<LocalizationManager>();
}

// The manager goes in before the signal, since listeners fetch it through Registered().
void LocalizationManager::Register(std::shared_ptr<LocalizationManager> manager) {
    Container::ContainerManager::Add<LocalizationManager>(std::move(manager));
    ManagerRegistered().Raise();
}

// Created on first use and independent of any manager, so components can subscribe before one
// exists.
engine::Signal<>& LocalizationManager::ManagerRegistered() {
    static engine::Signal<> registered;
    return registered;
}

void LocalizationManager::WarnUnfitFormat(std::string_view textId, const std::string& format, const char* reason) {
    engine::Log::Warning(engine::Format("LocalizationManager: the text of {0} does not fit its values ({1}); shown unformatted: {2}",
                                        textId, reason, format));
}

}  // namespace Tessary::Localization
