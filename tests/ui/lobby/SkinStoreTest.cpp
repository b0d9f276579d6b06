// The skin pagers and their buttons over the content database of the assets: which button a slot
// offers, what buying sends and when a bought skin goes in use, using an owned skin, and the
// store's tabs.
#include "application/advertisement/ProductIds.h"
#include "application/localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "server/account/ApplicationManager.h"
#include "server/data/PurchaseData.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"
#include "ui/lobby/store/StoreKeys.h"
#include "ui/lobby/store/StoreView.h"
#include "ui/lobby/store/TablesOptionsView.h"
#include "ui/lobby/store/TilesOptionsView.h"

namespace {

using Common::Serialization::SaverAndLoader;
using Container::ContainerManager;
using engine::GameObject;
using Tessary::Server::RequestCode;
using namespace Tessary::UI;

// Runs the table and tile skin pagers and the store view against real content, with a recording
// server standing where the game's server would be. The fixture registers the services in the
// global ContainerManager, and Tables and Tiles build pagers from prefabs whose defaults are
// stored as they are built. A test then sets coins or purchases, shows the pager, calls the click
// handlers and reads back section states, saved keys and sent requests. A purchase stays open
// until Reply, which first writes the account's purchases and then tells the pagers. Reply and the
// ownership checks work with product names under the prefix that Prefixed adds.
std::string Prefixed(const std::string& product) { return Tessary::Application::ProductIds::Prefix() + product; }

// Holds each service in a member as well as in the container, so a test can clear the container,
// register a service again or leave it out, and still inspect or change it through the member.
class SkinStore : public testsupport::EngineFixture {
protected:
    SkinStore() {
        manager = std::make_shared<Tessary::Application::ApplicationManager>();
        ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        manager->PlayerAccount()->Authenticated = true;
        server = std::make_shared<testsupport::RecordingServer>();
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        texts = std::make_shared<Tessary::Localization::LocalizationManager>();
        ContainerManager::Add<Tessary::Localization::LocalizationManager>(texts);
        canvas = engine::Widgets::MakeCanvas("Canvas");
    }
    // The container is static and would carry these services into the next test. The body of a
    // destructor runs before the members and the base are destroyed, so the registrations go while
    // the fixture is still whole.
    ~SkinStore() override { ContainerManager::Clear(); }

    // One slot's card with its picture, price and the three sections.
    template <typename Button>
    static Button* Card(GameObject& pager, int index) {
        GameObject* card = GameObject::Create("Skin" + std::to_string(index), &pager);
        auto* button = card->AddComponent<Button>();
        // Pairs the address of each section field with a child name, so one loop fills all three.
        // The template therefore works for both button types as long as they have these three
        // fields.
        for (auto [field, name] : {std::pair{&button->buySection, "Buy"}, std::pair{&button->useSection, "Use"},
                                   std::pair{&button->inUseSection, "InUse"}}) {
            GameObject* section = GameObject::Create(name, card);
            // BuyOn reads interactable from this component, so the Buy section needs a real button
            // on it. The other two sections are checked by their active state alone.
            if (std::string(name) == "Buy") section->AddComponent<engine::Button>();
            *field = engine::Ptr<GameObject>(section);
        }
        return button;
    }
    // Datas and Options are filled inside the prefab's build function, so the pager is complete
    // when Instantiate returns. There may be fewer slots than datas, as in the test that drives
    // one button through several skins.
    TablesOptionsView* Tables(std::vector<Store::TableData> datas, int slots) {
        GameObject* root = GameObject::Instantiate(engine::Prefab{"Tables",
                                                                  [&](GameObject& pager) {
                                                                      auto* view = pager.AddComponent<TablesOptionsView>();
                                                                      view->Datas = datas;
                                                                      for (int i = 0; i < slots; ++i) {
                                                                          Store::TableOption option;
                                                                          auto* button = Card<TableSkinButton>(pager, i);
                                                                          option.Button = engine::Ptr<TableSkinButton>(button);
                                                                          // A table skin has one picture, so the image goes on
                                                                          // the card's own object. A tile skin has a back and
                                                                          // a front, which Tiles puts on two child objects.
                                                                          option.Icon = engine::Ptr<engine::Image>(
                                                                              button->GetGameObject().AddComponent<engine::Image>());
                                                                          option.PriceText = engine::Ptr<engine::Text>(engine::Widgets::MakeText(
                                                                              &button->GetGameObject(), "Price", "", 30, {200, 50}));
                                                                          view->Options.push_back(option);
                                                                      }
                                                                  }},
                                                   canvas);
        return root->GetComponent<TablesOptionsView>();
    }
    // Mirrors Tables with the tile types, and the price text likewise hangs under the card. The
    // pager's root goes under the shared canvas, so a test that builds pagers in a loop destroys
    // them at the end of each round.
    TilesOptionsView* Tiles(std::vector<Store::TileData> datas, int slots) {
        GameObject* root = GameObject::Instantiate(engine::Prefab{"Tiles",
                                                                  [&](GameObject& pager) {
                                                                      auto* view = pager.AddComponent<TilesOptionsView>();
                                                                      view->Datas = datas;
                                                                      for (int i = 0; i < slots; ++i) {
                                                                          Store::TileOption option;
                                                                          auto* button = Card<TileSkinButton>(pager, i);
                                                                          GameObject& card = button->GetGameObject();
                                                                          option.Button = engine::Ptr<TileSkinButton>(button);
                                                                          option.BackIcon = engine::Ptr<engine::Image>(
                                                                              GameObject::Create("Back", &card)->AddComponent<engine::Image>());
                                                                          option.FrontIcon = engine::Ptr<engine::Image>(
                                                                              GameObject::Create("Front", &card)->AddComponent<engine::Image>());
                                                                          option.PriceText = engine::Ptr<engine::Text>(
                                                                              engine::Widgets::MakeText(&card, "Price", "", 30, {200, 50}));
                                                                          view->Options.push_back(option);
                                                                      }
                                                                  }},
                                                   canvas);
        return root->GetComponent<TilesOptionsView>();
    }
    // Which section a slot shows: "buy", "use", "in use", or "" (several or none).
    template <typename Button>
    static std::string Offer(const Button& button) {
        // Reads each section's own active flag, which does not depend on whether the card or the
        // pager above it is shown.
        bool buy = button.buySection->ActiveSelf(), use = button.useSection->ActiveSelf(),
             inUse = button.inUseSection->ActiveSelf();
        // The flags add up as integers, so exactly one active section gives 1. With buying and
        // using both visible the sum is 2 and the result is empty, which makes an expected "buy"
        // fail instead of hiding the second section.
        if (buy + use + inUse != 1) return "";
        return buy ? "buy" : use ? "use" : "in use";
    }
    template <typename Button>
    static bool BuyOn(const Button& button) {
        // The word template is needed because the button's type depends on the template parameter;
        // without it the compiler would read the following bracket as a comparison.
        return button.buySection->template GetComponent<engine::Button>()->interactable;
    }
    // Replaces the whole list, so products from an earlier call are gone. An empty argument leaves
    // an empty list, which means that nothing is owned and differs from the null list used for
    // purchases that are not known yet.
    void Own(const std::vector<std::string>& products) {
        manager->PlayerAccount()->Purchases = Common::Serialization::MakeList<std::string>();
        for (const auto& p : products) manager->PlayerAccount()->Purchases->push_back(Prefixed(p));
    }
    // Writes to the account's first currency, the balance that decides in these tests whether a
    // purchase can be sent. It goes through the member, so it works even when the manager is not
    // registered.
    void Coins(float amount) { manager->PlayerAccount()->Currencies()->front()->SetCurrent(amount); }
    // The purchasesRequest reply as the menu passes it on.
    void Reply(TablesOptionsView* tables, TilesOptionsView* tiles, const std::vector<std::string>& owned) {
        // The list has to be in place before the pagers are told, because they settle a waiting
        // purchase by looking for its product among the account's purchases.
        Own(owned);
        if (tiles) tiles->OnPurchasesReplied();
        if (tables) tables->OnPurchasesReplied();
    }
    // Gives each request as its code's name, a space and its data. A request without data
    // therefore keeps the trailing space, as in "purchasesRequest ".
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& s : server->sent) out.push_back(Common::Serialization::EnumToString(s.code) + " " + s.data);
        return out;
    }

    // As the first member it is built before the constructor's body creates the services, and is
    // destroyed after the other members, so the folder lasts for the whole test.
    testsupport::TempDataFolder data;
    std::shared_ptr<Tessary::Application::ApplicationManager> manager;
    std::shared_ptr<testsupport::RecordingServer> server;
    std::shared_ptr<Tessary::Localization::LocalizationManager> texts;
    // A plain pointer that owns nothing; the pagers and the store view are created beneath it.
    GameObject* canvas = nullptr;
};

// The saved keys are checked before Show, so building the pagers must be enough to store the
// defaults. Show is needed afterwards for the sections. No purchases are set here, so skin 1
// counts as owned without being listed.
TEST_F(SkinStore, AFreshInstallChoosesTheDefaultSkinsAndMarksThemInUse) {
    // Leftover keys would let the later checks pass without the pagers writing anything, so their
    // absence is established first.
    for (const char* key : {"Active_Table", "Active_Tile", "Table_1", "Tile_1"}) EXPECT_FALSE(SaverAndLoader::HasData(key)) << key;
    TablesOptionsView* tables = Tables({{"1", 0}, {"2", 500}, {"3", 1000}}, 3);
    TilesOptionsView* tiles = Tiles({{"1", 0}, {"2", 500}}, 2);
    // The second argument is what Load returns for an absent key. An empty string and 0 differ
    // from the expected values, so a key that was not written cannot pass.
    EXPECT_EQ(SaverAndLoader::Load("Active_Table", std::string()), "1");
    EXPECT_EQ(SaverAndLoader::Load("Table_1", 0), 1);
    EXPECT_EQ(SaverAndLoader::Load("Active_Tile", std::string()), "1");
    EXPECT_EQ(SaverAndLoader::Load("Tile_1", 0), 1);
    tables->Show();
    tiles->Show();
    EXPECT_EQ(Offer(*tables->Options[0].Button), "in use");
    EXPECT_EQ(Offer(*tables->Options[1].Button), "buy");
    EXPECT_EQ(Offer(*tables->Options[2].Button), "buy");
    EXPECT_EQ(Offer(*tiles->Options[0].Button), "in use");
    EXPECT_EQ(Offer(*tiles->Options[1].Button), "buy");

    // A stored choice is kept.
    SaverAndLoader::Save("Active_Table", "3");
    // With the choice saved as "3" and this key removed, a second pager must write neither of
    // them. Its datas hold skin 1 alone, so a stored choice is kept even when the pager does not
    // offer that skin.
    SaverAndLoader::RemoveData("Table_1");
    Tables({{"1", 0}}, 1);
    EXPECT_EQ(SaverAndLoader::Load("Active_Table", std::string()), "3");
    EXPECT_FALSE(SaverAndLoader::HasData("Table_1"));
}

// One button serves all the rows. Each row sets the purchases, the stored choice and the skin id
// before UpdateButton, so no row depends on the result of the one before.
TEST_F(SkinStore, ASlotOffersBuyingUsingOrItsInUseMark) {
    struct Case {
        const char* name;
        // False puts a null list on the account, and the row's owned products are then not used.
        bool purchasesKnown;
        // Product names without the prefix, which Own adds. Table skin 2 is tableskin_2_01 and
        // tile skin 2 is tileskin_2_01.
        std::vector<std::string> owned;
        const char* skin;
        const char* active;
        const char* offer;
    };
    // Ownership decides before the stored choice does: skin 2 stored as active with an empty list
    // still gives "buy". Skin 1 needs no purchase, so with a null list and skin 2 active it gives
    // "use", and with itself active it gives "in use".
    const Case cases[] = {
        {"not owned", true, {}, "2", "1", "buy"},
        {"purchases not known yet", false, {}, "2", "1", "buy"},
        {"owned, another in use", true, {"tableskin_2_01"}, "2", "1", "use"},
        {"owned and in use", true, {"tableskin_2_01"}, "2", "2", "in use"},
        {"another kind's product", true, {"tileskin_2_01"}, "2", "1", "buy"},
        {"in use but not owned", true, {}, "2", "2", "buy"},
        {"the default skin, purchases not known", false, {}, "1", "2", "use"},
        {"the default skin in use", true, {}, "1", "1", "in use"},
        {"a product without the prefix", true, {}, "2", "1", "buy"},
    };
    // The pager is never shown here. Its single slot just supplies a wired button, whose skin id
    // the rows then overwrite.
    TablesOptionsView* tables = Tables({{"1", 0}, {"2", 500}}, 1);
    TableSkinButton& button = *tables->Options[0].Button;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.purchasesKnown)
            Own(c.owned);
        else
            manager->PlayerAccount()->Purchases = nullptr;
        // Adds the bare product name after Own has made an empty list. The row must have
        // purchasesKnown set, since a null list could not be added to.
        if (std::string(c.name) == "a product without the prefix") manager->PlayerAccount()->Purchases->push_back("tableskin_2_01");
        SaverAndLoader::Save("Active_Table", c.active);
        button.skinId = c.skin;
        button.UpdateButton();
        EXPECT_EQ(Offer(button), c.offer);
    }
    // An empty skin id leaves the sections as they are.
    button.buySection->SetActive(true);
    // Two sections on at once is a state that no row above ends in. If UpdateButton touched the
    // sections for an empty id, one of them would go off and be noticed.
    button.useSection->SetActive(true);
    button.skinId = "";
    button.UpdateButton();
    EXPECT_TRUE(button.buySection->ActiveSelf());
    EXPECT_TRUE(button.useSection->ActiveSelf());
}

// The label keeps the fraction while the charge drops it: a price of 499.5 is shown as "499.5" and
// sent as 499, not rounded up to 500.
TEST_F(SkinStore, APricedSlotShowsItsPriceAndBuysAtItsWholeCoins) {
    struct Case {
        float price;
        const char* shown;
        int charged;
    };
    const Case cases[] = {{500.0f, "500", 500}, {499.5f, "499.5", 499}};
    // In a language other than English the table's translated coin word can be told apart from the
    // fixed word of the tiles.
    texts->ChangeLanguage("ru");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        // The checks below address requests by position, so each round has to start from an empty
        // record.
        server->sent.clear();
        Coins(1000);
        TablesOptionsView* tables = Tables({{"2", c.price}}, 1);
        TilesOptionsView* tiles = Tiles({{"2", c.price}}, 1);
        tables->Show();
        tiles->Show();
        // The table's coin word is the language's; the tiles' is English in every language.
        EXPECT_EQ(tables->Options[0].PriceText->GetText(), std::string(c.shown) + " " + texts->GetTranslate("ID_COINS").value());
        EXPECT_EQ(tiles->Options[0].PriceText->GetText(), std::string(c.shown) + " coins");
        EXPECT_EQ(tables->Options[0].Button->price, c.charged);
        tables->Options[0].Button->OnBuyButtonClicked();
        // This has to be an assertion that stops the test, because the next checks read the first
        // two entries and would run past the end of a shorter list.
        ASSERT_EQ(Sent().size(), 2u);
        Tessary::Server::PurchaseData expected;
        expected.purchaseId = Prefixed("tableskin_2_01");
        expected.price = c.charged;
        // One click sends two requests in this order: the purchase with the full product id and
        // the whole price, then a request for the list that tells whether it went through.
        EXPECT_EQ(Sent()[0], "purchase " + Common::Serialization::JsonSerializer::Serialize(expected));
        EXPECT_EQ(Sent()[1], "purchasesRequest ");
        // Closes the open purchase with a list that does not contain the skin, before the pagers
        // are destroyed.
        Reply(tables, tiles, {});
        GameObject::DestroyImmediate(&tables->GetGameObject());
        GameObject::DestroyImmediate(&tiles->GetGameObject());
    }
}

// The unknown skin comes first on purpose. Its slot is hidden and the second slot still shows skin
// 3, so a skip does not move later skins into earlier slots.
TEST_F(SkinStore, ASlotShowsTheSkinsPicturesAndAnUnknownSkinLeavesItsSlotHidden) {
    TablesOptionsView* tables = Tables({{"9", 10}, {"3", 1000}}, 2);
    TilesOptionsView* tiles = Tiles({{"2", 500}}, 1);
    tables->Show();
    tiles->Show();
    EXPECT_FALSE(tables->Options[0].Button->GetGameObject().ActiveSelf()) << "no table skin 9";
    EXPECT_TRUE(tables->Options[1].Button->GetGameObject().ActiveSelf());
    EXPECT_EQ(tables->Options[1].Icon->sprite->Name(), "Table_3");
    EXPECT_EQ(tiles->Options[0].BackIcon->sprite->Name(), "TileBack_2") << "the last face of the set";
    EXPECT_EQ(tiles->Options[0].FrontIcon->sprite->Name(), "Tile_2_66");
}

// Follows one purchase from the click through the wait to the reply, then a refused purchase, then
// a reply that no purchase was waiting for.
TEST_F(SkinStore, ABoughtSkinGoesInUseOnlyWhenThePurchasesReplyListsIt) {
    Coins(1000);
    TablesOptionsView* tables = Tables({{"1", 0}, {"2", 500}, {"3", 1000}}, 3);
    TilesOptionsView* tiles = Tiles({{"1", 0}, {"2", 500}}, 2);
    // Both pagers now share one purchase object, so a purchase begun on a table slot also blocks
    // the tile slots. Without this line the tile pager would look at a purchase of its own.
    tiles->purchase = tables->purchase;
    tables->Show();
    tiles->Show();
    TableSkinButton& second = *tables->Options[1].Button;
    second.OnBuyButtonClicked();
    EXPECT_EQ(Sent().size(), 2u);
    EXPECT_EQ(SaverAndLoader::Load("Active_Table", std::string()), "1") << "nothing chosen before the server answers";
    EXPECT_EQ(Offer(second), "buy");
    EXPECT_FALSE(BuyOn(second)) << "no second purchase while one waits";
    EXPECT_FALSE(BuyOn(*tables->Options[2].Button));
    // Showing the tiles again makes their buttons reflect the purchase that the table pager
    // started.
    tiles->Show();
    EXPECT_FALSE(BuyOn(*tiles->Options[1].Button)) << "nor one of the other kind, once its tab is shown";
    // Calling the handlers directly goes round the disabled buttons, so this checks that the
    // handlers themselves refuse while a purchase waits. The count stays at the two requests of
    // the first click.
    second.OnBuyButtonClicked();
    tiles->Options[1].Button->OnBuyButtonClicked();
    EXPECT_EQ(Sent().size(), 2u);

    // The reply lists the product that is waiting, so skin 2 becomes the stored choice, skin 1
    // falls back to "use", and buying is possible again in both pagers.
    Reply(tables, tiles, {"tableskin_2_01"});
    EXPECT_EQ(SaverAndLoader::Load("Active_Table", std::string()), "2");
    EXPECT_EQ(Offer(second), "in use");
    EXPECT_EQ(Offer(*tables->Options[0].Button), "use");
    EXPECT_TRUE(BuyOn(*tables->Options[2].Button));
    EXPECT_TRUE(BuyOn(*tiles->Options[1].Button));

    // Refused: the reply does not list it; the choice stays and buying is on again.
    tables->Options[2].Button->OnBuyButtonClicked();
    Reply(tables, tiles, {"tableskin_2_01"});
    EXPECT_EQ(SaverAndLoader::Load("Active_Table", std::string()), "2");
    EXPECT_EQ(Offer(*tables->Options[2].Button), "buy");
    EXPECT_TRUE(BuyOn(*tables->Options[2].Button));

    // A later reply that lists a skin bought elsewhere changes no choice.
    Reply(tables, tiles, {"tableskin_2_01", "tableskin_3_01"});
    EXPECT_EQ(SaverAndLoader::Load("Active_Table", std::string()), "2");
    EXPECT_EQ(Offer(*tables->Options[2].Button), "use");
}

// The rows cover the balance just below, at and above the price, and then each service left out
// with plenty of coins.
TEST_F(SkinStore, BuyingSendsNothingWithoutCoinsOrServices) {
    struct Case {
        const char* name;
        float coins;
        bool manager;
        bool server;
        // Either 0 or 2, since a click that goes through sends the purchase and the request for
        // the purchases list together.
        std::size_t sent;
    };
    // 499.9 guards against a comparison that rounds the balance: it must not pass for 500, while
    // exactly 500 is enough.
    const Case cases[] = {
        {"400 coins for 500", 400, true, true, 0},   {"499.9 coins for 500", 499.9f, true, true, 0},
        {"500 coins for 500", 500, true, true, 2},   {"600 coins for 500", 600, true, true, 2},
        {"no server", 1000, true, false, 0},         {"no application manager", 1000, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This also drops the localization service, which is not registered again, so in these
        // rows the pager runs without translations.
        ContainerManager::Clear();
        // A new recorder starts each row at zero. It is created even when it is not registered, so
        // the count can be read in the row without a server.
        server = std::make_shared<testsupport::RecordingServer>();
        if (c.manager) ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        if (c.server) ContainerManager::Add<Tessary::Server::ServerBase>(server);
        Coins(c.coins);
        // Saved before the pager is built, so each row starts from the same known choice and any
        // change must come from the click.
        SaverAndLoader::Save("Active_Table", "1");
        TablesOptionsView* tables = Tables({{"2", 500}}, 1);
        tables->Show();
        tables->Options[0].Button->OnBuyButtonClicked();
        EXPECT_EQ(server->sent.size(), c.sent);
        EXPECT_EQ(SaverAndLoader::Load("Active_Table", std::string()), "1") << "never chosen on the spot";
        // The purchase may be open only if something was sent. A click that sends nothing must not
        // leave it waiting, because that would block the buy buttons with no reply to release
        // them.
        EXPECT_EQ(tables->purchase->Waiting(), c.sent > 0);
        GameObject::DestroyImmediate(&tables->GetGameObject());
    }
}

// Using a skin is a local matter: the saved key and the sections change and no request goes out.
// One slot is clicked, yet both are checked, since the mark must also leave the old skin. Tile
// skin 1 offers "use" although only skin 2 is listed as owned.
TEST_F(SkinStore, UsingAnOwnedSkinMovesTheInUseMark) {
    Own({"tileskin_2_01"});
    SaverAndLoader::Save("Active_Tile", "1");
    TilesOptionsView* tiles = Tiles({{"1", 0}, {"2", 500}}, 2);
    tiles->Show();
    EXPECT_EQ(Offer(*tiles->Options[1].Button), "use");
    tiles->Options[1].Button->OnUseButtonClicked();
    EXPECT_EQ(SaverAndLoader::Load("Active_Tile", std::string()), "2");
    EXPECT_EQ(Offer(*tiles->Options[1].Button), "in use");
    EXPECT_EQ(Offer(*tiles->Options[0].Button), "use");
    EXPECT_TRUE(server->sent.empty());
}

// Sections and tabs are matched by index, so the build function adds one of each per step to keep
// the two lists equally long and in the same order.
TEST_F(SkinStore, TheStoreShowsOneSectionAndMakesItsTabTheOneThatCannotBePressed) {
    GameObject* root = GameObject::Instantiate(
        engine::Prefab{"Store",
                       [](GameObject& store) {
                           auto* view = store.AddComponent<StoreView>();
                           view->headerText = engine::Ptr<engine::Text>(engine::Widgets::MakeText(&store, "Header", "", 40, {600, 60}));
                           for (int i = 0; i < 3; ++i) {
                               GameObject* section = GameObject::Create("Section" + std::to_string(i), &store);
                               view->storeSections.emplace_back(section->AddComponent<Common::GUI::BaseViewer>());
                               view->outlines.emplace_back(engine::Widgets::MakeButton(&store, "Tab" + std::to_string(i), "", {100, 50}));
                           }
                       }},
        canvas);
    auto* store = root->GetComponent<StoreView>();
    // Writes two characters per section: S or a dash for visible or hidden, then T for a tab that
    // cannot be pressed or t for one that can. "ST-t-t" is the first section visible with its tab
    // locked, and the other two hidden with their tabs free.
    auto shown = [&] {
        std::string out;
        for (std::size_t i = 0; i < store->storeSections.size(); ++i) {
            out += store->storeSections[i]->GetGameObject().ActiveSelf() ? "S" : "-";
            out += store->outlines[i]->interactable ? "t" : "T";
        }
        return out;
    };
    // Showing the store is enough to pick the first section and set its header; no section is
    // chosen by the test.
    store->Show();
    EXPECT_EQ(shown(), "ST-t-t");
    EXPECT_EQ(store->headerText->GetText(), texts->GetTranslate("ID_SIMULATED_CURRENCY").value());
    store->SetActiveSection(store->storeSections[2].Get());
    EXPECT_EQ(shown(), "-t-tST");
    store->SetActiveSection(nullptr);
    EXPECT_EQ(shown(), "-t-t-t") << "a view that is none of the sections";
    store->SetHeaderText("ID_TABLE_SKINS");
    EXPECT_EQ(store->headerText->GetText(), texts->GetTranslate("ID_TABLE_SKINS").value());
    // An id without a translation is shown as it stands.
    store->SetHeaderText("NO_SUCH_ID");
    EXPECT_EQ(store->headerText->GetText(), "NO_SUCH_ID");
    // The same id was translated a few steps earlier. With the service gone the header falls back
    // to the id, and as the text before was "NO_SUCH_ID", the check also proves that it was
    // written anew.
    ContainerManager::Remove<Tessary::Localization::LocalizationManager>();
    store->SetHeaderText("ID_TABLE_SKINS");
    EXPECT_EQ(store->headerText->GetText(), "ID_TABLE_SKINS") << "no localization service";
}

}  // namespace
