// A room's members and its waiting room: joins, seats, leaves, the manager's settings and the
// messages of the room (chat, gifts, the room's end).
#include "tools/testserver/src/game/Room.h"

#include "tools/testserver/src/game/Lobby.h"
#include "tools/testserver/src/game/WireRecords.h"

#include "server/data/ChatMesaageData.h"
#include "server/data/GiftSendData.h"
#include "server/data/Player.h"
#include "server/data/RoomData.h"
#include "server/data/RoomManagmentData.h"
#include "server/data/SpecialRules.h"
#include "server/data/StartGameData.h"
#include "server/link/Package.h"
#include "server/data/CurrencyData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace testserver::game {

const char* PhaseName(RoomPhase phase) {
    switch (phase) {
        case RoomPhase::Waiting: return "waiting";
        case RoomPhase::Confirming: return "confirming";
        case RoomPhase::Playing: return "playing";
        case RoomPhase::BetweenRounds: return "between-rounds";
        case RoomPhase::GameOver: return "game-over";
    }
    return "unknown";
}

// The parameter has been moved from by the time the body runs, so the body reads `this->settings`.
Room::Room(GameContext& context, Lobby& lobby, RoomSettings settings, int ownerId)
    : context(context), lobby(lobby), settings(std::move(settings)), owner(ownerId) {
    // A private room is managed by its owner; a public one by nobody (the server starts it).
    if (!this->settings.isPublic || !this->settings.isMultiplayer) manager = ownerId;
}

Room::~Room() = default;

Member* Room::FindMember(int userId) {
    // Someone who left in mid-game still has an entry, since the seat plays on. Skipping it means
    // that a user who comes back through `Join` gets a new member. Bots are found too.
    for (auto& m : members)
        if (m->userId == userId && !m->left) return m.get();
    return nullptr;
}

int Room::SeatedCount() const {
    return static_cast<int>(std::count_if(members.begin(), members.end(), [](const auto& m) { return m->Seated(); }));
}

int Room::PresentHumans() const {
    return static_cast<int>(std::count_if(members.begin(), members.end(), [](const auto& m) { return m->Present(); }));
}

bool Room::TakesPublicJoin(const std::string& gameType, int usersAmount, int bet) const {
    return settings.isPublic && settings.isMultiplayer && phase == RoomPhase::Waiting && !closed &&
           settings.gameType == gameType && settings.usersAmount == usersAmount && settings.bet == bet &&
           SeatedCount() < settings.usersAmount;
}

void Room::SeatJoiner(Member& member) {
    // No free seat, or a game already under way: the member stays as a spectator, team -1.
    if (phase != RoomPhase::Waiting || SeatedCount() >= settings.usersAmount) {
        member.team = -1;
        return;
    }
    // The joiner is already in `members`, so it is left out of the count. The smaller team gets it
    // and a tie goes to team 0: with 2 against 1 it joins team 1, and into an empty room joiners
    // go 0, 1, 0, 1.
    int team0 = 0, team1 = 0;
    for (const auto& m : members)
        if (m.get() != &member) (m->team == 0 ? team0 : m->team == 1 ? team1 : team0) += m->Seated() ? 1 : 0;
    member.team = team0 <= team1 ? 0 : 1;
}

void Room::Join(int userId, const std::string& name, std::uint64_t socket) {
    if (closed) return;
    Member* member = FindMember(userId);
    // A known member is coming back: the seat stays as it was, and below only the name and socket
    // are renewed and the pending drop is called off.
    if (!member) {
        members.push_back(std::make_unique<Member>());
        member = members.back().get();
        member->userId = userId;
        SeatJoiner(*member);
    }
    member->name = name;
    member->socket = socket;
    member->dropped = false;
    member->dropTimer.reset();
    lobby.Entered(userId, *this);
    // A private room without a manager, such as one made with no owner, goes to the first who
    // joins.
    if (manager == 0 && !settings.isPublic) manager = userId;
    if (SinglePlayer()) {
        // `AddBot` returns 0 when no seat can be given, as outside the waiting phase. Without that
        // test the loop would not end.
        while (SeatedCount() < settings.usersAmount && AddBot() != 0) {
        }
        return;
    }
    // Whoever joins during a game gets nothing from here.
    if (phase == RoomPhase::Waiting) {
        SendAll("gamePrestartUpdate", ToJson(PrestartRecord()));
        if (settings.isPublic) StartFillTimer();
        MaybeBotManagerStarts();
    }
}

int Room::AddBot() {
    if (closed) return 0;
    auto bot = std::make_unique<Member>();
    bot->userId = context.nextBotId++;
    // Bot 900003 is shown as "Bot 3".
    bot->name = "Bot " + std::to_string(bot->userId - 900000);
    bot->bot = true;
    bot->botPlays = true;
    members.push_back(std::move(bot));
    Member& added = *members.back();
    SeatJoiner(added);
    // A bot without a seat is taken out again, since bots do not watch. It was added last, so
    // `pop_back` removes the right one.
    if (!added.Seated()) {
        members.pop_back();
        return 0;
    }
    // Single player has no waiting room to update.
    if (!SinglePlayer() && phase == RoomPhase::Waiting) {
        SendAll("gamePrestartUpdate", ToJson(PrestartRecord()));
        MaybeBotManagerStarts();
    }
    return added.userId;
}

void Room::StartFillTimer() {
    // A running timer is left alone, so later joiners do not prolong the wait the first one
    // started. A full room does not wait: `FillWithBots` then adds nobody and goes straight on to
    // the start.
    if (fillTimer || SeatedCount() >= settings.usersAmount) {
        if (SeatedCount() >= settings.usersAmount) FillWithBots();
        return;
    }
    // The upper bound also keeps the product in an `int`: 3600 * 1000 is 3600000, while 3000000
    // seconds would overflow it.
    int seconds = std::clamp(context.Knobs().botFillSeconds, 0, 3600);
    fillTimer = context.host.After(Millis(seconds * 1000), [this] {
        fillTimer.reset();
        FillWithBots();
    });
    // The timer's action, kept apart from the timer. Run early, it first drops the pending call,
    // so the fill does not come twice.
    timerAction = [this] {
        fillTimer.reset();
        FillWithBots();
    };
}

void Room::FillWithBots() {
    // The timer may fire when the game has already been started another way; then there is nothing
    // to fill.
    if (closed || phase != RoomPhase::Waiting) return;
    while (SeatedCount() < settings.usersAmount && AddBot() != 0) {
    }
    if (SeatedCount() < settings.usersAmount) return;
    // Nobody asked for this start, hence no socket and user 0.
    if (context.Knobs().publicConfirm)
        RequestGameStart(nullptr, 0);
    else
        StartGame();
}

void Room::Leave(int userId) {
    // Bots and members who have already left are not matched, so a second leave does nothing.
    auto it = std::find_if(members.begin(), members.end(),
                           [&](const auto& m) { return m->userId == userId && !m->left && !m->bot; });
    if (it == members.end()) return;
    MemberGone(it);
}

void Room::MemberGone(std::vector<std::unique_ptr<Member>>::iterator it) {
    Member& member = **it;
    // Copied because `member` dangles once the entry is erased below, and the id is still needed
    // after that.
    int userId = member.userId;
    lobby.Exited(userId, *this);
    // `SeatOf` decides, not the member's team: a spectator of a running game is simply erased.
    bool inGame = game && SeatOf(userId) >= 0 && (phase == RoomPhase::Playing || phase == RoomPhase::BetweenRounds);
    if (inGame) {
        // Its seat plays on, played by the server.
        member.left = true;
        member.socket = 0;
        member.botPlays = true;
        member.dropTimer.reset();
        // If it was this player's turn, the bot has to be set going now, since the turn has
        // already begun.
        if (game->round && ActiveUser() == userId && phase == RoomPhase::Playing) ScheduleBotTurn();
    } else {
        members.erase(it);
    }
    // After the member is erased or marked as left, so the role cannot go back to the one leaving.
    if (manager == userId) PassManager();
    // With no present person left the room closes, even if seats are still being played. `Close`
    // clears the members and the game, so nothing below may run after it.
    if (PresentHumans() == 0) {
        Close();
        return;
    }
    if (phase == RoomPhase::Waiting) SendAll("gamePrestartUpdate", ToJson(PrestartRecord()));
    // The one who left may have been the last whose answer was awaited.
    if (pending) CheckAnswers();
}

void Room::PassManager() {
    if (settings.isPublic && settings.isMultiplayer) {
        manager = 0;
        return;
    }
    // The first present member in joining order takes over. With none, the manager stays 0 and the
    // next to join a private room becomes it.
    manager = 0;
    for (const auto& m : members)
        if (m->Present()) {
            manager = m->userId;
            break;
        }
}

void Room::SocketClosed(std::uint64_t socket) {
    for (auto& m : members) {
        if (m->socket != socket || m->bot) continue;
        m->socket = 0;
        // The seat is held for `dropBotSeconds`; a `Join` within that time clears the mark and the
        // timer.
        m->dropped = true;
        int seconds = std::clamp(context.Knobs().dropBotSeconds, 0, 3600);
        int userId = m->userId;
        // Captures the id, not the member, which may be erased before the timer fires. The lookup
        // then finds nothing and the call ends.
        m->dropTimer = context.host.After(Millis(seconds * 1000), [this, userId] {
            Member* member = FindMember(userId);
            if (!member || !member->dropped) return;
            member->dropTimer.reset();
            // In a game the server takes over the seat but the member stays, not marked as left,
            // so the same person can come back to it. In the waiting room or after a game, the
            // person leaves for good.
            if (game && SeatOf(userId) >= 0 && phase != RoomPhase::Waiting && phase != RoomPhase::GameOver) {
                member->botPlays = true;
                if (phase == RoomPhase::Playing && ActiveUser() == userId) ScheduleBotTurn();
            } else {
                Leave(userId);
            }
        });
    }
}

void Room::Close(bool forGood) {
    if (closed) return;
    // Once true it stays true: a room closed for good is not kept by a later call.
    removed = removed || forGood;
    // The timers' callbacks use this room, so all of them are cancelled before its state is taken
    // apart.
    fillTimer.reset();
    turnTimer.reset();
    botTimer.reset();
    pauseTimer.reset();
    answerTimers.clear();
    pending.reset();
    timerAction = nullptr;
    // Includes those who left earlier and may be in another room by now; `Exited` leaves their
    // entry alone.
    for (const auto& m : members) lobby.Exited(m->userId, *this);
    members.clear();
    game.reset();
    // A kept room has to be back in its waiting phase, or its next joiners would get no seats.
    phase = RoomPhase::Waiting;
    stepCount = 0;
    triggers.clear();
    // A private room stays in its owner's list, empty, until the owner removes it.
    bool keep = !settings.isPublic && settings.isMultiplayer && owner != 0 && !removed;
    // `closed` stays false here, so the room can still be found by its password. When the last
    // guest leaves owner 7's private room it ends up here; a removal by the owner passes true and
    // goes on below.
    if (keep) {
        manager = owner;
        return;
    }
    closed = true;
    // This moves the room to the lobby's `retired` list, so the object is still alive when the
    // call returns.
    lobby.RoomEnded(*this, false);
}

// ---- the manager's waiting room ----

void Room::Handle(Socket& socket, int userId, const std::string& action, const std::string& data) {
    if (closed) return;
    if (action == "gamePrestartUpdate") return OnPrestartUpdate(socket, userId, data);
    if (action == "regenRoom") return OnRegen(socket, userId, data);
    if (action == "roomManagement") return OnRoomManagement(socket, userId, data);
    if (action == "terminateRoom") return OnTerminate(socket, userId, data);
    if (action == "removeRoom") return OnRemoveRoom(socket, userId);
    if (action == "chatMessage") return OnChat(socket, userId, data);
    if (action == "sendGift") return OnGift(socket, userId, data);
    if (action == "confirmGameStart") {
        if (userId != manager || phase != RoomPhase::Waiting)
            return context.Refuse(&socket, action, data, "only the manager starts, from the waiting room");
        return RequestGameStart(&socket, userId);
    }
    // One action with two meanings: without data after a game it is the manager's choice to go on,
    // with a `StartGameData` in the waiting room it applies the settings and asks for the start.
    if (action == "gamePrestart") {
        if (userId != manager) return context.Refuse(&socket, action, data, "only the manager opens the waiting room");
        if (phase == RoomPhase::GameOver && data.empty()) return OnGameOverChoice(socket, userId, action);
        if (phase != RoomPhase::Waiting || data.empty())
            return context.Refuse(&socket, action, data, std::string("not now: ") + PhaseName(phase));
        auto record = FromJson<Server::Data::StartGameData>(data);
        if (!record) return context.Refuse(&socket, action, data, "not a StartGameData");
        ApplyPrestart(*record, socket, action);
        // `ApplyPrestart` returns nothing; a refusal shows in the muted socket, because `ErrorTo`
        // mutes it. Without this test the game would start on the old settings.
        if (closed || phase != RoomPhase::Waiting || socket.muted) return;
        return RequestGameStart(&socket, userId);
    }
    if (action == "newGame") {
        // Single-player rooms from the lobby are marked public too, so they are refused here and
        // go on through `gamePrestart`.
        if (phase != RoomPhase::GameOver || userId != manager || settings.isPublic)
            return context.Refuse(&socket, action, data, "only the manager of a private room, after a game");
        return OnGameOverChoice(socket, userId, action);
    }
    if (action == "accept" || action == "decline") return OnAnswer(socket, userId, action == "accept", action, data);
    if (action == "confirmCancelGame") return OnCancelRequest(socket, userId, data);
    if (action == "finishStep") return OnFinishStep(socket, userId, data);
    if (action == "rebuy") return OnRebuy(socket, userId);
    context.Refuse(&socket, action, data, "not a room action");
}

void Room::ApplyPrestart(const Server::Data::StartGameData& data, Socket& socket, const std::string& action) {
    const auto* room = data.room.get();
    if (!room) {
        context.Refuse(&socket, action, "", "no room in the StartGameData");
        return ErrorTo(socket, "\"The room settings could not be read\"");
    }
    // All ranges are tested before the first assignment, so one bad value leaves every setting as
    // it was. The lobby instead puts a default in place of an odd value.
    if (room->usersAmount < 2 || room->usersAmount > 4 || room->bet < 0 || room->actionTime < 5 ||
        room->actionTime > 90) {
        context.Refuse(&socket, action, "", "a setting outside its range");
        return ErrorTo(socket, "\"Players must be 2 to 4, the bet 0 or more, the move time 5 to 90 seconds\"");
    }
    settings.usersAmount = room->usersAmount;
    settings.bet = room->bet;
    settings.actionTime = room->actionTime;
    // The waiting room shows the type without "DOMINO" and may send it back that way.
    settings.gameType = room->gameType.value_or("") == "TELEPHONE" ? "TELEPHONE" : "DOMINO101";
    // An absent or empty name keeps the present one.
    if (room->name && !room->name->empty()) settings.name = room->name->substr(0, 64);
    if (data.specialRules) {
        settings.highlighting = data.specialRules->highlighting;
        settings.seka = data.specialRules->seka;
        settings.whitewash = data.specialRules->whitewash;
    }
    // Seats by user id: every member the record names gets its team; the others stay as they are.
    if (data.players) {
        for (const auto& player : *data.players) {
            if (!player || !player->user) continue;
            Member* member = FindMember(player->user->id);
            if (!member) continue;
            // Spectators and negative teams become -1, 1 stays 1 and any other number, such as 2,
            // becomes 0. Should the record seat more than `usersAmount`, the loop below takes the
            // extra seats back.
            member->team = player->isSpectator || player->team < 0 ? -1 : (player->team == 1 ? 1 : 0);
        }
    }
    // A lowered player count unseats the latest seated.
    for (auto it = members.rbegin(); it != members.rend() && SeatedCount() > settings.usersAmount; ++it)
        if ((*it)->Seated()) (*it)->team = -1;
}

void Room::OnPrestartUpdate(Socket& socket, int userId, const std::string& data) {
    if (userId != manager || phase != RoomPhase::Waiting)
        return context.Refuse(&socket, "gamePrestartUpdate", data, "only the manager, in the waiting room");
    auto record = FromJson<Server::Data::StartGameData>(data);
    if (!record) return context.Refuse(&socket, "gamePrestartUpdate", data, "not a StartGameData");
    ApplyPrestart(*record, socket, "gamePrestartUpdate");
    // Muted by a refusal in `ApplyPrestart`: nothing has changed that the members should hear of.
    if (socket.muted) return;
    SendAll("gamePrestartUpdate", ToJson(PrestartRecord()));
}

void Room::OnRegen(Socket& socket, int userId, const std::string& data) {
    if (userId != manager || phase != RoomPhase::Waiting || settings.isPublic)
        return context.Refuse(&socket, "regenRoom", data, "only the manager of a private room, in the waiting room");
    // The lobby compares with this setting, so the old code stops working at once. Members already
    // inside stay.
    settings.password = lobby.NewPassword();
    SendAll("gamePrestartUpdate", ToJson(PrestartRecord()));
}

void Room::OnRoomManagement(Socket& socket, int userId, const std::string& data) {
    if (userId != manager || manager == 0)
        return context.Refuse(&socket, "roomManagement", data, "only the manager");
    auto record = FromJson<Server::Data::RoomManagmentData>(data);
    if (!record) return context.Refuse(&socket, "roomManagement", data, "not a RoomManagmentData");
    std::vector<int> kicked;
    if (record->kickedUsers)
        for (const auto& player : *record->kickedUsers)
            if (player && player->user) kicked.push_back(player->user->id);
    ApplyKick(kicked, record->roomManager);
}

void Room::ApplyKick(const std::vector<int>& wanted, int chosen) {
    std::vector<int> kicked;
    // The manager, unknown ids and repeats are dropped: with manager 5, members 5 and 8 and a
    // request for 5, 8, 8 and 99, only 8 is kicked. This tests the manager before any change, so
    // one request cannot hand over the role and kick its old holder.
    for (int id : wanted)
        if (id != manager && FindMember(id) && std::find(kicked.begin(), kicked.end(), id) == kicked.end())
            kicked.push_back(id);
    // 0 keeps the manager; so does a choice that is also kicked, or no present person.
    bool chosenKicked = std::find(kicked.begin(), kicked.end(), chosen) != kicked.end();
    Member* next = chosen != 0 ? FindMember(chosen) : nullptr;
    // Set before the answer is built, so the answer carries the new manager.
    if (next && next->Present() && !chosenKicked) manager = chosen;

    // Answered to every member, the kicked too; then the kicked are out.
    Server::Data::RoomManagmentData answer;
    for (int id : kicked)
        if (Member* m = FindMember(id)) answer.kickedUsers->push_back(MemberRecord(*m));
    answer.roomManager = manager;
    answer.users = Common::Serialization::MakeList<std::shared_ptr<Server::Data::Player>>();
    for (const auto& m : members)
        if (!m->left && std::find(kicked.begin(), kicked.end(), m->userId) == kicked.end())
            answer.users->push_back(MemberRecord(*m));
    SendAll("roomManagement", ToJson(answer));
    for (int id : kicked) {
        // Looked up anew for each id, because every removal invalidates iterators into `members`.
        auto it = std::find_if(members.begin(), members.end(),
                               [&](const auto& m) { return m->userId == id && !m->left; });
        if (it == members.end()) continue;
        // A bot with a seat in a running game stays, since the seat needs a player. A kicked
        // person goes through `MemberGone`, which leaves such a seat to the server.
        if ((*it)->bot) {
            bool inGame = game && SeatOf(id) >= 0 && phase != RoomPhase::Waiting && phase != RoomPhase::GameOver;
            if (!inGame) members.erase(it);
        } else {
            MemberGone(it);
            // The removal may have closed the room. If it was kept for its owner instead,
            // `members` is empty and the remaining lookups find nothing.
            if (closed) return;
        }
    }
    // Erasing a bot sends nothing by itself, so the final seats are sent once more at the end.
    if (phase == RoomPhase::Waiting && !kicked.empty()) SendAll("gamePrestartUpdate", ToJson(PrestartRecord()));
}

void Room::OnTerminate(Socket& socket, int userId, const std::string& data) {
    if (userId != manager || manager == 0)
        return context.Refuse(&socket, "terminateRoom", data, "only the manager closes the room");
    if (phase == RoomPhase::Playing || phase == RoomPhase::BetweenRounds)
        return context.Refuse(&socket, "terminateRoom", data, "a room is not closed during a game");
    // Sent first, because after `Close` there are no members left to send to.
    SendAll("terminateRoom", "");
    Close(true);
}

void Room::OnRemoveRoom(Socket& socket, int userId) {
    // The asker is answered before leaving. The room goes on for the others; it closes only when
    // `MemberGone` finds no present person.
    context.sockets.SendDirect(socket.id, "removeRoom", "");
    Leave(userId);
}

void Room::OnChat(Socket& socket, int userId, const std::string& data) {
    auto message = FromJson<Server::Data::ChatMesaageData>(data);
    Member* member = FindMember(userId);
    if (!message || !member) return context.Refuse(&socket, "chatMessage", data, "not a ChatMesaageData");
    // Sender and name come from the server's own data, whatever the message claimed. The number
    // comes from the room's counter, so it rises with each message.
    message->userId = userId;
    message->userName = member->name;
    message->messageId = ++chatMessages;
    SendAll("chatMessage", ToJson(message));
}

void Room::OnGift(Socket& socket, int userId, const std::string& data) {
    auto gift = FromJson<Server::Data::GiftSendData>(data);
    if (!gift) return context.Refuse(&socket, "sendGift", data, "not a GiftSendData");
    // During a game the seat list counts, which still holds those who left; in the waiting room it
    // is the member's team.
    bool seated = game && phase != RoomPhase::Waiting ? SeatOf(gift->receiverId) >= 0
                                                      : (FindMember(gift->receiverId) &&
                                                         FindMember(gift->receiverId)->Seated());
    if (!seated || gift->receiverId == 0) return context.Refuse(&socket, "sendGift", data, "the receiver is not seated");
    // The sign is tested first, since a price of -50 would add 50 coins. `ChangeCoins` both takes
    // the coins and reports failure, so it comes last, when nothing else can refuse the gift.
    if (gift->price < 0 || !context.book.ChangeCoins(userId, -gift->price))
        return context.Refuse(&socket, "sendGift", data, "not enough coins for the gift");
    gift->senderId = userId;
    if (gift->price > 0) PushBalance(userId);
    // Also stored with the game if there is one; in the waiting room a gift is only sent.
    if (game) game->gifts.push_back({gift->giftId.value_or(""), userId, gift->receiverId, gift->price});
    SendAll("sendGift", ToJson(gift));
}

// ---- sending ----

void Room::SendAll(const std::string& action, const std::string& data) {
    // Members with socket 0, such as those dropped or gone, are passed over.
    for (const auto& m : members)
        if (m->socket != 0) context.sockets.SendRoom(m->socket, action, data);
}

void Room::SendTo(const Member& member, const std::string& action, const std::string& data) {
    if (member.socket != 0) context.sockets.SendRoom(member.socket, action, data);
}

void Room::PushBalance(int userId) {
    Tessary::Server::CurrencyData balance;
    balance.coins = context.book.Coins(userId);
    std::string text = ToJson(balance);
    // Goes to every socket of the user, not just the one in this room.
    for (std::uint64_t socket : context.sockets.OfUser(userId)) context.sockets.SendDirect(socket, "balanceRequest", text);
}

// Mutes the socket as well as sending the text, and the callers of `ApplyPrestart` rely on that to
// notice a refusal.
void Room::ErrorTo(Socket& socket, const std::string& text) {
    context.sockets.SendDirect(socket.id, "error", text);
    // Its game scene reloads on an error and asks for the whole state again.
    context.sockets.Mute(socket.id);
}

}  // namespace testserver::game
