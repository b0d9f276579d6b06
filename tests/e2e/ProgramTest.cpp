#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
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
    ProgramProcess(const std::vector<std::string>& args, const std::filesystem::path& logFile) : logFile(logFile) {
        std::vector<std::string> argv{std::string(DOMINOES_BINARY_DIR) + "/app/dominoes"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        started = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0;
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

TEST(Program, StopsByItselfAfterItsFrameCount) {
    testsupport::TempFolder folder;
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
    ASSERT_EQ(program.Wait(std::chrono::seconds(20)), 0) << program.Log();
    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no dump";
    nlohmann::json tree = nlohmann::json::parse(in);
    EXPECT_EQ(tree["frame"], 5);
    EXPECT_EQ(tree["screen"], nlohmann::json::array({1920, 1080}));
    ASSERT_EQ(tree["scenes"].size(), 2u);
    EXPECT_EQ(tree["scenes"][0]["name"], "ApplicationInstaller");
    std::vector<std::string> roots;
    for (const auto& root : tree["scenes"][0]["roots"]) {
        roots.push_back(root["name"]);
        if (root["name"] == "ApplicationLauncher") {
            EXPECT_EQ(root["components"], nlohmann::json::array({"ApplicationLauncher"}));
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
    int overlays = 0;
    for (const auto& child : kept[0]["children"])
        if (child["name"] == "SceneLoadingView") {
            ++overlays;
            EXPECT_EQ(child["size"], nlohmann::json::array({1920, 1080}));
            EXPECT_EQ(child["corners"][2], nlohmann::json::array({1920, 1080}));
            EXPECT_TRUE(child["active"].is_boolean());
        }
    EXPECT_EQ(overlays, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "scene.json.tmp")) << "written whole, then renamed";
}

}  // namespace
