#pragma once

#include "foundation/economics/CurrencyCode.h"
#include "foundation/economics/ICurrency.h"

#include <map>
#include <memory>
#include <string>

namespace Common::Economics {

// The last balances the server reported, and their way into the player account. Static; the
// cache lives for the process (a process-state reset empties it). Main thread.
class EconomicsHelper {
public:
    // For a signed-in account: writes every cached balance into it, then asks a registered server
    // for a fresh balance. Does nothing without a signed-in account.
    static void UpdateCurrency();
    // Applies a balanceRequest reply (a CurrencyData text): caches its amount under its own
    // currencyCode and sets that balance of the account; a reply for a code other than coins or
    // RM is ignored with a warning. Throws what the codec throws for a text that is no CurrencyData.
    static void OnMessageGot(const std::string& data);
    // With both the application manager and a server registered: every cached code back to 0.
    // The account is not touched.
    static void ResetCurrency();
    // A new currency holding `initValue`: coins for the text "coins", real money otherwise.
    static std::shared_ptr<ICurrency> CreateCurrency(const std::string& currencyCode, int initValue);

    // The cache, for reading.
    static const std::map<CurrencyCode, int>& CachedCurrencies();

private:
    static std::map<CurrencyCode, int>& Cache();
};

}  // namespace Common::Economics
