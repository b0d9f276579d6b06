/*
 * Wires two sliders to their labels and two input fields to a handler that empties them. Creation
 * attaches the handlers and stores the connections in members, which keeps them working as long as
 * the view exists; the scene objects must therefore be set before OnCreated runs.
 */
#include "ui/lobby/currency/RealCurrencyView.h"

#include <cmath>
#include <string>

namespace Tessary::UI {

namespace {

// The slider's value as its label shows it: the whole part, in decimal.
std::string WholeValue(float value) { return std::to_string(static_cast<long long>(std::trunc(value))); }

// An unset slider gives an empty connection. The label is looked up at each change and skipped
// when null; a value of 2.9 is shown as "2".
engine::ScopedConnection EchoInto(const engine::Ptr<engine::Slider>& slider, const engine::Ptr<engine::Text>& label) {
    engine::Slider* s = slider.Get();
    if (!s) return {};
    return s->OnValueChanged.Add([label](float value) {
        if (engine::Text* text = label.Get()) text->SetText(WholeValue(value));
    });
}

engine::ScopedConnection EmptyAfterEdit(const engine::Ptr<engine::InputField>& input) {
    engine::InputField* field = input.Get();
    if (!field) return {};
    // The entered text is not used here; the field is looked up again when the edit ends, since it
    // may be gone by then.
    return field->OnEndEdit.Add([input](const std::string&) {
        if (engine::InputField* f = input.Get()) f->SetText("");
    });
}

}  // namespace

void RealCurrencyView::OnCreated() {
    BaseViewer::OnCreated();
    cashInChanged = EchoInto(cashInSlider, cashInTextValue);
    cashOutChanged = EchoInto(cashOutSlider, cashOutTextValue);
    cashInEdited = EmptyAfterEdit(cashInCustomInput);
    cashOutEdited = EmptyAfterEdit(cashOutCustomInput);
}

void RealCurrencyView::Show() {
    BaseViewer::Show();
    // Each show puts both sliders back to 1, whatever was chosen before.
    if (engine::Slider* slider = cashInSlider.Get()) slider->SetValue(1.0f);
    if (engine::Slider* slider = cashOutSlider.Get()) slider->SetValue(1.0f);
}

}  // namespace Tessary::UI
