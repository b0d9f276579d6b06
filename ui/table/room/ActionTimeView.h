#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseViewer.h"
#include "ui/lobby/options/IDefaultState.h"

#include <string>

// The waiting room's move-time picker: a slider in steps of `step` seconds from `minAmount` to
// `maxAmount`, a custom entry of seconds, confirm and close (which reports the time it opened
// with). Every value it reports asks the waiting room to send it. Keeps its slider position
// between openings. Owned by its GameObject; main thread only.
class ActionTimeView : public Common::GUI::BaseViewer, public Tessary::UI::IDefaultState<float> {
public:
    // The chosen move time in seconds, and whether to send it at once.
    engine::Signal<int, bool> OnActionTimeChanged;
    engine::Ptr<engine::Slider> actionTimeSlider;
    engine::Ptr<engine::Text> actionTimeTextValue;
    engine::Ptr<engine::InputField> actionTimeCustomInput;
    engine::Ptr<engine::Text> minValueText;
    engine::Ptr<engine::Text> maxValueText;
    int minAmount = 5;
    int maxAmount = 90;
    int step = 5;

    // Opens the picker at the slider's position and remembers it for the close button.
    void Show() override;
    void OnSliderValueChanged(float position);
    // Reports the slider's time and closes.
    void OnConfirmClicked();
    // A whole number of seconds is reported as typed and closes; other text is ignored.
    void OnCustomInput(const std::string& text);
    // Puts the slider back where it was when opened, reports that time and closes.
    void OnCloseButtonClicked();
    // Moves the slider to `position` and reports its time, without opening or closing.
    void InvokeDefaultState(float position) override;

    float PreviousValue() const { return previousValue; }

private:
    int SecondsAt(float position) const { return step * static_cast<int>(position); }
    void ShowSeconds(float position);

    float previousValue = 0.0f;
    engine::ScopedConnection sliderChanged;
};
