/*
 * Turns the result of a finished game into the end panel and carries out the choice made on it.
 * Show writes the header, rebuilds the rows with strings from ResultsOf, sets the buttons by room
 * type and starts a countdown that disables the rematch when it runs out. The button handlers
 * share SendAndReload, which sends a request code, hides the panel and loads the game scene again.
 * The countdown's callback captures this panel, so its subscription in `disposable` must be
 * cancelled before the panel goes.
 */
#include "ui/table/GameOverView.h"

#include "application/localization/LocalizationManager.h"
#include "application/scenes/ScenesLoader.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/effects/EffectsSystem.h"
#include "server/account/ApplicationManager.h"
#include "server/data/Player.h"
#include "server/data/StartGameData.h"
#include "server/data/User.h"
#include "server/link/ServerBase.h"

#include <map>

namespace Tessary::UI {
namespace {

using Container::ContainerManager;
using ::Server::Data::Player;

void SetActive(engine::Ptr<engine::Button>& button, bool active) {
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(active);
}

void SetInteractable(engine::Ptr<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.Get()) b->interactable = interactable;
}

// Matches by user id, so two Player objects of one user are equal here; a missing player or user
// on either side matches nobody.
bool SameUser(const Player* a, const Player& b) { return a && a->user && b.user && a->user->id == b.user->id; }

std::string Signed(const char* sign, int value) { return sign + std::to_string(value); }

}  // namespace

GameOverViewTypes::GameOverViewData::GameOverViewData(std::shared_ptr<Server::RoundOverData> rewardData, bool youWon,
                                                      bool isSpectator)
    : RewardData(rewardData),
      Users(rewardData && rewardData->gameData ? rewardData->gameData->players : nullptr),
      YouWon(youWon),
      IsSpectator(isSpectator) {}

std::string GameOverView::HeaderText(const std::string& key) {
    auto texts = Localization::LocalizationManager::Registered();
    auto text = texts ? texts->GetTranslate(key) : std::nullopt;
    // An empty translation is treated like a missing one, so the header shows the key instead of
    // going blank.
    return text && !text->empty() ? *text : key;
}

bool GameOverView::IsTeamGame(const std::vector<std::shared_ptr<Player>>& users) {
    // Counts the members of each team. Teams 1, 2, 1, 2 give two shared teams and so a team game;
    // 1, 1, 2, 3 give only one and do not.
    std::map<int, int> members;
    for (const auto& user : users)
        if (user) ++members[user->team];
    int shared = 0;
    for (const auto& [team, count] : members)
        if (count > 1) ++shared;
    return shared >= 2;
}

GameOverRow::ResultsData GameOverView::ResultsOf(const Player& player, const Server::RoundOverData& data,
                                                 const std::vector<std::shared_ptr<Player>>& users) {
    // A player who matches no winner falls through to the last return and loses the bet. With a
    // bank of 400 and a bet of 100, a team winner gets "+100" (400 / 2 - 100), any other winner
    // "+300" and a loser "-100". Only winners have the round's score added to their own.
    const std::string name = player.user && player.user->userName ? *player.user->userName : "";
    // A bank of 0 means there is no amount to show: winners and losers alike then get a bare "-"
    // as their prize.
    const bool hasBank = data.bank != 0;
    const auto& winners = data.winners;
    const bool anyWinner = winners && !winners->empty();
    if (IsTeamGame(users) && anyWinner) {
        // In a team game the first winner's team stands for the whole winning side, so its partner
        // wins too without being listed.
        const std::shared_ptr<Player>& first = winners->front();
        if (first && first->team == player.team)
            return {std::to_string(player.score + data.score), hasBank ? Signed(Plus, data.bank / 2 - data.bet) : Minus,
                    name};
    } else if (anyWinner) {
        for (const auto& winner : *winners) {
            // With four players, sharing a winner's team is enough to win, even when IsTeamGame
            // found fewer than two shared teams.
            const bool won = SameUser(winner.get(), player) || (users.size() == 4 && winner && winner->team == player.team);
            if (won)
                return {std::to_string(player.score + data.score), hasBank ? Signed(Plus, data.bank - data.bet) : Minus,
                        name};
        }
    }
    return {std::to_string(player.score), hasBank ? Signed(Minus, data.bet) : Minus, name};
}

void GameOverView::Show(std::shared_ptr<GameOverViewData> data) {
    // Without a result the call is dropped whole: a panel that is already open keeps its rows and
    // its countdown.
    if (!data || !data->RewardData) return;
    const Server::RoundOverData& reward = *data->RewardData;
    // The new count is written and an old leave notice taken down before the base shows the panel,
    // so it does not open with the last game's state.
    SetTimerText(reward.remainTime);
    if (engine::GameObject* notice = userLeaveView.Get()) notice->SetActive(false);
    BaseTargetViewer::Show(data);
    if (engine::Text* header = gameOverText.Get()) header->SetText(HeaderText(data->YouWon ? youWonKey : youLoseKey));
    if (auto effects = ContainerManager::Registered<Common::Effects::EffectsSystem>(); effects && reward.playAnimation)
        effects->Play(data->YouWon ? "won" : "lose");
    ShowRows(*data);
    // Ends the countdown of an earlier Show here, because StartCountdown returns without replacing
    // it when no engine runs.
    disposable.Cancel();
    counter = reward.remainTime;
    ShowButtons(*data);
    StartCountdown(reward.remainTime);
}

void GameOverView::ShowRows(const GameOverViewData& data) {
    // Rows of the previous result go first; a row that was destroyed in the meantime yields null
    // and is skipped.
    for (const auto& row : views)
        if (GameOverRow* view = row.Get()) engine::GameObject::Destroy(&view->GetGameObject());
    views.clear();
    if (!data.Users) return;
    // ResultsOf needs the whole list for every row, so one copy is taken and used for all of them.
    const std::vector<std::shared_ptr<Player>> users(data.Users->begin(), data.Users->end());
    for (const auto& player : users) {
        if (!player) continue;
        engine::GameObject* copy = engine::GameObject::Instantiate(gameOverRowTemplate, parent.Get());
        auto* row = copy ? copy->GetComponent<GameOverRow>() : nullptr;
        if (!row) {
            // A template copy without a GameOverRow would stay as an empty line under the parent,
            // so it is destroyed again.
            if (copy) engine::GameObject::Destroy(copy);
            continue;
        }
        copy->SetActive(true);
        row->Show(std::make_shared<GameOverRow::ResultsData>(ResultsOf(*player, *data.RewardData, users)));
        views.emplace_back(row);
    }
}

void GameOverView::ShowButtons(const GameOverViewData& data) {
    auto manager = ContainerManager::Registered<Application::ApplicationManager>();
    // A new game over starts with every button usable; only what this result rules out is not.
    SetInteractable(rematchButton, true);
    SetInteractable(privateRematchButton, true);
    // Without an application manager the room is treated as public.
    if (!manager || !manager->PrivateRoom) {
        SetActive(mainMenuButton, true);
        SetActive(rematchButton, true);
        SetActive(gameSettingsButton, false);
        SetActive(privateRematchButton, false);
    } else {
        SetActive(mainMenuButton, false);
        SetActive(rematchButton, false);
        SetActive(privateRematchButton, true);
        SetActive(gameSettingsButton, true);
        const auto& game = data.RewardData->gameData;
        // Without a game the manager id falls back to 0, which is then compared with the local
        // player's id like any other.
        const int roomManager = game ? game->roomManager : 0;
        const bool manages = roomManager == manager->PlayerAccount()->PlayerId();
        // Being a spectator and not managing the room restrict the buttons in the same way. When
        // both hold the body runs twice with the same result; when neither holds, the private
        // rematch and the settings stay usable.
        for (bool restricted : {data.IsSpectator, !manages}) {
            if (!restricted) continue;
            SetInteractable(privateRematchButton, false);
            SetActive(mainMenuButton, true);
            SetActive(gameSettingsButton, false);
        }
        // Replaces the won or lost header, so this has to run after Show has written that one.
        if (data.IsSpectator)
            if (engine::Text* header = gameOverText.Get()) header->SetText(SPECTATOR_HEADER);
    }
    if (engine::GameObject* root = timerRoot.Get()) root->SetActive(true);
}

void GameOverView::StartCountdown(int seconds) {
    counter = seconds;
    auto* engine = engine::Engine::Current();
    if (!engine) return;
    // Starting from 3, the ticks show 2 and 1, and the third shows "0" and ends the countdown. A
    // start of 0 or less ends on the first tick, and the constant text keeps a negative count off
    // the screen.
    disposable = engine->GetScheduler().Interval(1.0, [this] {
        --counter;
        if (counter > 0) {
            SetTimerText(counter);
            return;
        }
        if (engine::Text* text = timerText.Get()) text->SetText(ZeroScore);
        disposable.Cancel();
        // Only the public rematch expires with the countdown; the private one is left as
        // ShowButtons set it.
        SetInteractable(rematchButton, false);
    });
}

void GameOverView::SetTimerText(int seconds) {
    if (engine::Text* text = timerText.Get()) text->SetText(std::to_string(seconds));
}

void GameOverView::Hide() {
    disposable.Cancel();
    BaseTargetViewer::Hide();
}

void GameOverView::OnDestroyed() {
    // A tick after destruction would run on a panel that no longer exists.
    disposable.Cancel();
    BaseTargetViewer::OnDestroyed();
}

void GameOverView::OnUserLeave() {
    auto manager = ContainerManager::Registered<Application::ApplicationManager>();
    // Only an open panel in a public room reacts; a closed one or a private room ignores the
    // departure.
    const bool open = ObjectToHide() && ObjectToHide()->ActiveInHierarchy();
    if (!open || (manager && manager->PrivateRoom)) return;
    if (engine::Text* text = timerText.Get()) text->SetText(ZeroScore);
    disposable.Cancel();
    SetInteractable(rematchButton, false);
    if (engine::GameObject* notice = userLeaveView.Get()) notice->SetActive(true);
}

void GameOverView::OnNewGameButtonClicked() { SendAndReload(Server::RequestCode::accept); }

void GameOverView::OnPrivateRematchButtonClicked() { SendAndReload(Server::RequestCode::newGame); }

void GameOverView::OnGameSettings() { SendAndReload(Server::RequestCode::gamePrestart); }

void GameOverView::SendAndReload(Server::RequestCode code) {
    // The request goes out before the scene is loaded again. With no server registered nothing is
    // sent, but the panel still hides and the scene still loads.
    if (auto server = ContainerManager::Registered<Server::ServerBase>()) server->Send(code, "");
    Hide();
    auto manager = ContainerManager::Registered<Application::ApplicationManager>();
    // Only a multiplayer game outside a private room loads as GameScene; a private room, a
    // single-player game or a missing manager uses Default.
    const bool publicMultiplayer = manager && manager->IsMultiplayer && !manager->PrivateRoom;
    Application::ScenesLoader::LoadScene(Application::ApplicationScenes::Game,
                                         publicMultiplayer ? Application::LoadingType::GameScene
                                                           : Application::LoadingType::Default,
                                         true);
}

}  // namespace Tessary::UI
