/*
 * Lets a developer choose the game server and run start-up against it. OnCreated fills the
 * transport list from the enum's name table, and ParseProtocol later maps the chosen caption back
 * through the same table. OnDevelopmentServer drops the registered server, writes the connector's
 * settings and only then loads the start-up scene, so that scene begins with the new values.
 */
#include "application/developer/DebugServer.h"

#include "application/scenes/SceneLoadingView.h"
#include "application/scenes/ScenesLoader.h"
#include "engine/text/Unicode.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "server/link/GoConnector.h"
#include "server/link/ServerBase.h"

namespace Tessary::Application {
namespace {

using Common::Serialization::SaverAndLoader;
using Container::ContainerManager;
using Server::ProtocolTypes;

// The transport named `text`, ignoring case; nothing for a text that names none.
std::optional<ProtocolTypes> ParseProtocol(const std::string& text) {
    // Only the input is converted; the table's names are compared as they stand, so an entry has
    // to be in upper case to match.
    auto upper = engine::Unicode::ToUpper(text);
    for (const auto& entry : Common::Serialization::EnumTable<ProtocolTypes>())
        if (entry.name == upper) return entry.value;
    return std::nullopt;
}

}  // namespace

void DebugServer::OnCreated() {
    auto* dropdown = developmentProtocol.Get();
    if (!dropdown) return;
    dropdown->ClearOptions();
    std::vector<std::string> names;
    for (const auto& entry : Common::Serialization::EnumTable<ProtocolTypes>()) names.emplace_back(entry.name);
    dropdown->AddOptions(names);
}

void DebugServer::OnEnabled() {
    // The field's present text is passed as the fallback for an address that was never stored.
    if (auto* ip = developmentIp.Get()) ip->SetText(SaverAndLoader::Load(DEV_IP_KEY, ip->GetText()));
    if (ContainerManager::Contains<SceneLoadingView>()) ContainerManager::Get<SceneLoadingView>()->Hide();
}

void DebugServer::OnDevelopmentServer() {
    auto* ip = developmentIp.Get();
    auto* port = developmentPort.Get();
    auto* dropdown = developmentProtocol.Get();
    // With one widget missing nothing is stored and the registered server stays.
    if (!ip || !port || !dropdown) return;
    SaverAndLoader::Save(DEV_IP_KEY, ip->GetText());
    if (ContainerManager::Contains<Server::ServerBase>()) {
        ContainerManager::Get<Server::ServerBase>()->Disconnect();
        ContainerManager::Remove<Server::ServerBase>();
    }
    Server::GoConnector::PORT() = port->GetText();
    Server::GoConnector::IP() = ip->GetText();
    int chosen = dropdown->Value();
    // An index outside the options, such as -1, or a caption that names no transport leaves
    // PROTOCOL as it was.
    if (chosen >= 0 && chosen < static_cast<int>(dropdown->options.size()))
        if (auto protocol = ParseProtocol(dropdown->options[static_cast<std::size_t>(chosen)].text))
            Server::GoConnector::PROTOCOL() = *protocol;
    ScenesLoader::LoadScene(ApplicationScenes::ApplicationInstaller, LoadingType::Default, true);
}

}  // namespace Tessary::Application
