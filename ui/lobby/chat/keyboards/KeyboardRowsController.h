#pragma once

#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "foundation/gui/BaseViewer.h"
#include "ui/lobby/chat/keyboards/KeyboardRow.h"

#include <string>
#include <vector>

namespace engine {
class InputField;
}

namespace Tessary::UI {

class ChangeLanguageView;
class CharItemView;

// One letter keyboard of one keyboard language: its keys type their character into a text input,
// in lower case or, with the case toggle on, in upper case (the labels stay upper case); it also
// has backspace, space and the language chooser. Keys are made once, when it is created. Owns its
// keys; main thread only.
class KeyboardRowsController : public Common::GUI::BaseViewer {
public:
    // The keyboard language's id.
    int KeyboardId = 0;
    // Raised with the id of the language chosen in the chooser.
    engine::Signal<int> OnPressedLanguage;

    // Scene setup.
    std::vector<KeyboardRow> _rows;
    engine::Prefab _charItemTemplate;
    engine::Ptr<engine::InputField> _input;
    engine::Ptr<ChangeLanguageView> _languageView;

    // Shows the keyboard and marks its language in the chooser.
    void Show() override;

    // Scene buttons.
    void UpCasePressed();
    // Removes the last code point of the input (a whole letter, however many bytes it takes).
    void RemoveLast();
    void AddSpace();
    // Opens the language chooser.
    void LanguagePressed();

    bool UpCase() const { return _upCase; }
    const std::vector<engine::Ptr<CharItemView>>& Keys() const { return keys; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    // Closes the chooser and reports the chosen language.
    virtual void OnOnPressedLanguage(int id);

private:
    void Type(const std::string& character);

    bool _upCase = false;
    std::vector<engine::Ptr<CharItemView>> keys;
    std::vector<engine::ScopedConnection> connections;
};

}  // namespace Tessary::UI
