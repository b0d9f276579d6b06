#pragma once

#include "engine/core/Ptr.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Tessary::UI {

// One button of the language chooser: the button, its picture (tinted to mark the language in
// use) and the keyboard language it chooses. Plain data naming scene objects.
struct ChangeButton {
    engine::Ptr<engine::Button> Button;
    engine::Ptr<engine::Image> ButtonImage;
    int KeyboardId = 0;
};

}  // namespace Tessary::UI
