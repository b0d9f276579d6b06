/*
 * Starts the real program as a separate process and checks from outside which developer tools its
 * command-line flags switch on. A test waits for a known log line first, then reads the log and
 * the kernel's socket tables, so that the process has got far enough for a missing line or socket
 * to mean something. Without the flags nothing may listen; with them one loopback port greets a
 * client and start-up waits.
 */
#include "tests/support/ProgramProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <set>

namespace {

using namespace std::chrono_literals;
using testsupport::ProgramProcess;

// The "address:port" of every listening TCP socket the process `pid` holds: its socket
// descriptors matched against the kernel's tables by inode.
std::set<std::string> ListeningSockets(pid_t pid) {
    std::set<std::string> inodes;
    std::error_code ec;
    auto fds = std::filesystem::path("/proc") / std::to_string(pid) / "fd";
    // With the error code, a folder or link that can't be opened gives an empty result and no
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(fds, ec)) {
        auto target = std::filesystem::read_symlink(entry.path(), ec).string();
        // A link reads like socket:[12345], 14 characters long. Skipping the first 8 and taking 14
        // - 9 = 5 leaves the inode 12345.
        if (target.starts_with("socket:[")) inodes.insert(target.substr(8, target.size() - 9));
    }
    std::set<std::string> listening;
    for (const char* table : {"net/tcp", "net/tcp6"}) {
        // This table covers the process's whole network namespace, other processes included, hence
        // the filter by inode.
        std::ifstream in(std::filesystem::path("/proc") / std::to_string(pid) / table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            // The inode is the tenth column; the queue and timer pairs contain no spaces and so
            // count as one field each.
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            if (state != "0A" || !inodes.count(inode)) continue;
            auto colon = local.rfind(':');
            int port = std::stoi(local.substr(colon + 1), nullptr, 16);
            std::string hex = local.substr(0, colon);
            std::string address = hex;
            if (hex.size() == 8) {
                in_addr a{static_cast<in_addr_t>(std::stoul(hex, nullptr, 16))};
                address = inet_ntoa(a);
            }
            listening.insert(address + ":" + std::to_string(port));
        }
    }
    return listening;
}

// Connects to 127.0.0.1:port and reads what arrives within a second.
std::string FirstWords(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string text;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        pollfd p{fd, POLLIN, 0};
        char buffer[512];
        // The poll waits up to 5000 ms, and a single read takes what is there. A failed
        // connection, a time-out or a close gives an empty string.
        if (::poll(&p, 1, 5000) > 0) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) text.assign(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return text;
}

TEST(DeveloperToolsProgram, WithoutTheFlagsNothingListensAndStartUpRuns) {
    testsupport::TempFolder folder;
    ProgramProcess program({"--headless", "--seconds", "20", "--data-dir", (folder.Path() / "data").string(),
                            "--server", "127.0.0.1:1"},
                           folder.Path() / "client.log");
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(program.WaitForLine("Scene loaded: ApplicationInstaller", 15s)) << program.Log();
    // The extra wait gives a listener that opens late the time to show up.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(ListeningSockets(program.Pid()).empty());
    EXPECT_EQ(program.Log().find("DebugServer"), std::string::npos);
    EXPECT_EQ(program.Log().find("TCP test server"), std::string::npos);
}

TEST(DeveloperToolsProgram, TheFlagsStartThePickerAndTheTcpTestServerOnLoopbackOnly) {
    testsupport::TempFolder folder;
    // Port 0 leaves the choice to the kernel, so the real port is taken from the log line below.
    ProgramProcess program({"--headless", "--seconds", "20", "--data-dir", (folder.Path() / "data").string(),
                            "--dev-server-picker", "--dev-debug-text", "--dev-tcp-server", "0"},
                           folder.Path() / "client.log");
    ASSERT_TRUE(program.started);
    ASSERT_TRUE(program.WaitForLine("Server is listening on 127.0.0.1:", 15s)) << program.Log();
    std::smatch match;
    // A named copy is needed because the match keeps iterators into the text it searched.
    std::string log = program.Log();
    ASSERT_TRUE(std::regex_search(log, match, std::regex(R"(Server is listening on 127\.0\.0\.1:(\d+))")));
    int port = std::stoi(match[1]);
    EXPECT_EQ(ListeningSockets(program.Pid()), std::set<std::string>{"127.0.0.1:" + std::to_string(port)});
    EXPECT_EQ(FirstWords(port), R"({"SenderData":{"ID":1,"Name":"User1"},"Data":"Client Connected"})");
    ASSERT_TRUE(program.WaitForLine("Scene loaded: DebugServer", 10s)) << program.Log();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(program.Log().find("Scene loaded: ApplicationInstaller"), std::string::npos)
        << "start-up waits for the picker";
    EXPECT_EQ(program.Log().find("[error]"), std::string::npos) << program.Log();
}

}  // namespace
