/*
 * Gives the transports what they need from the running application: handshake headers, the socket
 * address and a scheduler for timers. A missing manager, account, token or engine yields an empty
 * or null result, which callers must expect.
 */
#include "server/transports/TransportSupport.h"

#include "engine/core/Engine.h"
#include "foundation/container/ContainerManager.h"
#include "server/account/ApplicationManager.h"

namespace Tessary::Server {

bool ApplicationManagerRegistered() {
    return Container::ContainerManager::Contains<Tessary::Application::ApplicationManager>();
}

std::vector<std::pair<std::string, std::string>> AuthHeaders() {
    if (!ApplicationManagerRegistered()) return {};
    auto manager = Container::ContainerManager::Get<Tessary::Application::ApplicationManager>();
    if (!manager || !manager->PlayerAccount()) return {};
    // Read at each call, so a reconnect presents the token held at that moment.
    const auto& token = manager->PlayerAccount()->Token;
    if (!token) return {};
    return {{"X-Auth", *token}};
}

std::string SocketUrl(const std::string& ip) { return "wss://" + ip + "/ws"; }

engine::Scheduler* MainScheduler() {
    auto* engine = engine::Engine::Current();
    return engine ? &engine->GetScheduler() : nullptr;
}

}  // namespace Tessary::Server
