/*
 * Runs the start-up state that downloads the localization table, and checks which table ends up
 * registered: the download, the cached file or the built-in one. A test names an admin server, may
 * write a cache file, then calls RunState, which enters the state and drains the main thread until
 * completion is raised. The outcome is read through the registered manager's text for ID_YES,
 * which differs by source. Process-wide settings, the container and the main thread binding are
 * shared state, so the fixture sets them up and resets them around each test.
 */
#include "application/localization/ApplicationConstants.h"
#include "application/localization/LoadLocalizationsState.h"
#include "application/localization/LocalizationManager.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "platform/files/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TlsTrust.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using Common::Serialization::SaverAndLoader;
using Container::ContainerManager;
using Tessary::Localization::ApplicationConstants;
using Tessary::Localization::LoadLocalizationsState;
using Tessary::Localization::LocalizationManager;
using testsupport::CannedReply;
using testsupport::LoopbackHttpServer;
using namespace std::chrono_literals;

// The downloaded, cached and built-in tables give three different English texts for ID_YES, so one
// lookup tells which source was used.
const std::string kDownloaded = "id,en,ru\nID_YES,Downloaded yes,Da\n";
const std::string kCached = "id,en,ru\nID_YES,Cached yes,Da\n";
const std::string kBuiltInYes = "Yes";  // assets/LocalizationCSV.csv

CannedReply Answer(int status, std::string body) {
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

class LoadLocalizationsStateTest : public ::testing::Test {
protected:
    LoadLocalizationsStateTest() {
        engine::ProcessState::Reset();
        engine::MainThread::Bind();
        platform::HttpSettings settings;
        // Both limits are below the 15 s that RunState waits, so a stalled request ends as a
        // failed download before the helper gives up.
        settings.connectTimeout = 5s;
        settings.totalTimeout = 10s;
        platform::HttpClient::SetSettings(settings);
    }
    ~LoadLocalizationsStateTest() override {
        // The state goes first, while the container and the main thread binding it works with are
        // still in place.
        state.reset();
        ContainerManager::Clear();
        engine::MainThread::Reset();
        engine::ProcessState::Reset();
    }

    // Enters a fresh state and runs the main thread until it completes (or 15 s pass).
    void RunState() {
        state = std::make_unique<LoadLocalizationsState>();
        completions = 0;
        // The connection is local, so this run's handler is gone when the helper returns and a
        // later run counts from zero with its own.
        engine::ScopedConnection done = state->StateComplete.Add([this] { ++completions; });
        state->OnEnterState();
        auto deadline = std::chrono::steady_clock::now() + 15s;
        while (completions == 0 && std::chrono::steady_clock::now() < deadline) {
            // Completion is raised from work run here on the bound thread, so without draining the
            // loop would just sit until the deadline.
            engine::MainThread::Drain();
            if (completions == 0) std::this_thread::sleep_for(2ms);
        }
        // A fatal assertion in a helper only leaves the helper; the calling test carries on with
        // its own checks after a timeout.
        ASSERT_EQ(completions, 1);
    }

    // The text of ID_YES in English from the registered manager.
    std::string RegisteredYes() {
        auto manager = LocalizationManager::Registered();
        // The placeholder texts keep a missing manager and a missing translation apart in a
        // failure message, and neither equals a text a test expects.
        if (!manager) return "<no manager>";
        return manager->GetTranslate("ID_YES").value_or("<no text>");
    }

    std::filesystem::path CachePath() const { return LoadLocalizationsState::LocalLocalizationPath(); }
    void WriteCache(const std::string& text) { platform::Files::WriteAllTextAtomic(CachePath(), text); }
    // An absent file gives nullopt, which keeps "no cache" distinct from a cache file that is
    // empty.
    std::optional<std::string> Cache() const {
        if (!std::filesystem::exists(CachePath())) return std::nullopt;
        return platform::Files::ReadAllText(CachePath());
    }

    testsupport::TempDataFolder data;
    testsupport::LogCapture log;
    std::unique_ptr<LoadLocalizationsState> state;
    int completions = 0;
};

TEST_F(LoadLocalizationsStateTest, GoodDownloadIsCachedUsedAndVersioned) {
    LoopbackHttpServer server({});
    server.Reply("/api/admin/localization", Answer(200, kDownloaded));
    LoadLocalizationsState::SetAdminServer("http://127.0.0.1:" + std::to_string(server.Port()));
    // An older cache is there first, so the test shows both that the download wins over it and
    // that the file is overwritten.
    WriteCache(kCached);

    RunState();

    EXPECT_EQ(RegisteredYes(), "Downloaded yes");
    EXPECT_EQ(Cache(), kDownloaded);
    EXPECT_TRUE(SaverAndLoader::HasData(ApplicationConstants::LocalizationVersion));
    // The fallback of -1 differs from the expected 0, so the check passes only if a version was
    // really stored.
    EXPECT_EQ(SaverAndLoader::Load(ApplicationConstants::LocalizationVersion, -1.0f), 0.0f);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_EQ(server.Requests()[0].target, "/api/admin/localization");
    // The cache was replaced by a rename: nothing else was left in the data folder.
    for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
        EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "LocalizationCSV.csv") << entry.path();
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LoadLocalizationsStateTest, HttpsIsSpokenWhenTheSettingNamesItAndTheCertificateIsVerified) {
    testsupport::TempFolder folder;
    testsupport::TestCa ca;
    ca.WriteCertificate(folder.Path() / "ca.pem");
    // The test CA is registered before the state makes its request, so the first server's
    // certificate chains to a known root.
    platform::TlsTrust::SetExtraCaFile((folder.Path() / "ca.pem").string());
    LoopbackHttpServer server({ca.Issue({"localhost"}, {"127.0.0.1"}), false});
    server.Reply("/api/admin/localization", Answer(200, kDownloaded));
    LoadLocalizationsState::SetAdminServer("https://127.0.0.1:" + std::to_string(server.Port()));

    RunState();
    EXPECT_EQ(RegisteredYes(), "Downloaded yes");

    // A server whose certificate the client does not trust is a failed download.
    ContainerManager::Clear();
    // This CA is not in the extra CA file. Its server answers 200 with a well-formed table, so
    // "Untrusted" would show up as the text if the handshake had been accepted.
    testsupport::TestCa stranger("Stranger CA");
    LoopbackHttpServer untrusted({stranger.Issue({"localhost"}, {"127.0.0.1"}), false});
    untrusted.Reply("/api/admin/localization", Answer(200, "id,en\nID_YES,Untrusted"));
    LoadLocalizationsState::SetAdminServer("https://127.0.0.1:" + std::to_string(untrusted.Port()));
    RunState();
    EXPECT_EQ(RegisteredYes(), "Downloaded yes");  // from the cache of the first run
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Error on localization request: "), 1);
    EXPECT_EQ(log.Errors(), 0);
}

// One way for a download to fail. The reply and the address together choose the set-up: a reply
// starts a server, no reply with an empty address gives a closed port, and any other address is
// passed on as the setting.
struct FailureCase {
    const char* name;
    std::optional<CannedReply> reply;  // none: nothing listens on the port
    std::string adminServer;           // "" : the loopback server's address; "none": no setting
};

// Gives a table that is well formed but ends at or slightly past the limit, so its size is the one
// thing that can get it refused. It stops at the first whole row that reaches MAX_TABLE_BYTES.
std::string Oversize() {
    std::string table = "id,en\nID_YES,Big\n";
    while (table.size() < LoadLocalizationsState::MAX_TABLE_BYTES) table += "ID_FILL,xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n";
    return table;
}

// Runs each failure case through the base fixture, so the two tests below differ only in whether a
// cache exists.
class DownloadFailureTest : public LoadLocalizationsStateTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Runs the state against the case; the cache holds `cache` first when given.
    void RunCase(const std::optional<std::string>& cache) {
        if (cache) WriteCache(*cache);
        // Declared outside the branch so that the server is still listening while RunState runs.
        std::unique_ptr<LoopbackHttpServer> server;
        std::string address = GetParam().adminServer;
        if (GetParam().reply) {
            server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Options{});
            server->Reply("/api/admin/localization", *GetParam().reply);
            if (address.empty()) address = "http://127.0.0.1:" + std::to_string(server->Port());
        } else if (address.empty()) {
            // A port that was just free: the connection is refused.
            auto closed = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Options{});
            // The port is read while the server lives; the server is destroyed at the end of this
            // block, before the state connects.
            address = "http://127.0.0.1:" + std::to_string(closed->Port());
        }
        // "none" is turned into an empty setting here because an empty address in the case already
        // means the loopback server.
        LoadLocalizationsState::SetAdminServer(address == "none" ? "" : address);
        RunState();
    }
};

// A failed download must neither overwrite the cache nor store a version, and it logs a single
// warning whatever the cause, including a setting that gives no URL.
TEST_P(DownloadFailureTest, FallsBackToTheCacheAndLeavesItAsItWas) {
    RunCase(kCached);
    EXPECT_EQ(RegisteredYes(), "Cached yes");
    EXPECT_EQ(Cache(), kCached);
    EXPECT_FALSE(SaverAndLoader::HasData(ApplicationConstants::LocalizationVersion));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Error on localization request: "), 1);
    EXPECT_EQ(log.Errors(), 0);
}

// The fallback table is used without being written out: no cache file appears and no version is
// stored, so neither can be mistaken for a download.
TEST_P(DownloadFailureTest, WithoutACacheFallsBackToTheBuiltInTable) {
    RunCase(std::nullopt);
    EXPECT_EQ(RegisteredYes(), kBuiltInYes);
    EXPECT_EQ(Cache(), std::nullopt);
    EXPECT_FALSE(SaverAndLoader::HasData(ApplicationConstants::LocalizationVersion));
    EXPECT_EQ(log.Errors(), 0);
}

// The twelve cases each run through both tests above. Several bodies isolate one rule: the 500
// reply carries a usable table, so only its status can refuse it, while the HTML page and the
// header without rows come with status 200, so only their content can. The case name becomes part
// of the test name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Downloads, DownloadFailureTest,
    ::testing::Values(
        FailureCase{"ServerError", Answer(500, "id,en\nID_YES,From an error page"), ""},
        FailureCase{"NotFound", Answer(404, "not found"), ""},
        FailureCase{"Redirect", CannedReply{302, "", {{"Location", "/elsewhere"}}, 0ms, false}, ""},
        FailureCase{"HtmlPage", Answer(200, "<html><body>Maintenance</body></html>"), ""},
        FailureCase{"UnknownLanguagesOnly", Answer(200, "id,fr,de\nID_YES,Oui,Ja"), ""},
        FailureCase{"HeaderWithoutRows", Answer(200, "id,en,ru\n"), ""},
        FailureCase{"RowsWithoutIds", Answer(200, "id,en\n,Yes\n"), ""},
        FailureCase{"EmptyBody", Answer(200, ""), ""},
        FailureCase{"Oversize", Answer(200, Oversize()), ""},
        FailureCase{"ConnectionRefused", std::nullopt, ""},
        FailureCase{"NoAdminServerSet", std::nullopt, "none"},
        FailureCase{"AdminServerWithAPath", std::nullopt, "127.0.0.1:1/evil?x="}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsUsableTable, RefusesATableOfOneMebibyteOrMore) {
    // Pads the last cell to reach exactly the wanted size. The size must be at least the 24
    // characters of the fixed text, or the unsigned subtraction wraps.
    auto table = [](std::size_t size) {
        std::string text = "id,en\nID_YES,Yes\nID_PAD,";
        text.append(size - text.size(), 'x');
        return text;
    };
    std::string reason;
    // The limit is exclusive: one byte below it is accepted, and a table of exactly
    // MAX_TABLE_BYTES is refused.
    EXPECT_TRUE(LoadLocalizationsState::IsUsableTable(table(LoadLocalizationsState::MAX_TABLE_BYTES - 1), reason)) << reason;
    EXPECT_FALSE(LoadLocalizationsState::IsUsableTable(table(LoadLocalizationsState::MAX_TABLE_BYTES), reason));
    EXPECT_NE(reason.find("too large"), std::string::npos) << reason;
}

TEST_F(LoadLocalizationsStateTest, UnusableCacheFallsBackToTheBuiltInTable) {
    // With no server set the download fails at once, so the state goes on to the cache, finds HTML
    // there and has to take the next fallback.
    LoadLocalizationsState::SetAdminServer("");
    WriteCache("<html>not a table</html>");
    RunState();
    EXPECT_EQ(RegisteredYes(), kBuiltInYes);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "cached texts are not usable"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

// Covers the state being torn down mid-request: neither completion nor a registered manager may
// follow.
TEST_F(LoadLocalizationsStateTest, DestroyingTheStateWhileWaitingCancelsTheDownload) {
    LoopbackHttpServer server({});
    CannedReply silent;
    silent.neverAnswer = true;
    server.Reply("/api/admin/localization", silent);
    LoadLocalizationsState::SetAdminServer("http://127.0.0.1:" + std::to_string(server.Port()));

    state = std::make_unique<LoadLocalizationsState>();
    engine::ScopedConnection done = state->StateComplete.Add([this] { ++completions; });
    state->OnEnterState();
    // The state is destroyed only after the server has seen the request, so the cancel hits a
    // download that is waiting for its answer and not one still to start.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (server.Requests().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
    ASSERT_EQ(server.Requests().size(), 1u);

    // The handler is disconnected while the event it hangs on still exists, since that event
    // belongs to the state.
    done = {};
    state.reset();
    // Runs whatever the cancelled download may have queued; a leftover callback would show in the
    // checks below.
    engine::MainThread::Drain();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(LocalizationManager::Registered(), nullptr);
}

// A setting and the URL it should give; nullopt means the setting is refused.
struct UrlCase {
    const char* name;
    std::string setting;
    std::optional<std::string> url;
};

class LocalizationUrlTest : public LoadLocalizationsStateTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(LocalizationUrlTest, TheTextsLiveOnTheSharedAdministrationServer) {
    LoadLocalizationsState::SetAdminServer(GetParam().setting);
    std::string error;
    EXPECT_EQ(LoadLocalizationsState::LocalizationUrl(error), GetParam().url);
    // Exactly one of the two is present: a URL leaves the error empty, and a refusal fills it. The
    // call above has to come first because it writes the error.
    EXPECT_EQ(error.empty(), GetParam().url.has_value()) << error;
}

// A missing scheme becomes http and a missing port becomes 8000, also for https, where 443 is not
// assumed. A setting with a path is refused because the path is appended by the code itself.
INSTANTIATE_TEST_SUITE_P(
    Settings, LocalizationUrlTest,
    ::testing::Values(
        UrlCase{"HostGetsHttpAndTheDefaultPort", "admin.example.com", "http://admin.example.com:8000/api/admin/localization"},
        UrlCase{"ExplicitHttps", "https://admin.example.com", "https://admin.example.com:8000/api/admin/localization"},
        UrlCase{"ExplicitHttpAndPort", "http://127.0.0.1:9000", "http://127.0.0.1:9000/api/admin/localization"},
        UrlCase{"Empty", "", std::nullopt},
        UrlCase{"Path", "admin.example.com/x", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
