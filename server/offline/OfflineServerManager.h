#pragma once

#include "engine/core/Component.h"
#include "server/link/ServerBase.h"
#include "server/offline/OfflineServerData.h"
#include "server/offline/StatsSource.h"

#include <memory>
#include <string_view>

namespace OfflineServer {

// A scene component that builds an OfflineServer from the six statistics assets when it is
// created, with the signed-in player written into each. Owns that server; nothing registers it,
// so the registered game server stays the one that answers everything else. Main thread.
class OfflineServerManager : public engine::Component {
public:
    // The six statistics assets, one per FilterType; a null asset is one that could not be read.
    struct Assets {
        std::shared_ptr<Data::OfflineServerData> data_101_2p;
        std::shared_ptr<Data::OfflineServerData> data_101_3p;
        std::shared_ptr<Data::OfflineServerData> data_101_4p;
        std::shared_ptr<Data::OfflineServerData> data_telephone_2p;
        std::shared_ptr<Data::OfflineServerData> data_telephone_3p;
        std::shared_ptr<Data::OfflineServerData> data_telephone_4p;
    };

    OfflineServerManager() = default;
    explicit OfflineServerManager(Assets assets) : assets(std::move(assets)) {}

    // The assets the program ships: the JSON resources "OfflineServer/data_101_2p" and so on.
    static Assets LoadAssets();
    // One asset read from the resource `name`; null, with a warning, when it is missing or unreadable.
    static std::shared_ptr<Data::OfflineServerData> LoadAsset(std::string_view name);

    // The offline server, from creation on; null before.
    const std::shared_ptr<Tessary::Server::ServerBase>& ServerInstance() const { return serverInstance; }

    // The server the statistics page talks to: ServerInstance when the source is offline,
    // otherwise the registered ServerBase (null when none is registered).
    std::shared_ptr<Tessary::Server::ServerBase> StatisticsServer() const;

    // The program's choice of statistics source; server by default. Process-wide.
    static StatsSource& STATS_SOURCE();

protected:
    void OnCreated() override;

private:
    void WritePlayer();

    Assets assets;
    std::shared_ptr<Tessary::Server::ServerBase> serverInstance;
};

}  // namespace OfflineServer
