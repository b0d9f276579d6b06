#pragma once

#include "engine/core/Ptr.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/RoomData.h"

#include <memory>

namespace Tessary::UI {

// Three sliders that write the number of players, the move time (timeStep seconds a step) and the
// bet (betStep coins a step) into the room it shows, each with its label. Without a room only the
// labels follow. Owned by its GameObject; main thread only.
class RoomSettingsView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::RoomData>> {
public:
    engine::Ptr<engine::Slider> betSlider;
    engine::Ptr<engine::Slider> actionTimeSlider;
    engine::Ptr<engine::Slider> usersAmountSlider;
    engine::Ptr<engine::Text> betText;
    engine::Ptr<engine::Text> actionTimeText;
    engine::Ptr<engine::Text> usersAmountText;
    int betStep = 100;
    int timeStep = 5;

    using BaseTargetViewer::Show;
    // Shows `room` (hiding an earlier one first), writes the sliders' current values into it and
    // then follows their changes.
    void Show(std::shared_ptr<::Server::Data::RoomData> room) override;
    // Stops following the sliders (every listener of theirs goes) and hides.
    void Hide() override;

    const std::shared_ptr<::Server::Data::RoomData>& Room() const { return Target; }

private:
    void OnUsersAmountChanged(float value);
    void OnActionTimeChanged(float value);
    void OnBetChanged(float value);
};

}  // namespace Tessary::UI
