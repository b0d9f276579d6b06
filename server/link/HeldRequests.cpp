#include "server/link/HeldRequests.h"

#include <algorithm>
#include <utility>

namespace Tessary::Server {

void HeldRequests::Ticket::Drop() {
    // The ticket cannot reach the queue: a dropped entry stays in it, marked, until the next change.
    if (auto held = entry.lock()) held->held = false;
    entry.reset();
}

bool HeldRequests::Ticket::Held() const {
    auto held = entry.lock();
    return held && held->held;
}

HeldRequests::Ticket HeldRequests::Hold(RequestCode code, std::string data) {
    Prune();
    auto entry = std::make_shared<Entry>(Entry{Request{code, std::move(data)}});
    queue.push_back(entry);
    return Ticket(entry);
}

void HeldRequests::Release(const std::function<void(RequestCode, const std::string&)>& send) {
    holdingEverything = false;
    auto released = std::exchange(queue, {});
    for (const auto& entry : released) {
        if (!entry->held) continue;
        // Marked sent first: a listener of this very send that drops the ticket finds nothing.
        entry->held = false;
        if (send) send(entry->request.code, entry->request.data);
    }
}

void HeldRequests::Clear() {
    holdingEverything = false;
    for (const auto& entry : queue) entry->held = false;
    queue.clear();
}

std::vector<HeldRequests::Request> HeldRequests::Pending() const {
    std::vector<Request> out;
    for (const auto& entry : queue)
        if (entry->held) out.push_back(entry->request);
    return out;
}

std::size_t HeldRequests::Count() const { return Pending().size(); }

void HeldRequests::Prune() {
    queue.erase(std::remove_if(queue.begin(), queue.end(), [](const auto& entry) { return !entry->held; }), queue.end());
}

}  // namespace Tessary::Server
