/*
 * Builds the picker's rows once from the localization records and, at each show, switches on the
 * row of the current language. A choice travels through the toggle: its handler changes the
 * language and then sets the settings header. Selection by code takes the same path as a click, so
 * both have the same effects.
 */
#include "ui/lobby/language/LocalizationView.h"

#include "application/localization/LocalizationManager.h"
#include "foundation/database/Database.h"
#include "foundation/database/records/LocalizationRecord.h"
#include "foundation/serialization/EnumNames.h"
#include "ui/lobby/language/LanguageBadges.h"
#include "ui/lobby/settings/SettingsView.h"

namespace Tessary::UI {

using Localization::LocalizationRecord;

void LocalizationView::Show() {
    if (!languageSelectViews) BuildRows();
    SelectCurrentLanguage();
    BaseViewer::Show();
}

void LocalizationView::BuildRows() {
    // Filled before the early returns, because SelectCurrentLanguage dereferences it. A build that
    // stops early leaves an empty list and is not repeated.
    languageSelectViews.emplace();
    auto database = Vantel::KilnDatabase::Database::RuntimeInstance();
    auto table = database ? database->GetTable<LocalizationRecord>() : nullptr;
    engine::GameObject* root = languagesRoot.Get();
    if (!table || !root || !languageSelectPrefab) return;
    for (const auto& record : table->Records()) {
        if (!record) continue;
        engine::GameObject* copy = engine::GameObject::Instantiate(languageSelectPrefab, root);
        auto* row = copy ? copy->GetComponent<LanguageSelectView>() : nullptr;
        if (!row) continue;
        std::string code = Common::Serialization::EnumToString(record->languageCode);
        // Rows are found by their language.
        copy->SetName(languageSelectPrefab.name + "_" + code);
        // The record's own icon comes first; the drawn badge is the fallback.
        engine::SpriteHandle flag = record->icon ? record->icon : LanguageBadges::Badge(code);
        engine::Ptr<LocalizationView> self(this);
        row->Init(
            code, flag, record->originalText,
            [self, code](bool on) {
                // Resolved at each call, since the toggle may raise this after the page is gone.
                LocalizationView* view = self.Get();
                // A row being switched off chooses nothing; only the one switched on does.
                if (!on || !view) return;
                view->SetLanguage(code);
                if (SettingsView* panel = view->settingsView.Get()) panel->SetHeaderText("ID_LANGUAGE");
            },
            toggleGroup.Get());
        languageSelectViews->emplace_back(row);
    }
    if (engine::GameObject* model = languageSelectTemplate.Get()) model->SetActive(false);
}

void LocalizationView::SelectCurrentLanguage() {
    auto texts = Localization::LocalizationManager::Registered();
    std::vector<LanguageSelectView*> rows;
    // Rows whose objects are gone are left out, so the fallback below takes the first one still
    // there.
    for (const auto& row : *languageSelectViews)
        if (LanguageSelectView* view = row.Get()) rows.push_back(view);
    if (rows.empty()) return;
    LanguageSelectView* chosen = nullptr;
    if (texts)
        for (LanguageSelectView* row : rows)
            if (row->LanguageId == texts->CurrentLanguage()) {
                // When two records share a code, the earlier row wins.
                chosen = row;
                break;
            }
    // Switching a row on raises its handler (a row that is on already raises none).
    if (chosen) {
        if (engine::Toggle* toggle = chosen->SelectToggle.Get()) toggle->SetIsOn(true);
        return;
    }
    // A stored language that no row offers: the first row's language becomes the current one,
    // also when its toggle is on already.
    engine::Toggle* first = rows.front()->SelectToggle.Get();
    if (!first) return;
    // SetIsOn would raise nothing here, so the handler is called by hand. With rows "en" and "ru"
    // and a stored "az", this makes "en" the language.
    if (first->IsOn()) first->OnValueChanged.Raise(true);
    else first->SetIsOn(true);
}

void LocalizationView::SetLanguage(const std::string& newLanguage) {
    // Without a registered manager the choice has no effect on the texts.
    if (auto texts = Localization::LocalizationManager::Registered()) texts->ChangeLanguage(newLanguage);
}

}  // namespace Tessary::UI
