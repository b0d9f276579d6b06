#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseTargetViewer.h"

#include <memory>
#include <string>

namespace Tessary::UI {

// What the team-round panel shows, built by the team-round handler; read only. Known as
// TeamRoundConfirmationView::TeamRoundConfirmationViewData.
class TeamRoundConfirmationViewData {
public:
    TeamRoundConfirmationViewData(std::string targetTeamId, int remainTime, bool isMine)
        : IsMine(isMine), RamainTime(remainTime), TargetTeamId(std::move(targetTeamId)) {}
    // The local player belongs to the team in question.
    const bool IsMine;
    // Seconds left (the server's float seconds cut to whole ones).
    const int RamainTime;
    // The team's id as text.
    const std::string TargetTeamId;
};

// Opens a team round: the players of the team in question see a panel with a start button (which
// sends accept), everybody else a panel that waits; both count down once a second on the engine's
// scheduler and close at 0, sending nothing. Owns its countdown; owned by its GameObject; main
// thread only.
class TeamRoundConfirmationView : public Common::GUI::BaseTargetViewer<std::shared_ptr<TeamRoundConfirmationViewData>> {
public:
    using TeamRoundConfirmationViewData = UI::TeamRoundConfirmationViewData;

    engine::Ptr<engine::GameObject> teamPanel;
    engine::Ptr<engine::GameObject> opponentPanel;
    engine::Ptr<engine::Text> timerText;

    using BaseTargetViewer::Show;
    // Chooses the panel and starts the countdown (replacing a running one).
    void Show(std::shared_ptr<TeamRoundConfirmationViewData> data) override;
    // Stops the countdown and hides.
    void Hide() override;
    // The team's start button: accept, then the panel hides.
    void OnStartButtonClicked();

protected:
    void OnDestroyed() override;

private:
    void SetTimerText(int seconds);

    engine::Subscription disposable;
    int counter = 0;
};

}  // namespace Tessary::UI
