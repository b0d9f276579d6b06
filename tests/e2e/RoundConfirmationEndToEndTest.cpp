// Between two rounds of a public two-player DOMINO101 table against a test-server bot over TLS:
// the local player, not the room's manager, is asked to confirm the next round and answers by
// the request's own button, so the round starts before the server's time for it runs out.
#include "tests/e2e/TableRoundsFixture.h"

#include "ui/table/confirmation/RoundConfirmationView.h"

namespace {

class RoundConfirmation : public testsupport::TableRoundsFixture {
protected:
    static engine::GameObject* Named(engine::GameObject& root, const std::string& name) {
        if (root.Name() == name) return &root;
        for (std::size_t i = 0; i < root.ChildCount(); ++i)
            if (auto* found = Named(*root.Child(i), name)) return found;
        return nullptr;
    }
    int Count(const std::string& action) const { return static_cast<int>(std::count(actions.begin(), actions.end(), action)); }
};

TEST_F(RoundConfirmation, TheNextRoundAcceptedByItsButtonStartsBeforeTheServersTimeRunsOut) {
    ASSERT_TRUE(reached) << server.RecordJson();
    server.UpdateKnobs([](testserver::Knobs& k) {
        k.game.seed = 7;
        k.game.targetScore = 1000;
        k.game.botDelayMs = 60;
        k.game.confirmSeconds = 60;
    });
    const std::string mp = "Panels/MultiplayerSettings/Card/";
    TapMenu("MainMenu/MenuButtons/Multiplayer");
    TapMenu(mp + "RoomTypeButtons/PublicRoom");
    TapMenu(mp + "PublicOptions/GameTypeOptions/Option0");
    TapMenu(mp + "PublicOptions/PlayersOptions/Option0");
    TapMenu(mp + "PublicOptions/ChooseTable/CoinsTables/Table0/Play");
    ASSERT_TRUE(Until([&] { return InGame() && !server.Games().RoomOf(Local()).empty(); })) << server.RecordJson();
    roomId = server.Games().RoomOf(Local());

    ASSERT_TRUE(Play([&] { return Count("confirmRoundStart") > 0; }));
    auto* request = Table()->roundConfirmationView.Get();
    ASSERT_TRUE(request);
    ASSERT_TRUE(Until([&] { return request->GetGameObject().ActiveInHierarchy(); }, std::chrono::seconds(5)))
        << "the request shows to a player who does not manage the room";
    RunFor(0.5);
    engine::GameObject* accept = Named(request->GetGameObject(), "Accept");
    ASSERT_TRUE(accept && accept->ActiveInHierarchy());
    TapObject(*accept);
    // The request lies above the last round's statistics: a touch at its button reaches it.
    auto* hit = engine::EventSystem::Current()->Raycast(engine::SimulatedInput::CenterOf(*accept));
    std::string path;
    for (auto* o = hit; o; o = o->Parent()) path = o->Name() + "/" + path;
    ASSERT_TRUE(server.WaitFor("in", "accept")) << "the touch went to " << path;
    EXPECT_TRUE(Until([&] { return Count("gameStart") >= 2; }, std::chrono::seconds(10)))
        << "the next round starts on the answer, long before the server's 60 s";
    EXPECT_FALSE(request->GetGameObject().ActiveInHierarchy());
    ExpectACleanRecord();
}

}  // namespace
