/*
 * Loads the statistics assets, writes the signed-in player into them and hands them to an
 * OfflineServer under the filter names that requests carry. OnCreated does the writing and builds
 * the server; StatisticsServer then chooses between that server and the registered one on each
 * call. Manager and server share the same asset objects, so a later change to an asset shows in
 * later replies.
 */
#include "server/offline/OfflineServerManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "platform/files/Resources.h"
#include "server/account/ApplicationManager.h"
#include "server/offline/OfflineServer.h"

#include <string>

namespace OfflineServer {

OfflineServerManager::Assets OfflineServerManager::LoadAssets() {
    // Aggregate initialization fills Assets in declaration order, so this list must follow the
    // struct; a swap would still compile and put figures under the wrong filter.
    return Assets{LoadAsset("OfflineServer/data_101_2p"),       LoadAsset("OfflineServer/data_101_3p"),
                  LoadAsset("OfflineServer/data_101_4p"),       LoadAsset("OfflineServer/data_telephone_2p"),
                  LoadAsset("OfflineServer/data_telephone_3p"), LoadAsset("OfflineServer/data_telephone_4p")};
}

std::shared_ptr<Data::OfflineServerData> OfflineServerManager::LoadAsset(std::string_view name) {
    namespace json = Common::Serialization;
    auto text = platform::Resources::LoadText(name);
    if (!text) {
        engine::Log::Warning(engine::Format("Offline statistics: the asset {0} is missing", name));
        return nullptr;
    }
    try {
        auto asset = json::JsonSerializer::Deserialize<std::shared_ptr<Data::OfflineServerData>>(*text);
        // A text that parses can still yield null; after the warning it is passed on like a
        // missing asset.
        if (!asset) engine::Log::Warning(engine::Format("Offline statistics: the asset {0} is empty", name));
        return asset;
    } catch (const json::JsonException& e) {
        engine::Log::Warning(engine::Format("Offline statistics: the asset {0} is not readable: {1}", name, e.what()));
        return nullptr;
    }
}

StatsSource& OfflineServerManager::STATS_SOURCE() {
    static StatsSource source = [] {
        // The initializer runs once, so one hook is added. The hook body must not run during it,
        // because entering STATS_SOURCE again before the static is ready is undefined behaviour.
        engine::ProcessState::AddResetHook("OfflineServerManager", [] { STATS_SOURCE() = StatsSource::server; });
        return StatsSource::server;
    }();
    return source;
}

std::shared_ptr<Tessary::Server::ServerBase> OfflineServerManager::StatisticsServer() const {
    using Container::ContainerManager;
    if (STATS_SOURCE() == StatsSource::offline) return serverInstance;
    if (!ContainerManager::Contains<Tessary::Server::ServerBase>()) return nullptr;
    return ContainerManager::Get<Tessary::Server::ServerBase>();
}

void OfflineServerManager::OnCreated() {
    WritePlayer();
    // Null assets are entered too, which lets the server's warnings tell an unreadable asset from
    // an unknown filter.
    OfflineServer::DataBase map{
        {"Type_101_2p", assets.data_101_2p},             {"Type_101_3p", assets.data_101_3p},
        {"Type_101_4p", assets.data_101_4p},             {"Type_TELEPHONE_2p", assets.data_telephone_2p},
        {"Type_TELEPHONE_3p", assets.data_telephone_3p}, {"Type_TELEPHONE_4p", assets.data_telephone_4p},
    };
    serverInstance = std::make_shared<OfflineServer>(std::move(map));
}

void OfflineServerManager::WritePlayer() {
    using Container::ContainerManager;
    auto manager = ContainerManager::Contains<Tessary::Application::ApplicationManager>()
                       ? ContainerManager::Get<Tessary::Application::ApplicationManager>()
                       : nullptr;
    if (!manager) {
        engine::Log::Warning("Offline statistics: no signed-in player to write into the assets");
        return;
    }
    const auto& account = manager->PlayerAccount();
    for (auto* asset : {&assets.data_101_2p, &assets.data_101_3p, &assets.data_101_4p, &assets.data_telephone_2p,
                        &assets.data_telephone_3p, &assets.data_telephone_4p}) {
        if (!*asset) continue;
        auto& userData = (*asset)->userData;
        // Both ids are set alike because the server compares a request's id with userId: on a
        // match it sends the asset's own figures. Score, wins and losses stay as loaded.
        userData.userId = account->PlayerId();
        userData.player.userID = account->PlayerId();
        userData.player.userName = account->PlayerName();
    }
}

}  // namespace OfflineServer
