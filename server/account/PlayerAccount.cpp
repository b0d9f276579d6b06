/*
 * Sets up the account's first currencies and changes their balances. SetCurrency finds the entry
 * for a code or adds it, stores the amount and then announces the changed currency on the global
 * event bus.
 */
#include "server/account/PlayerAccount.h"

#include "foundation/economics/RealMoneyCurrency.h"
#include "foundation/economics/SoftCurrency.h"
#include "foundation/events/EventHolder.h"
#include "server/GlobalEvents.h"

#include <algorithm>
#include <stdexcept>

namespace Tessary::Social {

using Common::Economics::CurrencyCode;
using Common::Economics::ICurrency;

// A new account holds 1000 coins and no real-money entry; SetCurrency adds that one when it is
// first needed.
PlayerAccount::PlayerAccount()
    : currencies(Common::Serialization::MakeList<std::shared_ptr<ICurrency>>(
          {std::make_shared<Common::Economics::SoftCurrency>(1000)})) {}

void PlayerAccount::SetCurrency(CurrencyCode currencyCode, int amount) {
    // Checked before anything is touched, so a refused code changes no balance and sends no event.
    if (currencyCode != CurrencyCode::coins && currencyCode != CurrencyCode::RM)
        throw std::out_of_range("currencyCode");
    if (!currencies) currencies = Common::Serialization::MakeList<std::shared_ptr<ICurrency>>();
    auto it = std::find_if(currencies->begin(), currencies->end(),
                           [&](const auto& c) { return c && c->CurrencyCode() == currencyCode; });
    std::shared_ptr<ICurrency> currency;
    if (it != currencies->end()) {
        // The existing object is changed in place, so whoever already holds it sees the new
        // amount.
        currency = *it;
    } else {
        if (currencyCode == CurrencyCode::coins)
            currency = std::make_shared<Common::Economics::SoftCurrency>(static_cast<float>(amount));
        else
            currency = std::make_shared<Common::Economics::RealMoneyCurrency>(static_cast<float>(amount));
        currencies->push_back(currency);
    }
    currency->SetCurrent(static_cast<float>(amount));
    using Tessary::Application::GlobalEvents;
    // Sent last, so listeners read the new balance, and sent even when the amount is the same as
    // before.
    Common::EventsSystem::EventHolder<GlobalEvents>::Dispatcher().Broadcast<GlobalEvents::BalanceChanged>(currency);
}

}  // namespace Tessary::Social
