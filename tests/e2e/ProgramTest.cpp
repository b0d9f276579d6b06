#include "tests/e2e/ProgramProcess.h"
#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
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

    std::vector<std::string> story;
    for (const auto& e : server.Record()) {
        if (e.kind == "http") story.push_back(e.method + " " + e.path);
        if (e.kind == "in" && e.action != "ping") story.push_back(e.text);
    }
    EXPECT_EQ(story, (std::vector<std::string>{"POST /api/auth/guest", R"({"action":"purchasesRequest","data":""})",
                                               R"({"action":"settingsRequest","data":""})",
                                               "GET /api/admin/localization"}));
    EXPECT_EQ(program.Log().find("[error]"), std::string::npos) << program.Log();
    EXPECT_EQ(accounts->Count(testserver::AccountService::GUEST_PATH), 1);
}

// How much of the loading overlay's title colour the picture holds: the overlay's name in big
// letters is the only thing in that colour.
int TitlePixels(const engine::SurfaceRenderTarget& shot) {
    int count = 0;
    for (int y = 0; y < shot.PixelSize().y; y += 2)
        for (int x = 0; x < shot.PixelSize().x; x += 2) {
            auto p = shot.PixelAt(x, y);
            count += std::abs(p.r - 248) + std::abs(p.g - 240) + std::abs(p.b - 214) < 30;
        }
    return count;
}

TEST(Program, InAWindowTheOverlayShowsWithinASecondWhileTheSignInWaits) {
    testsupport::VirtualDisplay display(1280, 720);
    if (!display.Ok()) GTEST_SKIP() << "no Xvfb";
    testserver::TestServer server;
    server.Start();
    auto accounts = testserver::AccountService::Install(server);
    testserver::AccountFault silent;
    silent.neverAnswer = true;
    silent.times = -1;
    accounts->SetFault(testserver::AccountService::GUEST_PATH, silent);
    testsupport::TempFolder folder;
    auto started = std::chrono::steady_clock::now();
    ProgramProcess program({"--server", server.TlsAddress(), "--ca-file", server.CaFile(), "--seconds", "20",
                            "--data-dir", (folder.Path() / "data").string()},
                           folder.Path() / "client.log", {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11"});
    ASSERT_TRUE(program.started);

    // When the overlay first shows, for the message; the check is on the screen one second in.
    long long firstSeenMs = -1;
    while (firstSeenMs < 0 && std::chrono::steady_clock::now() - started < std::chrono::milliseconds(950)) {
        auto early = display.Capture();
        if (early && TitlePixels(*early) > 200)
            firstSeenMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_until(started + std::chrono::milliseconds(950));
    auto shot = display.Capture();
    int title = shot ? TitlePixels(*shot) : 0;
    auto shownAfter = std::chrono::steady_clock::now() - started;
    ASSERT_NE(shot, nullptr);
    shot->SavePng(std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots" / "program-window-signing-in.png");
    auto corner = shot->PixelAt(20, 20);
    EXPECT_GT(corner.r + corner.g + corner.b, 30) << "the whole window is drawn, not a black screen";
    EXPECT_GT(title, 200) << "the overlay is not on screen "
                          << std::chrono::duration_cast<std::chrono::milliseconds>(shownAfter).count()
                          << " ms after start (first seen after " << firstSeenMs << " ms)\n" << program.Log();
    // What the overlay waits on: the guest sign-in, asked for and never answered.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (accounts->Count(testserver::AccountService::GUEST_PATH) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
