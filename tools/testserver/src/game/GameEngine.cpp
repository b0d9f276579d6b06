/*
 * Answers the game actions that clients send. Handle finds or makes the sender's socket entry,
 * looks the action up in a table of member functions and calls the match; lobby and account
 * actions are dealt with here, and the rest go to the sender's room. Handlers share the context's
 * sockets, accounts and host, and take the player from the socket's user id, which joinRoom can
 * fill in. Refuse only writes to the record, so a handler that owes the client an answer sends it
 * separately.
 */
#include "tools/testserver/src/game/GameEngine.h"

#include "tools/testserver/src/game/WireRecords.h"

#include "server/data/CurrencyData.h"
#include "server/data/FilterType.h"
#include "server/data/JoinRoomData.h"
#include "server/data/LastGameData.h"
#include "server/data/PurchaseData.h"
#include "server/data/StatsData.h"
#include "server/data/SupportChatData.h"
#include "server/data/SupportChatMessageData.h"
#include "server/data/User.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <random>

namespace testserver::game {

namespace {

// A decimal id sent as bare text; nothing when the text is not one.
std::optional<int> ParseId(const std::string& text) {
    int value = 0;
    // The whole text must be a number that fits an int: "12" passes, while "", "12a", " 12" and an
    // overflowing value give nothing.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsFilter(const std::string& name) {
    return Common::Serialization::EnumFromName<Server::Data::FilterType>(name).has_value();
}

// What a catalogue key buys: a coin pack ("coin_<N>_..") credits N coins.
int CoinPackCredit(const std::string& key) {
    // For "coin_100_01" parsing starts after the prefix and stops at the next underscore, giving
    // 100. A key without the prefix, or with no number after it, gives 0.
    if (key.rfind("coin_", 0) != 0) return 0;
    int credit = 0;
    std::from_chars(key.data() + 5, key.data() + key.size(), credit);
    return credit;
}

}  // namespace

std::string UtcNowText() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

const std::vector<std::string>& GameEngine::Actions() {
    static const std::vector<std::string> actions{
        "joinRoom",     "roomsRequest",     "removeRoom",         "leaveRoom",       "logoutUser",
        "deleteUser",   "balanceRequest",   "purchasesRequest",   "purchase",        "statsRequest",
        "supportMessage", "supportChatUpdate", "gameProgress",    "gamePrestart",    "gamePrestartUpdate",
        "regenRoom",    "roomManagement",   "confirmGameStart",   "accept",          "decline",
        "newGame",      "finishStep",       "rebuy",              "chatMessage",     "sendGift",
        "confirmCancelGame", "terminateRoom"};
    return actions;
}

GameEngine::GameEngine(GameHost& host, AccountBook& book) : context(host, book), lobby(context) {
    std::random_device device;
    // Two draws are joined to fill the 64-bit seed. FollowSeed comes after it so that a seed set
    // in the knobs replaces the random one.
    context.random.Seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
    context.FollowSeed();
    handlers = {{"joinRoom", &GameEngine::OnJoinRoom},
                {"roomsRequest", &GameEngine::OnRoomsRequest},
                {"removeRoom", &GameEngine::OnRemoveRoom},
                {"leaveRoom", &GameEngine::OnLeaveRoom},
                {"logoutUser", &GameEngine::OnLogout},
                {"deleteUser", &GameEngine::OnDeleteUser},
                {"balanceRequest", &GameEngine::OnBalance},
                {"purchasesRequest", &GameEngine::OnPurchases},
                {"purchase", &GameEngine::OnPurchase},
                {"statsRequest", &GameEngine::OnStats},
                {"supportMessage", &GameEngine::OnSupportMessage},
                {"supportChatUpdate", &GameEngine::OnSupportUpdate},
                {"gameProgress", &GameEngine::OnGameProgress}};
    // Listed actions without a handler of their own go to the room, so a new room action needs
    // only an entry in Actions.
    for (const auto& action : Actions())
        if (!handlers.count(action)) handlers[action] = &GameEngine::OnRoomAction;
    catalogue = {{"tableskin_2_01", 500}, {"tableskin_3_01", 1000}, {"tileskin_2_01", 500}, {"coin_100_01", 0}};
}

void GameEngine::Handle(const ClientInfo& client, const std::string& action, const std::string& data) {
    // The entry is made before the action is checked, so that even an unknown action is recorded
    // with its sender.
    Socket& socket = context.sockets.Ensure(client.id, client.channel, client.userId);
    auto it = handlers.find(action);
    if (it == handlers.end()) return context.Refuse(&socket, action, data, "not a game action");
    try {
        (this->*(it->second))(socket, action, data);
    } catch (const std::exception& e) {
        // An exception from a handler ends here as a record entry. Whatever the handler changed or
        // sent before throwing stays as it is.
        context.Refuse(&socket, action, data, std::string("failed: ") + e.what());
    }
}

void GameEngine::ClientClosed(const ClientInfo& client) {
    Socket* socket = context.sockets.Find(client.id);
    if (!socket) return;
    // The room is told while the socket is still in the table. Nothing here calls lobby.Leave for
    // the player.
    if (Room* room = lobby.RoomOf(socket->userId)) room->SocketClosed(client.id);
    context.sockets.Remove(client.id);
}

// ---- the lobby ----

void GameEngine::OnJoinRoom(Socket& socket, const std::string& action, const std::string& data) {
    bool ignore = false, refuse = false;
    // Each join uses up at most one knob, with ignoring first. With ignoreJoins 2 and refuseJoins
    // 1, two joins go unanswered, the third gets the error and the fourth is handled normally.
    GameKnobs knobs = context.host.TakeKnobs([&](GameKnobs& k) {
        if (k.ignoreJoins > 0) {
            --k.ignoreJoins;
            ignore = true;
        } else if (k.refuseJoins > 0) {
            --k.refuseJoins;
            refuse = true;
        }
    });
    if (ignore) return context.Refuse(&socket, action, data, "left unanswered by the ignoreJoins knob");
    if (refuse) {
        context.Refuse(&socket, action, data, "refused by the refuseJoins knob");
        return context.sockets.SendDirect(socket.id, "error", knobs.joinError);
    }
    auto join = FromJson<Server::Data::JoinRoomData>(data);
    if (!join) {
        context.Refuse(&socket, action, data, "not a JoinRoomData");
        return context.sockets.SendDirect(socket.id, "error", "\"The room request could not be read\"");
    }
    // The id in the request counts only when the connection has none yet. It is kept on the
    // socket, so later actions act for the same player.
    if (socket.userId == 0 && join->user) socket.userId = join->user->id;
    if (socket.userId == 0) {
        context.Refuse(&socket, action, data, "no player id");
        return context.sockets.SendDirect(socket.id, "error", "\"The player is unknown\"");
    }
    std::string name;
    // The name in the account book comes first, then the one in the request, cut to 64 bytes. The
    // lobby is given the name that Ensure returns.
    if (auto known = context.book.Find(socket.userId)) name = known->userName;
    if (name.empty() && join->user && join->user->userName) name = join->user->userName->substr(0, 64);
    name = context.book.Ensure(socket.userId, name).userName;
    lobby.Join(socket, socket.userId, name, *join);
}

void GameEngine::OnRoomsRequest(Socket& socket, const std::string& action, const std::string& data) {
    auto asked = ParseId(data);
    // An unreadable id is recorded but still answered, with 0 passed on as the player asked about.
    if (!asked) context.Refuse(&socket, action, data, "not a player id");
    context.sockets.SendDirect(socket.id, "roomsRequest", lobby.RoomsOf(UserOf(socket), asked.value_or(0)));
}

void GameEngine::OnRemoveRoom(Socket& socket, const std::string& action, const std::string& data) {
    // Empty data means the room the sender is in, which handles the action itself. Other data
    // names a room that the sender must own.
    if (data.empty()) {
        if (lobby.RoomOf(UserOf(socket))) return OnRoomAction(socket, action, data);
        context.Refuse(&socket, action, data, "not in a room");
        return context.sockets.SendDirect(socket.id, "removeRoom", "");
    }
    if (!lobby.RemoveOwned(UserOf(socket), data)) context.Refuse(&socket, action, data, "not a room of the sender");
}

void GameEngine::OnLeaveRoom(Socket& socket, const std::string&, const std::string&) { lobby.Leave(UserOf(socket)); }

void GameEngine::OnLogout(Socket& socket, const std::string& action, const std::string& data) {
    auto id = ParseId(data);
    // A player can log out only its own id, and logging out here means leaving the room; the
    // socket stays open.
    if (!id || *id != UserOf(socket)) return context.Refuse(&socket, action, data, "not the sender's id");
    lobby.Leave(*id);
}

void GameEngine::OnDeleteUser(Socket& socket, const std::string& action, const std::string& data) {
    auto user = FromJson<Server::Data::User>(data);
    int self = UserOf(socket);
    // Id 0 is ruled out separately, because a socket without a player also has id 0 and would
    // otherwise match.
    if (!user || user->id == 0 || user->id != self)
        return context.Refuse(&socket, action, data, "an account deletes only itself");
    // Rooms are dealt with first, while the account still exists; the tokens are revoked last.
    lobby.Leave(self);
    lobby.RemoveAllOwned(self);
    context.book.Delete(self);
    context.host.RevokeTokensOf(self);
}

// ---- the account ----

std::string GameEngine::BalanceText(int userId) {
    Tessary::Server::CurrencyData balance;
    // A socket without a player id has no account to look up, so it is shown the default amount.
    balance.coins = userId == 0 ? context.book.DefaultCoins() : context.book.Coins(userId);
    return ToJson(balance);
}

void GameEngine::OnBalance(Socket& socket, const std::string&, const std::string&) {
    context.sockets.SendDirect(socket.id, "balanceRequest", BalanceText(UserOf(socket)));
}

void GameEngine::OnPurchases(Socket& socket, const std::string&, const std::string&) {
    auto list = std::make_shared<std::vector<std::string>>();
    // Without a player id the list stays empty, so the client still gets a reply.
    if (UserOf(socket) != 0) *list = context.book.Purchases(UserOf(socket));
    context.sockets.SendDirect(socket.id, "purchasesRequest", ToJson(Common::Serialization::List<std::string>(list)));
}

void GameEngine::OnPurchase(Socket& socket, const std::string& action, const std::string& data) {
    int user = UserOf(socket);
    auto purchase = FromJson<Tessary::Server::PurchaseData>(data);
    // Records the refusal and tells the client. All the checks that use it come before any change
    // to coins or purchases.
    auto refuse = [&](const std::string& why, const char* text) {
        context.Refuse(&socket, action, data, why);
        context.sockets.SendDirect(socket.id, "error", text);
    };
    if (!purchase || !purchase->purchaseId || user == 0) return refuse("not a PurchaseData", "\"The purchase could not be read\"");
    const std::string& id = *purchase->purchaseId;
    const std::pair<const std::string, int>* item = nullptr;
    for (const auto& entry : catalogue)
        if (id.size() >= entry.first.size() && id.compare(id.size() - entry.first.size(), entry.first.size(), entry.first) == 0)
            item = &entry;
    if (!item) return refuse("not in the catalogue", "\"This product is not sold\"");
    // The price the client sends must equal the catalogue's; it is only compared, and the charge
    // below uses the catalogue's figure.
    if (purchase->price != item->second) return refuse("another price", "\"The price of this product differs\"");
    int credit = CoinPackCredit(item->first);
    if (credit > 0) {
        // Coin packs are not stored as purchases, so the same pack can be bought again.
        context.book.ChangeCoins(user, credit);
    } else {
        auto owned = context.book.Purchases(user);
        // Ownership is checked by the full id as sent, which is also the form AddPurchase stores.
        if (std::find(owned.begin(), owned.end(), id) != owned.end())
            return refuse("owned already", "\"This product is owned already\"");
        // The charge comes before the purchase is stored, so a failed one leaves nothing owned. A
        // skin priced 500 changes the coins by -500.
        if (!context.book.ChangeCoins(user, -item->second)) return refuse("not enough coins", "\"Not enough coins\"");
        context.book.AddPurchase(user, id);
    }
    // The new balance is the only answer to a successful purchase, and it goes to all of the
    // player's sockets, not just the one that bought.
    for (std::uint64_t s : context.sockets.OfUser(user)) context.sockets.SendDirect(s, "balanceRequest", BalanceText(user));
}

void GameEngine::OnStats(Socket& socket, const std::string& action, const std::string& data) {
    auto asked = FromJson<Server::Data::StatsData>(data);
    if (!asked || !asked->statsFilter || !IsFilter(*asked->statsFilter))
        return context.Refuse(&socket, action, data, "not a StatsData with a filter");
    // User id 0 in the request asks for the sender's own figures.
    int user = asked->userId != 0 ? asked->userId : UserOf(socket);
    if (user == 0 || context.book.Deleted(user)) return context.Refuse(&socket, action, data, "no such player");
    const std::string& filter = *asked->statsFilter;
    GameFigures figures = context.book.Figures(user, filter);
    auto entry = context.book.Ensure(user);
    Server::Data::StatsData reply;
    reply.userId = user;
    reply.statsFilter = filter;
    reply.gameUserAmount = figures.gameUserAmount;
    // Copies only the id, the name and the score into the reply, so nothing else in an account
    // entry reaches other players.
    auto publicUser = [](const AccountEntry& account, int score) {
        auto u = std::make_shared<Server::Data::User>();
        u->id = account.id;
        u->userName = account.userName;
        u->score = score;
        return u;
    };
    reply.user = publicUser(entry, figures.score);
    reply.topPlayers = Common::Serialization::MakeArray<std::shared_ptr<Server::Data::User>>();
    // This relies on the listed accounts having figures under the filter. If one had none, `at`
    // would throw and Handle would record the request as failed, with no reply sent.
    for (const auto& top : context.book.TopPlayers(filter, 3)) reply.topPlayers->push_back(publicUser(top, top.figures.at(filter).score));
    reply.playerPosition = context.book.Position(user, filter);
    reply.losses = figures.losses;
    reply.wins = figures.wins;
    reply.lastGames = Common::Serialization::MakeArray<std::shared_ptr<Server::Data::LastGameData>>();
    for (const auto& g : figures.lastGames) {
        auto last = std::make_shared<Server::Data::LastGameData>();
        last->gameID = g.gameID;
        last->score = g.score;
        last->isWin = g.isWin;
        reply.lastGames->push_back(last);
    }
    context.sockets.SendDirect(socket.id, "statsRequest", ToJson(reply));
}

void GameEngine::OnSupportMessage(Socket& socket, const std::string& action, const std::string& data) {
    int user = UserOf(socket);
    Server::Data::SupportChatMessageData message;
    try {
        Common::Serialization::JsonSerializer::Deserialize(data, message);
    } catch (const std::exception&) {
        return context.Refuse(&socket, action, data, "not a SupportChatMessageData");
    }
    if (user == 0 || !message.messageText || message.messageText->empty())
        return context.Refuse(&socket, action, data, "an empty message or no sender");
    SupportNote note;
    // A message without an id is stored under the sender's user id as text.
    note.messageId = message.messageId.value_or(std::to_string(user));
    // The sender is taken from the socket, whatever user the message itself names.
    note.userId = std::to_string(user);
    note.messageText = message.messageText->substr(0, 4000);
    // A missing or empty time is replaced by the server's current UTC time.
    note.created = message.created && !message.created->empty() ? *message.created : UtcNowText();
    context.book.AddSupport(user, note);
}

void GameEngine::OnSupportUpdate(Socket& socket, const std::string& action, const std::string& data) {
    int user = UserOf(socket);
    auto asked = ParseId(data);
    if (!asked || *asked != user) context.Refuse(&socket, action, data, "another player's conversation");
    Server::Data::SupportChatData reply;
    reply.messages = Common::Serialization::MakeList<Server::Data::SupportChatMessageData>();
    // A request for another player's conversation is recorded above and still answered, but with
    // an empty list.
    if (asked && *asked == user && user != 0)
        for (const auto& n : context.book.Conversation(user))
            reply.messages->push_back({n.messageId, n.userId, n.messageText, n.created});
    context.sockets.SendDirect(socket.id, "supportChatUpdate", ToJson(reply));
}

void GameEngine::PostSupportAnswer(int userId, const std::string& text) {
    // The counter is shared by all engines in the process, so answer ids run on as "support-1",
    // "support-2" and so forth.
    static int answers = 0;
    SupportNote note{"support-" + std::to_string(++answers), "support", text, UtcNowText()};
    context.book.AddSupport(userId, note);
    // The message carries no text. The answer is already stored by then, so a supportChatUpdate
    // that follows will include it.
    for (std::uint64_t s : context.sockets.OfUser(userId)) context.sockets.SendDirect(s, "supportMessage", "");
}

// ---- the rooms ----

void GameEngine::NoteReloads(const Socket& socket) {
    // Bounds the memory by dropping every player's times at once, so bursts under way are then
    // counted from zero.
    if (progressTimes.size() > 10000) progressTimes.clear();
    auto& times = progressTimes[socket.userId];
    Clock::time_point now = context.host.Now();
    while (!times.empty() && now - times.front() > std::chrono::seconds(60)) times.pop_front();
    times.push_back(now);
    while (times.size() > 64) times.pop_front();
    // Testing for exactly 5 records a burst once, as it crosses the limit. Calls at 0, 10, 20, 30
    // and 40 s make an entry at the fifth; one at 50 s makes the count 6 and adds none.
    if (times.size() == 5) {
        RecordEntry entry;
        entry.kind = "reload-burst";
        entry.channel = socket.channel;
        entry.client = socket.id;
        entry.userId = socket.userId;
        entry.note = "more than 4 gameProgress within 60 s";
        context.host.Note(std::move(entry));
    }
}

void GameEngine::OnGameProgress(Socket& socket, const std::string&, const std::string&) {
    NoteReloads(socket);
    // A player in a room gets its answer from the room. One without a room is unmuted and told
    // that it has left.
    if (Room* room = lobby.RoomOf(UserOf(socket))) return room->GameProgress(socket, UserOf(socket));
    context.sockets.Unmute(socket.id);
    context.sockets.SendDirect(socket.id, "leftRoom", "");
}

void GameEngine::OnRoomAction(Socket& socket, const std::string& action, const std::string& data) {
    int user = UserOf(socket);
    Room* room = lobby.RoomOf(user);
    if (!room) {
        context.Refuse(&socket, action, data, "not in a room");
        // A rebuy outside a room is still answered, with no tiles and zero counts; other room
        // actions are only recorded.
        if (action == "rebuy") context.sockets.SendDirect(socket.id, "rebuy", "{\"playerId\":" + std::to_string(user) + ",\"tiles\":[],\"exposed\":[],\"closed\":0,\"extra\":0}");
        return;
    }
    room->Handle(socket, user, action, data);
}

void GameEngine::SendLeftRoom(int userId) {
    // The notice goes out before the player leaves, and it is sent even when the player is in no
    // room.
    for (std::uint64_t s : context.sockets.OfUser(userId)) context.sockets.SendDirect(s, "leftRoom", "");
    lobby.Leave(userId);
}

void GameEngine::DropUser(int userId, int atStep) {
    // The sockets are looked up when this runs, not when it is set, so one opened before the step
    // is reached is closed too.
    auto drop = [this, userId] {
        for (std::uint64_t s : context.sockets.OfUser(userId)) context.host.Close(s);
    };
    Room* room = lobby.RoomOf(userId);
    // Without a room there are no steps to wait for, so the sockets are closed at once, as they
    // are for a step of 0 or less.
    if (atStep <= 0 || !room) return drop();
    room->AddStepTrigger(atStep, drop);
}

}  // namespace testserver::game
