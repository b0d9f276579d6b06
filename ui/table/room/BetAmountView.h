#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/economics/ICurrency.h"
#include "foundation/gui/BaseViewer.h"

#include <memory>
#include <string>

// The waiting room's bet picker: a coins slider and a real-money slider that exclude each other
// (moving one puts the other at 0), a custom entry for each, confirm and close. It opens, and sets
// itself up again, on every report of the coins balance while it is subscribed (from Show to
// Hide or its destruction): Show asks the balance cache for one. Every bet it reports asks the
// waiting room to send it. Owned by its GameObject; main thread only.
class BetAmountView : public Common::GUI::BaseViewer {
public:
    // Closed without a choice.
    engine::Signal<> Closed;
    // The chosen bet, its type ("coins", "$", the translated coins word, or "" for 0) and whether
    // to send it at once.
    engine::Signal<int, const std::string&, bool> OnBetAmountChanged;
    engine::Ptr<engine::Button> confirmButton;
    engine::Ptr<engine::Slider> coinsSlider;
    engine::Ptr<engine::Text> coinsTextValue;
    engine::Ptr<engine::InputField> coinsCustomInput;
    engine::Ptr<engine::Text> coinsMinValueText;
    engine::Ptr<engine::Text> coinsMaxValueText;
    int coinsMinAmount = 0;
    int coinsMaxAmount = 0;
    int coinsStep = 5;
    engine::Ptr<engine::Slider> realSlider;
    engine::Ptr<engine::Text> realTextValue;
    engine::Ptr<engine::InputField> realCustomInput;
    engine::Ptr<engine::Text> realMinValueText;
    engine::Ptr<engine::Text> realMaxValueText;
    int realMinAmount = 5;
    int realMaxAmount = 90;
    int realStep = 5;

    // Subscribes to the balance and asks for it; the panel opens when the coins balance comes.
    void Show() override;
    // Unsubscribes, then hides.
    void Hide() override;
    void OnCoinsSliderValueChanged(float position);
    void OnRealSliderValueChanged(float position);
    // A whole number is reported as a coins bet (at least the minimum); the view stays open.
    void OnCoinsCustomInput(const std::string& text);
    // A whole number is reported as a real-money bet, and the view closes.
    void OnRealCustomInput(const std::string& text);
    void OnCloseButtonClicked();
    // Reports the coins bet, or the real-money bet when the coins slider stands at 0, and closes.
    void OnConfirmClicked();

protected:
    void OnDestroyed() override;

private:
    void OnBalanceChanged(std::shared_ptr<Common::Economics::ICurrency> currency);
    void SetUpCoins();
    void SetUpReal();
    void SetConfirmState(int amount);
    void Unsubscribe();

    engine::ScopedConnection coinsChanged;
    engine::ScopedConnection realChanged;
};
