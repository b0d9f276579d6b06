#pragma once

#include "application/launcher/ApplicationLauncher.h"
#include "application/localization/LocalizationManager.h"
#include "application/scenes/SceneLoadingView.h"
#include "application/scenes/ScenesLoader.h"
#include "application/services/ConnectionLostView.h"
#include "application/services/UpdateCheckerView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "scenes/SceneRegistry.h"
#include "scenes/StartUpScene.h"
#include "server/account/ApplicationManager.h"
#include "server/data/JoinRoomData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ShownTexts.h"
#include "ui/lobby/menu/MainMenuView.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The main-menu scene as start-up leaves it: the process-wide screens (overlay shown), a signed-in
// account, the built-in texts, and a game-server facade that keeps what the menu sends. Tests
// press the menu's buttons at their places on the screen.
class MainMenuFixture : public EngineFixture {
protected:
    MainMenuFixture() {
        using Container::ContainerManager;
        using namespace Tessary::Application;
        scenes::RegisterScenes(Scenes());
        // As the launcher leaves them at its first load.
        ApplicationLauncher::firstLaunch() = false;
        holder = engine::GameObject::Instantiate(scenes::SceneLoadingHolderPrefab());
        engine::GameObject::DontDestroyOnLoad(holder);
        overlay = holder->GetComponentInChildren<SceneLoadingView>(true);
        overlay->Show(LoadingType::Default);
        ContainerManager::Add<SceneLoadingView>(ContainerManager::NonOwning(overlay));
        ContainerManager::Add<ConnectionLostView>(
            ContainerManager::NonOwning(holder->GetComponentInChildren<ConnectionLostView>(true)));
        ContainerManager::Add<UpdateCheckerView>(
            ContainerManager::NonOwning(holder->GetComponentInChildren<UpdateCheckerView>(true)));
        manager = std::make_shared<ApplicationManager>();
        ContainerManager::Add<ApplicationManager>(manager);
        auto account = manager->PlayerAccount();
        account->Authenticated = true;
        account->IsGuest = true;
        account->SetPlayerId(7);
        account->SetPlayerName("Tester");
        account->SetCurrency(Common::Economics::CurrencyCode::coins, 2500);
        server = std::make_shared<RecordingServer>();
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        texts = std::make_shared<Tessary::Localization::LocalizationManager>();
        ContainerManager::Add<Tessary::Localization::LocalizationManager>(texts);
    }
    ~MainMenuFixture() override {
        Container::ContainerManager::Clear();
        engine::Screen::SetSize(1920, 1080);
    }

    // Loads the menu and runs its first frames.
    void OpenMenu() {
        Scenes().LoadScene("MainMenu");
        Runner().RunFrames(2);
        menu = engine::Ptr<Tessary::UI::MainMenuView>(FindComponent<Tessary::UI::MainMenuView>());
    }

    template <typename T>
    static T* FindComponent() {
        engine::GameObject* root = engine::GameObject::Find("MainMenuCanvas");
        return root ? root->GetComponentInChildren<T>(true) : nullptr;
    }
    // The object at `path` below the menu's canvas ("Panels/MultiplayerSettings/...").
    static engine::GameObject* At(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("MainMenuCanvas");
        return root ? root->FindChild(path) : nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    // A press where a player would touch the object, then two frames (layout, then the click).
    void Tap(const std::string& path) {
        engine::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->ActiveInHierarchy()) << path << " is not shown";
        Runner().Step();
        engine::SimulatedInput::ClickOn(*o);
        Runner().RunFrames(2);
    }
    std::string TextAt(const std::string& path) {
        engine::GameObject* o = At(path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }

    // The sends of one request code, oldest first.
    std::vector<std::string> Sent(Tessary::Server::RequestCode code) const {
        std::vector<std::string> out;
        for (const auto& s : server->sent)
            if (s.code == code) out.push_back(s.data);
        return out;
    }
    // The last joinRoom request read back.
    std::shared_ptr<Server::Data::JoinRoomData> LastJoin() const {
        auto joins = Sent(Tessary::Server::RequestCode::joinRoom);
        if (joins.empty()) return nullptr;
        return Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<Server::Data::JoinRoomData>>(joins.back());
    }
    bool OverlayShown() const { return overlay->GetGameObject().ActiveSelf(); }

    // The shown texts of the menu that overflow their boxes, as "name: text".
    static std::vector<std::string> TextsThatDoNotFit() { return testsupport::TextsThatDoNotFit("MainMenuCanvas"); }
    // Whether a shown text of the menu reads exactly `value`.
    static bool ShowsText(const std::string& value) { return testsupport::ShowsText("MainMenuCanvas", value); }
    // The translation of `textId` in the current language.
    std::string Tr(const std::string& textId) const { return texts->GetTranslate(textId).value_or(""); }

    // Where the panels' parts are below the menu's canvas.
    static constexpr const char* SP = "Panels/SingleplayerSettings/Card/OptionsBackground/";
    static constexpr const char* MP = "Panels/MultiplayerSettings/Card/";
    static std::string Mp(const std::string& rest) { return std::string(MP) + rest; }
    static std::string Sp(const std::string& rest) { return std::string(SP) + rest; }

    // Player steps through the panels.
    void SingleGame(int gameSlot, int playersSlot) {
        Tap("MainMenu/MenuButtons/Singleplayer");
        Tap(Sp("GameTypeOptions/Option" + std::to_string(gameSlot)));
        Tap(Sp("PlayersOptions/Option" + std::to_string(playersSlot)));
    }
    void PublicGame(int gameSlot, int playersSlot, int tableSlot, bool secondPage = false) {
        Tap("MainMenu/MenuButtons/Multiplayer");
        Tap(Mp("RoomTypeButtons/PublicRoom"));
        Tap(Mp("PublicOptions/GameTypeOptions/Option" + std::to_string(gameSlot)));
        Tap(Mp("PublicOptions/PlayersOptions/Option" + std::to_string(playersSlot)));
        if (secondPage) Tap(Mp("PublicOptions/ChooseTable/CoinsTables/RightArrow"));
        Tap(Mp("PublicOptions/ChooseTable/CoinsTables/Table" + std::to_string(tableSlot) + "/Play"));
    }
    void TypePassword(const std::string& password) {
        Tap(Mp("PrivateRoom/JoinRoom/Password"));
        engine::SimulatedInput::Type(password);
        Runner().RunFrames(2);
    }
    // Opens the dropdown and picks its option `index`.
    void PickRoomType(int index) {
        Tap(Mp("PrivateRoom/MainButtons/RoomType"));
        auto* dropdown = At(Mp("PrivateRoom/MainButtons/RoomType"))->GetComponent<engine::Dropdown>();
        ASSERT_TRUE(dropdown->IsExpanded());
        auto items = dropdown->ListItems();
        ASSERT_GT(static_cast<int>(items.size()), index);
        Runner().Step();
        engine::SimulatedInput::ClickOn(*items[index]);
        Runner().RunFrames(2);
    }

    TempDataFolder data;
    engine::GameObject* holder = nullptr;
    Tessary::Application::SceneLoadingView* overlay = nullptr;
    std::shared_ptr<Tessary::Application::ApplicationManager> manager;
    std::shared_ptr<RecordingServer> server;
    std::shared_ptr<Tessary::Localization::LocalizationManager> texts;
    // Null once the menu's scene is gone.
    engine::Ptr<Tessary::UI::MainMenuView> menu;
};

}  // namespace testsupport
