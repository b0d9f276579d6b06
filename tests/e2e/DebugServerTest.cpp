/*
 * Runs the developer's server picker with simulated clicks and typing, then lets start-up continue
 * to the main menu against a local test server. The picker's choices end up in the address, port
 * and protocol that GoConnector holds, and the start button sets off the connection. Afterwards
 * the tests read the test server's record to see which channel was really used, TCP in one and
 * WebSocket in the other. Frames run between an input and the check of its result.
 */
#include "tests/e2e/StartUpFixture.h"

#include "application/developer/DebugServer.h"
#include "application/scenes/SceneLoadingView.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Button.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "server/link/ServerBase.h"
#include "tests/support/RecordingServer.h"

namespace {

using engine::SimulatedInput;
using Tessary::Application::DebugServer;
using Tessary::Server::GoConnector;
using Tessary::Server::ProtocolTypes;

class DebugServerPicker : public testsupport::StartUpFixture {
protected:
    // Frames have to run before the scene's canvas is looked up. A missing canvas gives null,
    // which the tests assert on before using the picker.
    DebugServer* OpenPicker() {
        Scenes().LoadScene("DebugServer");
        Engine().Step(0.05);
        Engine().Step(0.05);
        auto* canvas = engine::GameObject::Find("DebugServerCanvas");
        return canvas ? canvas->GetComponent<DebugServer>() : nullptr;
    }
    // Clicks the field (which selects its text) and types over it.
    void TypeInto(engine::InputField* field, const std::string& text) {
        // The click is given a frame of its own so that the field has the focus, with its text
        // selected, when the keys arrive.
        SimulatedInput::ClickOn(field->GetGameObject());
        Engine().Step(0.05);
        SimulatedInput::Type(text);
        Engine().Step(0.05);
    }
};

TEST_F(DebugServerPicker, StoresTheAddressAndRestartsStartUpAgainstTheChosenServerOverTcp) {
    // Settings that would not reach the test server: the picker's fields must.
    GoConnector::IP() = "127.0.0.1:1";
    GoConnector::PORT() = "1";
    auto* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->developmentIp->GetText(), "127.0.0.1:1") << "nothing stored yet: the field's own text";
    auto* dropdown = picker->developmentProtocol.Get();
    ASSERT_EQ(dropdown->options.size(), 3u);
    EXPECT_EQ(dropdown->options[0].text, "TCP");
    EXPECT_EQ(dropdown->options[1].text, "WEB_SOCKET");
    EXPECT_EQ(dropdown->options[2].text, "WEB_SOCKET2");

    // The two fields name different listeners: the address also serves the sign-in over HTTP,
    // while the port is the plain TCP one.
    TypeInto(picker->developmentIp.Get(), server.TlsAddress());
    TypeInto(picker->developmentPort.Get(), std::to_string(server.TcpPort()));
    SimulatedInput::ClickOn(dropdown->GetGameObject());
    Engine().Step(0.05);
    // The entries are looked up after the click has opened the list.
    auto items = dropdown->ListItems();
    ASSERT_EQ(items.size(), 3u);
    SimulatedInput::ClickOn(*items[0]);
    Engine().Step(0.05);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(server.Record().size(), 0u) << "nothing is contacted before Start";

    auto* start = engine::GameObject::Find("StartButton");
    ASSERT_NE(start, nullptr);
    SimulatedInput::ClickOn(*start);
    ASSERT_TRUE(RunUntil([&] { return InMainMenu(); })) << server.RecordJson();

    using Common::Serialization::SaverAndLoader;
    EXPECT_EQ(SaverAndLoader::Load(DebugServer::DEV_IP_KEY, std::string()), server.TlsAddress());
    EXPECT_EQ(GoConnector::IP(), server.TlsAddress());
    EXPECT_EQ(GoConnector::PORT(), std::to_string(server.TcpPort()));
    EXPECT_EQ(GoConnector::PROTOCOL(), ProtocolTypes::TCP);
    auto opened = Entries("open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].channel, "tcp");
    EXPECT_TRUE(Entries("upgrade").empty()) << "no WebSocket";
    std::vector<std::string> in;
    // Pings are left out because they may fall between the requests whose order is checked.
    for (const auto& e : Entries("in"))
        if (e.action != "ping") in.push_back(e.channel + " " + e.action);
    ASSERT_GE(in.size(), 2u);
    EXPECT_EQ(in[0], "tcp purchasesRequest");
    EXPECT_EQ(in[1], "tcp settingsRequest");
    for (const auto& e : in) EXPECT_TRUE(e.starts_with("tcp ")) << e;
    EXPECT_EQ(Entries("http").front().path, "/api/auth/guest") << "sign-in on the address's host";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(DebugServerPicker, ShowsTheAddressEnteredLastLetsTheServerGoAndHidesTheOverlay) {
    Common::Serialization::SaverAndLoader::Save(DebugServer::DEV_IP_KEY, std::string("10.0.0.9:8443"));
    auto* overlay = Tessary::Application::SceneLoadingView::Create();
    // Opening the picker loads a scene, which would otherwise destroy the overlay before its
    // hiding can be checked.
    engine::GameObject::DontDestroyOnLoad(&overlay->GetGameObject());
    Container::ContainerManager::Add<Tessary::Application::SceneLoadingView>(Container::ContainerManager::NonOwning(overlay));
    overlay->Show(Tessary::Application::LoadingType::Default);
    // The test keeps its own reference, so the disconnect count can be read after the container
    // has let go. It also keeps the address from being reused, which makes the pointer comparison
    // below reliable.
    auto previous = std::make_shared<testsupport::RecordingServer>();
    Container::ContainerManager::Add<Tessary::Server::ServerBase>(previous);

    auto* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->developmentIp->GetText(), "10.0.0.9:8443") << "the address entered last";
    EXPECT_FALSE(overlay->ObjectToHide()->ActiveSelf()) << "the picker hides the loading overlay";
    // Start-up makes the process-wide screens of its own.
    Container::ContainerManager::Remove<Tessary::Application::SceneLoadingView>();
    // The container doesn't own the overlay, so it is unregistered before it is destroyed; the
    // other order would leave a dangling pointer registered.
    engine::GameObject::Destroy(&overlay->GetGameObject());

    TypeInto(picker->developmentIp.Get(), server.TlsAddress());
    auto* dropdown = picker->developmentProtocol.Get();
    SimulatedInput::ClickOn(dropdown->GetGameObject());
    Engine().Step(0.05);
    ASSERT_EQ(dropdown->ListItems().size(), 3u);
    SimulatedInput::ClickOn(*dropdown->ListItems()[2]);
    Engine().Step(0.05);
    SimulatedInput::ClickOn(*engine::GameObject::Find("StartButton"));
    Engine().Step(0.05);
    EXPECT_EQ(previous->disconnects, 1);
    EXPECT_NE(Service<Tessary::Server::ServerBase>(), previous.get()) << "the registered server was let go";

    ASSERT_TRUE(RunUntil([&] { return InMainMenu(); })) << server.RecordJson();
    EXPECT_EQ(GoConnector::PROTOCOL(), ProtocolTypes::WEB_SOCKET2);
    auto upgrades = Entries("upgrade");
    ASSERT_EQ(upgrades.size(), 1u);
    // 101 is the HTTP status for switching protocols, so the connection really became a WebSocket.
    EXPECT_EQ(upgrades[0].status, 101);
    EXPECT_EQ(Entries("open").back().channel, "ws");
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
