/*
 * Keeps the list of buttons on offer in step with the boneyard and handles the player's pick.
 * Reset fills the list from the container, Show trims it by the closed tiles and slides the
 * content in, and DominoClick takes buttons off, stores their places and runs the callback in
 * Target. Hide slides out and leaves the real hiding to the HideView routine. A pick sets
 * isLocked, and further picks are ignored until SetIsLocked(false) is called.
 */
#include "ui/table/DominosStackView.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/IPlayerActions.h"
#include "ui/table/RoundOverView.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Tessary::UI {

std::array<glm::vec3, 2>& DominosStackView::PickedTilePosition() {
    static std::array<glm::vec3, 2> value{};
    // The static's initializer runs once, so the hook is registered on the first call only.
    static const bool reset = [] {
        engine::ProcessState::AddResetHook("DominosStackView.PickedTilePosition",
                                           [] { value = std::array<glm::vec3, 2>{}; });
        return true;
    }();
    (void)reset;
    return value;
}

engine::Ptr<DominosStackView>& DominosStackView::dominosStackView() {
    static engine::Ptr<DominosStackView> value;
    static const bool reset = [] {
        engine::ProcessState::AddResetHook("DominosStackView.dominosStackView", [] { value.Reset(); });
        return true;
    }();
    (void)reset;
    return value;
}

void DominosStackView::OnStart() {
    dominosStackView() = engine::Ptr<DominosStackView>(this);
    roundOver = RoundOverView::RoundOver().Add([self = engine::Ptr<DominosStackView>(this)] {
        if (DominosStackView* panel = self.Get()) panel->Reset();
    });
}

void DominosStackView::OnDestroyed() {
    roundOver.Disconnect();
    hideView.Cancel();
    BaseTargetViewer::OnDestroyed();
}

bool DominosStackView::IsActive() const {
    engine::GameObject* panel = objectToHide.Get();
    return panel && panel->ActiveSelf();
}

engine::GameObject* DominosStackView::Content() const {
    engine::GameObject* panel = objectToHide.Get();
    return panel ? panel->Child(0) : nullptr;
}

void DominosStackView::Show(std::shared_ptr<DominosStackViewData> data) {
    // Passing the data object already shown would clear its own callback here, so a refresh needs
    // a new object, as UpdateView makes.
    if (Target) Target->OnDominoClicked = nullptr;
    BaseTargetViewer::Show(data);
    if (engine::Text* text = closedAmountText.Get())
        text->SetText(data && data->ClosedAmount > 0 ? "+" + std::to_string(data->ClosedAmount) : std::string());
    for (const auto& handle : dominos)
        if (engine::Button* button = handle.Get()) button->GetGameObject().SetActive(true);
    // A slide out still waiting would otherwise hide the panel just shown.
    hideView.Cancel();
    ShowAnimation();
}

void DominosStackView::TrimDominos() {
    if (!Target) return;
    engine::Text* count = stackAmountCount.Get();
    if (!count) return;
    const std::string& text = count->GetText();
    int offered = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), offered);
    // The whole text must be a number; otherwise no button is taken off.
    if (ec != std::errc() || ptr != text.data() + text.size()) return;
    // 14 offered and 2 closed allow 12, so a full list loses 2 buttons. A list already at 12 or
    // below stays as it is, so showing the panel again cuts no further.
    int allowed = offered - Target->ClosedAmount;
    while (!dominos.empty() && GetDominoCount() > allowed) RemoveDominosFromOpponent();
}

void DominosStackView::ShowAnimation() {
    TrimDominos();
    if (engine::GameObject* content = Content())
        engine::Tweens::LocalMove(*content, glm::vec3(0.0f), AnimationSpeed);
}

void DominosStackView::HideAnimation() {
    if (engine::GameObject* content = Content())
        engine::Tweens::LocalMove(*content, glm::vec3(HIDDEN_X, 0.0f, 0.0f), AnimationSpeed);
}

void DominosStackView::Hide() {
    if (!IsActive()) return;
    // A second call during the slide starts the wait anew, so only one routine is pending.
    hideView.Cancel();
    hideView = StartRoutine(HideView());
    HideAnimation();
}

engine::Routine DominosStackView::HideView() {
    // Waits as long as the slide takes, so the panel is not hidden while still moving.
    co_await engine::WaitForSeconds(AnimationSpeed);
    if (Target) {
        Target->OnDominoClicked = nullptr;
        // The buttons are switched off but stay in the list, which lets the next Show switch them
        // on again.
        for (const auto& handle : dominos)
            if (engine::Button* button = handle.Get()) button->GetGameObject().SetActive(false);
    }
    BaseTargetViewer::Hide();
}

void DominosStackView::UpdateView(int dominosAmount, int closedDominosAmount) {
    if (!Target) return;
    auto callback = Target->OnDominoClicked;
    // Dropped first, so that showing the new data does not clear the callback it carries on.
    Target = nullptr;
    Show(std::make_shared<DominosStackViewData>(dominosAmount, closedDominosAmount, std::move(callback)));
}

void DominosStackView::Remove(engine::Button& button) {
    auto it = std::find_if(dominos.begin(), dominos.end(),
                           [&](const engine::Ptr<engine::Button>& handle) { return handle.Get() == &button; });
    if (it != dominos.end()) dominos.erase(it);
}

void DominosStackView::RemoveDominosFromOpponent() {
    if (dominos.empty()) return;
    // The index must stay below the count, which relies on Range leaving out its upper bound.
    int index = engine::Random::Range(0, GetDominoCount());
    engine::Ptr<engine::Button> chosen = dominos[static_cast<std::size_t>(index)];
    if (engine::Button* button = chosen.Get()) button->GetGameObject().SetActive(false);
    dominos.erase(dominos.begin() + index);
}

void DominosStackView::DominoClick(engine::Button& button) {
    if (isLocked || !Target || !Target->OnDominoClicked || Target->DominosAmount < 1) return;
    // Taken off the list first, so that the random second tile cannot be the same button.
    Remove(button);
    auto& picked = PickedTilePosition();
    glm::vec2 at = button.Transform().Position();
    picked[0] = {at.x, at.y, button.Transform().localZ};
    // One tile taken: both places are the picked one, never a place left from an earlier pick.
    picked[1] = picked[0];
    if (Target->ClosedAmount == 2 && !dominos.empty()) {
        int index = engine::Random::Range(0, GetDominoCount());
        engine::Ptr<engine::Button> second = dominos[static_cast<std::size_t>(index)];
        if (engine::Button* other = second.Get()) {
            glm::vec2 otherAt = other->Transform().Position();
            picked[1] = {otherAt.x, otherAt.y, other->Transform().localZ};
            other->GetGameObject().SetActive(false);
        }
        dominos.erase(dominos.begin() + index);
    }
    button.GetGameObject().SetActive(false);
    if (!isLocked && Target && Target->OnDominoClicked && Target->DominosAmount >= 1) {
        // Locked before the call, so an answer that unlocks the panel during the callback is not
        // overwritten.
        isLocked = true;
        // Run from a copy, since the callback may show new data, which clears the stored one.
        auto callback = Target->OnDominoClicked;
        callback();
    }
}

void DominosStackView::Reset() {
    // Rebuilt from the container, so buttons taken in the last round come back; without a
    // container the list stays empty.
    dominos.clear();
    engine::GameObject* container = TileContainer.Get();
    if (!container) return;
    for (engine::GameObject* child : container->Children()) {
        auto* button = child->GetComponent<engine::Button>();
        if (!button) continue;
        dominos.emplace_back(button);
        child->SetActive(true);
    }
}

void DominosStackView::OnCloseButtonClicked() {
    auto* actions = dynamic_cast<Gameplay::IPlayerActions*>(prototype.Get());
    // Without a controller to ask, nothing holds the panel open.
    if (!actions || actions->CanCloseBoneyard()) Hide();
}

}  // namespace Tessary::UI
