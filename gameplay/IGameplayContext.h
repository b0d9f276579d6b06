#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "foundation/serialization/Record.h"
#include "server/link/RequestCode.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Server::Data {
class Player;
class StepData;
class Tile;
}  // namespace Server::Data

namespace Tessary::UI {
class ChatViewData;
class TableView;
class UserView;
}  // namespace Tessary::UI

namespace Tessary::Gameplay {

// The seated players, the lines of play, the seat views by user id and the team of each user id.
using PlayerList = Common::Serialization::List<std::shared_ptr<::Server::Data::Player>>;
using TileList = Common::Serialization::List<std::shared_ptr<::Server::Data::Tile>>;
using UserViewers = std::shared_ptr<std::map<int, engine::Ptr<UI::UserView>>>;
using UserTeams = std::shared_ptr<std::map<int, std::string>>;

// The table controller as the server-event handlers see it: the round model, the views it holds
// and the few operations they call. Implemented by Prototype; main thread only.
class IGameplayContext {
public:
    virtual ~IGameplayContext() = default;

    virtual int UserId() const = 0;
    virtual void SetUserId(int value) = 0;
    virtual int RoomManagerId() const = 0;
    virtual void SetRoomManagerId(int value) = 0;
    // Rounds started in this scene; 0 at scene start.
    virtual int Round() const = 0;
    virtual void SetRound(int value) = 0;
    virtual int Bet() const = 0;
    virtual void SetBet(int value) = 0;
    // The room's seconds per move, and the seconds left of the current move.
    virtual int ActionTime() const = 0;
    virtual void SetActionTime(int value) = 0;
    virtual float ActionTimeLeft() const = 0;
    virtual void SetActionTimeLeft(float value) = 0;
    // The local player's input is blocked while a sent move waits for the server.
    virtual bool IsBlocked() const = 0;
    virtual void SetIsBlocked(bool value) = 0;
    virtual bool IsSpectator() const = 0;
    virtual void SetIsSpectator(bool value) = 0;
    // The player whose turn runs.
    virtual std::shared_ptr<::Server::Data::Player> ActiveUser() const = 0;
    virtual void SetActiveUser(std::shared_ptr<::Server::Data::Player> value) = 0;
    // Run (once) before the next handled message.
    virtual const std::function<void()>& GameProgressAction() const = 0;
    virtual void SetGameProgressAction(std::function<void()> value) = 0;
    // The pending timer of a reconnection; none when not set.
    virtual const std::optional<engine::TaskHandle>& GameProgressDisposable() const = 0;
    virtual void SetGameProgressDisposable(std::optional<engine::TaskHandle> value) = 0;
    virtual engine::Ptr<UI::UserView> ActiveViewer() const = 0;
    virtual void SetActiveViewer(engine::Ptr<UI::UserView> value) = 0;
    // The table view of the current round, or none.
    virtual engine::Ptr<UI::TableView> TableView() const = 0;
    virtual void SetTableView(engine::Ptr<UI::TableView> value) = 0;
    virtual std::shared_ptr<UI::ChatViewData> ChatViewData() const = 0;
    virtual void SetChatViewData(std::shared_ptr<UI::ChatViewData> value) = 0;
    virtual PlayerList Users() const = 0;
    virtual void SetUsers(PlayerList value) = 0;
    virtual TileList TableHorizontalTiles() const = 0;
    virtual void SetTableHorizontalTiles(TileList value) = 0;
    virtual TileList TableVerticalTiles() const = 0;
    virtual void SetTableVerticalTiles(TileList value) = 0;
    // A new list of the seat views in seat order; changing it changes nothing here.
    virtual std::vector<engine::Ptr<UI::UserView>> UsersView() const = 0;
    // Replaces the seat order with the list's elements.
    virtual void SetUsersView(const std::vector<engine::Ptr<UI::UserView>>& value) = 0;
    // One new tile per record of the active tile skin, in record order.
    virtual std::vector<std::shared_ptr<::Server::Data::Tile>> GameTiles() const = 0;
    virtual UserViewers GetUserViewers() const = 0;
    virtual void SetUserViewers(UserViewers value) = 0;
    virtual UserTeams UserTeam() const = 0;
    virtual void SetUserTeam(UserTeams value) = 0;

    // Clears the exposed tiles, the seats' timers and the lines of play; the seat views by id go
    // 0.9 s later unless a round has started meanwhile.
    virtual void Reset() = 0;
    // Parks and destroys the round's table view, when there is one, and resets every seat.
    virtual void ResetTable() = 0;
    virtual void HideNavigationUI() = 0;
    // Leaves the room and goes to the main menu.
    virtual void Quit() = 0;
    // Runs the "startStep" handler on a step the caller built.
    virtual void ProgressMainStep(std::shared_ptr<::Server::Data::StepData> stepData) = 0;
    // Runs the "additionTimer" handler on a player the caller built.
    virtual void ProgressAdditionalStep(std::shared_ptr<::Server::Data::Player> player) = 0;
    virtual void SendChatMessage(const std::string& userName, const std::string& message) = 0;
    // Listens to the server, to touched tiles and to the gift panel (never twice).
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    // Disposes the handler registered under the code's name.
    virtual void DisposeHandler(Server::RequestCode requestCode) = 0;
    // Settles the last round's results before whatever comes next: a round-over or game-over
    // show still pending is cancelled (both handlers disposed, which stops the round-over view's
    // routine) and, when one was pending, the round's table goes now, as the show would have
    // done.
    virtual void SettleResults() = 0;
};

}  // namespace Tessary::Gameplay
