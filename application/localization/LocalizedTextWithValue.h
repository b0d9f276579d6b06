#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tessary::Localization {

// Shows the translation of a text id with one value in it ("Games played: {0}") and follows
// language changes. With a non-empty _replacableValue set in the scene, that value replaces every
// "{0}" instead of ValueInText. A translation whose placeholders do not fit is shown unformatted,
// with a warning. Subscribes to the manager registered when it is created or starts (so that a
// label on a page not shown yet follows a language change too); the subscription ends with
// the component. Owned by its GameObject; main thread only.
class LocalizedTextWithValue : public engine::Component {
public:
    // Notes the language of the moment: the text a scene sets beside it is in that language.
    LocalizedTextWithValue();

    // The text id (set in the scene).
    std::string LocalizationID;
    bool textAllCaps = false;
    // A fixed value for "{0}" set in the scene; empty: ValueInText is used.
    std::string _replacableValue;
    // The widget it drives; when unset at start, the Text of its own object.
    engine::Ptr<engine::Text> textComponent;
    std::string valueInText;

    const std::string& ValueInText() const { return valueInText; }
    // Sets the value and refreshes the text.
    void SetValueInText(const std::string& value);
    bool TextAllCaps() const { return textAllCaps; }
    void SetTextAllCaps(bool value) { textAllCaps = value; }

    // Writes the formatted translation to the widget (see the class comment); does nothing
    // without a registered manager or a widget.
    void LoadText();
    // Binds `widget` and refreshes.
    void Init(engine::Text* widget);
    // An editing aid: takes the id and upper-case flag of a LocalizedText on the same object and
    // destroys that component.
    void OverrideLocalizedText();

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::ScopedConnection languageChanged;
    // The language when the component was made (see LocalizedText).
    std::string madeInLanguage;
};

}  // namespace Tessary::Localization
