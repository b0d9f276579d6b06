/*
 * Looks up interface texts in the table shipped with the application's resources. The table is
 * read on the first lookup and kept with an index from text id to row; the current language is
 * likewise loaded on first use. Both live in one process-wide state that a reset hook empties, so
 * the next call reads them afresh.
 */
#include "application/localization/BuiltInTexts.h"

#include "application/localization/ApplicationConstants.h"
#include "application/localization/LocalizationManager.h"
#include "engine/core/ProcessState.h"
#include "foundation/serialization/SaverAndLoader.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace Tessary::Localization {
namespace {

struct Table {
    std::vector<LocalizedTextModel> rows;
    // Holds positions in rows, so rows must not be reordered or shortened once this is filled.
    std::unordered_map<std::string, std::size_t> firstRowOfId;
    std::vector<std::string> languages;
};

struct State {
    // Null means not read yet. A table without rows is still stored, so an empty one is not read
    // again on each call.
    std::unique_ptr<Table> table;
    // Empty means that the stored choice has not been looked up; SetLanguage fills it directly.
    std::optional<std::string> language;
};

State& GetState() {
    static State state = [] {
        engine::ProcessState::AddResetHook("BuiltInTexts", [] { GetState() = State{}; });
        return State{};
    }();
    return state;
}

// The returned reference stays valid until the reset hook replaces the state, so callers must not
// keep it across a reset.
const Table& GetTable() {
    State& state = GetState();
    if (!state.table) {
        auto table = std::make_unique<Table>();
        table->rows = LocalizationManager::ReadTable(
            Common::Serialization::SaverAndLoader::LoadFromResources(LocalizationManager::FILE_NAME));
        // When an id occurs twice, try_emplace keeps the earlier entry: with the same id in rows 3
        // and 7, lookups use row 3.
        for (std::size_t i = 0; i < table->rows.size(); ++i) table->firstRowOfId.try_emplace(table->rows[i].textId, i);
        // Every column, not only those of the first row: the widest text of an id may be in any.
        for (const auto& row : table->rows)
            for (const auto& [code, text] : row.translate)
                if (std::find(table->languages.begin(), table->languages.end(), code) == table->languages.end())
                    table->languages.push_back(code);
        // Stored once it is fully built, so the state does not hold a half-filled table.
        state.table = std::move(table);
    }
    return *state.table;
}

}  // namespace

std::optional<std::string> BuiltInTexts::Translate(const std::string& textId) { return TranslateIn(textId, Language()); }

// An unknown id gives nothing; for a known one the answer is whatever the row finds for the
// language, with no fallback to another language here.
std::optional<std::string> BuiltInTexts::TranslateIn(const std::string& textId, const std::string& languageCode) {
    const Table& table = GetTable();
    auto found = table.firstRowOfId.find(textId);
    if (found == table.firstRowOfId.end()) return std::nullopt;
    return table.rows[found->second].Find(languageCode);
}

const std::vector<std::string>& BuiltInTexts::Languages() { return GetTable().languages; }

// Loads the stored code once and then answers from memory, so a later change in the store goes
// unseen until SetLanguage or a reset.
const std::string& BuiltInTexts::Language() {
    auto& language = GetState().language;
    if (!language)
        language = Common::Serialization::SaverAndLoader::Load(ApplicationConstants::LANGUAGE_KEY,
                                                              std::string(ApplicationConstants::DEFAULT_LANGUAGE));
    return *language;
}

// Changes the language in memory and does not write it to the store; called before the first
// lookup, it also keeps the stored code from being read.
void BuiltInTexts::SetLanguage(const std::string& languageCode) { GetState().language = languageCode; }

}  // namespace Tessary::Localization
