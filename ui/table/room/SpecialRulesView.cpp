/*
 * Keeps three sliders and the shown rules record in step: Show copies the record to the sliders,
 * and each later change copies all three sliders into the record and refreshes the caption.
 */
#include "ui/table/room/SpecialRulesView.h"

#include "engine/core/Log.h"

namespace Tessary::UI {
namespace {

bool IsOn(const engine::Ptr<engine::Slider>& slider) { return slider && slider->Value() == 1.0f; }

void Put(const engine::Ptr<engine::Slider>& slider, bool on) {
    if (auto* s = slider.Get()) s->SetValue(on ? 1.0f : 0.0f);
}

}  // namespace

void SpecialRulesView::Show(std::shared_ptr<::Server::Data::SpecialRules> rules) {
    // Must come before the sliders are set. A listener still attached would read all three after
    // the first was set, and so overwrite, say, a seka rule that is on with its slider's old 0.
    StopListening();
    BaseTargetViewer::Show(rules);
    if (rules) {
        Put(hightlightingToggle, rules->highlighting);
        Put(sekaToggle, rules->seka);
        Put(whitewashToggle, rules->whitewash);
    }
    auto listen = [this](const engine::Ptr<engine::Slider>& slider) -> engine::ScopedConnection {
        if (auto* s = slider.Get()) return s->OnValueChanged.Add([this](float) { OnRulesChanged(); });
        return {};
    };
    highlightingChanged = listen(hightlightingToggle);
    sekaChanged = listen(sekaToggle);
    whitewashChanged = listen(whitewashToggle);
}

void SpecialRulesView::OnRulesChanged() {
    if (!Target) return;
    Target->highlighting = IsOn(hightlightingToggle);
    Target->seka = IsOn(sekaToggle);
    Target->whitewash = IsOn(whitewashToggle);
    UpdateButtonInfo(Target);
}

void SpecialRulesView::UpdateButtonInfo(const std::shared_ptr<::Server::Data::SpecialRules>& rules) {
    // Each rule counts as 0 or 1: highlighting and whitewash on with seka off gives 2/3. Null
    // rules give 0/3.
    int on = rules ? int(rules->highlighting) + int(rules->seka) + int(rules->whitewash) : 0;
    if (auto* text = buttonInfo.Get()) text->SetText(engine::Format("Optional Rules:\n<size=50>{0}/3</size>", on));
}

void SpecialRulesView::Hide() {
    // Raised before the base class hides, while the record is still held.
    if (Target) Updated.Raise();
    StopListening();
    BaseTargetViewer::Hide();
}

void SpecialRulesView::StopListening() {
    highlightingChanged.Disconnect();
    sekaChanged.Disconnect();
    whitewashChanged.Disconnect();
}

}  // namespace Tessary::UI
