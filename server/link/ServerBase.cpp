#include "server/link/ServerBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Tessary::Server {

ServerBase::ServerBase() {
    auto* engine = engine::Engine::Current();
    if (!engine) {
        engine::Log::Warning("ServerBase: no engine runs, so no message is ever delivered");
        return;
    }
    disposable = engine->GetScheduler().EveryFrame([this] {
        // A listener may drop the last reference to this server; keep it for the step.
        auto keep = weak_from_this().lock();
        DoUpdate();
    });
    quitSubscription = engine->GetScheduler().OnQuit([this] {
        auto keep = weak_from_this().lock();
        Disconnect();
    });
}

ServerBase::~ServerBase() = default;

void ServerBase::Dispose() { disposable.Cancel(); }

void ServerBase::Disconnect() { disposable.Cancel(); }

HeldRequests::Ticket ServerBase::SendWhenConnected(RequestCode requestCode, const std::string& data) {
    if (!held.HoldingEverything() && IsConnected()) {
        Send(requestCode, data, nullptr);
        return {};
    }
    return held.Hold(requestCode, data);
}

bool ServerBase::HoldIfWaiting(RequestCode requestCode, const std::string& data) {
    if (!held.HoldingEverything()) return false;
    held.Hold(requestCode, data);
    return true;
}

void ServerBase::OnConnected() {
    // A listener may drop the last reference to this server; keep it for the release.
    auto keep = weak_from_this().lock();
    held.Release([this](RequestCode code, const std::string& data) { Send(code, data, nullptr); });
    ConnectionResult.Raise(true, std::nullopt);
}

}  // namespace Tessary::Server
