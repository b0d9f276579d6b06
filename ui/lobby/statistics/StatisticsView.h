#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "foundation/gui/BaseViewer.h"
#include "server/data/FilterType.h"
#include "server/data/StatsData.h"
#include "ui/lobby/statistics/GameModesView.h"
#include "ui/lobby/statistics/PlayerStatisticsUpdater.h"
#include "ui/lobby/statistics/TopPlayersStatisticsUpdater.h"

#include <memory>
#include <string>
#include <vector>

namespace OfflineServer {
class OfflineServerManager;
}
namespace Tessary::Server {
class ServerBase;
}

namespace Tessary::UI {

class AccountView;
class AuthorizationViewData;
class SettingsButtonsView;
class SettingsView;

// The statistics page of the settings, for one game mode at a time: the player's own figures and
// the top players. One statsRequest asks for the player; its reply names the top players, who are
// then asked for once each, and the first three replies fill their rows. Replies of another mode
// than the one shown, and replies without a user, are ignored. A player who is not signed in is
// led through the sign-in panel first. Asks the offline statistics server when the program is set
// to, else the registered game server. Holds its subscriptions and the sign-in flow it opened.
// Owned by its GameObject; main thread only.
class StatisticsView : public Common::GUI::BaseViewer {
public:
    // Scene references: the page's parts, and the panel around it with the pages it replaces.
    engine::Ptr<PlayerStatisticsUpdater> playerStatistics;
    engine::Ptr<TopPlayersStatisticsUpdater> topPlayersStatistics;
    engine::Ptr<GameModesView> gameModesView;
    engine::Ptr<SettingsView> settingsView;
    engine::Ptr<SettingsButtonsView> settingsButtonView;
    engine::Ptr<AccountView> accountButtonView;
    // The scene's offline statistics server (its ServerInstance answers when the program's
    // statistics source is offline).
    engine::Ptr<OfflineServer::OfflineServerManager> offlineServerManager;
    // The most top-player replies kept per mode.
    int topPlayerStatisticsCount = 3;

    // Opens the page on the mode shown last and asks for its figures (through a sign-in first when
    // the player is not signed in).
    void Show() override;
    // Starts the requests of one mode (also the picker's handler).
    void RequestStatistic(::Server::Data::FilterType filter);
    // Sends one statsRequest.
    void RequestPlayerStats(int userID, ::Server::Data::FilterType filter);
    // The statistics server's messages; only statsRequest is handled.
    void OnMessageGot(const std::string& requestCode, const std::string& data);

    ::Server::Data::FilterType FilterType() const { return filterType; }
    bool IsAllStatsRequested() const { return isAllStatsRequested; }
    const std::vector<std::shared_ptr<::Server::Data::StatsData>>& OtherPlayersStatsData() const { return *otherPlayersStatsData; }
    // The sign-in panel's data while this page's sign-in is open (null before).
    const std::shared_ptr<AuthorizationViewData>& SignInData() const { return authorizationData; }
    // The server the page asks: the offline one when the program says so, else the registered one.
    std::shared_ptr<Server::ServerBase> StatisticsServer() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OpenPage();
    void OnSignedIn();
    // Listens to the statistics server, once, following it when it changes.
    void Subscribe();
    int OwnPlayerId() const;

    ::Server::Data::FilterType filterType = ::Server::Data::FilterType::Type_101_2p;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Data::StatsData>>> otherPlayersStatsData =
        std::make_shared<std::vector<std::shared_ptr<::Server::Data::StatsData>>>();
    bool isAllStatsRequested = false;
    std::weak_ptr<Server::ServerBase> listened;
    engine::ScopedConnection messageGot;
    engine::ScopedConnection modeSelected;
    std::shared_ptr<AuthorizationViewData> authorizationData;
    engine::ScopedConnection signedIn;
};

}  // namespace Tessary::UI
