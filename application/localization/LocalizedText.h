#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tessary::Localization {

// Shows the translation of a text id on a text widget and follows language changes. Until a
// LocalizationManager is registered the translation comes from the built-in table in the
// player's language (BuiltInTexts); for ids without a text the widget keeps its own text.
// Subscribes to the manager registered when it is created (so that a text on a page not shown
// yet follows a language change too) or starts, or to the one registered later while it
// lives (re-translating then); the subscriptions end with the component. Owned by its
// GameObject; main thread only.
class LocalizedText : public engine::Component {
public:
    // Notes the language of the moment: the text a scene sets beside it is in that language.
    LocalizedText();

    // Set in the scene; prefer SetTextId at run time, which refreshes.
    std::string textId;
    bool textAllCaps = false;
    // The widget it drives; when unset at start, the Text of its own object.
    engine::Ptr<engine::Text> text;

    const std::string& TextId() const { return textId; }
    // Sets the id and refreshes the text.
    void SetTextId(const std::string& value);
    bool TextAllCaps() const { return textAllCaps; }
    void SetTextAllCaps(bool value) { textAllCaps = value; }

    // Writes the current translation to the widget: "\n" pairs become line breaks, upper case
    // when textAllCaps. Does nothing without a widget.
    void LoadText();
    // Binds `widget` and refreshes.
    void Init(engine::Text* widget);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnManagerRegistered();

    engine::ScopedConnection languageChanged;
    engine::ScopedConnection managerRegistered;
    // The language when the component was made: a component on a page that is not shown yet is
    // created only when the page first shows, and catches up with a change it missed.
    std::string madeInLanguage;
};

}  // namespace Tessary::Localization
