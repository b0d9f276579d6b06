#pragma once

#include "engine/core/Ptr.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Tessary::UI {

class GiftOptionsView;

// One tab of the gift panel: its page of gifts, its button, the button's picture and caption.
// Plain data naming scene objects.
struct TableItem {
    engine::Ptr<UI::GiftOptionsView> GiftOptionsView;
    engine::Ptr<engine::Button> TableButton;
    engine::Ptr<engine::Image> ButtonImg;
    engine::Ptr<engine::Text> ButtonText;
};

}  // namespace Tessary::UI
