#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testserver {

// One finished game in an account's figures.
struct LastGame {
    int gameID = 0;
    int score = 0;
    bool isWin = false;
};

// An account's figures for one statistics filter ("Type_101_2p" ...).
struct GameFigures {
    int wins = 0;
    int losses = 0;
    int score = 0;
    int gameUserAmount = 0;
    std::vector<LastGame> lastGames;  // latest first
};

// One message of an account's support conversation.
struct SupportNote {
    std::string messageId;
    std::string userId;
    std::string messageText;
    std::string created;  // ISO 8601, UTC
};

// What the game server keeps per account: name, coins, owned items, figures and the support
// conversation. An account is made with the defaults the first time it is named.
struct AccountEntry {
    int id = 0;
    std::string userName;
    int coins = 0;
    std::vector<std::string> purchases;
    std::map<std::string, GameFigures> figures;
    std::vector<SupportNote> support;
};

// The accounts of the game server, shared by the account routes, the lobby and the rooms.
// Thread-safe: every call takes the book's own lock.
class AccountBook {
public:
    static constexpr int MAX_LAST_GAMES = 10;
    // Past this many accounts new ones are not kept (a TCP client names any id it likes).
    static constexpr std::size_t MAX_ACCOUNTS = 100000;

    // The account of `userId`, made at first sight with the default coins and purchases; `name`
    // names a new account ("Player<id>" when empty) and renames none.
    AccountEntry Ensure(int userId, const std::string& name = "");
    std::optional<AccountEntry> Find(int userId) const;
    void SetName(int userId, const std::string& name);

    int Coins(int userId);
    void SetCoins(int userId, int coins);
    // Adds `delta` (a negative one takes) when the balance stays at 0 or above; false otherwise.
    bool ChangeCoins(int userId, int delta);

    std::vector<std::string> Purchases(int userId);
    void SetPurchases(int userId, const std::vector<std::string>& purchases);
    void AddPurchase(int userId, const std::string& productId);

    GameFigures Figures(int userId, const std::string& filter);
    void SetFigures(int userId, const std::string& filter, const GameFigures& figures);
    // Counts one finished game: a win or a loss, the points it brought, a line of last games.
    void AddGame(int userId, const std::string& filter, bool won, int score, int players);
    // The best accounts of a filter by score (ties by id), at most `count`.
    std::vector<AccountEntry> TopPlayers(const std::string& filter, std::size_t count) const;
    // The 1-based place of an account in its filter's table (0 when it has no figures there).
    int Position(int userId, const std::string& filter) const;

    void AddSupport(int userId, const SupportNote& note);
    std::vector<SupportNote> Conversation(int userId) const;

    // Forgets the account; the id stays marked as deleted.
    void Delete(int userId);
    bool Deleted(int userId) const;

    // What new accounts start with.
    void SetDefaults(int coins, const std::vector<std::string>& purchases);
    int DefaultCoins() const;

private:
    AccountEntry& EnsureLocked(int userId, const std::string& name);
    std::vector<AccountEntry> RankedLocked(const std::string& filter) const;

    mutable std::mutex mutex;
    std::map<int, AccountEntry> accounts;
    AccountEntry scratch;
    std::set<int> deleted;
    int defaultCoins = 1000;
    std::vector<std::string> defaultPurchases;
    int nextGameId = 1;
};

}  // namespace testserver
