#pragma once

#include "foundation/gui/BaseTargetViewer.h"
#include "ui/lobby/currency/CoinPurchaseItem.h"

#include <memory>

namespace Tessary::UI {

// The view of one coin pack; its picture and texts are on the scene, and it has no behaviour of
// its own beyond showing and hiding with its pack. Main thread only.
class CoinItemView : public Common::GUI::BaseTargetViewer<std::shared_ptr<CoinPurchaseItem>> {};

}  // namespace Tessary::UI
