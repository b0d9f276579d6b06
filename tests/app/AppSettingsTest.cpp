/*
 * Checks how app::ReadSettings merges an optional settings file with command-line arguments. Each
 * test passes a path or nullopt and an argument list, then inspects the returned settings or the
 * error list. Together they fix the precedence of flags over the file, the accepted spellings,
 * which values are refused and where the data folder lies by default.
 */
#include "app/src/AppSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// The process id and test name keep test processes running side by side, and tests within one
// process, from sharing a file. It needs a running test, as current_test_info() is null outside
// one, and a second call in the same test overwrites the first file.
std::filesystem::path WriteFile(const std::string& text) {
    auto path = std::filesystem::temp_directory_path() /
                ("dominoes-settings-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".conf");
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before a caller reads it.
    std::ofstream(path) << text;
    return path;
}

TEST(AppSettings, FlagsOverrideTheFileAndEveryKeyIsRead) {
    auto file = WriteFile(
        "# comment\nserver = game.example:443\ntransport = tcp\ntcp-port = 5000\nheadless = true\nlog-level = warning\n");
    // Uses both spellings of a flag, `--frames=30` and `--seconds 2.5`.
    auto r = app::ReadSettings(file, {"--server", "127.0.0.1:8443", "--frames=30", "--seconds", "2.5", "--data-dir", "/tmp/d",
                                      "--admin-server", "127.0.0.1:9000", "--ca-file", "/tmp/ca.pem"});
    // The message is evaluated only on failure, so front() is not called on an empty error list.
    ASSERT_TRUE(r.Ok()) << r.errors.front();
    EXPECT_EQ(r.settings.server, "127.0.0.1:8443");
    EXPECT_EQ(r.settings.transport, "tcp");
    EXPECT_EQ(r.settings.tcpPort, 5000);
    EXPECT_TRUE(r.settings.headless);
    EXPECT_EQ(r.settings.frames, 30);
    EXPECT_DOUBLE_EQ(*r.settings.seconds, 2.5);
    EXPECT_EQ(r.settings.dataDir, "/tmp/d");
    EXPECT_EQ(r.settings.adminServer, "127.0.0.1:9000");
    EXPECT_EQ(r.settings.caFile, "/tmp/ca.pem");
    EXPECT_EQ(r.settings.logLevel, engine::LogLevel::Warning);
    std::filesystem::remove(file);
}

TEST(AppSettings, SoundIsOnOrOffFromTheFileOrAFlag) {
    EXPECT_FALSE(app::ReadSettings(std::nullopt, {}).settings.sound.has_value());
    // An empty optional is not equal to false, so this passes only when "off" was stored, not when
    // the setting was left unset.
    EXPECT_EQ(app::ReadSettings(std::nullopt, {"--sound", "off"}).settings.sound, false);
    EXPECT_EQ(app::ReadSettings(std::nullopt, {"--sound=on"}).settings.sound, true);
    auto file = WriteFile("sound = off\n");
    EXPECT_EQ(app::ReadSettings(file, {}).settings.sound, false);
    EXPECT_EQ(app::ReadSettings(file, {"--sound", "on"}).settings.sound, true);
    auto bad = app::ReadSettings(std::nullopt, {"--sound", "loud"});
    ASSERT_EQ(bad.errors.size(), 1u);
    // Fixes the whole message: key, accepted values and the text that was given.
    EXPECT_EQ(bad.errors[0], "--sound: expected on or off, got 'loud'");
    std::filesystem::remove(file);
}

TEST(AppSettings, FurtherKeysAreReadFromTheFileAndAsFlags) {
    auto file = WriteFile("store-url = https://store.example/app\nads-fill = false\nrest-total-timeout = 12.5\n");
    auto r = app::ReadSettings(file, {"--ads-app-id", "0123abcd", "--ads-video-seconds=2", "--product-prefix", "org.example.",
                                      "--stats-source", "offline", "--location-service", "127.0.0.1:8090",
                                      "--translation-host=http://127.0.0.1:8091", "--dev-server-picker",
                                      "--dev-tcp-server", "0"});
    ASSERT_TRUE(r.Ok()) << r.errors.front();
    EXPECT_EQ(r.settings.storeUrl, "https://store.example/app");
    EXPECT_EQ(r.settings.adsFill, false);
    // A key given nowhere stays empty, unlike ads-fill above, which holds a real false.
    EXPECT_FALSE(r.settings.adsAvailable.has_value());
    EXPECT_DOUBLE_EQ(*r.settings.restTotalTimeout, 12.5);
    // A second read without file or flags, because `r` has locationService and devServerPicker
    // set.
    auto defaults = app::ReadSettings(std::nullopt, {}).settings;
    EXPECT_TRUE(defaults.locationService.empty()) << "no default address";
    EXPECT_FALSE(defaults.devServerPicker || defaults.devDebugText || defaults.devTcpServer) << "no developer tool";
    EXPECT_EQ(r.settings.adsAppId, "0123abcd");
    EXPECT_DOUBLE_EQ(*r.settings.adsVideoSeconds, 2.0);
    EXPECT_EQ(r.settings.productPrefix, "org.example.");
    EXPECT_EQ(r.settings.statsSource, "offline");
    EXPECT_EQ(r.settings.locationService, "127.0.0.1:8090");
    EXPECT_EQ(r.settings.translationHost, "http://127.0.0.1:8091");
    // This flag has no value; the argument after it must still be read as a flag of its own, which
    // the devTcpServer check below confirms.
    EXPECT_TRUE(r.settings.devServerPicker);
    EXPECT_FALSE(r.settings.devDebugText);
    EXPECT_EQ(r.settings.devTcpServer, 0);
    std::filesystem::remove(file);
}

// `fragment` must occur in the first error: the key for a bad value, or part of the wording for a
// malformed argument.
struct BadCase {
    std::vector<std::string> args;
    const char* fragment;
};

TEST(AppSettings, BadValuesAreReportedWithTheirKey) {
    // The ports 70000 and 65536 lie above 65535. The value 0.0001, taken as seconds, is 0.1 ms and
    // so less than one whole millisecond. Parsers such as strtod accept nan, inf and 1e300, so
    // refusing them takes a check beyond parsing.
    const BadCase cases[] = {
        {{"--transport", "udp"}, "--transport"},
        {{"--frames", "-1"}, "--frames"},
        {{"--tcp-port", "70000"}, "--tcp-port"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--server"}, "needs a value"},
        {{"--colour", "red"}, "unknown setting 'colour'"},
        {{"--ads-fill", "maybe"}, "--ads-fill"},
        {{"--rest-connect-timeout", "-3"}, "--rest-connect-timeout"},
        // The HTTP client takes a time-out of 0 ms as none at all: a call could then block for ever.
        {{"--rest-total-timeout", "0"}, "--rest-total-timeout"},
        {{"--rest-connect-timeout", "0.0001"}, "--rest-connect-timeout"},
        {{"--rest-total-timeout", "nan"}, "--rest-total-timeout"},
        {{"--ads-video-seconds", "inf"}, "--ads-video-seconds"},
        {{"--seconds", "1e300"}, "--seconds"},
        {{"--stats-source", "cloud"}, "--stats-source"},
        {{"--dev-tcp-server", "65536"}, "--dev-tcp-server"},
        {{"stray"}, "unexpected argument"},
    };
    for (const auto& c : cases) {
        auto r = app::ReadSettings(std::nullopt, c.args);
        // Stops the test at the first value wrongly accepted, since front() below needs at least
        // one error.
        ASSERT_FALSE(r.Ok()) << c.fragment;
        EXPECT_NE(r.errors.front().find(c.fragment), std::string::npos) << r.errors.front();
    }
}

TEST(AppSettings, DataFolderDefaultsUnderXdgDataHome) {
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    // XDG_DATA_HOME must be set before this call. It belongs to the whole process, so it is
    // removed afterwards to keep it from later tests.
    auto r = app::ReadSettings(std::nullopt, {"--headless"});
    EXPECT_TRUE(r.settings.headless);
    EXPECT_EQ(r.settings.dataDir, std::filesystem::path("/tmp/xdg-data/dominoes"));
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
