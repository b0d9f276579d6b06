#pragma once

#include "engine/core/Ptr.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/GiftSendData.h"

#include <memory>

namespace engine {
class Image;
}

namespace Common::Tweens {
class TweenElement;
}

namespace Tessary::UI {

// The icon of one sent gift: it shows the picture of its gift record, flies with its tween
// element from the sender's seat to the receiver's and stays there. Owned by its GameObject;
// main thread only.
class GiftTweenView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::GiftSendData>> {
public:
    engine::Ptr<engine::Image> giftIcon;
    engine::Ptr<Common::Tweens::TweenElement> tweenElement;

    Common::Tweens::TweenElement* TweenElement() const { return tweenElement.Get(); }

    using BaseTargetViewer::Show;
    // Shows the gift: the picture of the first gift record with its giftId (a gift without a
    // record keeps the picture it has).
    void Show(std::shared_ptr<::Server::Data::GiftSendData> data) override;
};

}  // namespace Tessary::UI
