// The rewarded-video button against the test server on loopback: the local provider plays the
// video and the reward goes out on the wire as the purchase of the 100-coin pack.
#include "application/advertisement/AdVideoView.h"
#include "application/advertisement/AdvertisementManager.h"
#include "application/advertisement/LocalAdvertisementProvider.h"
#include "engine/ui/Button.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "platform/net/TlsTrust.h"
#include "server/account/ApplicationManager.h"
#include "server/link/GoConnector.h"
#include "server/link/GoServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/TestServer.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace Tessary::Application;
using Data::Records::AdvertisementRecord;
using Data::Records::RuntimePlatform;
using Container::ContainerManager;
using Tessary::Server::GoConnector;
using Tessary::Server::GoServer;
using Tessary::Server::ProtocolTypes;
using Tessary::Server::RequestCode;
using Tessary::Server::ServerBase;
using testserver::TestServer;

// The single advert of these tests: an Android video row at the ReviveOffer place, where the
// view's advert is looked up again in the destruction test.
std::shared_ptr<AdvertisementRecord> VideoRow() {
    auto row = std::make_shared<AdvertisementRecord>();
    row->runtimePlatform = RuntimePlatform::Android;
    row->advertisementType = AdvertisementTypes::Video;
    row->advertisementPlace = AdvertisementPlaces::ReviveOffer;
    row->adsId = "revive";
    return row;
}

// Joins a real server, a real connection and the local advert provider. A test that wants an
// advert calls ConnectAndRegister before MakeView, because the view finds the advert manager
// through the container.
class AdVideoViewTest : public testsupport::EngineFixture {
protected:
    // The server starts first, since the CA file, the token and the address are all asked of the
    // running server. The static connection settings have to be in place before a GoServer
    // connects.
    AdVideoViewTest() {
        server.Start();
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
        auto application = std::make_shared<ApplicationManager>();
        ContainerManager::Add<ApplicationManager>(application);
        application->PlayerAccount()->Token = server.IssueToken(7);
        GoConnector::IP() = server.TlsAddress();
        GoConnector::PROTOCOL() = ProtocolTypes::WEB_SOCKET2;
        LocalAdvertisementProvider::Settings().rewardedVideoSeconds = 1.0;
    }
    // Takes things down in reverse: the client disconnects, the fixture and then the container let
    // go of it, and the server stops last. The connection is null in tests that never called
    // ConnectAndRegister.
    ~AdVideoViewTest() override {
        if (go) go->Disconnect();
        go.reset();
        ContainerManager::Clear();
        server.Stop();
    }

    void ConnectAndRegister() {
        go = std::make_shared<GoServer>();
        bool open = false;
        // The result arrives through a callback while frames run, so the flag is polled for up to
        // 10 s of real time.
        auto c = go->ConnectionResult.Add([&](bool ok, const std::optional<std::string>&) { open = ok; });
        go->Connect();
        ASSERT_TRUE(Runner().RunUntilReal([&] { return open; }, 10s));
        // The handler refers to a local flag and must not stay connected after this function
        // returns.
        c.Disconnect();
        ContainerManager::Add<ServerBase>(go);
        // A null provider makes the manager fall back to the local one, whose timing the settings
        // above control.
        ContainerManager::Add<AdvertisementManager>(
            std::make_shared<AdvertisementManager>(std::vector{VideoRow()}, nullptr));
    }

    // The view with its button hidden, as the scene has it.
    AdVideoView* MakeView() {
        auto* canvas = engine::Widgets::MakeCanvas("Canvas");
        auto* holder = engine::GameObject::Create("AdVideo", canvas);
        button = engine::Widgets::MakeButton(holder, "AdButton", "+100", {300.0f, 120.0f});
        // Hidden before the view exists, so a button seen later can only have been shown by the
        // view.
        button->GetGameObject().SetActive(false);
        auto* view = holder->AddComponent<AdVideoView>();
        view->SetAdButton(button);
        return view;
    }

    // Messages the server received, in the order it recorded them; entries of other kinds are left
    // out.
    std::vector<testserver::RecordEntry> In() {
        std::vector<testserver::RecordEntry> out;
        for (const auto& e : server.Record())
            if (e.kind == "in") out.push_back(e);
        return out;
    }

    testsupport::TempDataFolder data;
    TestServer server;
    std::shared_ptr<GoServer> go;
    engine::Button* button = nullptr;
};

TEST_F(AdVideoViewTest, TheRewardIsThePurchaseOfTheCoinPackThenABalanceRequest) {
    ConnectAndRegister();
    MakeView();
    // The load report comes on a later frame than the request, so a single frame would not do.
    Runner().RunFrames(3);
    ASSERT_TRUE(button->GetGameObject().ActiveSelf()) << "the loaded video shows the button";

    engine::SimulatedInput::ClickOn(button->GetGameObject());
    Runner().Step();
    EXPECT_FALSE(button->GetGameObject().ActiveSelf()) << "the button hides at once";
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "RewardAD Button Disable"), 1);

    // While the video plays nothing is sent; a ping marks how far the wire has got.
    Runner().RunReal(300ms);
    // The 300 ms fall well inside the 1 s video. Messages on one connection keep their order, so
    // once the ping has arrived, a purchase sent earlier would have been recorded too.
    go->Send(RequestCode::ping, "");
    ASSERT_TRUE(server.WaitFor("in", "ping"));
    EXPECT_EQ(server.Count("in", "purchase"), 0);

    // The balance request is the last message expected, so waiting for it also covers the
    // purchase.
    ASSERT_TRUE(Runner().RunUntilReal([&] { return server.Count("in", "balanceRequest") == 1; }, 10s));
    auto in = In();
    // The three are the ping sent above at index 0, then the purchase, then the balance request.
    ASSERT_EQ(in.size(), 3u);
    EXPECT_EQ(in[1].text,
              R"({"action":"purchase","data":"{\"purchaseId\":\"com.tessary.dominoes.coin_100_01\",\"price\":0}"})");
    EXPECT_EQ(in[2].text, R"({"action":"balanceRequest","data":""})");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "RewardAD GetReward"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AdVideoViewTest, WithoutTheApplicationManagerTheRewardSendsNothing) {
    ConnectAndRegister();
    MakeView();
    Runner().RunFrames(3);
    // Removed after the button has appeared, so the video still plays and only the reward step
    // finds the manager missing.
    ContainerManager::Remove<ApplicationManager>();
    button->Press();
    ASSERT_TRUE(Runner().RunUntilReal([&] { return log.Count(engine::LogLevel::Info, "RewardAD GetReward") == 1; }, 10s));
    go->Send(RequestCode::ping, "");
    ASSERT_TRUE(server.WaitFor("in", "ping"));
    // The one message is the ping; a purchase sent at the reward would have arrived before it.
    EXPECT_EQ(In().size(), 1u);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AdVideoViewTest, AVideoThatDoesNotLoadKeepsTheButtonHidden) {
    // Set before the view asks for its load, which then fails instead of filling.
    LocalAdvertisementProvider::Settings().fill = false;
    ConnectAndRegister();
    MakeView();
    // Longer than the three frames after which a filled video shows the button.
    Runner().RunFrames(5);
    EXPECT_FALSE(button->GetGameObject().ActiveSelf());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AdVideoViewTest, ADestroyedViewStopsWaitingForTheLoad) {
    ConnectAndRegister();
    auto* view = MakeView();
    Runner().Step();  // started: the load is asked for
    // The shared pointer lets the advert's callback be inspected after the view has gone.
    auto advert = ContainerManager::Get<AdvertisementManager>()->GetAdvertisement(AdvertisementPlaces::ReviveOffer);
    EXPECT_TRUE(static_cast<bool>(advert->OnAdLoaded));
    engine::GameObject::Destroy(&view->GetGameObject().Transform().GetGameObject());
    Runner().Step();
    // A callback left behind would call into the destroyed view when the load report comes.
    EXPECT_FALSE(static_cast<bool>(advert->OnAdLoaded));
    Runner().RunFrames(3);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AdVideoViewTest, WithoutTheAdvertServiceTheViewDoesNothing) {
    // No connection and no advert manager are registered here, so the view has no advert to ask
    // for.
    MakeView();
    Runner().RunFrames(3);
    button->Press();  // hidden buttons do not click; the view's own handler is what runs below
    MakeView()->OnVideoAdPressed();
    Runner().RunFrames(3);
    // The one line comes from the direct call; the press on the hidden button added none.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "RewardAD Button Disable"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
