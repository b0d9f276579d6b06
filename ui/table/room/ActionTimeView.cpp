/*
 * Turns slider positions into seconds and reports them through OnActionTimeChanged, with the send
 * flag set on each report. Show sets the range and stores the opening position, which the close
 * button later restores and reports. Confirm and close report before they hide the view.
 */
#include "ui/table/room/ActionTimeView.h"

#include "ui/lobby/LobbyTexts.h"
#include "ui/table/room/NumberEntry.h"

void ActionTimeView::Show() {
    BaseViewer::Show();
    if (auto* input = actionTimeCustomInput.Get()) input->SetText("");
    engine::Slider* slider = actionTimeSlider.Get();
    if (slider) {
        slider->SetMinValue(1.0f);
        // With the defaults 90 / 5 gives 18, and position 18 stands for 5 * 18 = 90 seconds.
        slider->SetMaxValue(static_cast<float>(maxAmount / minAmount));
    }
    std::string seconds = Tessary::UI::Translate("ID_GAME_46");
    if (auto* text = minValueText.Get()) text->SetText(std::to_string(minAmount) + seconds);
    if (auto* text = maxValueText.Get()) text->SetText(std::to_string(maxAmount) + seconds);
    if (!slider) return;
    // Position 1 stands for one step; at other positions the label keeps the text it had.
    if (slider->Value() == 1.0f)
        if (auto* text = actionTimeTextValue.Get()) text->SetText(std::to_string(step));
    previousValue = slider->Value();
    sliderChanged = slider->OnValueChanged.Add(this, &ActionTimeView::OnSliderValueChanged);
}

void ActionTimeView::OnSliderValueChanged(float position) { ShowSeconds(position); }

void ActionTimeView::ShowSeconds(float position) {
    if (auto* text = actionTimeTextValue.Get()) text->SetText(std::to_string(SecondsAt(position)));
}

void ActionTimeView::OnConfirmClicked() {
    float position = actionTimeSlider ? actionTimeSlider->Value() : 0.0f;
    OnActionTimeChanged.Raise(SecondsAt(position), true);
    Hide();
}

void ActionTimeView::OnCustomInput(const std::string& text) {
    auto seconds = Tessary::UI::ParseInt32(text);
    if (!seconds) return;
    OnActionTimeChanged.Raise(*seconds, true);
    Hide();
}

void ActionTimeView::OnCloseButtonClicked() {
    if (auto* slider = actionTimeSlider.Get()) slider->SetValue(previousValue);
    // Written here as well, so the label is right even if SetValue raises no change.
    ShowSeconds(previousValue);
    OnActionTimeChanged.Raise(SecondsAt(previousValue), true);
    Hide();
}

// Position 6 with the default step shows and reports 5 * 6 = 30 seconds.
void ActionTimeView::InvokeDefaultState(float position) {
    if (auto* slider = actionTimeSlider.Get()) slider->SetValue(position);
    ShowSeconds(position);
    OnActionTimeChanged.Raise(SecondsAt(position), true);
}
