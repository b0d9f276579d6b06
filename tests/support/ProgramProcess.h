/*
 * Launches the program under test with given arguments and environment, then follows it from
 * outside through its log file and process id. The constructor spawns it and sets `started`;
 * WaitForLine polls the log and Wait polls for the exit. `exited` records that the process has
 * been reaped, which tells the destructor whether there is still something to kill.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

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
        // posix_spawn takes null-terminated arrays of char pointers. These point into the strings
        // of `argv`, which must stay unchanged until the spawn.
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2, standard error, becomes the log and is emptied first; standard output is
        // discarded.
        posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> env = environment;
        for (char** e = environ; *e; ++e) {
            std::string entry(*e);
            std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            // The "=" belongs to the prefix, so a given "PATHS=x" does not replace an inherited
            // "PATH=y".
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
            // SIGKILL cannot be caught, so the blocking wait ends, and it leaves no zombie. Once
            // Wait has reaped the process this is skipped, since the id may be reused.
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
            // The whole file is read again each round, so text logged before the call counts too.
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
            // WNOHANG returns 0 while the process still runs.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                // Death by a signal gives -1, as a timeout does, but sets `exited`.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    pid_t Pid() const { return pid; }

    bool started = false;

private:
    std::filesystem::path logFile;
    pid_t pid = 0;
    bool exited = false;
};

}  // namespace testsupport
