#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "engine/ui/ToggleGroup.h"
#include "foundation/gui/BaseViewer.h"
#include "ui/lobby/language/LanguageSelectView.h"

#include <optional>
#include <string>
#include <vector>

namespace Tessary::UI {

class SettingsView;

// The language page of the settings: one row per language record of the content, built on the
// first show and kept for the scene's life; the row of the current language is on. Choosing a row
// switches the interface language (stored, every text follows). Holds weak handles to its rows.
// Owned by its GameObject; main thread only.
class LocalizationView : public Common::GUI::BaseViewer {
public:
    // Scene references: the panel (for its header), the template row (left inactive) and the
    // prefab its copies are made from, their parent and the group that keeps one row on.
    engine::Ptr<SettingsView> settingsView;
    engine::Ptr<engine::GameObject> languageSelectTemplate;
    engine::Prefab languageSelectPrefab;
    engine::Ptr<engine::GameObject> languagesRoot;
    engine::Ptr<engine::ToggleGroup> toggleGroup;

    // Builds the rows on the first show, switches on the current language's row (or, when no row
    // offers it, the first row, which chooses that language), then shows the page.
    void Show() override;
    // Switches the interface to `newLanguage` through the registered localization manager.
    void SetLanguage(const std::string& newLanguage);

    // The rows, in the content's order; none before the first show.
    const std::optional<std::vector<engine::Ptr<LanguageSelectView>>>& LanguageSelectViews() const {
        return languageSelectViews;
    }

private:
    void BuildRows();
    void SelectCurrentLanguage();

    std::optional<std::vector<engine::Ptr<LanguageSelectView>>> languageSelectViews;
};

}  // namespace Tessary::UI
