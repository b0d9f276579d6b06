#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Runs the real program as its own process, its log going to a file.
class ProgramProcess {
public:
    // `environment` entries ("NAME=value") replace or add to the test's own.
    ProgramProcess(const std::vector<std::string>& args, const std::filesystem::path& logFile,
                   const std::vector<std::string>& environment = {})
        : logFile(logFile) {
        std::vector<std::string> argv{std::string(DOMINOES_BINARY_DIR) + "/app/dominoes"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> env = environment;
        for (char** e = environ; *e; ++e) {
            std::string entry(*e);
            std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const auto& given : environment) replaced = replaced || given.rfind(name + "=", 0) == 0;
            if (!replaced) env.push_back(entry);
        }
        std::vector<char*> rawEnv;
        for (auto& e : env) rawEnv.push_back(e.data());
        rawEnv.push_back(nullptr);
        started = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), rawEnv.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ProgramProcess() {
        if (started && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    std::string Log() const {
        std::ifstream in(logFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Waits until the log holds `line`; false after `timeout`.
    bool WaitForLine(const std::string& line, std::chrono::seconds timeout) const {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (Log().find(line) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Waits for the process to end by itself; its exit code, or -1.
    int Wait(std::chrono::seconds timeout) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    bool started = false;

private:
    std::filesystem::path logFile;
    pid_t pid = 0;
    bool exited = false;
};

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
