/*
 * Lets a player choose a bet in coins or real money and reports it with its type. Show only
 * subscribes to the balance and requests it; the answer reaches OnBalanceChanged, which opens the
 * panel and sets up both sliders. Slider positions count steps, so an amount is the position times
 * its step. Hide ends the balance subscription, which would otherwise open the panel again.
 */
#include "ui/table/room/BetAmountView.h"

#include "foundation/events/EventHolder.h"
#include "server/GlobalEvents.h"
#include "server/account/EconomicsHelper.h"
#include "ui/lobby/LobbyTexts.h"
#include "ui/table/room/NumberEntry.h"

namespace {

using Tessary::Application::GlobalEvents;

auto& Bus() { return Common::EventsSystem::EventHolder<GlobalEvents>::Dispatcher(); }

bool NearZero(const engine::Ptr<engine::Slider>& slider) { return slider && Tessary::UI::Approximately(slider->Value(), 0.0f); }

void SetText(const engine::Ptr<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

}  // namespace

void BetAmountView::Show() {
    // Removes an earlier subscription, so calling Show twice still leaves one listener.
    Unsubscribe();
    Bus().AddListener<GlobalEvents::BalanceChanged>(this, &BetAmountView::OnBalanceChanged);
    // Asked for after subscribing, so a report raised during this call is not missed.
    Common::Economics::EconomicsHelper::UpdateCurrency();
}

void BetAmountView::OnBalanceChanged(std::shared_ptr<Common::Economics::ICurrency> currency) {
    // Null and other currencies are ignored, so a report of another balance does not open the
    // panel.
    if (!currency || currency->CurrencyCode() != Common::Economics::CurrencyCode::coins) return;
    BaseViewer::Show();
    SetUpCoins();
    SetUpReal();
}

void BetAmountView::SetUpCoins() {
    if (auto* input = coinsCustomInput.Get()) input->SetText("");
    engine::Slider* slider = coinsSlider.Get();
    if (slider) {
        slider->SetMinValue(static_cast<float>(coinsMinAmount / coinsStep));
        // Integer division gives whole steps: a maximum of 100 with a step of 5 ends the slider at
        // position 20.
        slider->SetMaxValue(static_cast<float>(coinsMaxAmount / coinsStep));
        // Position 1 is one step, the amount written to the label below.
        slider->SetValue(1.0f);
    }
    std::string coins = Tessary::UI::Translate("ID_COINS");
    SetText(coinsMinValueText, std::to_string(coinsMinAmount) + "\n" + coins);
    SetText(coinsMaxValueText, std::to_string(coinsMaxAmount) + "\n" + coins);
    SetText(coinsTextValue, std::to_string(coinsStep));
    if (!slider) return;
    coinsChanged = slider->OnValueChanged.Add(this, &BetAmountView::OnCoinsSliderValueChanged);
    // True only if the slider did not keep the 1 set above, for instance when a maximum below one
    // step makes its range end at 0.
    if (NearZero(coinsSlider)) {
        slider->SetValue(0.0f);
        SetText(coinsTextValue, std::to_string(coinsMinAmount));
        SetConfirmState(coinsMinAmount);
    }
}

void BetAmountView::SetUpReal() {
    if (auto* input = realCustomInput.Get()) input->SetText("");
    engine::Slider* slider = realSlider.Get();
    if (slider) {
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(static_cast<float>(realMaxAmount / realStep));
    }
    SetText(realMinValueText, std::to_string(realMinAmount) + "$");
    SetText(realMaxValueText, std::to_string(realMaxAmount) + "$");
    if (!slider) return;
    realChanged = slider->OnValueChanged.Add(this, &BetAmountView::OnRealSliderValueChanged);
    // Position 0 means no real-money bet is chosen; the label then shows the minimum instead of 0.
    if (NearZero(realSlider)) {
        slider->SetValue(0.0f);
        SetText(realTextValue, std::to_string(realMinAmount));
    }
}

void BetAmountView::OnCoinsSliderValueChanged(float position) {
    // The position is cut to a whole step first, so 7 with a step of 5 is 35 coins.
    int amount = coinsStep * static_cast<int>(position);
    SetText(coinsTextValue, std::to_string(amount));
    if (!NearZero(realSlider)) {
        realSlider->SetValue(0.0f);
        SetText(realTextValue, std::to_string(realMinAmount));
    }
    SetConfirmState(amount);
}

void BetAmountView::OnRealSliderValueChanged(float position) {
    SetText(realTextValue, std::to_string(realStep * static_cast<int>(position)));
    if (!NearZero(coinsSlider)) {
        coinsSlider->SetValue(0.0f);
        SetText(coinsTextValue, std::to_string(coinsMinAmount));
    }
}

void BetAmountView::SetConfirmState(int amount) {
    if (auto* button = confirmButton.Get()) button->interactable = amount >= coinsMinAmount;
}

void BetAmountView::OnConfirmClicked() {
    int amount = 0;
    std::string type;
    // The coins slider decides: at 0 the real slider counts, so real position 4 with a step of 5
    // gives 20 and "$".
    if (coinsSlider && coinsSlider->Value() == 0.0f) {
        amount = realStep * static_cast<int>(realSlider ? realSlider->Value() : 0.0f);
        type = "$";
    } else {
        amount = coinsStep * static_cast<int>(coinsSlider ? coinsSlider->Value() : 0.0f);
        type = "coins";
    }
    // With both sliders at 0 there is no bet, and the type goes out empty.
    if (amount == 0) type.clear();
    OnBetAmountChanged.Raise(amount, type, true);
    // PrebattleView's handler already hides this view during Raise, so Hide must bear being called
    // twice.
    Hide();
}

void BetAmountView::OnCoinsCustomInput(const std::string& text) {
    auto typed = Tessary::UI::ParseInt32(text);
    if (!typed) return;
    // With a minimum of 50, a typed 20 is reported as 50.
    int amount = std::max(*typed, coinsMinAmount);
    SetConfirmState(amount);
    OnBetAmountChanged.Raise(amount, amount == 0 ? std::string() : Tessary::UI::Translate("ID_COINS"), true);
}

void BetAmountView::OnRealCustomInput(const std::string& text) {
    auto typed = Tessary::UI::ParseInt32(text);
    if (!typed) return;
    OnBetAmountChanged.Raise(*typed, *typed == 0 ? std::string() : std::string("$"), true);
    Hide();
}

void BetAmountView::OnCloseButtonClicked() {
    Closed.Raise();
    Hide();
}

void BetAmountView::Hide() {
    // Done before hiding, so a later coins report cannot bring the panel back.
    Unsubscribe();
    BaseViewer::Hide();
}

void BetAmountView::Unsubscribe() { Bus().RemoveListener<GlobalEvents::BalanceChanged>(this, &BetAmountView::OnBalanceChanged); }

void BetAmountView::OnDestroyed() {
    // Destruction may come without a Hide, and the bus would then still hold this object as a
    // listener.
    Unsubscribe();
    coinsChanged.Disconnect();
    realChanged.Disconnect();
    BaseViewer::OnDestroyed();
}
