/*
 * Checks a typed key-value file store within one process and across several. A static initializer
 * runs before main and looks for two environment variables; when both are set, the process acts as
 * a helper that writes, checks or keeps writing values in the given folder, then exits without
 * running a test. Tests start such helpers from their own executable and learn the outcome from
 * the exit status or the numbers printed through a pipe. The fixture supplies a temporary folder
 * and a log capture.
 */
#include "platform/storage/KeyValueStore.h"

#include "engine/core/ProcessState.h"
#include "platform/files/DataFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; Helper copies the list to build its child's
// environment.
extern char** environ;

namespace {

using platform::KeyValueStore;

// The values one process writes and the other checks.
void WriteKnownValues(KeyValueStore& store) {
    store.SetString("name", "Ærøskøbing \"quoted\"");
    // The smallest 32-bit integer, spelled as a subtraction because 2147483648 on its own does not
    // fit in an int.
    store.SetInt("count", -2147483647 - 1);
    // 0.75 is exact in binary, so the reader can compare it with ==.
    store.SetFloat("volume", 0.75f);
    store.SetString("empty", "");
}

bool HasKnownValues(KeyValueStore& store) {
    // The empty text needs both Has and a non-empty default: a lost key would otherwise look the
    // same as a stored "".
    return store.GetString("name", "") == "Ærøskøbing \"quoted\"" && store.GetInt("count", 0) == -2147483647 - 1 &&
           store.GetFloat("volume", 0) == 0.75f && store.Has("empty") && store.GetString("empty", "x").empty();
}

// The test program started again as a helper: DOMINOES_KV_HELPER says what to do in which folder.
// It runs before main, so it never reaches the test runner.
const bool helperRan = [] {
    const char* mode = std::getenv("DOMINOES_KV_HELPER");
    const char* folder = std::getenv("DOMINOES_KV_FOLDER");
    // In a normal test run this returns and main follows; with both variables set, control ends at
    // the _Exit below.
    if (mode == nullptr || folder == nullptr) return false;
    std::string what = mode;
    // Stays 2 for an unknown mode, apart from 0 for success and 1 for values that differ.
    int status = 2;
    {
        // The inner block destroys the store before _Exit, which runs no destructors.
        KeyValueStore store(KeyValueStore::FileIn(folder));
        if (what == "write") {
            WriteKnownValues(store);
            status = 0;
        } else if (what == "check") {
            status = HasKnownValues(store) ? 0 : 1;
        } else if (what == "churn") {
            // Writes until killed, reporting each committed write on stdout; bounded all the same.
            for (int i = 0; i < 1000000; ++i) {
                // Both values are written before their number is printed, so a printed i vouches
                // for "int" and "text" alike.
                store.SetInt("int" + std::to_string(i), i);
                // Lengths run from 0 to 299 and start over: i = 299 gives 299 characters, i = 300
                // an empty text.
                store.SetString("text" + std::to_string(i), std::string(static_cast<std::size_t>(i % 300), 'x'));
                std::printf("%d\n", i);
                // Output to a pipe is buffered in blocks; without the flush, numbers would be held
                // back and lost when the process is killed.
                std::fflush(stdout);
            }
            status = 0;
        }
    }
    std::_Exit(status);
}();

// A helper process: this test program, re-run with the helper variables set.
class Helper {
public:
    Helper(const std::string& mode, const std::filesystem::path& folder) {
        int fds[2];
        // On failure pid and out keep their -1, so Started() is false and the destructor has
        // nothing to release.
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Makes the write end of the pipe the child's stdout, which is where "churn" prints its
        // numbers.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        env.push_back("DOMINOES_KV_HELPER=" + mode);
        env.push_back("DOMINOES_KV_FOLDER=" + folder.string());
        std::vector<char*> envp;
        // Filled only once env is complete: envp points into its strings, and a growing vector
        // could move them.
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        // On Linux this link leads to the running executable, so the helper is the same build as
        // the test.
        std::string program = "/proc/self/exe";
        char* argv[] = {program.data(), nullptr};
        // After a failed spawn the value of pid is unspecified, so it is set back to -1.
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent's write end is closed by now, so reading reaches end of file once the child
        // is gone.
        out = fds[0];
    }
    ~Helper() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            // Reaps the killed child so that no zombie stays behind; after an earlier successful
            // Wait() pid is -1 and this is skipped.
            Wait();
        }
        if (out >= 0) ::close(out);
    }

    bool Started() const { return pid > 0; }

    // The exit status, or -1 when it did not exit normally.
    int Wait() {
        int status = 0;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
        // The process id may be reused once reaped, so it is forgotten here; a second Wait()
        // returns -1.
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Call only between a successful start and Wait(), since kill reads a pid of -1 as every
    // process it may signal.
    void Kill() { ::kill(pid, SIGKILL); }

    // Reads output lines until one holds a number of at least `target`, or the time is up.
    // Returns the highest number read.
    int ReadUntil(int target, std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (last < target && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out, POLLIN, 0};
            // Waits at most 100 ms at a time, so the deadline is looked at again even when the
            // helper is silent.
            if (::poll(&p, 1, 100) <= 0) continue;
            char chunk[4096];
            ssize_t n = ::read(out, chunk, sizeof chunk);
            // End of file or a read error: the helper will send no more.
            if (n <= 0) break;
            pending.append(chunk, static_cast<std::size_t>(n));
            // A chunk may end inside a line: "12\n1" sets last to 12 and keeps "1", and a
            // following "3\n" completes 13. The latest number is also the highest because the
            // helper counts upwards.
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
                last = std::stoi(pending.substr(0, end));
        }
        return last;
    }

private:
    pid_t pid = -1;
    int out = -1;
    std::string pending;
    int last = -1;
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
    testsupport::LogCapture log;
    std::filesystem::path File() const { return KeyValueStore::FileIn(folder.Path()); }
};

TEST_F(KeyValueStoreTest, TextValuesComeBackExactly) {
    // The explicit length of 10 keeps the text after the nul; without it the string would end at
    // "nul".
    const std::vector<std::string> texts = {"", "plain", "Ελληνικά 🎲", std::string("nul\0inside", 10),
                                            std::string(100000, 'z'), "'); DROP TABLE entries; --"};
    KeyValueStore store(File());
    ASSERT_TRUE(store.IsOpen());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        store.SetString("key" + std::to_string(i), texts[i]);
        EXPECT_EQ(store.GetString("key" + std::to_string(i), "default"), texts[i]) << i;
    }
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(KeyValueStoreTest, NumbersComeBackExactly) {
    KeyValueStore store(File());
    for (std::int32_t value : {0, 1, -1, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        store.SetInt("int", value);
        EXPECT_EQ(store.GetInt("int", 42), value);
    }
    // Includes the largest finite float, and 1e-45f, which rounds to the smallest positive one.
    for (float value : {0.0f, -0.0f, 0.1f, 3.4028235e38f, 1e-45f, -7.5f, std::numeric_limits<float>::infinity()}) {
        store.SetFloat("float", value);
        float back = store.GetFloat("float", 42);
        EXPECT_EQ(back, value);
        // -0.0f == 0.0f holds, so only the sign bit shows whether negative zero survived.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
    store.SetFloat("float", std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal even to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(store.GetFloat("float", 42)));
}

TEST_F(KeyValueStoreTest, AbsentKeysAndOtherTypesGiveTheDefault) {
    KeyValueStore store(File());
    EXPECT_FALSE(store.Has("missing"));
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);

    store.SetString("text", "12");
    // Text that looks like a number is not converted: "12" read as an int gives the default 7.
    EXPECT_EQ(store.GetInt("text", 7), 7);
    EXPECT_EQ(store.GetFloat("text", 2.5f), 2.5f);
    store.SetInt("number", 12);
    EXPECT_EQ(store.GetString("number", "fallback"), "fallback");
    EXPECT_EQ(store.GetFloat("number", 2.5f), 2.5f);

    // A write of another type replaces the value and its type.
    store.SetFloat("text", 1.5f);
    EXPECT_EQ(store.GetString("text", "fallback"), "fallback");
    EXPECT_EQ(store.GetFloat("text", 0), 1.5f);
}

TEST_F(KeyValueStoreTest, DeleteAndDeleteAll) {
    KeyValueStore store(File());
    store.SetString("a", "1");
    store.SetInt("b", 2);
    store.SetFloat("c", 3);
    store.Delete("a");
    store.Delete("never there");
    EXPECT_FALSE(store.Has("a"));
    EXPECT_TRUE(store.Has("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.Has("b"));
    EXPECT_FALSE(store.Has("c"));
    store.SetInt("b", 5);
    EXPECT_EQ(store.GetInt("b", 0), 5);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(KeyValueStoreTest, AStoreThatCannotOpenLogsAndGivesDefaults) {
    // The store's folder would have to be inside a regular file.
    std::ofstream(folder.Path() / "platform") << "not a folder";
    KeyValueStore store(File());
    EXPECT_FALSE(store.IsOpen());
    // Counted before the calls below, so it covers the failed opening alone.
    EXPECT_EQ(log.Errors(), 1);
    store.SetInt("a", 1);
    store.Delete("a");
    store.DeleteAll();
    EXPECT_FALSE(store.Has("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    EXPECT_EQ(store.GetString("a", "d"), "d");
}

TEST_F(KeyValueStoreTest, ADamagedFileIsSetAsideAndAnEmptyStoreStarts) {
    std::filesystem::create_directories(File().parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the store opens it.
    std::ofstream(File()) << std::string(8192, 'G');
    KeyValueStore store(File());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "damaged"), 1);
    auto aside = File();
    // Appends to the file name itself, where /= would add a path component.
    aside += ".damaged";
    EXPECT_TRUE(std::filesystem::exists(aside));
    store.SetString("a", "b");
    EXPECT_EQ(store.GetString("a", ""), "b");
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopeningInAnotherProcess) {
    {
        // The block closes this store before the helper opens the same file.
        KeyValueStore store(File());
        WriteKnownValues(store);
    }
    Helper reader("check", folder.Path());
    ASSERT_TRUE(reader.Started());
    EXPECT_EQ(reader.Wait(), 0);

    // A separate folder, so the values found there can only be the helper's.
    testsupport::TempFolder other;
    Helper writer("write", other.Path());
    ASSERT_TRUE(writer.Started());
    ASSERT_EQ(writer.Wait(), 0);
    KeyValueStore store(KeyValueStore::FileIn(other.Path()));
    EXPECT_TRUE(HasKnownValues(store));
}

TEST_F(KeyValueStoreTest, AWriterKilledMidRunLeavesEveryCommittedValue) {
    Helper writer("churn", folder.Path());
    ASSERT_TRUE(writer.Started());
    int reported = writer.ReadUntil(200, std::chrono::seconds(60));
    writer.Kill();
    // Everything the writer printed had been committed before it printed it.
    reported = std::max(reported, writer.ReadUntil(std::numeric_limits<int>::max(), std::chrono::milliseconds(0)));
    writer.Wait();
    // With nothing reported the loop below would run zero times and prove nothing.
    ASSERT_GE(reported, 200);

    KeyValueStore store(File());
    ASSERT_TRUE(store.IsOpen());
    // Includes the reported number itself; the writer may have got further, which is not checked.
    for (int i = 0; i <= reported; ++i) {
        ASSERT_EQ(store.GetInt("int" + std::to_string(i), -1), i) << i;
        ASSERT_EQ(store.GetString("text" + std::to_string(i), "?"), std::string(static_cast<std::size_t>(i % 300), 'x'))
            << i;
    }
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(KeyValueStoreTest, TheCurrentStoreFollowsTheDataFolder) {
    platform::DataFolder::SetPath(folder.Path());
    KeyValueStore::CloseCurrent();
    KeyValueStore::Current().SetString("where", "data folder");
    EXPECT_EQ(KeyValueStore::Current().File(), File());

    // A fresh process state reopens the same file, as the next run of the program would.
    engine::ProcessState::Reset();
    EXPECT_EQ(KeyValueStore::Current().GetString("where", ""), "data folder");

    testsupport::TempFolder other;
    // The data folder still names the first folder, so the missing key shows that the explicit
    // path wins.
    KeyValueStore::OpenCurrent(other.Path());
    EXPECT_FALSE(KeyValueStore::Current().Has("where"));
    KeyValueStore::CloseCurrent();
    platform::DataFolder::SetPath({});
}

}  // namespace
