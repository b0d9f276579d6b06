/*
 * Checks a static container that maps a key type to one shared object, covering registration,
 * lookup, replacement, removal and clearing. The test items report their disposal through a global
 * pointer that the fixture aims at its own vector for the length of a test. Failed lookups and
 * refused additions are judged by the captured log as well as by the returned pointer.
 */
#include "foundation/container/ContainerManager.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using Container::ContainerManager;
using Container::IContainerItem;

// Null outside a ContainerTest, in which case the items dispose without recording anything.
std::vector<std::string>* disposals = nullptr;

struct IService : IContainerItem {};

struct BaseServer : IContainerItem {
    explicit BaseServer(std::string name = "server") : name(std::move(name)) {}
    std::type_index ItemType() const override { return typeid(BaseServer); }
    void Dispose() override {
        if (disposals) disposals->push_back(name);
    }
    std::string name;
};

// Inherits ItemType, so it still reports BaseServer. A log line naming DerivedServer must
// therefore take the name from elsewhere, such as the object's dynamic type or the requested key.
struct DerivedServer : BaseServer {
    using BaseServer::BaseServer;
};

struct OtherService : IService {
    std::type_index ItemType() const override { return typeid(IService); }
    void Dispose() override {
        if (disposals) disposals->push_back("other");
        // A service may use the container while it is being cleared.
        ContainerManager::Remove<IService>();
        (void)ContainerManager::Contains<BaseServer>();
    }
};

class ContainerTest : public testsupport::EngineFixture {
protected:
    ContainerTest() { disposals = &disposed; }
    // This runs before the base fixture's destructor, so an item disposed during base teardown
    // does not write into a destroyed vector.
    ~ContainerTest() override { disposals = nullptr; }
    std::vector<std::string> disposed;
};

TEST_F(ContainerTest, SecondAddUnderTheSameKeyKeepsTheFirstAndNamesBothObjects) {
    auto first = std::make_shared<BaseServer>("first");
    ContainerManager::Add<BaseServer>(first);
    ContainerManager::Add<BaseServer>(std::make_shared<DerivedServer>("second"));
    EXPECT_EQ(ContainerManager::Get<BaseServer>(), first);
    ASSERT_EQ(log.At(engine::LogLevel::Error).size(), 1u);
    const auto line = log.At(engine::LogLevel::Error)[0];
    EXPECT_NE(line.find("Failed add new item (type="), std::string::npos);
    EXPECT_NE(line.find("DerivedServer"), std::string::npos) << line;
    EXPECT_NE(line.find("obj="), std::string::npos);
}

TEST_F(ContainerTest, LookupIsByTheKeyTypeOnly) {
    ContainerManager::Add<BaseServer>(std::make_shared<DerivedServer>());
    // The stored object is a DerivedServer, yet it was registered under BaseServer, and lookup
    // compares keys without considering inheritance.
    EXPECT_EQ(ContainerManager::Get<DerivedServer>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "isn't exist in the container."), 1);
    EXPECT_NE(log.At(engine::LogLevel::Error)[0].find("DerivedServer"), std::string::npos);
    EXPECT_FALSE(ContainerManager::Contains(typeid(DerivedServer)));
    EXPECT_TRUE(ContainerManager::Contains<BaseServer>());
}

TEST_F(ContainerTest, AddOrReplaceDoesNotDisposeAndRemoveOfMissingKeyIsSilent) {
    ContainerManager::Add<BaseServer>(std::make_shared<BaseServer>("old"));
    auto replacement = std::make_shared<BaseServer>("new");
    ContainerManager::AddOrReplace<BaseServer>(replacement);
    EXPECT_EQ(ContainerManager::Get<BaseServer>(), replacement);
    // Replacing only swaps the stored pointer; disposing the old object is left to the caller.
    EXPECT_TRUE(disposed.empty());
    ContainerManager::Remove<IService>();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ContainerTest, GetWithDefaultWarnsAndDoesNotRegister) {
    auto fallback = std::make_shared<BaseServer>("fallback");
    // The fallback is returned with a warning rather than an error, and the container stays
    // unchanged, so a later Get would miss again.
    EXPECT_EQ(ContainerManager::Get<BaseServer>(fallback), fallback);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "isn't exist in the container."), 1);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_FALSE(ContainerManager::Contains<BaseServer>());
}

TEST_F(ContainerTest, ClearDisposesEachOnceInRegistrationOrderAndEmpties) {
    ContainerManager::Clear();
    EXPECT_TRUE(disposed.empty());
    ContainerManager::Add<BaseServer>(std::make_shared<BaseServer>("server"));
    ContainerManager::Add<IService>(std::make_shared<OtherService>());
    ContainerManager::Clear();
    // OtherService removes its own key from inside Dispose. Clear must survive that change while
    // it works through the items, and still dispose each item exactly once.
    EXPECT_EQ(disposed, (std::vector<std::string>{"server", "other"}));
    EXPECT_FALSE(ContainerManager::Contains<BaseServer>());
    EXPECT_FALSE(ContainerManager::Contains<IService>());
}

}  // namespace
