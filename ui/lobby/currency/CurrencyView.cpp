/*
 * Shows one currency's balance from a global event and keeps no copy of the amount beyond the
 * label's text. Creation subscribes and requests an update; each BalanceChanged is then filtered
 * by currency, cut to whole coins, shortened and written to the label. A signed-out account
 * overrides this with "0". The listener is added and removed by hand, so OnCreated and OnDestroyed
 * must stay paired.
 */
#include "ui/lobby/currency/CurrencyView.h"

#include "foundation/container/ContainerManager.h"
#include "foundation/events/EventHolder.h"
#include "server/GlobalEvents.h"
#include "server/account/ApplicationManager.h"
#include "server/account/EconomicsHelper.h"

#include <cmath>
#include <limits>

namespace Tessary::UI {

using Application::GlobalEvents;
using Common::EventsSystem::EventHolder;
using Container::ContainerManager;

namespace {

// A registered application manager whose account is signed out.
bool SignedOut() {
    // Asked first, so that without a registered manager the account does not count as signed out
    // and balances are still shown.
    if (!ContainerManager::Contains<Application::ApplicationManager>()) return false;
    return !ContainerManager::Get<Application::ApplicationManager>()->PlayerAccount()->Authenticated;
}

}  // namespace

std::string CurrencyView::ToCurrencyFormat(int amount) {
    // Integer division cuts and does not round: 1999999 gives "1M".
    if (amount >= 1000000) return std::to_string(amount / 1000000) + "M";
    if (amount < 1000) return std::to_string(amount);
    int thousands = amount / 1000;
    int remainder = amount % 1000;
    if (remainder == 0) return std::to_string(thousands) + "K";
    // For 12345 there are 12 thousands and a remainder of 345, whose hundreds digit is 3, giving
    // "12.3K".
    return std::to_string(thousands) + "." + std::to_string(remainder / 100) + "K";
}

int CurrencyView::WholeCoins(float balance) {
    // Converting a float beyond int's range is undefined: clamp first, in double, where both
    // limits are exact.
    if (std::isnan(balance)) return 0;
    double whole = std::trunc(static_cast<double>(balance));
    // The infinities end at these limits too.
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

void CurrencyView::SetAmount(const std::string& text) {
    if (engine::Text* label = currencyAmount.Get()) label->SetText(text);
}

void CurrencyView::OnCreated() {
    BaseViewer::OnCreated();
    // Subscribed before the update is requested, so that a balance raised during that call is not
    // missed.
    EventHolder<GlobalEvents>::Dispatcher().AddListener<GlobalEvents::BalanceChanged>(this,
                                                                                     &CurrencyView::OnBalanceChanged);
    Common::Economics::EconomicsHelper::UpdateCurrency();
    Show();
}

void CurrencyView::OnEnabled() {
    // Resets the label at once, without waiting for a balance event.
    if (SignedOut()) SetAmount("0");
    if (update) Common::Economics::EconomicsHelper::UpdateCurrency();
}

void CurrencyView::OnDestroyed() {
    EventHolder<GlobalEvents>::Dispatcher().RemoveListener<GlobalEvents::BalanceChanged>(
        this, &CurrencyView::OnBalanceChanged);
    BaseViewer::OnDestroyed();
}

void CurrencyView::OnBalanceChanged(std::shared_ptr<Common::Economics::ICurrency> currency) {
    // Tested before the currency, so while signed out an event for another currency, or one with a
    // null currency, also resets the label.
    if (SignedOut()) {
        SetAmount("0");
        return;
    }
    if (!currency || currency->CurrencyCode() != currencyCode) return;
    SetAmount(ToCurrencyFormat(WholeCoins(currency->Current())));
}

}  // namespace Tessary::UI
