// The test server's own surfaces that scripts and later tests rely on: the admin port, the
// record file and the program's start line.
#include "engine/core/ProcessState.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TlsTrust.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/TestServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using testserver::TestServer;

// Each test gets its own started server. Members are destroyed in reverse order, so the temporary
// folder outlives the server whose record and CA files lie in it.
class TestServerTest : public ::testing::Test {
protected:
    // The paths go into config before the server is made from it, and the CA path is read back
    // after Start, so that https requests from HttpClient can verify this server.
    TestServerTest() {
        engine::ProcessState::Reset();
        config.recordFile = (folder.Path() / "record.jsonl").string();
        config.caFile = (folder.Path() / "ca.pem").string();
        server = std::make_unique<TestServer>(config);
        server->Start();
        platform::TlsTrust::SetExtraCaFile(server->CaFile());
    }
    ~TestServerTest() override {
        server->Stop();
        engine::ProcessState::Reset();
    }

    // The admin port speaks plain http, unlike the TLS port. The path is appended straight after
    // the port number, so it must start with a slash.
    std::string Admin(const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(server->AdminPort()) + path;
    }

    testsupport::TempFolder folder;
    testserver::ServerConfig config;
    std::unique_ptr<TestServer> server;
};

TEST_F(TestServerTest, AdminPortIssuesTokensAndSetsKnobs) {
    auto reply = platform::HttpClient::PostJson(Admin("/admin/tokens"), R"({"userId":12})");
    ASSERT_EQ(reply.status, 200) << reply.error;
    auto body = nlohmann::json::parse(reply.body);
    // The token is checked against the running server, not only the reply: it must lead back to
    // user 12, and the tag must equal what TokenTag works out from it.
    EXPECT_EQ(server->TokenUser(body["token"].get<std::string>()), 12);
    EXPECT_EQ(body["tag"], TestServer::TokenTag(body["token"].get<std::string>()));

    reply = platform::HttpClient::PostJson(Admin("/admin/knobs"), R"({"refuseUpgrades":2,"replyDelayMs":5})");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(server->GetKnobs().refuseUpgrades, 2);
    EXPECT_EQ(server->GetKnobs().replyDelayMs, 5);
    // A string where a number belongs is refused with 400, and the knob keeps the 2 set by the
    // request before.
    EXPECT_EQ(platform::HttpClient::PostJson(Admin("/admin/knobs"), R"({"refuseUpgrades":"many"})").status, 400);
    EXPECT_EQ(server->GetKnobs().refuseUpgrades, 2);

    EXPECT_EQ(platform::HttpClient::Get(Admin("/no/such/route")).status, 404);
}

TEST_F(TestServerTest, TheRecordIsServedAndWrittenWithoutTokens) {
    // The search of the record file at the end looks for this exact text.
    std::string token = server->IssueToken(3);
    server->AddRoute("GET", "/hello", [](const testserver::HttpRequest& r) {
        return testserver::HttpResponse::Text("hi " + r.Header("x-name"));
    });
    auto hello = platform::HttpClient::Post(
        "https://127.0.0.1:" + std::to_string(server->TlsPort()) + "/hello", "", {{"X-Name", "ann"}});
    // POST is not routed: only the route's own method answers.
    EXPECT_EQ(hello.status, 404) << hello.error;
    // This request dials the name and the POST above the address, so the certificate has to hold
    // for both. No X-Name is sent here, and the missing header reads as empty: "hi " with nothing
    // after it.
    auto get = platform::HttpClient::Get("https://localhost:" + std::to_string(server->TlsPort()) + "/hello");
    EXPECT_EQ(get.status, 200) << get.error;
    EXPECT_EQ(get.body, "hi ");

    auto record = platform::HttpClient::Get(Admin("/admin/record"));
    ASSERT_EQ(record.status, 200);
    auto entries = nlohmann::json::parse(record.body);
    ASSERT_GE(entries.size(), 2u);
    // The POST was sent first, so entry 0 is its 404 and not the GET's 200.
    EXPECT_EQ(entries[0]["kind"], "http");
    EXPECT_EQ(entries[0]["path"], "/hello");
    EXPECT_EQ(entries[0]["status"], 404);

    // The server is still running here, so entries have to be in the file before Stop.
    std::ifstream file(config.recordFile);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\"path\":\"/hello\""), std::string::npos);
    EXPECT_EQ(text.str().find(token), std::string::npos);
}

// The --max-runtime option makes the program end by itself. Without it the pclose at the end of
// the test, which waits for the child, would block.
TEST(TestServerProgramTest, PrintsItsPortsAndCaOnOneLine) {
    testsupport::TempFolder folder;
    std::string command = std::string(DOMINOES_BINARY_DIR) +
                          "/tools/testserver/dominoes-testserver --max-runtime 0.2 --issue-token 5 --ca-file " +
                          (folder.Path() / "ca.pem").string();
    // With pclose as the deleter the child is also waited for when an ASSERT leaves the test
    // early.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_NE(pipe, nullptr);
    char buffer[4096] = {};
    ASSERT_NE(fgets(buffer, sizeof buffer, pipe.get()), nullptr);
    std::string line(buffer);
    const std::string prefix = "DOMINOES_TESTSERVER ";
    // A search from the back that starts at position 0 can match only there, so this tests for
    // "begins with". What follows the prefix is JSON and the line end, which the parser skips as
    // white space.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    auto info = nlohmann::json::parse(line.substr(prefix.size()));
    EXPECT_EQ(info["host"], "127.0.0.1");
    EXPECT_GT(info["tlsPort"].get<int>(), 0);
    EXPECT_GT(info["tcpPort"].get<int>(), 0);
    EXPECT_GT(info["adminPort"].get<int>(), 0);
    EXPECT_EQ(info["caFile"], (folder.Path() / "ca.pem").string());
    EXPECT_EQ(info["userId"], 5);
    EXPECT_FALSE(info["token"].get<std::string>().empty());
}


// The program's whole output for `arguments`.
std::string RunTestServer(const std::string& arguments) {
    // The shell splits the arguments at spaces, as nothing here quotes them.
    std::string command = std::string(DOMINOES_BINARY_DIR) + "/tools/testserver/dominoes-testserver " + arguments;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return "";
    std::string out;
    // At the end of the output fread returns 0, which ends the loop. Only the n bytes read are
    // appended, so the buffer needs no terminator.
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    return out;
}

TEST(TestServerProgramTest, HelpNamesTheServerVersionAndEveryKnob) {
    std::string help = RunTestServer("--help");
    for (const char* name : {"--version-android", "versionAndroid", "forced update", "--knobs", "refuseUpgrades",
                             "closeAfterAccept", "replyDelayMs", "dropReplies", "splitReplies", "splitParts",
                             "mergeReplies", "writeGapMs", "purchases", "balanceCoins", "maxConnections"})
        EXPECT_NE(help.find(name), std::string::npos) << name << " is not in:\n" << help;
    // The flag it names is one the program takes.
    testsupport::TempFolder folder;
    // The call returns once the program has closed its output, here after its short --max-runtime.
    std::string started = RunTestServer("--version-android 99.0.0 --max-runtime 0.1 --ca-file " +
                                        (folder.Path() / "ca.pem").string());
    EXPECT_EQ(started.rfind("DOMINOES_TESTSERVER ", 0), 0u) << started;
}

}  // namespace
