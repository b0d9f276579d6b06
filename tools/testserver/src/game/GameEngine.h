#pragma once

#include "tools/testserver/src/TestServer.h"
#include "tools/testserver/src/game/Lobby.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace testserver::game {

// The game server's logic behind the envelopes: the lobby, the rooms, the accounts' coins,
// purchases, figures and support chat. Every call comes with the host's lock held, on one
// thread at a time; nothing it receives makes it throw or loop without end.
class GameEngine {
public:
    GameEngine(GameHost& host, AccountBook& book);

    // The actions it answers (the server routes these to Handle).
    static const std::vector<std::string>& Actions();

    // One envelope from a client.
    void Handle(const ClientInfo& client, const std::string& action, const std::string& data);
    // A client connection ended.
    void ClientClosed(const ClientInfo& client);

    // The product catalogue: a purchase id matches an entry that it ends with.
    void SetCatalogue(const std::map<std::string, int>& prices) { catalogue = prices; }
    const std::map<std::string, int>& Catalogue() const { return catalogue; }
    // A message from support to `userId`: stored, and the user's sockets told with `supportMessage`.
    void PostSupportAnswer(int userId, const std::string& text);
    // Sends `leftRoom` to `userId` and takes it out of its room.
    void SendLeftRoom(int userId);
    // Closes `userId`'s sockets now, or once its room's round reaches `atStep` finished steps.
    void DropUser(int userId, int atStep);

    Lobby& Rooms() { return lobby; }
    GameContext& Context() { return context; }

private:
    using Handler = void (GameEngine::*)(Socket&, const std::string& action, const std::string& data);

    int UserOf(const Socket& socket) const { return socket.userId; }
    void OnJoinRoom(Socket& socket, const std::string& action, const std::string& data);
    void OnRoomsRequest(Socket& socket, const std::string& action, const std::string& data);
    void OnRemoveRoom(Socket& socket, const std::string& action, const std::string& data);
    void OnLeaveRoom(Socket& socket, const std::string& action, const std::string& data);
    void OnLogout(Socket& socket, const std::string& action, const std::string& data);
    void OnDeleteUser(Socket& socket, const std::string& action, const std::string& data);
    void OnBalance(Socket& socket, const std::string& action, const std::string& data);
    void OnPurchases(Socket& socket, const std::string& action, const std::string& data);
    void OnPurchase(Socket& socket, const std::string& action, const std::string& data);
    void OnStats(Socket& socket, const std::string& action, const std::string& data);
    void OnSupportMessage(Socket& socket, const std::string& action, const std::string& data);
    void OnSupportUpdate(Socket& socket, const std::string& action, const std::string& data);
    void OnGameProgress(Socket& socket, const std::string& action, const std::string& data);
    void OnRoomAction(Socket& socket, const std::string& action, const std::string& data);

    void NoteReloads(const Socket& socket);
    std::string BalanceText(int userId);

    GameContext context;
    Lobby lobby;
    std::map<std::string, Handler> handlers;
    std::map<std::string, int> catalogue;
    std::map<int, std::deque<Clock::time_point>> progressTimes;  // per user, the last minute's
};

// The text of the current UTC time as the support chat writes it: "yyyy-MM-dd HH:mm:ss".
std::string UtcNowText();

}  // namespace testserver::game
