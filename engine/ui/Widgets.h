#pragma once

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Button;
class Dropdown;
class GameObject;
class Image;
class InputField;
class ScrollRect;
class Scrollbar;
class Slider;
class Toggle;

// Builders of ready-made widgets with the drawn look (sliced "Panel" and "Button" sprites, the
// regular font), for scenes and tests. Each makes the objects under `parent`, anchored at its
// centre with the given size unless said otherwise; callers move and restyle them afterwards.
// Main thread only.
class Widgets {
public:
    // A root object covering the screen with a Canvas of the given sorting order.
    static GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
    // An object with an image: the named drawn sprite (sliced when it has a border), or a plain
    // colour for an empty name.
    static Image* MakeImage(GameObject* parent, const std::string& name, const std::string& sprite,
                            glm::vec2 size, const Color& color = Color::White());
    static Image* MakeImage(GameObject* parent, const std::string& name, SpriteHandle sprite, glm::vec2 size,
                            const Color& color = Color::White());
    // A panel: a sliced "Panel" background filling the parent when `size` is zero.
    static Image* MakePanel(GameObject* parent, const std::string& name, const Color& color, glm::vec2 size = {0, 0});
    static Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                          glm::vec2 size, const Color& color = Color::White(),
                          TextAlignment alignment = TextAlignment::Center);
    // A button with a label (child "Text"); `onClick` is added as a listener when given.
    static Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, glm::vec2 size,
                              std::function<void()> onClick = nullptr);
    // A check box with a label on its right (children "Background/Checkmark" and "Label").
    static Toggle* MakeToggle(GameObject* parent, const std::string& name, const std::string& label, glm::vec2 size,
                              bool isOn = false);
    // A horizontal slider (children "Background", "Fill Area/Fill", "Handle Slide Area/Handle").
    static Slider* MakeSlider(GameObject* parent, const std::string& name, glm::vec2 size, float min = 0.0f,
                              float max = 1.0f, float value = 0.0f);
    // A vertical scrollbar (child "Sliding Area/Handle").
    static Scrollbar* MakeScrollbar(GameObject* parent, const std::string& name, glm::vec2 size);
    // A vertical scroll view: "Viewport" (clipping) holding "Content" (a vertical layout sized to
    // its children) and a scrollbar on the right.
    static ScrollRect* MakeScrollView(GameObject* parent, const std::string& name, glm::vec2 size);
    static Dropdown* MakeDropdown(GameObject* parent, const std::string& name, const std::vector<std::string>& options,
                                  glm::vec2 size);
    // A single-line text input with a placeholder (children "Text Area/Placeholder" and "Text Area/Text").
    static InputField* MakeInputField(GameObject* parent, const std::string& name, const std::string& placeholder,
                                      glm::vec2 size);
};

}  // namespace engine
