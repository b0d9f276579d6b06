#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/RoundOverData.h"
#include "server/link/RequestCode.h"
#include "ui/table/GameOverRow.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Tessary::Gameplay {
class Prototype;
}

namespace Tessary::UI {

namespace GameOverViewTypes {
// What the game-over panel shows (GameOverView::GameOverViewData): the game's final result, its
// players, whether the local player won and whether it only watched. Read only once made; shared
// by reference.
class GameOverViewData {
public:
    GameOverViewData(std::shared_ptr<Server::RoundOverData> rewardData, bool youWon, bool isSpectator);
    const std::shared_ptr<Server::RoundOverData> RewardData;
    // rewardData.gameData.players (none when the result has no game).
    const Common::Serialization::Array<std::shared_ptr<::Server::Data::Player>> Users;
    const bool YouWon;
    const bool IsSpectator;
};
}  // namespace GameOverViewTypes

// The end of the game: a won or lost header, one row per player with name, final score and prize,
// the rematch countdown, and the buttons for what comes next (a public room: the main menu and a
// rematch; a private room: a private rematch and the game settings, usable by the room manager
// only). It owns its rows and its countdown (once a second on the engine's scheduler, stopped by
// Hide and destruction). Owned by its GameObject; main thread only.
class GameOverView : public Common::GUI::BaseTargetViewer<std::shared_ptr<GameOverViewTypes::GameOverViewData>> {
public:
    using GameOverViewData = GameOverViewTypes::GameOverViewData;

    static constexpr const char* Plus = "+";
    static constexpr const char* Minus = "-";
    static constexpr const char* ZeroScore = "0";
    // A spectator's header in a private room.
    static constexpr const char* SPECTATOR_HEADER = "Game Over";

    // Set by the scene; the panel's logic does not use it (its main-menu button calls it).
    engine::Ptr<Gameplay::Prototype> prototype;
    // The header (optional), and its text ids for a won and a lost game.
    engine::Ptr<engine::Text> gameOverText;
    std::string youWonKey = "ID_YOU_WON";
    std::string youLoseKey = "ID_YOU_LOSE";
    engine::Ptr<engine::Text> timerText;
    // The row copied once per player under `parent`.
    engine::Prefab gameOverRowTemplate;
    engine::Ptr<engine::GameObject> parent;
    engine::Ptr<engine::Button> rematchButton;
    engine::Ptr<engine::Button> mainMenuButton;
    engine::Ptr<engine::Button> privateRematchButton;
    engine::Ptr<engine::Button> gameSettingsButton;
    // The notice that a player left.
    engine::Ptr<engine::GameObject> userLeaveView;
    engine::Ptr<engine::GameObject> timerRoot;
    // The rows made by the last Show.
    std::vector<engine::Ptr<GameOverRow>> views;

    using BaseTargetViewer::Show;
    // Fills the header, the rows and the buttons and starts the countdown (replacing a running
    // one).
    void Show(std::shared_ptr<GameOverViewData> data) override;
    // Stops the countdown and hides.
    void Hide() override;

    // The rematch: accept, then the game scene again.
    void OnNewGameButtonClicked();
    // The private room's rematch: newGame, then the game scene again.
    void OnPrivateRematchButtonClicked();
    // The private room's settings: gamePrestart, then the game scene again.
    void OnGameSettings();
    // A player left while the panel is open in a public room: the countdown stops at "0", the
    // rematch is disabled and the notice shows. Nothing calls it.
    void OnUserLeave();

    // The results of `player` in a game whose players are `users` and whose final result is
    // `data`: name, score and prize.
    static GameOverRow::ResultsData ResultsOf(const ::Server::Data::Player& player, const Server::RoundOverData& data,
                                              const std::vector<std::shared_ptr<::Server::Data::Player>>& users);
    // Whether at least two teams are each held by more than one of `users`.
    static bool IsTeamGame(const std::vector<std::shared_ptr<::Server::Data::Player>>& users);
    // The header rule: the translation of `key`; the key itself without a localization manager
    // or a text.
    static std::string HeaderText(const std::string& key);

    // Whether the countdown runs.
    bool Counting() const { return disposable.Active(); }

protected:
    void OnDestroyed() override;

private:
    void ShowRows(const GameOverViewData& data);
    void ShowButtons(const GameOverViewData& data);
    void StartCountdown(int seconds);
    void SetTimerText(int seconds);
    // Sends `code` with empty data when a server is registered, hides and reloads the game scene.
    void SendAndReload(Server::RequestCode code);

    engine::Subscription disposable;
    int counter = 0;
};

}  // namespace Tessary::UI
