/*
 * Runs the client as a process of its own and judges it from outside, by its log, its exit code,
 * the requests a test server records and the scene file it writes. Each test has its own temporary
 * folder for data and log, so no saved state passes between them. The first test needs a live
 * server, set up in full before the program starts; the other two start none and limit the run by
 * a frame count. Whether the process started is asserted before anything else is read from it.
 */
#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ProgramProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::ProgramProcess;

TEST(Program, HeadlessAgainstTheTestServerSignsInAndReachesTheMainMenu) {
    // Locals are destroyed in reverse order, so the process object goes before the server and the
    // folder it uses.
    testsupport::TempFolder folder;
    testserver::TestServer server;
    server.Start();
    auto accounts = testserver::AccountService::Install(server);
    ProgramProcess program({"--headless", "--seconds", "30", "--server", server.TlsAddress(), "--admin-server",
                            "127.0.0.1:" + std::to_string(server.AdminPort()), "--ca-file", server.CaFile(),
                            "--data-dir", (folder.Path() / "data").string()},
                           folder.Path() / "client.log");
    ASSERT_TRUE(program.started);
    // The 25 s limit lies inside the program's 30 s run, because the wait for the balance requests
    // below needs it still running.
    ASSERT_TRUE(program.WaitForLine("Scene loaded: MainMenu", std::chrono::seconds(25))) << program.Log();
    // The menu starts the support chat; its coins label, when made, and its first update each ask
    // for the balance.
    ASSERT_TRUE(server.WaitForRecord([](const std::vector<testserver::RecordEntry>& record) {
        return std::count_if(record.begin(), record.end(), [](const auto& e) {
                   return e.kind == "in" && e.action == "balanceRequest";
               }) >= 2;
    })) << program.Log();

    // HTTP requests and socket messages go into one list, so their order relative to each other is
    // checked too. Pings are left out because their number depends on timing.
    std::vector<std::string> story;
    for (const auto& e : server.Record()) {
        if (e.kind == "http") story.push_back(e.method + " " + e.path);
        if (e.kind == "in" && e.action != "ping") story.push_back(e.text);
    }
    EXPECT_EQ(story, (std::vector<std::string>{"POST /api/auth/guest", R"({"action":"purchasesRequest","data":""})",
                                               R"({"action":"settingsRequest","data":""})",
                                               "GET /api/admin/localization",
                                               R"({"action":"supportChatUpdate","data":"1000"})",
                                               R"({"action":"balanceRequest","data":""})",
                                               R"({"action":"balanceRequest","data":""})"}));
    EXPECT_EQ(program.Log().find("[error]"), std::string::npos) << program.Log();
    EXPECT_EQ(accounts->Count(testserver::AccountService::GUEST_PATH), 1);
}

TEST(Program, StopsByItselfAfterItsFrameCount) {
    testsupport::TempFolder folder;
    // No server is started for this test, so the program must reach its frame count and exit with
    // 0 without a sign-in.
    ProgramProcess program({"--headless", "--frames", "30", "--data-dir", (folder.Path() / "data").string(), "--server",
                            "127.0.0.1:1"},
                           folder.Path() / "client.log");
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.Wait(std::chrono::seconds(20)), 0) << program.Log();
}

// The program writes its scene tree when it stops; a tool outside the process reads it.
TEST(Program, DumpsTheStartUpSceneTreeWhenItStops) {
    testsupport::TempFolder folder;
    auto dump = folder.Path() / "scene.json";
    ProgramProcess program({"--headless", "--frames", "5", "--data-dir", (folder.Path() / "data").string(), "--server",
                            "127.0.0.1:1", "--dump-scene", dump.string()},
                           folder.Path() / "client.log");
    ASSERT_TRUE(program.started);
    // The dump is written as the program stops, so the file may be read only after the exit.
    ASSERT_EQ(program.Wait(std::chrono::seconds(20)), 0) << program.Log();
    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no dump";
    nlohmann::json tree = nlohmann::json::parse(in);
    EXPECT_EQ(tree["frame"], 5);
    EXPECT_EQ(tree["screen"], nlohmann::json::array({1920, 1080}));
    ASSERT_EQ(tree["scenes"].size(), 2u);
    EXPECT_EQ(tree["scenes"][0]["name"], "ApplicationInstaller");
    // The names are collected so that the search after the loop fails when the launcher is
    // missing; the checks inside the loop would then simply not run.
    std::vector<std::string> roots;
    for (const auto& root : tree["scenes"][0]["roots"]) {
        roots.push_back(root["name"]);
        if (root["name"] == "ApplicationLauncher") {
            EXPECT_EQ(root["components"], nlohmann::json::array({"ApplicationLauncher"}));
            // A property the object does not have is left out of the dump, not written as null.
            for (const char* absent : {"text", "sprite", "color"}) EXPECT_FALSE(root.contains(absent)) << absent;
        }
    }
    EXPECT_NE(std::find(roots.begin(), roots.end(), "ApplicationLauncher"), roots.end());
    // The screens kept across scenes, the loading overlay among them, covering the screen.
    const auto& kept = tree["scenes"][1]["roots"];
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept[0]["name"], "SceneLoadingHolder");
    EXPECT_NE(std::find(kept[0]["components"].begin(), kept[0]["components"].end(), "Canvas"),
              kept[0]["components"].end());
    // Counted for the same reason: with no overlay among the children, the checks in the loop
    // would pass unseen.
    int overlays = 0;
    for (const auto& child : kept[0]["children"])
        if (child["name"] == "SceneLoadingView") {
            ++overlays;
            EXPECT_EQ(child["size"], nlohmann::json::array({1920, 1080}));
            // The size alone would also fit an overlay that is shifted; the corner at (1920, 1080)
            // fixes its place on the screen.
            EXPECT_EQ(child["corners"][2], nlohmann::json::array({1920, 1080}));
            // Only the type is checked, so the overlay may be shown or hidden at the fifth frame.
            EXPECT_TRUE(child["active"].is_boolean());
        }
    EXPECT_EQ(overlays, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "scene.json.tmp")) << "written whole, then renamed";
}

}  // namespace
