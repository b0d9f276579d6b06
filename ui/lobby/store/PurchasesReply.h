#pragma once

#include "ui/lobby/store/SkinPurchase.h"

namespace Tessary::UI::Store {

// Ends the wait of `purchase` with the account's purchases as they stand (the reply has just
// been stored there); nothing without an application manager.
void ResolveWithAccount(SkinPurchase& purchase);

}  // namespace Tessary::UI::Store
