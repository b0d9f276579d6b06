#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "ui/table/DominosStackViewData.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tessary::UI {

// The boneyard panel: it slides in with a row of face-down tile buttons, one for each tile left
// as far as it keeps count, lets the player pick one (remembering where the picked tile lay, for
// its flight into the hand), locks itself until the draw is answered, and slides out. Other
// players' draws take buttons away at random. It owns its buttons' list and its pending slide
// out. Owned by its GameObject; main thread only.
class DominosStackView : public Common::GUI::BaseTargetViewer<std::shared_ptr<DominosStackViewData>> {
public:
    // Where the panel's content stands when it is out of sight.
    static constexpr float HIDDEN_X = 1700.0f;

    // The tile buttons still offered.
    std::vector<engine::Ptr<engine::Button>> dominos;
    // "+{ClosedAmount}", or empty.
    engine::Ptr<engine::Text> closedAmountText;
    // The number of tile buttons the panel offers before closed tiles are taken off (its text,
    // a template setting).
    engine::Ptr<engine::Text> stackAmountCount;
    // The table controller, asked whether the panel may close (Gameplay::IPlayerActions).
    engine::Ptr<engine::Component> prototype;
    // Parent of every tile button.
    engine::Ptr<engine::GameObject> TileContainer;
    // Seconds of a slide.
    float AnimationSpeed = 0.8f;
    bool IsActive2 = false;

    // Where the picked button lay and, when two tiles are taken, the second.
    static std::array<glm::vec3, 2>& PickedTilePosition();
    // The live panel.
    static engine::Ptr<DominosStackView>& dominosStackView();

    // A pick has been made and not yet answered.
    bool IsLocked() const { return isLocked; }
    void SetIsLocked(bool value) { isLocked = value; }
    // The panel's hide-object exists and is shown.
    bool IsActive() const;
    int GetDominoCount() const { return static_cast<int>(dominos.size()); }

    using BaseTargetViewer::Show;
    // Slides in with `data`, offering as many buttons as the count allows.
    void Show(std::shared_ptr<DominosStackViewData> data) override;
    // Slides out (only while shown) and hides when the slide ends.
    void Hide() override;
    // Shows new amounts with the same callback (nothing when no data is shown).
    void UpdateView(int dominosAmount, int closedDominosAmount);
    // Takes one button away at random.
    void RemoveDominosFromOpponent();
    // The pick of one tile button.
    void DominoClick(engine::Button& button);
    // Every tile button is offered again.
    void Reset();
    // Hides when the table controller allows it.
    void OnCloseButtonClicked();
    void ShowAnimation();
    void HideAnimation();

protected:
    void OnStart() override;
    void OnUpdate() override { IsActive2 = IsActive(); }
    void OnDestroyed() override;

private:
    engine::Routine HideView();
    void TrimDominos();
    void Remove(engine::Button& button);
    engine::GameObject* Content() const;

    bool isLocked = false;
    engine::TaskHandle hideView;
    engine::ScopedConnection roundOver;
};

}  // namespace Tessary::UI
