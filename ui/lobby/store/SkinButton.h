#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "ui/lobby/store/SkinPurchase.h"

#include <functional>
#include <memory>
#include <string>

namespace Tessary::UI {

// The buttons of one skin's slot in the store: buy it with coins while it is not owned, use it
// while it is owned and not in use, or the mark that it is in use. The choice is stored in the
// key-value store (ActiveKey); ownership is the account's purchases, as the server last listed
// them. Buying asks the server (purchase, then purchasesRequest) and changes nothing until the
// reply: the store's shared SkinPurchase then puts the skin in use when it is listed. The two
// kinds of skin differ only in their product id and key. Names the sections it does not own;
// main thread only.
class SkinButton : public engine::Component {
public:
    // Run after the choice or the purchase changes (the pager's UpdateAll).
    std::function<void()> onUpdate;
    std::string skinId;
    int price = 0;
    engine::Ptr<engine::GameObject> buySection;
    engine::Ptr<engine::GameObject> useSection;
    engine::Ptr<engine::GameObject> inUseSection;
    // The purchase waiting for the server, shared by every skin button of the store.
    std::shared_ptr<Store::SkinPurchase> purchase;

    // Takes the skin and its price in coins, then shows the sections that fit.
    void Init(std::string id, int coins, std::function<void()> updated);
    // Shows buying, using or the in-use mark (nothing for an empty skin id); buying is off while
    // a purchase waits for the server.
    void UpdateButton();
    // Bound to the buy button: with the application manager and a server, and coins enough by
    // the account's last balance, sends purchase {product id, price} and then purchasesRequest.
    void OnBuyButtonClicked();
    // Bound to the use button: puts the skin in use.
    void OnUseButtonClicked();

    // The account owns the skin (the default skin is everybody's).
    bool Owned() const;
    // The skin is the stored choice.
    bool InUse() const;
    // The store's product id of this skin.
    virtual std::string ProductId() const = 0;
    // The key of the stored choice of this kind.
    virtual const char* ActiveKey() const = 0;
};

// A table skin's buttons: "tableskin" products, chosen under "Active_Table".
class TableSkinButton : public SkinButton {
public:
    std::string ProductId() const override;
    const char* ActiveKey() const override;
};

// A tile skin's buttons: "tileskin" products, chosen under "Active_Tile".
class TileSkinButton : public SkinButton {
public:
    std::string ProductId() const override;
    const char* ActiveKey() const override;
};

}  // namespace Tessary::UI
