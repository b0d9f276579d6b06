#pragma once

#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "foundation/container/IContainerItem.h"
#include "server/link/EnvelopeData.h"
#include "server/link/HeldRequests.h"
#include "server/link/RequestCode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Tessary::Server {

// The one interface through which the client talks to the game server. Registered in the
// container under ServerBase. Runs its DoUpdate once per engine frame from construction until
// Disconnect or Dispose, and disconnects when the application quits. Main thread. Held by
// std::shared_ptr (the frame step keeps itself alive through it).
class ServerBase : public Container::IContainerItem, public std::enable_shared_from_this<ServerBase> {
public:
    static constexpr const char* DATA_KEY = "data";
    static constexpr const char* ADDITIONAL_DATA_KEY = "additional_data";

    // The result of a connection attempt or a transport error (error null on success).
    engine::Signal<bool, const std::optional<std::string>&> ConnectionResult;
    // Declared for listeners; never raised.
    engine::Signal<bool, const std::optional<std::string>&> LoginResult;
    engine::Signal<> RoomJoined;
    engine::Signal<const std::string&> RoomJoinFailed;
    engine::Signal<> UserCreated;
    engine::Signal<> ConnectionLost;
    // One raise per received envelope: its action and its data (null when the envelope's data
    // was null or missing; a listener taking a text reads that as "").
    engine::Signal<const std::string&, const EnvelopeData&> MessageGot;

    ServerBase();
    ~ServerBase() override;
    ServerBase(const ServerBase&) = delete;
    ServerBase& operator=(const ServerBase&) = delete;

    std::type_index ItemType() const override { return typeid(ServerBase); }
    // Stops the frame step only; the transport is left as it is.
    void Dispose() override;
    virtual void Connect() = 0;
    // Stops the frame step for good.
    virtual void Disconnect();
    // Closes the connection and keeps the frame step (the transport may reopen with a new token).
    virtual void DisconnectAsync() {}
    virtual void LeaveRoom() = 0;
    // Sends one envelope, or holds it while the server waits for a reopened connection
    // (HoldUntilReconnected); `additionalData` is accepted and never transmitted.
    virtual void Send(RequestCode requestCode, const std::string& data,
                      std::shared_ptr<const std::vector<std::uint8_t>> additionalData = nullptr) = 0;
    virtual bool IsConnected() const { return false; }
    virtual void CheckConnection() {}

    // Sends at once when the connection is open and nothing waits for it to reopen; otherwise
    // holds the request until the next opened connection. The ticket drops a request still held.
    HeldRequests::Ticket SendWhenConnected(RequestCode requestCode, const std::string& data);
    // From now until the next opened connection every request waits for it: the connection is
    // about to close and reopen (an in-menu sign-in reopens it with the new account's token).
    void HoldUntilReconnected() { held.HoldEverything(); }
    // The requests waiting for the next opened connection.
    const HeldRequests& Held() const { return held; }

    std::type_index ServiceType() const { return typeid(ServerBase); }
    bool InRoom() const { return inRoom; }

protected:
    // One step of the frame loop.
    virtual void DoUpdate() = 0;

    // An opened connection: the held requests go out on it, then ConnectionResult(true).
    void OnConnected();
    void OnConnectionFailed(const std::string& error) { ConnectionResult.Raise(false, error); }
    void OnConnectionLost(const std::string& error) { ConnectionResult.Raise(false, error); }
    void OnUserCreated() { UserCreated.Raise(); }
    void OnRoomJoined() { RoomJoined.Raise(); }
    void OnRoomJoinFailed(const std::string& error) { RoomJoinFailed.Raise(error); }
    void OnMessageGet(const std::string& requestCode, const EnvelopeData& data) { MessageGot.Raise(requestCode, data); }
    void SetInRoom(bool value) { inRoom = value; }
    // For the Send of an implementation, first: true when the request was held for the reopened
    // connection and must not go out now.
    bool HoldIfWaiting(RequestCode requestCode, const std::string& data);
    // Forgets the held requests (the connection is ended for good).
    void DropHeldRequests() { held.Clear(); }

    // The frame step's subscription.
    engine::Subscription disposable;

private:
    engine::Subscription quitSubscription;
    bool inRoom = false;
    HeldRequests held;
};

}  // namespace Tessary::Server
