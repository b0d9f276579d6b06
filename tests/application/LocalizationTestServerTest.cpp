/*
 * Plays the start-up localization download against the project's test game server instead of a
 * canned reply. The fixture starts the server, points the state at its admin port, and RunState
 * performs one complete start-up. The data folder lasts for the whole test, so a table cached by
 * one run is there for the next, while the manager is dropped between runs. Tests change what the
 * server serves and compare the registered text, the cache file and the server's own record of
 * requests.
 */
#include "application/localization/LoadLocalizationsState.h"
#include "application/localization/LocalizationManager.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "foundation/container/ContainerManager.h"
#include "platform/files/Files.h"
#include "platform/net/HttpClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/LocalizationTexts.h"
#include "tools/testserver/src/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

using Container::ContainerManager;
using Tessary::Localization::LoadLocalizationsState;
using Tessary::Localization::LocalizationManager;
using namespace std::chrono_literals;

// The start-up texts state against the test game server's admin port.
class LocalizationTestServerTest : public ::testing::Test {
protected:
    LocalizationTestServerTest() {
        engine::ProcessState::Reset();
        engine::MainThread::Bind();
        // Started before the next line asks for the host and admin port, which go into the
        // address.
        server.Start();
        LoadLocalizationsState::SetAdminServer("http://" + server.Host() + ":" + std::to_string(server.AdminPort()));
    }
    ~LocalizationTestServerTest() override {
        // The state is destroyed before its server stops and before the main thread binding is
        // reset.
        state.reset();
        server.Stop();
        ContainerManager::Clear();
        engine::MainThread::Reset();
        engine::ProcessState::Reset();
    }

    // One start-up run of the state: enters it and runs the main thread until it completes.
    void RunState() {
        // Removes the previous run's manager, so the text read afterwards can only come from this
        // run; the cache file is left alone on purpose.
        ContainerManager::Remove<LocalizationManager>();
        state = std::make_unique<LoadLocalizationsState>();
        int completions = 0;
        // Declared after the counter it captures by reference, so it is destroyed first and the
        // handler cannot outlive the counter.
        engine::ScopedConnection done = state->StateComplete.Add([&] { ++completions; });
        state->OnEnterState();
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (completions == 0 && std::chrono::steady_clock::now() < deadline) {
            engine::MainThread::Drain();
            if (completions == 0) std::this_thread::sleep_for(2ms);
        }
        ASSERT_EQ(completions, 1);
        ASSERT_NE(LocalizationManager::Registered(), nullptr);
    }

    // Needs a registered manager, since the pointer is used unchecked; RunState asserts that there
    // is one.
    std::string Yes() { return LocalizationManager::Registered()->GetTranslate("ID_YES").value_or("<none>"); }

    // Counts from the server's side, which shows downloads the client gave up on as well.
    int LocalizationRequests() const {
        int count = 0;
        for (const auto& entry : server.Record())
            if (entry.kind == "http" && entry.channel == "admin" && entry.path == "/api/admin/localization") ++count;
        return count;
    }

    testsupport::TempDataFolder data;
    testsupport::LogCapture log;
    testserver::TestServer server;
    std::shared_ptr<testserver::LocalizationTexts> texts;
    std::unique_ptr<LoadLocalizationsState> state;
};

TEST_F(LocalizationTestServerTest, EveryServerServesTheBuiltInTableFromTheStart) {
    RunState();
    EXPECT_EQ(Yes(), "Yes");
    EXPECT_EQ(platform::Files::ReadAllText(LoadLocalizationsState::LocalLocalizationPath()),
              testserver::LocalizationTexts::DefaultCsv());
    EXPECT_EQ(LocalizationRequests(), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LocalizationTestServerTest, AFailingDownloadUsesTheCacheThenTheBuiltInTable) {
    // Takes over the route the server already serves, so Set can change the table, the status and
    // whether an answer is sent at all.
    texts = testserver::LocalizationTexts::Install(server);
    texts->Set({"id,en\nID_YES,Served\n", 200, false});
    RunState();
    EXPECT_EQ(Yes(), "Served");

    // The next start-ups: the server fails, then never answers; the cache of the first run serves.
    texts->Set({"id,en\nID_YES,Never used\n", 503, false});
    RunState();
    EXPECT_EQ(Yes(), "Served");

    platform::HttpSettings quick;
    // Cuts the unanswered request off after half a second, well inside the 20 s that RunState
    // waits. The setting also holds for the run after it.
    quick.totalTimeout = 500ms;
    platform::HttpClient::SetSettings(quick);
    texts->Set({"id,en\nID_YES,Never used\n", 200, true});
    RunState();
    EXPECT_EQ(Yes(), "Served");

    // Without a cache the built-in table serves.
    std::filesystem::remove(LoadLocalizationsState::LocalLocalizationPath());
    texts->Set({"", 500, false});
    RunState();
    EXPECT_EQ(Yes(), "Yes");

    // Four runs give four requests, so a failure is not retried within a run. Three of them warn:
    // the 503, the timeout and the 500.
    EXPECT_EQ(LocalizationRequests(), 4);  // the server records a request when it routes it
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Error on localization request: "), 3);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LocalizationTestServerTest, TheAdminPortChangesTheServedTable) {
    // The body is a raw string, so \n reaches the server as a JSON escape and becomes a line break
    // only when the JSON is parsed.
    auto changed = platform::HttpClient::PostJson(
        "http://" + server.Host() + ":" + std::to_string(server.AdminPort()) + "/admin/localization",
        R"({"csv":"id,en,ru\nID_YES,Over the wire,Da\n"})");
    ASSERT_EQ(changed.status, 200) << changed.error << changed.body;
    RunState();
    EXPECT_EQ(Yes(), "Over the wire");
}

}  // namespace
