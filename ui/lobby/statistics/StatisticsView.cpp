/*
 * Drives the statistics page from opening to filled rows. Show either opens the page at once or
 * starts a sign-in that ends in OnSignedIn; both ways lead through OpenPage to RequestStatistic,
 * which begins a cycle by emptying the top rows, the flag and the reply list and asking for the
 * player's own figures. Replies come back through OnMessageGot, where isAllStatsRequested tells
 * the player's first reply, which fans out into one request per top player, from the later ones,
 * which are collected in otherPlayersStatsData.
 */
#include "ui/lobby/statistics/StatisticsView.h"

#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/gui/IDisplayer.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/account/ApplicationManager.h"
#include "server/link/ServerBase.h"
#include "server/offline/OfflineServerManager.h"
#include "server/signin/AuthorizationState.h"
#include "ui/lobby/account/AccountView.h"
#include "ui/lobby/settings/SettingsButtonsView.h"
#include "ui/lobby/settings/SettingsView.h"
#include "ui/lobby/signin/AuthorizationViewData.h"

namespace Tessary::UI {

using Application::ApplicationManager;
using Application::Install::States::AuthorizationState;
using Container::ContainerManager;
using ::Server::Data::StatsData;
namespace json = Common::Serialization;

namespace {

void HideOverlay() {
    if (auto overlay = ContainerManager::Registered<Application::SceneLoadingView>()) overlay->Hide();
}

}  // namespace

void StatisticsView::OnCreated() {
    BaseViewer::OnCreated();
    Subscribe();
    if (GameModesView* modes = gameModesView.Get())
        modeSelected = modes->gameModeSelected.Add(this, &StatisticsView::RequestStatistic);
}

void StatisticsView::OnDestroyed() {
    // The message handler captures a raw `this`, so the connections are dropped while the object
    // is still whole.
    messageGot = {};
    modeSelected = {};
    signedIn = {};
    BaseViewer::OnDestroyed();
}

std::shared_ptr<Server::ServerBase> StatisticsView::StatisticsServer() const {
    // A manager in the scene answers for itself, even with null. The source setting is read only
    // when the reference is empty, and an offline source then gives null instead of falling back
    // to the game server.
    if (OfflineServer::OfflineServerManager* offline = offlineServerManager.Get()) return offline->StatisticsServer();
    if (OfflineServer::OfflineServerManager::STATS_SOURCE() == OfflineServer::StatsSource::offline) return nullptr;
    return ContainerManager::Registered<Server::ServerBase>();
}

void StatisticsView::Subscribe() {
    auto server = StatisticsServer();
    // Keeping the connection for an unchanged server stops one reply from being handled twice.
    // `listened` is weak, so a server that has gone locks to null and the next one is subscribed
    // to.
    if (!server || server == listened.lock()) return;
    listened = server;
    messageGot = server->MessageGot.Add(
        [this](const std::string& action, const Server::EnvelopeData& data) { OnMessageGot(action, data); });
}

int StatisticsView::OwnPlayerId() const {
    auto manager = ContainerManager::Registered<ApplicationManager>();
    return manager ? manager->PlayerAccount()->PlayerId() : 0;
}

// ---- opening the page ----

void StatisticsView::Show() {
    auto manager = ContainerManager::Registered<ApplicationManager>();
    if (!manager) return;
    if (manager->PlayerAccount()->Authenticated) {
        OpenPage();
        return;
    }
    HideOverlay();
    auto state = std::make_shared<AuthorizationState>([](AuthorizationState&, const std::string& error) {
        // A refused sign-in is routine: the panel shows the reason.
        engine::Log::Warning(error);
    });
    authorizationData = std::make_shared<AuthorizationViewData>(state);
    if (auto displayer = ContainerManager::Registered<Common::GUI::IDisplayer>()) displayer->Display(authorizationData);
    // Connected before the state is entered, so that a completion raised during entry still
    // reaches OnSignedIn.
    signedIn = AuthorizationState::StateCompleteGlobal().Add(this, &StatisticsView::OnSignedIn);
    state->OnEnterState();
}

void StatisticsView::OpenPage() {
    BaseViewer::Show();
    if (SettingsButtonsView* buttons = settingsButtonView.Get()) buttons->Hide();
    if (AccountView* account = accountButtonView.Get()) account->Hide();
    if (SettingsView* panel = settingsView.Get()) panel->SetHeaderText("ID_STATISTICS");
    RequestStatistic(filterType);
}

// Runs once, at the first successful sign-in after the page asked for one. The server link holds
// what is sent here until the connection has reopened with the new account's token.
void StatisticsView::OnSignedIn() {
    signedIn.Disconnect();
    OpenPage();
    HideOverlay();
    if (auto displayer = ContainerManager::Registered<Common::GUI::IDisplayer>()) displayer->HideTarget(authorizationData);
    // Goes to the registered game server, wherever the statistics come from.
    if (auto server = ContainerManager::Registered<Server::ServerBase>()) server->Send(Server::RequestCode::purchasesRequest, "");
}

// ---- the requests ----

void StatisticsView::RequestStatistic(::Server::Data::FilterType filter) {
    if (TopPlayersStatisticsUpdater* top = topPlayersStatistics.Get()) top->Reset();
    // Must come before the request, because the reply can arrive inside Send.
    Subscribe();
    if (!StatisticsServer()) return;
    isAllStatsRequested = false;
    // A new list, not a cleared one: its pointer identifies the cycle. OnMessageGot compares it to
    // notice that another mode was chosen during its loop, which clear() would hide.
    otherPlayersStatsData = std::make_shared<std::vector<std::shared_ptr<StatsData>>>();
    // Set before sending, since replies are checked against it.
    filterType = filter;
    RequestPlayerStats(OwnPlayerId(), filterType);
}

void StatisticsView::RequestPlayerStats(int userID, ::Server::Data::FilterType filter) {
    auto server = StatisticsServer();
    if (!server) return;
    StatsData request;
    request.userId = userID;
    request.statsFilter = json::EnumToString(filter);
    server->Send(Server::RequestCode::statsRequest, json::JsonSerializer::Serialize(request));
}

void StatisticsView::OnMessageGot(const std::string& requestCode, const std::string& data) {
    if (requestCode != json::EnumToString(Server::RequestCode::statsRequest)) return;
    std::shared_ptr<StatsData> stats;
    try {
        stats = json::JsonSerializer::Deserialize<std::shared_ptr<StatsData>>(data);
    } catch (const json::JsonException& e) {
        engine::Log::Warning(engine::Format("Statistics: the reply is not readable: {0}", e.what()));
        return;
    }
    if (!stats || !stats->user) {
        engine::Log::Warning("Statistics: a reply without a user is ignored");
        return;
    }
    std::string shown = json::EnumToString(filterType);
    // A reply that names no filter passes as one for the shown mode.
    if (stats->statsFilter && *stats->statsFilter != shown) {
        engine::Log::Warning(
            engine::Format("Statistics: a reply for {0} is ignored while {1} is shown", *stats->statsFilter, shown));
        return;
    }

    // Only the first reply about the player in a cycle takes this branch. Once the flag is set, a
    // further one is treated as a top player's reply.
    if (!isAllStatsRequested && stats->user->id == OwnPlayerId()) {
        if (PlayerStatisticsUpdater* player = playerStatistics.Get()) player->UpdateStatistics(stats);
        // Set first: a server that answers inside Send (the offline one) brings the replies, the
        // player's own among them when the player is a top player, before the loop goes on.
        isAllStatsRequested = true;
        // Holding the pointer also keeps the old list alive, so a new list cannot reuse its
        // address and pass for the same cycle.
        auto cycle = otherPlayersStatsData;
        if (stats->topPlayers)
            for (const auto& top : *stats->topPlayers) {
                // A new mode chosen meanwhile has its own cycle.
                if (cycle != otherPlayersStatsData) break;
                if (top) RequestPlayerStats(top->id, filterType);
            }
        return;
    }
    // Arrival decides who is kept, not place: with a count of 3, sizes 0 to 2 accept the reply and
    // a fourth one is dropped.
    if (static_cast<int>(otherPlayersStatsData->size()) >= topPlayerStatisticsCount) return;
    otherPlayersStatsData->push_back(stats);
    // The updater sorts this same list, so its order changes from arrival to place.
    if (TopPlayersStatisticsUpdater* top = topPlayersStatistics.Get()) top->UpdateStatistics(otherPlayersStatsData);
}

}  // namespace Tessary::UI
