/*
 * Fetches the player's data in two steps over the server's message signal: the purchases reply
 * triggers the settings request, and the settings reply decides whether start-up goes on. The
 * awaitingSettings flag records which reply is due, so a reconnect can repeat the right request.
 * There are two ways out: Complete raises StateComplete once, while an outdated application drops
 * its listeners, clears the stored data and shows the update screen without raising it.
 */
#include "application/install/UpdateDatabaseState.h"

#include "application/install/VersionCheck.h"
#include "application/services/ConnectionLostView.h"
#include "application/services/UpdateCheckerView.h"
#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "platform/device/Device.h"
#include "platform/secure/SecureStore.h"
#include "platform/storage/KeyValueStore.h"
#include "server/account/ApplicationManager.h"
#include "server/link/RequestCode.h"
#include "server/link/ServerBase.h"
#include "server/signin/AuthorizationState.h"

namespace Tessary::Application::Install::States {

using Container::ContainerManager;
using Server::RequestCode;
namespace json = Common::Serialization;

namespace {

// Replies carry the request code as text, so the code is turned into its enum name before
// comparing.
bool Is(const std::string& action, RequestCode code) { return action == json::EnumToString(code); }

}  // namespace

void UpdateDatabaseState::OnEnterState() {
    server = ContainerManager::Contains<Server::ServerBase>() ? ContainerManager::Get<Server::ServerBase>() : nullptr;
    // Without a server or an application manager nothing is subscribed or sent, and the state does
    // not complete.
    if (!server || !ContainerManager::Contains<ApplicationManager>()) return;
    // Each handler is removed before it is added, so entering the state again does not subscribe
    // it twice and handle a reply twice.
    server->MessageGot.Remove(this, &UpdateDatabaseState::OnMessageGot);
    server->MessageGot.Add(this, &UpdateDatabaseState::OnMessageGot);
    server->ConnectionResult.Remove(this, &UpdateDatabaseState::OnConnectionResultGot);
    server->ConnectionResult.Add(this, &UpdateDatabaseState::OnConnectionResultGot);
    // Reset before sending: a state entered again starts from the purchases, and a reconnect must
    // repeat that request and not the settings one.
    awaitingSettings = false;
    server->Send(RequestCode::purchasesRequest, "");
}

// A request sent on a socket that then closed is lost with it, and the reopened socket carries no
// reply: without asking again start-up would wait for ever (the pongs keep the watchdog quiet).
void UpdateDatabaseState::OnConnectionResultGot(bool success, const std::optional<std::string>&) {
    if (!success || !server) return;
    server->Send(awaitingSettings ? RequestCode::settingsRequest : RequestCode::purchasesRequest, "");
}

// Purchases and settings replies with empty data are ignored and the wait goes on. An error
// completes the state whichever reply was due, so start-up continues without the missing data.
void UpdateDatabaseState::OnMessageGot(const std::string& action, const std::string& data) {
    if (Is(action, RequestCode::purchasesRequest) && !data.empty()) OnPurchases(data);
    if (Is(action, RequestCode::settingsRequest) && !data.empty()) OnSettings(data);
    if (Is(action, RequestCode::error)) Complete();
}

void UpdateDatabaseState::OnPurchases(const std::string& data) {
    auto purchases = json::JsonSerializer::Deserialize<json::List<std::string>>(data);
    // Data that yields no list is stored as an empty list, so the account gets a list object and
    // not a null pointer.
    if (!purchases) purchases = std::make_shared<std::vector<std::string>>();
    if (auto manager = ContainerManager::Get<ApplicationManager>()) manager->PlayerAccount()->Purchases = purchases;
    // Set before the send, so a connection result that arrives from here on asks for the settings
    // and not for the purchases again.
    awaitingSettings = true;
    if (server) server->Send(RequestCode::settingsRequest, "");
}

void UpdateDatabaseState::OnSettings(const std::string& data) {
    auto settings = json::JsonSerializer::Deserialize<std::shared_ptr<GlobalSettings>>(data);
    auto manager = ContainerManager::Get<ApplicationManager>();
    if (manager) manager->UpdateGlobalSettings(settings);
    // The answer has three values: true stops start-up, while false and "cannot be read" both let
    // it go on. With application 1.4.0, a server version of 1.5.0 gives true and 1.4.0 gives
    // false.
    auto older = IsOlder(platform::Device::ApplicationVersion(), settings ? settings->versionAndroid.value_or("") : "");
    if (!older || !*older || !ContainerManager::Contains<UpdateCheckerView>()) {
        Complete();
        return;
    }
    // Start-up stops here for good: nothing completes this state any more.
    StopListening();
    // Drops the installer's handler too, so no later raise can move start-up past the update
    // screen.
    StateComplete.RemoveAll();
    platform::KeyValueStore::Current().DeleteAll();
    if (auto secrets = platform::SecureStore::Current()) secrets->Delete(AuthorizationState::USER_PASSWORD_KEY);
    // The update screen is the end of the run: the watchdog's screen must not come over it.
    if (ContainerManager::Contains<ConnectionLostView>())
        if (auto watchdog = ContainerManager::Get<ConnectionLostView>()) watchdog->DisableConnectionCheck();
    engine::Log::Info("The application is older than the server's current version; showing the update screen");
    ContainerManager::Get<UpdateCheckerView>()->Show();
}

// A completed state hears no more replies, so a late settings reply cannot stop start-up.
void UpdateDatabaseState::Complete() {
    // Listening ends before the raise, because the raise may run the following states before it
    // returns. Clearing the handlers afterwards makes any further raise reach nobody.
    StopListening();
    StateComplete.Raise();
    StateComplete.RemoveAll();
}

void UpdateDatabaseState::OnExitState() {
    if (!server) return;
    StopListening();
    StateComplete.RemoveAll();
}

// May be called repeatedly: Complete, OnExitState and the destructor can all come through here for
// the same state.
void UpdateDatabaseState::StopListening() {
    if (!server) return;
    server->MessageGot.Remove(this, &UpdateDatabaseState::OnMessageGot);
    server->ConnectionResult.Remove(this, &UpdateDatabaseState::OnConnectionResultGot);
}

}  // namespace Tessary::Application::Install::States
