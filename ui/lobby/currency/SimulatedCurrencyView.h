#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "foundation/gui/BaseViewer.h"
#include "ui/lobby/currency/CoinPurchaseItem.h"

#include <memory>
#include <vector>

namespace Tessary::UI {

// The store's coin section: the packs of coins, laid out on the scene. Selling coins for money is
// not part of this game, so the section only shows them. Names scene objects it does not own;
// main thread only.
class SimulatedCurrencyView : public Common::GUI::BaseViewer {
public:
    // Scene setup: the template of a pack's view and the packs.
    engine::Ptr<engine::GameObject> coinItemTemplate;
    std::vector<std::shared_ptr<CoinPurchaseItem>> itemsData;
};

}  // namespace Tessary::UI
