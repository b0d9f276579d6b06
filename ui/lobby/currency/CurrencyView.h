#pragma once

#include "engine/core/Ptr.h"
#include "engine/ui/Text.h"
#include "foundation/economics/CurrencyCode.h"
#include "foundation/economics/ICurrency.h"
#include "foundation/gui/BaseViewer.h"

#include <memory>
#include <string>

namespace Tessary::UI {

// The balance label of one currency, in the short form of amounts ("12.3K", "2M"). It listens to
// the global balance event from its creation to its destruction, also while hidden, and shows the
// last balance of its currency, or "0" while the account is signed out. Names the label it does
// not own; main thread only.
class CurrencyView : public Common::GUI::BaseViewer {
public:
    // Scene setup: the label, the currency it shows, and whether each enabling asks for the
    // balance.
    engine::Ptr<engine::Text> currencyAmount;
    Common::Economics::CurrencyCode currencyCode = Common::Economics::CurrencyCode::coins;
    bool update = false;

    // The short text of an amount: below 1000 the amount itself (negative amounts too); whole
    // thousands "12K"; other thousands with their hundreds digit, truncated ("1.0K" for 1050);
    // from a million the whole millions ("2M").
    static std::string ToCurrencyFormat(int amount);
    // A balance or price in whole coins: truncated towards zero and kept within 32 bits (NaN is 0).
    static int WholeCoins(float balance);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    void OnBalanceChanged(std::shared_ptr<Common::Economics::ICurrency> currency);
    void SetAmount(const std::string& text);
};

}  // namespace Tessary::UI
