/*
 * Shows a seat's avatar and leaves the icon's picture alone when the sprite is empty.
 */
#include "ui/table/UserAvatarView.h"

#include "engine/ui/Image.h"

namespace Tessary::UI {

void UserAvatarView::Show(engine::SpriteHandle sprite) {
    BaseTargetViewer::Show(sprite);
    if (engine::Image* icon = avatarIcon.Get(); icon && sprite) icon->sprite = sprite;
}

}  // namespace Tessary::UI
