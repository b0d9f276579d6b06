/*
 * Turns a callback-driven WebSocket into calls a test can block on. The socket's callbacks write
 * envelopes and the opened and ended flags into a shared inbox under its mutex, then wake its
 * condition variable; callers read the inbox or wait on it under the same mutex. Open comes first,
 * because without a socket Send drops its envelope and Close returns at once.
 */
#include "tests/support/WireClient.h"

#include "platform/net/NetIo.h"
#include "platform/net/WebSocketConnection.h"

#include <nlohmann/json.hpp>

namespace testsupport {

WireClient::WireClient(std::string address, std::string token)
    : address(std::move(address)), token(std::move(token)), io(platform::NetIo::Acquire()) {}

WireClient::~WireClient() {
    if (socket) {
        socket->Abandon();
        socket->Close(1000, "");
    }
}

bool WireClient::Open(std::chrono::milliseconds timeout) {
    platform::WebSocketConnection::Callbacks callbacks;
    // The callbacks hold the inbox itself and not `this`, so one that outlives the client still
    // writes to live memory.
    callbacks.Opened = [in = inbox] {
        std::lock_guard lock(in->mutex);
        in->opened = true;
        in->changed.notify_all();
    };
    callbacks.OpenFailed = [in = inbox](const std::string&) {
        std::lock_guard lock(in->mutex);
        in->ended = true;
        in->changed.notify_all();
    };
    callbacks.Data = [in = inbox](std::string_view bytes, bool) { in->OnText(std::string(bytes)); };
    callbacks.Closed = [in = inbox](int) {
        std::lock_guard lock(in->mutex);
        in->ended = true;
        in->changed.notify_all();
    };
    socket = platform::WebSocketConnection::Create(*io, std::move(callbacks));
    socket->Connect("wss://" + address + "/ws", {{"X-Auth", token}});
    std::unique_lock lock(inbox->mutex);
    // Waiting for either flag lets a failed connect return at once and not after the whole
    // timeout. A socket that opened and has already ended counts as not open.
    return inbox->changed.wait_for(lock, timeout, [&] { return inbox->opened || inbox->ended; }) && inbox->opened &&
           !inbox->ended;
}

void WireClient::Send(const std::string& action, const std::string& data) {
    nlohmann::ordered_json envelope;
    envelope["action"] = action;
    envelope["data"] = data;
    if (socket) socket->Send(envelope.dump());
}

void WireClient::Close() {
    if (!socket) return;
    socket->Close(1000, "");
    std::unique_lock lock(inbox->mutex);
    // The wait is bounded at five seconds and its result is dropped, so a peer that does not
    // finish the handshake cannot hang a test.
    inbox->changed.wait_for(lock, std::chrono::seconds(5), [&] { return inbox->ended; });
}

bool WireClient::IsOpen() const {
    std::lock_guard lock(inbox->mutex);
    return inbox->opened && !inbox->ended;
}

void WireClient::Inbox::OnText(std::string text) {
    // With exceptions off, bad JSON gives a discarded value that is no object, so the raw text is
    // kept as an entry.
    auto envelope = nlohmann::json::parse(text, nullptr, false);
    WireEnvelope e;
    e.at = std::chrono::steady_clock::now();
    if (envelope.is_object() && envelope.contains("action") && envelope["action"].is_string()) {
        e.action = envelope["action"].get<std::string>();
        if (envelope.contains("data") && envelope["data"].is_string()) e.data = envelope["data"].get<std::string>();
    } else {
        e.action = "(not an envelope)";
        e.data = text;
    }
    std::lock_guard lock(mutex);
    envelopes.push_back(std::move(e));
    changed.notify_all();
}

std::vector<WireEnvelope> WireClient::Received() const {
    std::lock_guard lock(inbox->mutex);
    return inbox->envelopes;
}

std::size_t WireClient::Count() const {
    std::lock_guard lock(inbox->mutex);
    return inbox->envelopes.size();
}

std::optional<WireEnvelope> WireClient::WaitFor(const std::string& action, std::chrono::milliseconds timeout,
                                                std::size_t from, std::size_t* index) {
    std::unique_lock lock(inbox->mutex);
    std::optional<WireEnvelope> found;
    const auto& envelopes = inbox->envelopes;
    inbox->changed.wait_for(lock, timeout, [&] {
        for (std::size_t i = from; i < envelopes.size(); ++i)
            if (envelopes[i].action == action) {
                found = envelopes[i];
                if (index) *index = i;
                return true;
            }
        return false;
    });
    return found;
}

bool WireClient::WaitUntil(const std::function<bool(const std::vector<WireEnvelope>&)>& done,
                           std::chrono::milliseconds timeout) {
    std::unique_lock lock(inbox->mutex);
    // `done` runs with the inbox mutex held, so it must not call Received, Count or IsOpen on this
    // client.
    return inbox->changed.wait_for(lock, timeout, [&] { return done(inbox->envelopes); });
}

}  // namespace testsupport
