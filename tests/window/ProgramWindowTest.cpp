// The real program in a window on a virtual display. Its own program of tests, run with no other
// test beside it: what it checks is what a player sees while start-up waits on the server.
#include "tests/support/ProgramProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"
#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

using testsupport::ProgramProcess;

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

TEST(Program, InAWindowTheOverlayShowsWhileTheSignInWaits) {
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

    // The screen while the sign-in hangs: the overlay's frame, whole (a picture read while the
    // frame is being put on screen may hold only part of it). Without the early frame nothing
    // showed until the sign-in's 10 s time-out; a Release build shows it in well under a second,
    // a sanitizer build on a busy machine takes longer, so the bound here only tells the two apart.
    auto whole = [](const engine::SurfaceRenderTarget& picture) {
        auto corner = picture.PixelAt(20, 20);
        return TitlePixels(picture) > 200 && corner.r + corner.g + corner.b > 30;
    };
    std::unique_ptr<engine::SurfaceRenderTarget> shot;
    while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(3000)) {
        shot = display.Capture();
        if (shot && whole(*shot)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto shownAfter = std::chrono::steady_clock::now() - started;
    ASSERT_NE(shot, nullptr);
    shot->SavePng(std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots" / "program-window-signing-in.png");
    std::cout << "overlay on screen after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(shownAfter).count() << " ms\n";
    EXPECT_TRUE(whole(*shot)) << "the overlay is not on screen "
                              << std::chrono::duration_cast<std::chrono::milliseconds>(shownAfter).count()
                              << " ms after start\n" << program.Log();
    // What the overlay waits on: the guest sign-in, asked for and never answered.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (accounts->Count(testserver::AccountService::GUEST_PATH) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(accounts->Count(testserver::AccountService::GUEST_PATH), 1) << program.Log();
}

}  // namespace
