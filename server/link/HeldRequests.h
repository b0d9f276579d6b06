#pragma once

#include "server/link/RequestCode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tessary::Server {

// Requests that wait for the game-server connection to open again: after an in-menu sign-in the
// socket closes and reopens with the new account's token, and what is sent in between belongs on
// the new socket (on the old one the replies would be the guest's); a request made while the
// socket is down waits the same way. Held requests go out in the order they were held when the
// owner reports the next opened connection; each can be dropped before that through its ticket.
// Owned by its ServerBase; main thread only.
class HeldRequests {
public:
    struct Request {
        RequestCode code;
        std::string data;
    };

private:
    struct Entry {
        Request request;
        bool held = true;
    };

public:
    // Names one held request; dropping it after it went out (or twice) does nothing. A copyable
    // handle that does not own the request.
    class Ticket {
    public:
        Ticket() = default;
        // Takes the request out of the queue if it is still waiting.
        void Drop();
        // Whether the request still waits.
        bool Held() const;

    private:
        friend class HeldRequests;
        explicit Ticket(std::weak_ptr<Entry> entry) : entry(std::move(entry)) {}
        std::weak_ptr<Entry> entry;
    };

    // Queues (code, data) behind the requests already held.
    Ticket Hold(RequestCode code, std::string data);
    // From now until Release every request of the owner is held (its socket is about to reopen).
    void HoldEverything() { holdingEverything = true; }
    bool HoldingEverything() const { return holdingEverything; }

    // Stops holding and hands every request still held to `send`, oldest first. A request that
    // `send` makes is not held again by this release.
    void Release(const std::function<void(RequestCode, const std::string&)>& send);
    // Forgets every held request and stops holding (the connection is ended for good).
    void Clear();

    // The requests still held, oldest first.
    std::vector<Request> Pending() const;
    std::size_t Count() const;

private:
    void Prune();

    std::vector<std::shared_ptr<Entry>> queue;
    bool holdingEverything = false;
};

}  // namespace Tessary::Server
