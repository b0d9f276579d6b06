#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tessary::UI {

// One key of an on-screen keyboard: its label shows the item in upper case, a press reports the
// item unchanged. Names the button and label of its own object; main thread only.
class CharItemView : public engine::Component {
public:
    // Raised with the key's item when it is pressed.
    engine::Signal<const std::string&> CharPressed;

    engine::Ptr<engine::Button> _button;
    engine::Ptr<engine::Text> _symbolText;

    // Makes the key stand for `charSymbol`: the label is its upper case (rich-text tag names read
    // in any case, so an emoticon item still draws), and the button's only listener reports it.
    void Init(const std::string& charSymbol);
    const std::string& Item() const { return _char; }

private:
    std::string _char;
};

}  // namespace Tessary::UI
