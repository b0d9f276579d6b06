/*
 * Rebuilds a running round from a single message when the scene has no table yet. Handle records
 * the room's settings, creates the table and seats the players, then runs Replay, RestoreGifts and
 * StartCurrentTurn in that order. They work through the gameplay context: Replay fills its tile
 * lines, RestoreGifts looks up its seats, and StartCurrentTurn sets its clock and starts the turn.
 * If Replay refuses a step, the gifts, the turn and the release of the overlay are all skipped.
 */
#include "gameplay/handlers/GameProgressHandler.h"

#include "application/services/ConnectionLostView.h"
#include "gameplay/Prototype.h"
#include "gameplay/Seating.h"
#include "gameplay/TableMirror.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "gameplay/handlers/LoadingOverlayRelease.h"
#include "server/data/GameProgressData.h"
#include "server/data/GiftSendData.h"
#include "server/data/Player.h"
#include "server/data/RoomData.h"
#include "server/data/StartGameData.h"
#include "server/data/StepData.h"
#include "server/data/Tile.h"
#include "ui/table/GiftTweenView.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/TableView.h"
#include "ui/table/UserView.h"

#include <cmath>
#include <set>

namespace Tessary::Gameplay::Handlers {
namespace {

using ::Server::Data::GameProgressData;
using ::Server::Data::GiftSendData;
using ::Server::Data::StepData;

// Null covers three cases alike: no map of seats, an id without a seat, and a seat whose view is
// gone.
UI::UserView* SeatOf(const UserViewers& viewers, int userId) {
    if (!viewers) return nullptr;
    auto seat = viewers->find(userId);
    return seat == viewers->end() ? nullptr : seat->second.Get();
}

// The local seat is known only by "Bottom" in its object's name, so renaming the seat objects
// would break this.
bool IsLocalSeat(const UserViewers& viewers, int userId) {
    UI::UserView* seat = SeatOf(viewers, userId);
    return seat && seat->GetGameObject().Name().find("Bottom") != std::string::npos;
}

}  // namespace

void GameProgressHandler::Handle(const std::string& data) {
    // The last round's results, still to show, give way to the table the server reports.
    gameplayContext.SettleResults();
    SetActive(prebattleButton, false);
    // With a table standing the message goes no further, so a repeated one neither builds a second
    // table nor raises the round number again.
    if (gameplayContext.TableView()) return;
    if (auto watchdog = Registered<Application::ConnectionLostView>()) watchdog->Hide();

    auto progress = RequireRecord<GameProgressData>(data, "gameProgress");
    if (!progress) return;
    if (!progress->gameData) {
        engine::Log::Error("gameProgress: the message holds no game");
        return;
    }
    ::Server::Data::StartGameData& game = *progress->gameData;
    gameplayContext.SetRoomManagerId(game.roomManager);

    SetActive(statsView, true);
    if (auto* view = roundOverView.Get()) view->Hide();
    SetActive(prebattleButton, false);
    Prototype::GameState() = GameState::Game;
    gameplayContext.SetRound(gameplayContext.Round() + 1);

    // A new list, so the seating below does not add to the players of an earlier round.
    gameplayContext.SetUsers(std::make_shared<PlayerList::element_type>());
    const auto& room = game.room;
    if (!room) engine::Log::Error("gameProgress: the message holds no room");
    // Without a room the rebuild still goes on: bet and action time become 0, and the game type
    // keeps its earlier value.
    const int actionTime = room ? room->actionTime : 0;
    gameplayContext.SetBet(room ? room->bet : 0);
    gameplayContext.SetActionTime(actionTime);
    gameplayContext.SetActionTimeLeft(static_cast<float>(actionTime));

    engine::GameObject* table = engine::GameObject::Instantiate(tableTemplete, tableRoot.Get());
    gameplayContext.SetTableView(engine::Ptr<UI::TableView>(table ? table->GetComponent<UI::TableView>() : nullptr));

    const int local = LocalPlayerId(gameplayContext);
    gameplayContext.SetUserId(local);
    Seating::SeatPlayers(gameplayContext, game, true);
    Seating::RecordTeams(gameplayContext, game);
    // The user list was emptied above, so this has to follow the seating; asked earlier, it would
    // make the local player a spectator.
    gameplayContext.SetIsSpectator(!FindPlayer(gameplayContext.Users(), local));

    // The table lays the steps by the room's rules, so the game type comes first.
    if (room) Prototype::GameType() = room->gameType.value_or("");
    if (!Replay(*progress)) return;
    HideDefaultBanner(false, false);

    RestoreGifts(*progress);
    StartCurrentTurn(*progress);
    ReleaseOverlayWithNextMessage(gameplayContext);
}

// Lays the steps in message order, since each tile is checked against the ends left by those
// before it. No steps counts as success. The first step that does not fit returns false, and the
// tiles laid before it stay.
bool GameProgressHandler::Replay(const GameProgressData& progress) {
    if (!progress.steps) return true;
    TileList horizontal = gameplayContext.TableHorizontalTiles();
    TileList vertical = gameplayContext.TableVerticalTiles();
    const UserViewers viewers = gameplayContext.GetUserViewers();
    for (const auto& step : *progress.steps) {
        if (!step || !step->tile || step->side == GameSide::N) {
            engine::Log::Warning("gameProgress: a step without a tile is not laid");
            continue;
        }
        TileList& line = TableMirror::LineFor(step->side, horizontal, vertical);
        // Tested before MeetsItsEnd, so a repeated step is passed over and does not end the whole
        // replay as a wrong tile would.
        if (line && TableMirror::Holds(line, *step->tile)) {
            engine::Log::Warning(
                engine::Format("gameProgress: the tile {0} lies on the table already; its step is not laid again",
                               step->tile->ToString()));
            continue;
        }
        if (step->vertical && vertical && !TableMirror::Holds(vertical, *step->vertical))
            vertical->push_back(step->vertical);
        if (!TableMirror::MeetsItsEnd(*step, horizontal, vertical)) {
            engine::Log::Error("wrong tile");
            return false;
        }
        TableMirror::Lay(line, step->side, step->tile);
        step->tile->isMine = true;
        if (UI::TableView* tableView = gameplayContext.TableView().Get())
            tableView->FitTile(step->tile, step->side, IsLocalSeat(viewers, step->playerId), step->playerId, false,
                               step->vertical);
    }
    return true;
}

// Gives each seated receiver the last gift listed for them. With gifts to 7, 7 and 9, and no seat
// for 9, player 7 gets the second gift and the one to 9 is only logged.
void GameProgressHandler::RestoreGifts(const GameProgressData& progress) {
    if (!progress.gifts) return;
    const UserViewers viewers = gameplayContext.GetUserViewers();
    // Only a seat can hold a gift; the others are not restored.
    std::set<int> seated;
    for (const auto& gift : *progress.gifts) {
        if (!gift) continue;
        if (SeatOf(viewers, gift->receiverId)) {
            seated.insert(gift->receiverId);
            continue;
        }
        engine::Log::Warning(engine::Format("gameProgress: a gift to {0} has no seat to lie on", gift->receiverId));
    }
    const auto& players = progress.gameData->players;
    if (!players) return;
    for (const auto& player : *players) {
        auto id = IdOf(player.get());
        if (!id || !seated.contains(*id)) continue;
        std::shared_ptr<GiftSendData> last;
        for (const auto& gift : *progress.gifts)
            if (gift && gift->receiverId == *id) last = gift;
        // An id enters seated only when this same lookup found a seat, which is why the seat is
        // used below without a null test.
        UI::UserView* seat = SeatOf(viewers, *id);
        engine::GameObject* icon = engine::GameObject::Instantiate(giftTween, nullptr);
        auto* view = icon ? icon->GetComponent<UI::GiftTweenView>() : nullptr;
        if (!view) {
            if (icon) engine::GameObject::Destroy(icon);
            continue;
        }
        // Read before FitGift and Show and put back after both, so the icon ends with the scale it
        // was created with, whatever they do to it.
        const glm::vec3 scale = icon->Transform().localScale;
        seat->FitGift(*icon);
        view->Show(last);
        icon->Transform().localScale = scale;
        icon->SetActive(true);
    }
}

// Chooses among three cases. With isGreen the remaining time belongs to the main step; otherwise a
// positive remainder is additional time, given after the main step is started. With no step, or no
// time left, no turn starts and the clock is just set to the full action time.
void GameProgressHandler::StartCurrentTurn(const GameProgressData& progress) {
    const int actionTime = gameplayContext.ActionTime();
    if (!progress.stepData) {
        gameplayContext.SetActionTimeLeft(static_cast<float>(actionTime));
        return;
    }
    if (progress.isGreen) {
        // The shortened time is there only for the ProgressMainStep call. With 12.7 seconds
        // remaining and an action time of 30, the step starts with 12, and the context then goes
        // back to 30 for later turns.
        gameplayContext.SetActionTimeLeft(std::floor(progress.remainTime));
        gameplayContext.ProgressMainStep(progress.stepData);
        gameplayContext.SetActionTimeLeft(static_cast<float>(actionTime));
        return;
    }
    if (progress.remainTime > 0) {
        gameplayContext.ProgressMainStep(progress.stepData);
        // A player made just for this call, carrying only the id and the remainder. The remainder
        // is not rounded down here: 4.5 stays 4.5.
        auto player = std::make_shared<::Server::Data::Player>();
        player->user = std::make_shared<::Server::Data::User>();
        player->user->id = progress.stepData->playerId;
        player->additionalTime = progress.remainTime;
        gameplayContext.ProgressAdditionalStep(player);
        return;
    }
    gameplayContext.SetActionTimeLeft(static_cast<float>(actionTime));
}

}  // namespace Tessary::Gameplay::Handlers
