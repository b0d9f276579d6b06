#pragma once

#include "application/localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/SimulatedInput.h"
#include "engine/runtime/Screenshot.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/effects/EffectsSystem.h"
#include "foundation/effects/catalog/EffectsCatalog.h"
#include "gameplay/Prototype.h"
#include "scenes/SceneRegistry.h"
#include "server/account/ApplicationManager.h"
#include "server/data/Player.h"
#include "server/data/User.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ShownTexts.h"
#include "ui/lobby/chat/PublicChatView.h"
#include "ui/table/UserView.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The game scene of a multiplayer table as a player meets it: a signed-in account (id 7,
// "Tester", 1000 coins), the built-in texts, the effects, and a game-server facade that keeps
// what the table sends. Tests seat the players as the round-start handlers would, press the
// table's buttons where they are drawn and read what the screen shows.
class SocialTableFixture : public EngineFixture {
protected:
    static constexpr int LOCAL_ID = 7;

    struct Seated {
        int id;
        std::string name;
    };

    SocialTableFixture() {
        using Container::ContainerManager;
        scenes::RegisterScenes(Scenes());
        manager = std::make_shared<Tessary::Application::ApplicationManager>();
        ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        auto account = manager->PlayerAccount();
        account->Authenticated = true;
        account->SetPlayerId(LOCAL_ID);
        account->SetPlayerName("Tester");
        account->SetCurrency(Common::Economics::CurrencyCode::coins, 1000);
        manager->IsMultiplayer = true;
        server = std::make_shared<RecordingServer>();
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        texts = std::make_shared<Tessary::Localization::LocalizationManager>();
        Tessary::Localization::LocalizationManager::Register(texts);
    }
    ~SocialTableFixture() override {
        Container::ContainerManager::Clear();
        engine::Screen::SetSize(1920, 1080);
    }

    // Loads the table (in a private room when asked) and runs its first frames.
    void OpenTable(bool privateRoom = false) {
        manager->PrivateRoom = privateRoom;
        Scenes().LoadScene("Game");
        Runner().RunFrames(2);
        Common::Effects::Catalog::EffectsCatalog::CreateSystem();
        Runner().Step();
    }
    Tessary::Gameplay::Prototype* Table() const { return Tessary::Gameplay::Prototype::prototype().Get(); }
    Tessary::UI::PublicChatView* Chat() const { return Table()->ChatView().Get(); }

    // Binds the players to the seats in seat order (the first is the local player's), as the
    // round-start handlers do, and starts a round.
    void SeatPlayers(const std::vector<Seated>& players) {
        auto seats = std::make_shared<std::map<int, engine::Ptr<Tessary::UI::UserView>>>();
        auto list = std::make_shared<std::vector<std::shared_ptr<::Server::Data::Player>>>();
        for (std::size_t i = 0; i < players.size(); ++i) {
            auto player = std::make_shared<::Server::Data::Player>();
            player->user = std::make_shared<::Server::Data::User>();
            player->user->id = players[i].id;
            player->user->userName = players[i].name;
            Table()->usersView[i]->Show(player);
            (*seats)[players[i].id] = Table()->usersView[i];
            list->push_back(player);
        }
        Table()->SetUsers(list);
        Table()->SetUserViewers(seats);
        Table()->SetUserId(LOCAL_ID);
        Runner().RunFrames(2);
    }
    void SeatFour() { SeatPlayers({{LOCAL_ID, "Tester"}, {21, "Anna"}, {22, "Boris"}, {23, "Clara"}}); }

    static engine::GameObject* At(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("GameCanvas");
        return root ? root->FindChild(path) : nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    // A press where a player would touch the object, then two frames (layout, then the click).
    void Tap(engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->ActiveInHierarchy()) << o->Name() << " is not shown";
        Runner().Step();
        engine::SimulatedInput::ClickOn(*o);
        Runner().RunFrames(2);
    }
    // A press at a point of the screen (canvas units).
    void TapAt(glm::vec2 position) {
        Runner().Step();
        engine::SimulatedInput::Click(position);
        Runner().RunFrames(2);
    }
    void Tap(const std::string& path) {
        engine::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        Tap(o);
    }
    // The key of the chat's keyboard `keyboard` ("Phrases", "Emoticons") at `index`.
    static engine::GameObject* ChatKey(const std::string& keyboard, std::size_t index) {
        engine::GameObject* keys = At("Panels/Chat/CustomChatView/Panel/Card/" + keyboard);
        return keys ? keys->Child(index) : nullptr;
    }

    // The sends of one request code, oldest first.
    std::vector<std::string> Sent(Tessary::Server::RequestCode code) const {
        std::vector<std::string> out;
        for (const auto& s : server->sent)
            if (s.code == code) out.push_back(s.data);
        return out;
    }
    // What the server hands the table, as the frame pump would.
    void Deliver(const std::string& action, const std::string& data) {
        server->Deliver(action, data);
        Runner().RunFrames(2);
    }

    // The shown texts of the table that overflow their boxes, as "name: text" (chat lines grow
    // with their text).
    static std::vector<std::string> TextsThatDoNotFit() { return testsupport::TextsThatDoNotFit("GameCanvas"); }
    // Whether a shown text of the table reads exactly `value`.
    static bool ShowsText(const std::string& value) { return testsupport::ShowsText("GameCanvas", value); }
    std::string Tr(const std::string& textId) const { return texts->GetTranslate(textId).value_or(""); }

    // Saves the screen as "table-<name>.png" among the build's screenshots.
    void Shoot(const std::string& name) {
        Runner().Step();
        auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(engine::Screenshot::Save(Engine(), folder / ("table-" + name + ".png")));
    }

    TempDataFolder data;
    std::shared_ptr<Tessary::Application::ApplicationManager> manager;
    std::shared_ptr<RecordingServer> server;
    std::shared_ptr<Tessary::Localization::LocalizationManager> texts;
};

}  // namespace testsupport
