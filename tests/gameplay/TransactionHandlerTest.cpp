// The transaction and declined handlers, kept beside the table's handlers though the table does
// not register them.
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "gameplay/handlers/DeclinedHandler.h"
#include "gameplay/handlers/TransactionHandler.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"

namespace {

using Container::ContainerManager;
using Tessary::Gameplay::Prototype;
using Tessary::Gameplay::Handlers::TransactionHandler;

// Fixture that puts a RecordingServer in the container before the Prototype component is added, so
// requests made through the registered ServerBase end up in `sent`, where the test can count them.
class TransactionHandlerTest : public testsupport::EngineFixture {
protected:
    TransactionHandlerTest() {
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        auto* object = engine::GameObject::Create("Prototype");
        controller = object->AddComponent<Prototype>();
        // Drops whatever was sent while the component was being set up, so the counts below start
        // from zero.
        server->sent.clear();
    }
    // The container is shared state, so it is emptied here to keep this test's server from staying
    // registered for the next one.
    ~TransactionHandlerTest() override { ContainerManager::Clear(); }

    testsupport::TempDataFolder data;
    std::shared_ptr<testsupport::RecordingServer> server = std::make_shared<testsupport::RecordingServer>();
    Prototype* controller = nullptr;
};

TEST_F(TransactionHandlerTest, AGiftIsSentOnAndAnyOtherKindIsOnlyAWarning) {
    struct Case {
        const char* data;
        int sent;
        int warnings;
        int infos;
    };
    // A null error and an empty one both mean success. A non-empty error decides before the
    // description does: the last case is a gift, yet it is only logged as info and nothing is
    // sent.
    const Case cases[] = {
        {R"({"transactionId":9,"userId":"7","result":"ok","error":null,"amount":50,"description":"gift"})", 1, 0, 0},
        {R"({"transactionId":9,"userId":"7","result":"ok","error":"","amount":50,"description":"gift"})", 1, 0, 0},
        {R"({"transactionId":1,"userId":"7","result":"ok","error":null,"amount":50,"description":"win"})", 0, 1, 0},
        {R"({"transactionId":77,"userId":"7","result":"ok","error":null,"amount":0,"description":"?"})", 0, 1, 0},
        {R"({"transactionId":9,"userId":"7","result":"no","error":"not enough coins","amount":50,"description":"gift"})", 0, 0, 1},
    };
    TransactionHandler handler(*controller);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        server->sent.clear();
        // The log keeps growing through the loop, so each case compares the count after Handle
        // with the count before it.
        int warnings = log.Count(engine::LogLevel::Warning, "is not handled here");
        int infos = log.Count(engine::LogLevel::Info, "not enough coins");
        handler.Handle(c.data);
        // This has to be an ASSERT, because the next line reads sent[0].
        ASSERT_EQ(server->Count(Tessary::Server::RequestCode::sendGift), c.sent);
        if (c.sent) { EXPECT_EQ(server->sent[0].data, c.data) << "sent on as it came"; }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is not handled here") - warnings, c.warnings);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "not enough coins") - infos, c.infos);
    }
    EXPECT_EQ(log.Errors(), 0);
    server->sent.clear();
    // The declined handler gets an empty view pointer, and its text is not even JSON. It must cope
    // with both and send nothing.
    Tessary::Gameplay::Handlers::DeclinedHandler declined(engine::Ptr<Tessary::UI::PrebattleView>(), *controller);
    declined.Handle("anything");
    EXPECT_TRUE(server->sent.empty());
}

}  // namespace
