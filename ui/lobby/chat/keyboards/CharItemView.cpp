#include "ui/lobby/chat/keyboards/CharItemView.h"

#include "engine/text/Unicode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tessary::UI {

void CharItemView::Init(const std::string& charSymbol) {
    if (engine::Text* label = _symbolText.Get()) label->SetText(engine::Unicode::ToUpper(charSymbol));
    _char = charSymbol;
    if (engine::Button* button = _button.Get()) {
        // Clearing first lets Init run again without one press reporting twice. The handler reads
        // _char at the press, so it reports the latest item.
        button->OnClick.RemoveAll();
        button->OnClick.Add([this] { CharPressed.Raise(_char); });
    }
}

}  // namespace Tessary::UI
