#include "server/link/GoServer.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/link/Package.h"
#include "server/transports/TransportSupport.h"
#include "server/transports/WebSocketNative.h"

#include <exception>
#include <utility>

namespace Tessary::Server {

static_assert(GoServer::FAREWELL_WAIT < WebSocketNative::RETRY_INTERVAL,
              "a retry after the wait would present whatever token the next account has");

double& GoServer::FarewellWait() {
    static double wait = [] {
        engine::ProcessState::AddResetHook("GoServer", [] { FarewellWait() = FAREWELL_WAIT; });
        return FAREWELL_WAIT;
    }();
    return wait;
}

GoServer::GoServer() : connector(std::make_shared<GoConnector>()) { Wire(); }

GoServer::GoServer(std::shared_ptr<IProtocol> transport)
    : connector(std::make_shared<GoConnector>(std::move(transport))) {
    Wire();
}

GoServer::~GoServer() = default;

void GoServer::Wire() {
    connectedSubscription = connector->OnConnected.Add([this] { OnTransportConnected(); });
    errorSubscription = connector->OnError.Add([this](const std::string& error) { OnConnectionFailed(error); });
}

void GoServer::Connect() { connector->Connect(); }

void GoServer::Disconnect() {
    if (SayingFarewell()) return;
    ServerBase::Disconnect();
    auto requests = TakeFarewell();
    if (!requests.empty() && connector->Transport() && SayFarewellOnReopen(std::move(requests))) return;
    connector->Disconnect();
}

void GoServer::OnTransportConnected() {
    if (!SayingFarewell()) return OnConnected();
    for (const auto& request : farewell) connector->Send(request.code, request.data);
    engine::Log::Info("The held sign-out or deletion went out on the reopened connection");
    EndFarewell();
}

std::vector<HeldRequests::Request> GoServer::TakeFarewell() {
    std::vector<HeldRequests::Request> requests;
    for (auto& request : Held().Pending())
        if (request.code == RequestCode::logoutUser || request.code == RequestCode::deleteUser)
            requests.push_back(std::move(request));
    DropHeldRequests();
    return requests;
}

bool GoServer::SayFarewellOnReopen(std::vector<HeldRequests::Request> requests) {
    auto* scheduler = MainScheduler();
    auto self = std::static_pointer_cast<GoServer>(weak_from_this().lock());
    if (!scheduler || !self) return false;
    farewell = std::move(requests);
    // The timer's task owns this server until the wait ends: whoever let it go (a sign-out
    // registers a fresh one) does not cut the last request short.
    farewellTimeout = scheduler->After(
        FarewellWait(),
        [self] {
            engine::Log::Warning("The connection did not reopen in time; a held sign-out or deletion was not delivered");
            self->EndFarewell();
        },
        engine::Clock::Real);
    farewellQuit = scheduler->OnQuit([this] { EndFarewell(); });
    // Taken now, while the account that asked is still the registered one.
    connector->Reopen();
    return true;
}

void GoServer::EndFarewell() {
    farewell.clear();
    farewellQuit.Cancel();
    connector->Disconnect();
    // Last: cancelling may let go of the task that owns this server.
    farewellTimeout.Cancel();
}

void GoServer::DisconnectAsync() { connector->DisconnectClient(); }

void GoServer::LeaveRoom() { Send(RequestCode::leaveRoom, "", nullptr); }

void GoServer::Send(RequestCode requestCode, const std::string& data,
                    std::shared_ptr<const std::vector<std::uint8_t>> /*additionalData*/) {
    if (HoldIfWaiting(requestCode, data)) return;
    connector->Send(requestCode, data);
}

bool GoServer::IsConnected() const { return connector && connector->IsConnected(); }

void GoServer::CheckConnection() { connector->CheckConnection(); }

void GoServer::DoUpdate() {
    if (!connector) return;
    // Held here so that a listener that lets the server go cannot free the lock under us.
    std::shared_ptr<MessageQueue> queue = connector->Queue();
    std::lock_guard lock(queue->lock);
    if (queue->items.empty()) return;
    std::string text = std::move(queue->items.front());
    queue->items.pop_front();
    // One text a frame: a frame loop that sleeps while nothing moves must make the next one.
    if (!queue->items.empty()) engine::MainThread::Wake();
    try {
        auto package = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<Package>>(text);
        if (!package) {
            engine::Log::Error("A received text is no envelope: " + text);
            return;
        }
        OnMessageGet(package->action, package->data);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

}  // namespace Tessary::Server
