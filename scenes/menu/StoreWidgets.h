#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "scenes/menu/LobbyWidgets.h"
#include "ui/lobby/currency/CurrencyView.h"
#include "ui/lobby/widgets/TextGradient.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>

namespace scenes::menu {

// The store's captions: light on the dark tabs, dark on gold, greyed on a button that is off.
struct StoreLook {
    static inline const Tessary::UI::TextGradient CAPTION_ON_DARK =
        Tessary::UI::TextGradient::Vertical(engine::Color::Bytes(255, 246, 220), engine::Color::Bytes(232, 214, 170));
    static inline const Tessary::UI::TextGradient CAPTION_ON_GOLD =
        Tessary::UI::TextGradient::Vertical(engine::Color::Bytes(74, 48, 12), engine::Color::Bytes(40, 24, 4));
    static inline const Tessary::UI::TextGradient CAPTION_PRESSED =
        Tessary::UI::TextGradient::Vertical(engine::Color::Bytes(255, 255, 255), engine::Color::Bytes(255, 236, 190));
    static inline const Tessary::UI::TextGradient CAPTION_DISABLED =
        Tessary::UI::TextGradient::Vertical(engine::Color::Bytes(130, 120, 104), engine::Color::Bytes(104, 96, 84));
};

// A button labelled with the text of `textId` whose caption follows its state (normal, pressed,
// off); `onClick` is its listener when given.
engine::Button* HelpedButton(engine::GameObject* parent, const std::string& name, const std::string& textId, glm::vec2 size,
                             glm::vec2 position, std::function<void()> onClick, const engine::Color& color = LobbyLook::GOLD);
// The same with a fixed caption.
engine::Button* PlainButton(engine::GameObject* parent, const std::string& name, const std::string& caption, glm::vec2 size,
                            glm::vec2 position, std::function<void()> onClick, const engine::Color& color = LobbyLook::GOLD);
// The player's coins on a dark bar with a spinning coin; `update` asks for the balance each time
// the bar is shown.
Tessary::UI::CurrencyView* CoinsPill(engine::GameObject* parent, glm::vec2 position, glm::vec2 size, bool update);

}  // namespace scenes::menu
