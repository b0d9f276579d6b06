#include "ui/lobby/chat/keyboards/WordsKeyboardRowsController.h"

#include "application/localization/LocalizationManager.h"

namespace Tessary::UI {
namespace {

// The phrase a row stands for: the translation of a text id that has one, else the row itself.
std::string PhraseOf(const std::string& row) {
    if (auto texts = Localization::LocalizationManager::Registered()) {
        std::string translated = texts->GetTranslate(row).value_or("");
        if (!translated.empty()) return translated;
    }
    return row;
}

}  // namespace

void WordsKeyboardRowsController::CreateRows() {
    for (const KeyboardRow& row : Rows) CreateItem(PhraseOf(row.StringRow), row.Parent.Get());
}

}  // namespace Tessary::UI
