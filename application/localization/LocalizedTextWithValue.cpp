/*
 * Shows a translated text with a value filled in and repeats this on each language change.
 * LoadText rebuilds the label from the stored value and the current translation, so the value
 * survives a switch of language. It needs a registered manager, which OnCreated and OnStart look
 * for; without one the widget is left untouched.
 */
#include "application/localization/LocalizedTextWithValue.h"

#include "application/localization/LocalizationManager.h"
#include "application/localization/LocalizedText.h"
#include "engine/core/GameObject.h"
#include "engine/text/Unicode.h"

namespace Tessary::Localization {

namespace {

// The search resumes behind the inserted text, so a value that itself contains "{0}" is not
// expanded again.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        position += to.size();
    }
    return text;
}

}  // namespace

LocalizedTextWithValue::LocalizedTextWithValue() {
    if (auto manager = LocalizationManager::Registered()) madeInLanguage = manager->CurrentLanguage();
}

// The value is stored even when LoadText cannot show it yet; a later refresh picks it up.
void LocalizedTextWithValue::SetValueInText(const std::string& value) {
    valueInText = value;
    LoadText();
}

void LocalizedTextWithValue::LoadText() {
    auto manager = LocalizationManager::Registered();
    engine::Text* widget = textComponent.Get();
    if (!manager || !widget) return;
    std::string shown = widget->GetText();
    std::string format = manager->GetTranslate(LocalizationID).value_or(std::string());
    // "Level {0}" with the value "5" gives "Level 5"; placeholders that do not fit give the format
    // unchanged.
    if (!format.empty()) shown = LocalizationManager::FormatTranslation(LocalizationID, format, valueInText);
    // Takes precedence over valueInText: it starts again from the raw format and replaces "{0}" as
    // plain text, so other placeholders stay as they are.
    if (!_replacableValue.empty()) shown = ReplaceAll(format, "{0}", _replacableValue);
    // Done after the value is in, so "\n" pairs inside the value become line breaks too, and upper
    // case below covers the value as well.
    shown = ReplaceAll(std::move(shown), "\\n", "\n");
    if (textAllCaps) shown = engine::Unicode::ToUpper(shown);
    widget->SetText(std::move(shown));
}

void LocalizedTextWithValue::Init(engine::Text* widget) {
    textComponent = widget;
    LoadText();
}

// Takes over the id and the upper-case setting of a LocalizedText on the same object, reading both
// before destroying it. It does not refresh the label itself.
void LocalizedTextWithValue::OverrideLocalizedText() {
    auto* plain = GetGameObject().GetComponent<LocalizedText>();
    if (!plain) return;
    LocalizationID = plain->TextId();
    textAllCaps = plain->TextAllCaps();
    engine::GameObject::Destroy(plain);
}

void LocalizedTextWithValue::OnCreated() {
    // From creation on, not only once started; and a label whose page showed only after a
    // language change must not come up in the language it was built in.
    if (auto manager = LocalizationManager::Registered()) {
        languageChanged = manager->LangaugeChanged.Add(this, &LocalizedTextWithValue::LoadText);
        // madeInLanguage is empty when no manager existed at construction; there is then no
        // earlier language to compare with.
        if (!madeInLanguage.empty() && manager->CurrentLanguage() != madeInLanguage) LoadText();
    }
}

void LocalizedTextWithValue::OnStart() {
    if (!textComponent) Init(GetGameObject().GetComponent<engine::Text>());
    // Picks up a manager registered since OnCreated; otherwise it replaces that connection, so
    // LoadText stays subscribed once.
    if (auto manager = LocalizationManager::Registered())
        languageChanged = manager->LangaugeChanged.Add(this, &LocalizedTextWithValue::LoadText);
}

// Ends the subscription, so a later language change does not call into a destroyed component.
void LocalizedTextWithValue::OnDestroyed() { languageChanged = {}; }

}  // namespace Tessary::Localization
