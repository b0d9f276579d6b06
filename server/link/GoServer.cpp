#include "server/link/GoServer.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/link/Package.h"

#include <exception>

namespace Tessary::Server {

GoServer::GoServer() : connector(std::make_shared<GoConnector>()) { Wire(); }

GoServer::GoServer(std::shared_ptr<IProtocol> transport)
    : connector(std::make_shared<GoConnector>(std::move(transport))) {
    Wire();
}

GoServer::~GoServer() = default;

void GoServer::Wire() {
    connectedSubscription = connector->OnConnected.Add([this] { OnConnected(); });
    errorSubscription = connector->OnError.Add([this](const std::string& error) { OnConnectionFailed(error); });
}

void GoServer::Connect() { connector->Connect(); }

void GoServer::Disconnect() {
    ServerBase::Disconnect();
    DropHeldRequests();
    connector->Disconnect();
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
