/*
 * Reads a transaction message and acts on three cases: a reported error is logged, an error-free
 * gift goes back to the server as a sendGift request, and other kinds give a warning. In each
 * case, and for a null record, the loading view is then hidden if the container holds one.
 */
#include "gameplay/handlers/TransactionHandler.h"

#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/data/TransactionData.h"
#include "server/data/TransactionTypes.h"
#include "server/link/ServerBase.h"

namespace Tessary::Gameplay::Handlers {

using Container::ContainerManager;
using Common::Serialization::JsonSerializer;

void TransactionHandler::Handle(const std::string& data) {
    auto transaction = JsonSerializer::Deserialize<std::shared_ptr<Server::TransactionData>>(data);
    if (transaction) {
        if (!transaction->error || transaction->error->empty()) {
            if (transaction->transactionId == static_cast<int>(Server::TransactionTypes::GIFT)) {
                if (auto server = ContainerManager::Get<Server::ServerBase>())
                    server->Send(Server::RequestCode::sendGift, JsonSerializer::Serialize(transaction));
            } else {
                engine::Log::Warning(engine::Format("A transaction of kind {0} is not handled here",
                                                    transaction->transactionId));
            }
        } else {
            engine::Log::Info(*transaction->error);
        }
    }
    // Get's result is used without a null test, so the Contains test has to come first.
    if (ContainerManager::Contains<Application::SceneLoadingView>())
        ContainerManager::Get<Application::SceneLoadingView>()->Hide();
}

}  // namespace Tessary::Gameplay::Handlers
