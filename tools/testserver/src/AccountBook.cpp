/*
 * Keeps the accounts in memory, in a map ordered by id, behind one mutex. Each public method takes
 * the lock once and then uses the map directly or through the two Locked helpers, which expect it
 * to be held already; std::mutex is not recursive, so public methods must not call each other.
 * Most access by id goes through EnsureLocked and so creates a missing account, while Find,
 * Conversation and the ranking only look. Results are handed out as copies, so callers hold
 * nothing that points into the map.
 */
#include "tools/testserver/src/AccountBook.h"

#include <algorithm>

namespace testserver {

// The reference is good only while the lock is held, since another call may erase the entry or
// overwrite the scratch one.
AccountEntry& AccountBook::EnsureLocked(int userId, const std::string& name) {
    auto it = accounts.find(userId);
    if (it != accounts.end()) return it->second;
    // Checked after the lookup, so accounts already in a full book keep working. For an unknown
    // id, changes go to the scratch entry and are gone at the next such call, which fills it anew.
    if (accounts.size() >= MAX_ACCOUNTS) {
        // A full book lends a scratch entry that is not kept.
        scratch = AccountEntry{userId, name.empty() ? "Player" + std::to_string(userId) : name, defaultCoins, {}, {}, {}};
        return scratch;
    }
    AccountEntry entry;
    entry.id = userId;
    entry.userName = name.empty() ? "Player" + std::to_string(userId) : name;
    entry.coins = defaultCoins;
    entry.purchases = defaultPurchases;
    // An id that is named again after Delete starts over with the defaults and no longer counts as
    // deleted.
    deleted.erase(userId);
    return accounts.emplace(userId, std::move(entry)).first->second;
}

AccountEntry AccountBook::Ensure(int userId, const std::string& name) {
    std::lock_guard lock(mutex);
    return EnsureLocked(userId, name);
}

std::optional<AccountEntry> AccountBook::Find(int userId) const {
    std::lock_guard lock(mutex);
    auto it = accounts.find(userId);
    if (it == accounts.end()) return std::nullopt;
    return it->second;
}

void AccountBook::SetName(int userId, const std::string& name) {
    std::lock_guard lock(mutex);
    EnsureLocked(userId, name).userName = name;
}

int AccountBook::Coins(int userId) {
    std::lock_guard lock(mutex);
    return EnsureLocked(userId, "").coins;
}

void AccountBook::SetCoins(int userId, int coins) {
    std::lock_guard lock(mutex);
    EnsureLocked(userId, "").coins = coins;
}

bool AccountBook::ChangeCoins(int userId, int delta) {
    std::lock_guard lock(mutex);
    AccountEntry& entry = EnsureLocked(userId, "");
    // Added in 64 bits, because the int sum could overflow: 2147483000 plus 1000 is 2147484000,
    // above the int limit, and is refused. A balance of 100 with a delta of -150 gives -50 and is
    // refused too; the balance then stays as it was.
    long long next = static_cast<long long>(entry.coins) + delta;
    if (next < 0 || next > 2147483647LL) return false;
    entry.coins = static_cast<int>(next);
    return true;
}

std::vector<std::string> AccountBook::Purchases(int userId) {
    std::lock_guard lock(mutex);
    return EnsureLocked(userId, "").purchases;
}

void AccountBook::SetPurchases(int userId, const std::vector<std::string>& purchases) {
    std::lock_guard lock(mutex);
    EnsureLocked(userId, "").purchases = purchases;
}

void AccountBook::AddPurchase(int userId, const std::string& productId) {
    std::lock_guard lock(mutex);
    auto& list = EnsureLocked(userId, "").purchases;
    // An item is owned once; adding it again changes nothing.
    if (std::find(list.begin(), list.end(), productId) == list.end()) list.push_back(productId);
}

GameFigures AccountBook::Figures(int userId, const std::string& filter) {
    std::lock_guard lock(mutex);
    auto& figures = EnsureLocked(userId, "").figures;
    // Looks the filter up with find because operator[] would insert empty figures, and
    // RankedLocked ranks every account that has an entry for the filter.
    auto it = figures.find(filter);
    return it == figures.end() ? GameFigures{} : it->second;
}

void AccountBook::SetFigures(int userId, const std::string& filter, const GameFigures& figures) {
    std::lock_guard lock(mutex);
    EnsureLocked(userId, "").figures[filter] = figures;
}

void AccountBook::AddGame(int userId, const std::string& filter, bool won, int score, int players) {
    std::lock_guard lock(mutex);
    GameFigures& f = EnsureLocked(userId, "").figures[filter];
    (won ? f.wins : f.losses) += 1;
    f.score += score;
    // The player count of the latest game replaces the earlier one, while wins, losses and score
    // add up.
    f.gameUserAmount = players;
    // The newest game goes in front, so the cut below drops the oldest. Ids come from one counter
    // shared by all accounts.
    f.lastGames.insert(f.lastGames.begin(), LastGame{nextGameId++, score, won});
    if (f.lastGames.size() > MAX_LAST_GAMES) f.lastGames.resize(MAX_LAST_GAMES);
}

std::vector<AccountEntry> AccountBook::RankedLocked(const std::string& filter) const {
    std::vector<AccountEntry> ranked;
    for (const auto& [id, entry] : accounts)
        if (entry.figures.count(filter)) ranked.push_back(entry);
    // The map yields accounts by rising id and a stable sort keeps that order among equal scores:
    // ids 3, 5 and 8 with 50, 70 and 50 points come out as 5, 3, 8.
    std::stable_sort(ranked.begin(), ranked.end(), [&](const AccountEntry& a, const AccountEntry& b) {
        return a.figures.at(filter).score > b.figures.at(filter).score;
    });
    return ranked;
}

std::vector<AccountEntry> AccountBook::TopPlayers(const std::string& filter, std::size_t count) const {
    std::lock_guard lock(mutex);
    auto ranked = RankedLocked(filter);
    if (ranked.size() > count) ranked.resize(count);
    return ranked;
}

int AccountBook::Position(int userId, const std::string& filter) const {
    std::lock_guard lock(mutex);
    // Uses the same ranking as TopPlayers, so a place found here matches the row there.
    auto ranked = RankedLocked(filter);
    for (std::size_t i = 0; i < ranked.size(); ++i)
        if (ranked[i].id == userId) return static_cast<int>(i) + 1;
    return 0;
}

void AccountBook::AddSupport(int userId, const SupportNote& note) {
    std::lock_guard lock(mutex);
    auto& conversation = EnsureLocked(userId, "").support;
    conversation.push_back(note);
    // A conversation is kept to a bounded length; the oldest messages go first.
    constexpr std::size_t MAX_MESSAGES = 500;
    // Each call adds one message, so removing one is enough to hold the limit.
    if (conversation.size() > MAX_MESSAGES) conversation.erase(conversation.begin());
}

std::vector<SupportNote> AccountBook::Conversation(int userId) const {
    std::lock_guard lock(mutex);
    auto it = accounts.find(userId);
    return it == accounts.end() ? std::vector<SupportNote>{} : it->second.support;
}

void AccountBook::Delete(int userId) {
    std::lock_guard lock(mutex);
    accounts.erase(userId);
    deleted.insert(userId);
}

bool AccountBook::Deleted(int userId) const {
    std::lock_guard lock(mutex);
    return deleted.count(userId) > 0;
}

void AccountBook::SetDefaults(int coins, const std::vector<std::string>& purchases) {
    std::lock_guard lock(mutex);
    // Accounts that already exist keep what they have.
    defaultCoins = coins;
    defaultPurchases = purchases;
}

int AccountBook::DefaultCoins() const {
    std::lock_guard lock(mutex);
    return defaultCoins;
}

}  // namespace testserver
