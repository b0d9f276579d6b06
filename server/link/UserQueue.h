#pragma once

#include "engine/core/Signal.h"
#include "server/account/PlayerAccount.h"

#include <memory>
#include <vector>

namespace Tessary::Server {

// A list of player accounts that announces additions. Main thread.
class UserQueue {
public:
    // Raised with each added account.
    engine::Signal<const std::shared_ptr<Tessary::Social::PlayerAccount>&> QueueChanged;

    // Appends `account`, then raises QueueChanged with it.
    void Add(std::shared_ptr<Tessary::Social::PlayerAccount> account);
    // Removes `account` (the first entry holding it), if present.
    void Remove(const std::shared_ptr<Tessary::Social::PlayerAccount>& account);
    // Removes the first account whose player id is `userId`, if any.
    void Remove(int userId);

    const std::vector<std::shared_ptr<Tessary::Social::PlayerAccount>>& Queue() const { return queue; }

private:
    std::vector<std::shared_ptr<Tessary::Social::PlayerAccount>> queue;
};

}  // namespace Tessary::Server
