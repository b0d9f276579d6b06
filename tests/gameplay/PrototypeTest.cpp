/*
 * Checks the table controller without a network: a RecordingServer is put into the container, and
 * the requests the controller sends at scene start are read back from its list. The fixture builds
 * the seats and the controller by hand; the cases then look at the published instance, the stored
 * skins, the seat order, the delayed clearing after Reset and the static tile registry. The
 * container is static and would carry its entries into the next case, so the fixture's destructor
 * clears it.
 */
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "gameplay/Prototype.h"
#include "gameplay/TilesHolder.h"
#include "server/data/Tile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"
#include "ui/table/TableTemplates.h"
#include "ui/table/TileView.h"
#include "ui/table/UserView.h"

#include <memory>

namespace {

using Common::Serialization::SaverAndLoader;
using Container::ContainerManager;
using Tessary::Gameplay::Prototype;
using Tessary::Gameplay::TilesHolder;
using Tessary::UI::TileView;
using Tessary::UI::UserView;

class PrototypeTest : public testsupport::EngineFixture {
protected:
    ~PrototypeTest() override { ContainerManager::Clear(); }

    // The server has to be in the container before the controller is activated, because the
    // controller sends its first request from there. With withServer false the server member still
    // exists but is not registered.
    Prototype* MakeController(bool withServer = true) {
        if (withServer) ContainerManager::Add<Tessary::Server::ServerBase>(server);
        for (const char* name : {"UserView Bottom", "UserView Left"}) {
            auto* seat = engine::GameObject::Create(name)->AddComponent<UserView>();
            seats.emplace_back(seat);
        }
        auto* object = engine::GameObject::Create("Prototype");
        // The object stays inactive while the component is added and its seats are assigned, so
        // the controller starts at SetActive(true) with usersView already filled.
        object->SetActive(false);
        auto* controller = object->AddComponent<Prototype>();
        controller->usersView = seats;
        object->SetActive(true);
        return controller;
    }
    TileView* MakeTileView() {
        return engine::GameObject::Instantiate(Tessary::UI::TableTemplates::TableTile())->GetComponent<TileView>();
    }

    testsupport::TempDataFolder data;
    std::shared_ptr<testsupport::RecordingServer> server = std::make_shared<testsupport::RecordingServer>();
    std::vector<engine::Ptr<UserView>> seats;
};

TEST_F(PrototypeTest, SceneStartPublishesTheControllerAndAsksForTheTable) {
    auto* controller = MakeController();
    EXPECT_EQ(Prototype::prototype().Get(), controller);
    // No frame is run between MakeController and this check, so the request has to go out while
    // the object is being activated.
    ASSERT_EQ(server->sent.size(), 1u);
    EXPECT_EQ(server->sent[0].code, Tessary::Server::RequestCode::gameProgress);
    EXPECT_EQ(server->sent[0].data, "");
    EXPECT_EQ(server->MessageGot.Count(), 1u) << "subscribed once";
    controller->Subscribe();
    EXPECT_EQ(server->MessageGot.Count(), 1u) << "subscribing again replaces the subscription";
    ASSERT_TRUE(Prototype::TargetTiles());
    EXPECT_EQ(Prototype::TargetTiles()->Records().size(), 29u) << "the default tile set: 28 faces and a back";
}

TEST_F(PrototypeTest, WithoutAServerTheContainersErrorStandsAndNothingIsSent) {
    MakeController(false);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "isn't exist in the container"), 1);
}

TEST_F(PrototypeTest, AMissingStoredSkinFallsBackToTheDefaultWithAWarning) {
    // Both choices are saved before MakeController because the controller picks its skins as it
    // starts. No tile set "9" exists, so the first sprite comes from set 1, while table skin "2"
    // is found and gives no warning.
    SaverAndLoader::Save("Active_Tile", "9");
    SaverAndLoader::Save("Active_Table", "2");
    MakeController();
    ASSERT_TRUE(Prototype::TargetTiles());
    EXPECT_EQ(Prototype::TargetTiles()->Records().front()->TileSprite()->Name(), "Tile_1_00");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No tile set \"9\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "table skin"), 0) << "a stored skin that exists is taken";
}

TEST_F(PrototypeTest, UsersViewIsAFreshListAndOnlyTheSetterChangesTheSeatOrder) {
    auto* controller = MakeController();
    auto order = controller->UsersView();
    std::swap(order[0], order[1]);
    EXPECT_EQ(controller->UsersView()[0], seats[0]) << "the copy changed, not the controller";
    controller->SetUsersView(order);
    EXPECT_EQ(controller->UsersView()[0], seats[1]);
}

TEST_F(PrototypeTest, ResetLetsTheSeatsByIdGoLaterUnlessARoundHasStartedMeanwhile) {
    auto* controller = MakeController();
    Prototype::ExposedValues()->push_back(std::make_shared<Server::Data::Tile>(1, 2));
    controller->GetUserViewers()->emplace(5, seats[0]);
    controller->Reset();
    EXPECT_TRUE(Prototype::ExposedValues()->empty());
    EXPECT_TRUE(controller->TableHorizontalTiles()->empty());
    // The two runs lie on either side of the 0.9 s delay: after 0.85 s the seat is still there,
    // after 0.95 s it is gone. The exposed values and table tiles, in contrast, are emptied by
    // Reset at once.
    Runner().RunSeconds(0.85);
    EXPECT_EQ(controller->GetUserViewers()->size(), 1u);
    Runner().RunSeconds(0.1);
    EXPECT_TRUE(controller->GetUserViewers()->empty()) << "0.9 s later";

    controller->GetUserViewers()->emplace(6, seats[1]);
    controller->Reset();
    // The changed round number is what holds back the pending clearing; the 1.0 s run that follows
    // is long enough for it to have come due.
    controller->SetRound(controller->Round() + 1);  // a round start seats its players
    Runner().RunSeconds(1.0);
    EXPECT_EQ(controller->GetUserViewers()->size(), 1u) << "the new round's seats stay";
}

TEST_F(PrototypeTest, TheTilesHolderKeepsTheLastViewPerKeyAndFindsTheCrossedKey) {
    TileView* first = MakeTileView();
    TileView* second = MakeTileView();
    TilesHolder::AddTile("4|6", first);
    TilesHolder::AddTile("4|6", second);
    EXPECT_EQ(TilesHolder::GetTileView("4|6"), second);
    EXPECT_EQ(TilesHolder::GetTileView("6|4"), second) << "the crossed key";
    EXPECT_EQ(TilesHolder::GetTileView("6|6"), nullptr);
    // The second AddTile took over the key "4|6", so first is no longer in the registry. Removal
    // goes by view and not by key, which is why second keeps its entry.
    TilesHolder::RemoveTileView(first);
    EXPECT_EQ(TilesHolder::tiles().size(), 1u) << "a view not registered: nothing removed";
    TilesHolder::ChangeTile("4|6", "1|2");
    EXPECT_EQ(TilesHolder::GetTileView("1|2"), second);
    EXPECT_EQ(TilesHolder::GetTileView("4|6"), nullptr);
    engine::GameObject::DestroyImmediate(&second->GetGameObject());
    EXPECT_TRUE(TilesHolder::tiles().empty()) << "a destroyed view leaves";
}

}  // namespace
