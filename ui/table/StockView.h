#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "foundation/gui/BaseTargetViewer.h"

namespace engine {
class Text;
}

namespace Tessary::UI {

// The boneyard indicator beside the table: how many tiles are out of the hands, lit while the
// local player may draw and tinted otherwise. Owned by its GameObject; main thread only.
class StockView : public Common::GUI::BaseTargetViewer<int> {
public:
    engine::Ptr<engine::Text> tilesAmount;
    engine::Ptr<engine::GameObject> lighting;
    engine::Ptr<engine::GameObject> tint;

    using BaseTargetViewer::Show;
    // Shows the view with `count` in decimal.
    void Show(int count) override;
    // Lit (`activity`) or tinted.
    void SetActivity(bool activity);
};

}  // namespace Tessary::UI
