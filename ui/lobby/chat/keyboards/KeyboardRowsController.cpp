/*
 * Edits the end of an input field's text from on-screen keys: key presses reach Type, which sets
 * the old text plus one character, and backspace and space work on the same end. The case toggle
 * is read at each press, so it takes effect without rebuilding the keys. Choosing a language
 * closes the chooser and raises the id; this keyboard's own KeyboardId stays as it was, and acting
 * on the choice is left to the listeners.
 */
#include "ui/lobby/chat/keyboards/KeyboardRowsController.h"

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"
#include "engine/ui/InputField.h"
#include "ui/lobby/chat/keyboards/ChangeLanguageView.h"
#include "ui/lobby/chat/keyboards/CharItemView.h"

namespace Tessary::UI {

using engine::Unicode;

void KeyboardRowsController::OnCreated() {
    BaseViewer::OnCreated();
    for (const KeyboardRow& row : _rows) {
        // Decoding yields whole code points, so a letter of two bytes in UTF-8 makes one key and
        // not two.
        for (char32_t cp : Unicode::Decode(row.StringRow)) {
            engine::GameObject* object = engine::GameObject::Instantiate(_charItemTemplate, row.Parent.Get());
            auto* key = object ? object->GetComponent<CharItemView>() : nullptr;
            if (!key) {
                engine::Log::Warning("The key template of a keyboard has no CharItemView");
                continue;
            }
            key->Init(Unicode::Encode(std::u32string(1, cp)));
            connections.emplace_back(key->CharPressed.Add(this, &KeyboardRowsController::Type));
            keys.emplace_back(key);
        }
    }
    if (ChangeLanguageView* chooser = _languageView.Get())
        connections.emplace_back(chooser->OnPressedLanguage.Add(this, &KeyboardRowsController::OnOnPressedLanguage));
}

void KeyboardRowsController::OnDestroyed() {
    // Dropped before the base teardown, so a key or chooser that fires from here on no longer
    // calls into this object.
    connections.clear();
    BaseViewer::OnDestroyed();
}

void KeyboardRowsController::Type(const std::string& character) {
    engine::InputField* input = _input.Get();
    if (!input) return;
    // Both branches convert, because a row may be written in either case: a key made from "A"
    // types "a" while the toggle is off.
    input->SetText(input->GetText() + (_upCase ? Unicode::ToUpper(character) : Unicode::ToLower(character)));
}

void KeyboardRowsController::UpCasePressed() { _upCase = !_upCase; }

void KeyboardRowsController::RemoveLast() {
    engine::InputField* input = _input.Get();
    if (!input || input->GetText().empty()) return;
    const std::string& text = input->GetText();
    // Length counts code points, as Erase does: for "abc" it is 3, so one is removed at index 2.
    // The check for empty text above keeps the index from falling below zero.
    input->SetText(Unicode::Erase(text, Unicode::Length(text) - 1, 1));
}

void KeyboardRowsController::AddSpace() {
    if (engine::InputField* input = _input.Get()) input->SetText(input->GetText() + " ");
}

void KeyboardRowsController::LanguagePressed() {
    if (ChangeLanguageView* chooser = _languageView.Get()) chooser->GetGameObject().SetActive(true);
}

void KeyboardRowsController::OnOnPressedLanguage(int id) {
    if (ChangeLanguageView* chooser = _languageView.Get()) chooser->GetGameObject().SetActive(false);
    OnPressedLanguage.Raise(id);
}

void KeyboardRowsController::Show() {
    BaseViewer::Show();
    // Marked again at each show, because a press in the chooser leaves the pressed id marked,
    // which may not be this keyboard's.
    if (ChangeLanguageView* chooser = _languageView.Get()) chooser->SetActiveButton(KeyboardId);
}

}  // namespace Tessary::UI
