/*
 * Shows the terms of a game about to start and counts down the time to answer. Show checks the
 * request before it touches the panel, fills the texts from the game and its room, then starts a
 * one-second interval that lowers `counter`. When that reaches 0 the countdown is cancelled and
 * the `_kilnAction` list runs; Hide, the cancel button and destruction stop it earlier without
 * running the list.
 */
#include "ui/table/confirmation/RoundConfirmationView.h"

#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "server/data/Player.h"
#include "server/data/RoomData.h"
#include "server/data/User.h"
#include "server/link/ServerBase.h"
#include "ui/lobby/LobbyTexts.h"
#include "ui/table/room/RoomRecords.h"

#include <cstring>

namespace Tessary::UI {
namespace {

using Container::ContainerManager;

void SetText(const engine::Ptr<engine::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

std::string WithoutDomino(std::string text) {
    static const std::string word = "DOMINO";
    // After an erase the search goes on from the same place, where the following text has moved
    // up. Spaces around the word stay: "DOMINO 101" gives " 101".
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
    return text;
}

std::string GameTypeText(const std::optional<std::string>& type) {
    if (!type) return {};
    if (*type == "DOMINO101") return WithoutDomino(Translate("ID_GAME_TYPE_101"));
    if (*type == "TELEPHONE") return WithoutDomino(Translate("ID_GAME_TYPE_TELEPHONE"));
    // Other types are shown untranslated, just without the word.
    return WithoutDomino(*type);
}

}  // namespace

// Teams get their letters in the order their first player appears, not by team number: p1, p2 and
// p3 in teams 5, 2 and 5 give "TEAM A(p1,p3) VS TEAM B(p2)". If all share one team number, the
// line is just the names, "p1, p2".
std::string RoundConfirmationView::TeamsLine(const ::Server::Data::StartGameData& game) {
    struct Group {
        int team;
        std::vector<std::string> names;
    };
    std::vector<Group> groups;
    if (game.players)
        for (const auto& player : *game.players) {
            // Those who only watch play in no team.
            if (!player || player->isSpectator) continue;
            std::string name = player->user ? player->user->userName.value_or("") : "";
            auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.team == player->team; });
            if (it == groups.end()) groups.push_back({player->team, {name}});
            else it->names.push_back(name);
        }
    auto join = [](const std::vector<std::string>& names, const char* separator) {
        std::string out;
        for (std::size_t i = 0; i < names.size(); ++i) out += (i ? separator : "") + names[i];
        return out;
    };
    if (groups.empty()) return {};
    if (groups.size() == 1) return join(groups.front().names, ", ");
    std::size_t letters = std::strlen(TEAM_LETTERS);
    // The cut keeps the index into TEAM_LETTERS within its four letters.
    if (groups.size() > letters) {
        engine::Log::Warning(engine::Format("{0} teams to confirm; the line shows the first {1}", groups.size(), letters));
        groups.resize(letters);
    }
    std::string line;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        if (k) line += " VS ";
        line += std::string("TEAM ") + TEAM_LETTERS[k] + "(" + join(groups[k].names, ",") + ")";
    }
    return line;
}

void RoundConfirmationView::Show(std::shared_ptr<::Server::Data::ConfirmGameData> data) {
    if (!data || !data->gameData) {
        engine::Log::Error("confirmGameStart without game data: not applied");
        return;
    }
    // The room is read below without a null check, so an incomplete game has to be turned away
    // here.
    if (!IsComplete(data->gameData.get(), "confirmGameStart")) return;
    int seconds = static_cast<int>(data->remainTime);
    // The time is set before the panel opens, so it does not appear with the last countdown's
    // number.
    SetTimerText(seconds);
    BaseTargetViewer::Show(data);
    const ::Server::Data::StartGameData& game = *data->gameData;
    SetText(_teamsText, TeamsLine(game));
    SetText(_gameTypeText, GameTypeText(game.room->gameType));
    SetText(_actionTimeText, std::to_string(game.room->actionTime) + Translate("ID_GAME_46"));
    SetText(_betSizeText, std::to_string(game.room->bet));

    disposable.Cancel();
    counter = seconds;
    // From 3 seconds the text goes 2, 1, 0 and the actions run on the third tick. A start at 0 or
    // below ends on the first tick, where the text is set back from a negative number to 0.
    if (auto* engine = engine::Engine::Current())
        disposable = engine->GetScheduler().Interval(1.0, [this] {
            --counter;
            SetTimerText(counter);
            if (counter > 0) return;
            SetTimerText(0);
            // The loop runs over a copy, so an action may change the list. Cancelling comes before
            // the actions so that a countdown started by one of them, through Show, is not stopped
            // again.
            auto actions = _kilnAction;
            disposable.Cancel();
            for (const auto& action : actions)
                if (action) action();
        });
}

void RoundConfirmationView::SetTimerText(int seconds) { SetText(_timerText, std::to_string(seconds)); }

void RoundConfirmationView::Hide() {
    disposable.Cancel();
    BaseTargetViewer::Hide();
}

void RoundConfirmationView::OnCancelButtonClicked() {
    if (ContainerManager::Contains<Application::SceneLoadingView>())
        ContainerManager::Get<Application::SceneLoadingView>()->Show(Application::LoadingType::Default);
    if (ContainerManager::Contains<Server::ServerBase>())
        ContainerManager::Get<Server::ServerBase>()->Send(Server::RequestCode::decline, "");
    Hide();
}

void RoundConfirmationView::OnDestroyed() {
    disposable.Cancel();
    BaseTargetViewer::OnDestroyed();
}

}  // namespace Tessary::UI
