#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>

namespace scenes::menu {

// The lobby's look: colours, and builders of its labels, buttons and panels. Texts are given by
// id and follow the interface language. Main thread only.
struct LobbyLook {
    static constexpr engine::Color CREAM = engine::Color::Bytes(248, 240, 214);
    static constexpr engine::Color GOLD = engine::Color::Bytes(255, 196, 64);
    static constexpr engine::Color PANEL = engine::Color::Bytes(16, 50, 38);
    static constexpr engine::Color PANEL_EDGE = engine::Color::Bytes(214, 175, 80);
    static constexpr engine::Color CARD = engine::Color::Bytes(30, 74, 56);
    static constexpr engine::Color DANGER = engine::Color::Bytes(214, 84, 70);
    static constexpr engine::Color SHADE = engine::Color::Bytes(0, 0, 0, 190);
    static constexpr glm::vec2 PANEL_SIZE{1800, 1040};
};

// An empty object placed at `position` from its parent's centre with `size`.
engine::GameObject* Node(engine::GameObject* parent, const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0});
// A label showing the text of `textId` (followed on language changes).
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& textId, float fontSize,
                    glm::vec2 size, glm::vec2 position, const engine::Color& color = LobbyLook::CREAM,
                    engine::TextAlignment alignment = engine::TextAlignment::Center);
// A label whose text the code sets.
engine::Text* Caption(engine::GameObject* parent, const std::string& name, float fontSize, glm::vec2 size,
                      glm::vec2 position, const engine::Color& color = LobbyLook::CREAM,
                      engine::TextAlignment alignment = engine::TextAlignment::Center);
// A button labelled with the text of `textId`; `onClick` is its listener.
engine::Button* TextButton(engine::GameObject* parent, const std::string& name, const std::string& textId, glm::vec2 size,
                           glm::vec2 position, std::function<void()> onClick,
                           const engine::Color& color = LobbyLook::GOLD);
// A round arrow button of the pickers.
engine::Button* ArrowButton(engine::GameObject* parent, const std::string& name, bool right, glm::vec2 position);
// A full-screen panel: a shade over the menu that takes every touch, and a framed card in the
// middle. Returns the card; `root` is the object to show and hide.
engine::GameObject* ModalPanel(engine::GameObject* root);
// The translation of `textId` now ("" without one).
std::string TextOf(const std::string& textId);

}  // namespace scenes::menu
