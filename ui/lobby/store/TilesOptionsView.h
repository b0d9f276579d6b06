#pragma once

#include "ui/lobby/options/BaseOptionsView.h"
#include "ui/lobby/store/SkinPurchase.h"
#include "ui/lobby/store/TileData.h"
#include "ui/lobby/store/TileOption.h"

#include <memory>

namespace Tessary::UI {

// The store's pager of tile skins: each slot shows a set's back and double six with its price and
// buttons. Its creation makes set "1" the choice when none is stored. Owns nothing beyond the
// picker's slot descriptions; shares the store's waiting purchase. Main thread only.
class TilesOptionsView : public BaseOptionsView<Store::TileData, Store::TileOption> {
public:
    // The store's purchase waiting for the server (the scene gives both pagers the same one).
    std::shared_ptr<Store::SkinPurchase> purchase = std::make_shared<Store::SkinPurchase>();

    // Draws the set of entry `dataIndex` into slot `optionIndex`; false (the slot stays hidden)
    // when the entry names no tile set.
    bool ShowOption(int dataIndex, int optionIndex) override;
    // Refreshes the buttons of every slot.
    void UpdateAll();
    // A purchasesRequest reply arrived: ends the wait of the store's purchase, then refreshes
    // every slot's buttons.
    void OnPurchasesReplied();

protected:
    void OnCreated() override;
};

}  // namespace Tessary::UI
