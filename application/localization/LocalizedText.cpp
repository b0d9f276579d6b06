/*
 * Keeps a text widget showing the translation of an id. LoadText does the writing and is run by
 * setters, by language changes and by the arrival of a manager. The component holds two
 * connections: one to the static ManagerRegistered signal, and one to the current manager's
 * LangaugeChanged, which is replaced whenever it subscribes again.
 */
#include "application/localization/LocalizedText.h"

#include "application/localization/BuiltInTexts.h"
#include "application/localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/text/Unicode.h"

namespace Tessary::Localization {

namespace {

// Turns the two characters backslash and n into one line break, then steps over that single
// character.
std::string WithLineBreaks(std::string text) {
    std::size_t position = 0;
    while ((position = text.find("\\n", position)) != std::string::npos) {
        text.replace(position, 2, "\n");
        ++position;
    }
    return text;
}

}  // namespace

// Stays empty when no manager is registered, and OnCreated then makes no comparison.
LocalizedText::LocalizedText() {
    if (auto manager = LocalizationManager::Registered()) madeInLanguage = manager->CurrentLanguage();
}

void LocalizedText::SetTextId(const std::string& value) {
    textId = value;
    LoadText();
}

void LocalizedText::LoadText() {
    engine::Text* widget = text.Get();
    if (!widget) return;
    auto manager = LocalizationManager::Registered();
    auto translation = manager ? manager->GetTranslate(textId) : BuiltInTexts::Translate(textId);
    // An unknown id ("") and a missing text (nothing) both keep what the widget shows now, which
    // still gets line breaks and upper case below.
    std::string shown = translation && !translation->empty() ? *translation : widget->GetText();
    shown = WithLineBreaks(std::move(shown));
    if (textAllCaps) shown = engine::Unicode::ToUpper(shown);
    widget->SetText(std::move(shown));
}

void LocalizedText::Init(engine::Text* widget) {
    text = widget;
    LoadText();
}

void LocalizedText::OnCreated() {
    managerRegistered = LocalizationManager::ManagerRegistered().Add(this, &LocalizedText::OnManagerRegistered);
    // From creation on, not only once started; and a text whose page showed only after a
    // language change must not come up in the language it was built in.
    if (auto manager = LocalizationManager::Registered()) {
        languageChanged = manager->LangaugeChanged.Add(this, &LocalizedText::LoadText);
        // Made in "en" and created under "uk", it reloads at once; without a widget yet, LoadText
        // returns and OnStart does the work.
        if (!madeInLanguage.empty() && manager->CurrentLanguage() != madeInLanguage) LoadText();
    }
}

void LocalizedText::OnStart() {
    if (!text) Init(GetGameObject().GetComponent<engine::Text>());
    // Assigning replaces the connection made in OnCreated, so one change does not run LoadText
    // twice.
    if (auto manager = LocalizationManager::Registered())
        languageChanged = manager->LangaugeChanged.Add(this, &LocalizedText::LoadText);
}

void LocalizedText::OnManagerRegistered() {
    auto manager = LocalizationManager::Registered();
    if (!manager) return;
    languageChanged = manager->LangaugeChanged.Add(this, &LocalizedText::LoadText);
    // The manager applied its language while being constructed, before this subscription, so the
    // text must be refreshed by hand.
    LoadText();
}

void LocalizedText::OnDestroyed() {
    languageChanged = {};
    managerRegistered = {};
}

}  // namespace Tessary::Localization
