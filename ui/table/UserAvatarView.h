#pragma once

#include "engine/core/Ptr.h"
#include "engine/render/Sprite.h"
#include "foundation/gui/BaseTargetViewer.h"

namespace engine {
class Image;
}

namespace Tessary::UI {

// A seat's avatar: shown with a picture, or with none to keep the template's. Owned by its
// GameObject; main thread only.
class UserAvatarView : public Common::GUI::BaseTargetViewer<engine::SpriteHandle> {
public:
    engine::Ptr<engine::Image> avatarIcon;

    using BaseTargetViewer::Show;
    // Shows the avatar; a picture, when given, replaces the icon's.
    void Show(engine::SpriteHandle sprite) override;
};

}  // namespace Tessary::UI
