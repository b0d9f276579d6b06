#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/ConfirmGameData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tessary::UI {

// Asks a player (neither the room manager nor a spectator) to take part in the game about to
// start: the teams, the game type, the move time, the bet, and the seconds the server allows,
// counted down once a second on the engine's scheduler. Cancel declines; accepting is the table's
// confirm button. At 0 the panel runs its end action (in the scene: it hides, sending nothing,
// and the server's own time-out decides). Owns its countdown; owned by its GameObject; main
// thread only.
class RoundConfirmationView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::ConfirmGameData>> {
public:
    engine::Ptr<engine::Text> _teamsText;
    engine::Ptr<engine::Text> _gameTypeText;
    engine::Ptr<engine::Text> _actionTimeText;
    engine::Ptr<engine::Text> _betSizeText;
    engine::Ptr<engine::Text> _timerText;
    // Run when the countdown reaches 0; set by the scene.
    std::vector<std::function<void()>> _kilnAction;

    // The letters of the teams in order.
    static constexpr const char* TEAM_LETTERS = "ABCD";

    using BaseTargetViewer::Show;
    // Fills the texts and starts the countdown (replacing a running one). A request without its
    // game, room or rules is not applied (one error line).
    void Show(std::shared_ptr<::Server::Data::ConfirmGameData> data) override;
    // Stops the countdown and hides.
    void Hide() override;
    // Declines the game: the loading overlay, decline, and the panel hides.
    void OnCancelButtonClicked();
    void OnStartButtonClicked() {}

    // The teams line of a game's players: "TEAM A(p1,p2) VS TEAM B(p3,p4)".
    static std::string TeamsLine(const ::Server::Data::StartGameData& game);

protected:
    void OnDestroyed() override;

private:
    void SetTimerText(int seconds);

    engine::Subscription disposable;
    int counter = 0;
};

}  // namespace Tessary::UI
