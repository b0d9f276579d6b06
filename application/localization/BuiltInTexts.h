#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tessary::Localization {

// The texts of the table built into the application, for what is shown before a
// LocalizationManager is registered (the start-up screens), in the player's language: the one
// stored when first asked for, then the one each LocalizationManager::ChangeLanguage sets. It
// only reads the store, so a store emptied meanwhile (the forced update) keeps nothing and the
// screens still speak the player's language. Parses the table once per process. Main thread only.
class BuiltInTexts {
public:
    // The text of `textId` in Language(); nothing when the table has none for it.
    static std::optional<std::string> Translate(const std::string& textId);
    // The text of `textId` in `languageCode`; nothing when the table has none for it.
    static std::optional<std::string> TranslateIn(const std::string& textId, const std::string& languageCode);
    // The language codes of the table's columns, in column order.
    static const std::vector<std::string>& Languages();

    static const std::string& Language();
    static void SetLanguage(const std::string& languageCode);
};

}  // namespace Tessary::Localization
