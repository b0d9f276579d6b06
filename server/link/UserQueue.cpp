/*
 * Keeps accounts in the order they were added, duplicates included; a removal takes out at most
 * one entry and, unlike Add, raises nothing.
 */
#include "server/link/UserQueue.h"

#include <algorithm>

namespace Tessary::Server {

void UserQueue::Add(std::shared_ptr<Tessary::Social::PlayerAccount> account) {
    queue.push_back(account);
    QueueChanged.Raise(account);
}

void UserQueue::Remove(const std::shared_ptr<Tessary::Social::PlayerAccount>& account) {
    auto it = std::find(queue.begin(), queue.end(), account);
    if (it != queue.end()) queue.erase(it);
}

void UserQueue::Remove(int userId) {
    // Null entries are skipped, since Add takes one without a check.
    auto it = std::find_if(queue.begin(), queue.end(), [&](const auto& a) { return a && a->PlayerId() == userId; });
    if (it != queue.end()) queue.erase(it);
}

}  // namespace Tessary::Server
