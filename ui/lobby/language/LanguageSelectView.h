#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <functional>
#include <string>

namespace Tessary::UI {

// One row of the language picker: the language's badge, its name written in itself and the toggle
// that chooses it. Owned by its GameObject; main thread only.
class LanguageSelectView : public engine::Component {
public:
    // The language code of the row ("en").
    std::string LanguageId;
    engine::Ptr<engine::Image> FlagImage;
    engine::Ptr<engine::Text> FullNameText;
    engine::Ptr<engine::Toggle> SelectToggle;
    // Kept for the row's shape; nothing uses it.
    engine::Ptr<engine::GameObject> Blocker;

    // Fills the row; `onSelect` becomes the toggle's only listener, and the toggle joins `toggleGroup`.
    void Init(const std::string& id, const engine::SpriteHandle& flag, const std::string& fullName,
              std::function<void(bool)> onSelect, engine::ToggleGroup* toggleGroup);
};

}  // namespace Tessary::UI
