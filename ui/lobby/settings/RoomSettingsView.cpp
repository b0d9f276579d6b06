/*
 * Ties three sliders to the fields of the room on show and to their labels. Show passes the
 * current slider values through the same handlers that later follow the changes, so room and
 * labels agree from the start. Hide undoes the subscriptions.
 */
#include "ui/lobby/settings/RoomSettingsView.h"

#include <string>

namespace Tessary::UI {
namespace {

void SetLabel(const engine::Ptr<engine::Text>& label, int value) {
    if (engine::Text* text = label.Get()) text->SetText(std::to_string(value));
}

}  // namespace

void RoomSettingsView::Show(std::shared_ptr<::Server::Data::RoomData> room) {
    // Ends the earlier room's subscriptions. Without this, a second show would add each handler
    // again and one slider move would run it twice.
    if (Target) Hide();
    BaseTargetViewer::Show(std::move(room));
    // The handlers write to Target, so these calls come after the base has taken the room.
    if (engine::Slider* slider = usersAmountSlider.Get()) OnUsersAmountChanged(slider->Value());
    if (engine::Slider* slider = actionTimeSlider.Get()) OnActionTimeChanged(slider->Value());
    if (engine::Slider* slider = betSlider.Get()) OnBetChanged(slider->Value());
    if (engine::Slider* slider = usersAmountSlider.Get())
        slider->OnValueChanged.Add(this, &RoomSettingsView::OnUsersAmountChanged);
    if (engine::Slider* slider = actionTimeSlider.Get())
        slider->OnValueChanged.Add(this, &RoomSettingsView::OnActionTimeChanged);
    if (engine::Slider* slider = betSlider.Get()) slider->OnValueChanged.Add(this, &RoomSettingsView::OnBetChanged);
}

void RoomSettingsView::Hide() {
    for (auto* slider : {betSlider.Get(), actionTimeSlider.Get(), usersAmountSlider.Get()})
        if (slider) slider->OnValueChanged.RemoveAll();
    BaseTargetViewer::Hide();
}

void RoomSettingsView::OnUsersAmountChanged(float value) {
    int amount = static_cast<int>(value);
    if (Target) Target->usersAmount = amount;
    SetLabel(usersAmountText, amount);
}

void RoomSettingsView::OnActionTimeChanged(float value) {
    // The slider counts steps: 4 with a timeStep of 5 gives 20 seconds. The cast drops the
    // fraction before the multiplication, so 4.9 gives 20 as well and the result stays a multiple
    // of timeStep.
    int seconds = timeStep * static_cast<int>(value);
    if (Target) Target->actionTime = seconds;
    SetLabel(actionTimeText, seconds);
}

void RoomSettingsView::OnBetChanged(float value) {
    // The same rule with betStep: 3.7 with a step of 100 gives 300.
    int bet = betStep * static_cast<int>(value);
    if (Target) Target->bet = bet;
    SetLabel(betText, bet);
}

}  // namespace Tessary::UI
