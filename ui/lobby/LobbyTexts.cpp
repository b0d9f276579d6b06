/*
 * Wraps the registered localization service so that callers get a plain string and never a null to
 * test.
 */
#include "ui/lobby/LobbyTexts.h"

#include "application/localization/LocalizationManager.h"

namespace Tessary::UI {

std::string Translate(const std::string& textId) {
    auto texts = Localization::LocalizationManager::Registered();
    return texts ? texts->GetTranslate(textId).value_or(std::string()) : std::string();
}

}  // namespace Tessary::UI
