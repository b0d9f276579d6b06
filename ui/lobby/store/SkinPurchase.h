#pragma once

#include "foundation/serialization/Record.h"

#include <string>

namespace Tessary::UI::Store {

// The one skin purchase that waits for the server's answer. The server is the authority on
// ownership and coins: a bought skin is put in use only when the next purchasesRequest reply lists
// it; a reply without it means the purchase was refused, and the choice stays as it was. While one
// waits, no other skin can be bought (the store's buy buttons are off). Shared by the store's two
// skin pagers and their buttons; main thread only.
class SkinPurchase {
public:
    // A purchase of `productId` was sent; when owned, `skinId` goes in use under `activeKey`.
    void Begin(std::string skinId, std::string productId, std::string activeKey);
    bool Waiting() const { return waiting; }
    const std::string& ProductId() const { return productId; }

    // The server's purchasesRequest reply (the account's purchases, null when none are known):
    // ends the wait, and puts the skin in use when the purchases list it. Whether it did.
    bool Resolve(const Common::Serialization::List<std::string>& purchases);

private:
    bool waiting = false;
    std::string skinId;
    std::string productId;
    std::string activeKey;
};

}  // namespace Tessary::UI::Store
