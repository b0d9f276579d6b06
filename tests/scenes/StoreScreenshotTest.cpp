// The store's four tabs, the support chat and the menu with its tile wave as a player sees them,
// in English, Russian and Ukrainian, at the menu's three window shapes: pictures for people to look at, and checks that
// the shown texts are the language's and fit their boxes.
#include "application/advertisement/ProductIds.h"
#include "engine/runtime/Screenshot.h"
#include "tests/scenes/MainMenuFixture.h"

#include <filesystem>

namespace {

using testsupport::MainMenuFixture;

class StoreScreenshot : public MainMenuFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void Shoot(const std::string& step, const std::vector<std::string>& expected, const std::vector<std::string>& literal = {}) {
        for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
            SCOPED_TRACE(step + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            engine::Screen::SetSize(size.x, size.y);
            Runner().Step();
            auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
            std::string name = "store-" + std::string(GetParam()) + "-" + step + "-" + std::to_string(size.x) + "x" +
                               std::to_string(size.y) + ".png";
            EXPECT_TRUE(engine::Screenshot::Save(Engine(), folder / name));
            for (const auto& id : expected) EXPECT_TRUE(ShowsText(Tr(id))) << id << " as \"" << Tr(id) << "\"";
            for (const auto& text : literal) EXPECT_TRUE(ShowsText(text)) << text;
            EXPECT_EQ(TextsThatDoNotFit(), std::vector<std::string>{});
        }
        engine::Screen::SetSize(1920, 1080);
        Runner().Step();
    }
    // Whether a shown text of the menu holds `part`.
    static bool ShowsTextWith(const std::string& part) {
        for (engine::Text* text : engine::GameObject::Find("MainMenuCanvas")->GetComponentsInChildren<engine::Text>(false))
            if (text->GetText().find(part) != std::string::npos) return true;
        return false;
    }
    std::string Coins(const std::string& amount) const { return amount + " " + Tr("ID_COINS"); }
};

TEST_P(StoreScreenshot, TheStoreTheSupportChatAndTheMenuWithItsWave) {
    texts->ChangeLanguage(GetParam());
    manager->PlayerAccount()->Purchases = Common::Serialization::MakeList<std::string>();
    manager->PlayerAccount()->Purchases->push_back(Tessary::Application::ProductIds::Prefix() + "tableskin_3_01");
    OpenMenu();
    server->Deliver("balanceRequest", R"({"currencyCode":"coins","coins":12345})");
    // Into the wave's first stage: the middle tiles turning over, the turn spreading outwards.
    for (int i = 0; i < 24; ++i) Runner().Step(1.0 / 60);
    Shoot("menu-wave", {"ID_SINGLE_PLAYER", "ID_MULTIPLAYER", "ID_STORE"}, {"12.3K"});

    Tap("MainMenu/Wallet/Store");
    Shoot("coins", {"ID_SIMULATED_CURRENCY", "ID_STORE_COINS", "ID_STORE_TABLES", "ID_STORE_TILES", "ID_STORE_REAL_MONEY"},
          {"12.3K", "$0.99"});
    Tap("Panels/Store/Card/Tabs/Tab1");
    Shoot("tables", {"ID_TABLE_SKINS", "ID_IN_USE", "ID_BUY", "ID_USE"}, {Coins("500"), Coins("1000")});
    Tap("Panels/Store/Card/Tabs/Tab2");
    Shoot("tiles", {"ID_TILE_SKINS", "ID_IN_USE", "ID_BUY"}, {"500 coins"});
    Tap("Panels/Store/Card/Tabs/Tab3");
    Shoot("real-money", {"ID_REAL_CURRENCY", "ID_CASH_IN", "ID_CASH_OUT", "ID_GAMBLE_RESPONSIBLY"}, {"1"});
    Tap("Panels/Store/Card/Close");

    Tap("MainMenu/Support");
    server->Deliver("supportChatUpdate",
                    R"({"messages":[{"messageId":"7","userId":"7","messageText":"Hello! My coins are gone.","created":"2024-03-03 14:07:05"},)"
                    R"({"messageId":"support-1","userId":"support","messageText":"Hi! We are looking into it.","created":"2024-03-03 14:09:30"}]})");
    Runner().RunFrames(2);
    Shoot("support-chat", {"ID_SUPPORT_CHAT"});
    for (const char* line : {"7: Hello! My coins are gone.", "support: Hi! We are looking into it."})
        EXPECT_TRUE(ShowsTextWith(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(Languages, StoreScreenshot, ::testing::Values("en", "ru", "uk"));

}  // namespace
