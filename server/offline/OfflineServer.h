#pragma once

#include "server/link/ServerBase.h"
#include "server/offline/OfflineServerData.h"

#include <map>
#include <memory>
#include <string>

namespace OfflineServer {

// A game server without a network that answers only statsRequest, from statistics assets keyed
// by the FilterType name. The reply is raised as MessageGot inside Send, on the caller's thread.
// Holds its assets shared with whoever made them. Main thread.
class OfflineServer : public Tessary::Server::ServerBase {
public:
    using DataBase = std::map<std::string, std::shared_ptr<Data::OfflineServerData>>;

    explicit OfflineServer(DataBase map);

    void Connect() override {}
    // Nothing to close; the frame step is left running as well.
    void Disconnect() override {}
    void LeaveRoom() override {}
    // Answers statsRequest with the asset's figures under the request's filter, for the player
    // the request names when that is one of the asset's top players. Every other action, a
    // request that cannot be read, an unknown filter and a missing asset give no reply (the last
    // three with a warning). Never throws.
    void Send(Tessary::Server::RequestCode requestCode, const std::string& data,
              std::shared_ptr<const std::vector<std::uint8_t>> additionalData = nullptr) override;

protected:
    void DoUpdate() override {}

private:
    void AnswerStats(const std::string& data);

    DataBase dataBase;
};

}  // namespace OfflineServer
