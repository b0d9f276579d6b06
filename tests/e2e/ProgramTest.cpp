#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ProgramProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::ProgramProcess;

TEST(Program, HeadlessAgainstTheTestServerSignsInAndReachesTheMainMenu) {
    testsupport::TempFolder folder;
    testserver::TestServer server;
    server.Start();
    auto accounts = testserver::AccountService::Install(server);
    ProgramProcess program({"--headless", "--seconds", "30", "--server", server.TlsAddress(), "--admin-server",
                            "127.0.0.1:" + std::to_string(server.AdminPort()), "--ca-file", server.CaFile(),
                            "--data-dir", (folder.Path() / "data").string()},
                           folder.Path() / "client.log");
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(program.WaitForLine("Scene loaded: MainMenu", std::chrono::seconds(25))) << program.Log();
    // The menu's first update asks for the balance.
    ASSERT_TRUE(server.WaitFor("in", "balanceRequest")) << program.Log();

    std::vector<std::string> story;
    for (const auto& e : server.Record()) {
        if (e.kind == "http") story.push_back(e.method + " " + e.path);
        if (e.kind == "in" && e.action != "ping") story.push_back(e.text);
    }
    EXPECT_EQ(story, (std::vector<std::string>{"POST /api/auth/guest", R"({"action":"purchasesRequest","data":""})",
                                               R"({"action":"settingsRequest","data":""})",
                                               "GET /api/admin/localization",
                                               R"({"action":"balanceRequest","data":""})"}));
    EXPECT_EQ(program.Log().find("[error]"), std::string::npos) << program.Log();
    EXPECT_EQ(accounts->Count(testserver::AccountService::GUEST_PATH), 1);
}

TEST(Program, StopsByItselfAfterItsFrameCount) {
    testsupport::TempFolder folder;
    ProgramProcess program({"--headless", "--frames", "30", "--data-dir", (folder.Path() / "data").string(), "--server",
                            "127.0.0.1:1"},
                           folder.Path() / "client.log");
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.Wait(std::chrono::seconds(20)), 0) << program.Log();
}

}  // namespace
