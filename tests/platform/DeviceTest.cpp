/*
 * Checks the device services against a temporary data folder and a captured log: the stored device
 * id, the version text, the opening of addresses, and the quit and keep-awake hooks. Process state
 * is reset around each test, and a reset in the middle of a test plays the part of a program
 * restart. The address tests install a small shell script as the opener; it runs detached and
 * leaves a record file that the test waits for. Failures are expected as return values and log
 * warnings, not as exceptions.
 */
#include "platform/device/Device.h"

#include "engine/core/ProcessState.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

namespace {

using platform::Device;

class DeviceTest : public ::testing::Test {
protected:
    // Reset before the test as well as after it, so that state left by an earlier test in the same
    // process cannot leak in.
    void SetUp() override { engine::ProcessState::Reset(); }
    void TearDown() override {
        engine::ProcessState::Reset();
        // An empty path removes the override. TearDown runs before the members are destroyed, so
        // the path is given up while the temporary folder still exists.
        platform::DataFolder::SetPath({});
    }

    testsupport::TempDataFolder data;
    testsupport::LogCapture log;
};

TEST_F(DeviceTest, TheDeviceIdIsMadeOnceAndKeptInTheDataFolder) {
    auto id = Device::DeviceId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(Device::DeviceId(), id);

    // The next run reads it back.
    engine::ProcessState::Reset();
    // The process state is gone at this point, so a matching id must come from what was stored on
    // disk.
    EXPECT_EQ(Device::DeviceId(), id);

    // Another data folder is another device.
    testsupport::TempFolder other;
    platform::DataFolder::SetPath(other.Path());
    auto otherId = Device::DeviceId();
    EXPECT_NE(otherId, id);
    platform::DataFolder::SetPath(data.Path());
    // There is no reset between the folder changes, so an id remembered in memory must not outlive
    // a change of folder.
    EXPECT_EQ(Device::DeviceId(), id);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(DeviceTest, AnUnreadableDeviceIdIsReplacedWithAWarning) {
    // The text is not 32 lowercase hex digits, so it cannot be taken as an id.
    platform::Files::WriteAllTextAtomic(data.Path() / "platform" / "device-id", "garbage");
    auto id = Device::DeviceId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "device id"), 1);
    engine::ProcessState::Reset();
    // After the restart the replacement comes back, which shows that it was written over the bad
    // content and not just held in memory.
    EXPECT_EQ(Device::DeviceId(), id);
    // Only the id itself is left in the platform folder, no temporary files.
    int files = 0;
    // The prefix test counts the id file and anything named after it, such as "device-id.tmp", so
    // a total of 1 means no such leftover.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data.Path() / "platform"))
        if (entry.path().filename().string().rfind("device-id", 0) == 0) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(DeviceTest, TheVersionIsTheBuildsVersion) {
    // regex_match needs the whole text to fit: "1.2.3" passes, while "1.2" and "1.2.3-beta" do
    // not.
    EXPECT_TRUE(std::regex_match(Device::ApplicationVersion(), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
        << Device::ApplicationVersion();
}

// An opener that writes the number of its arguments and each argument on its own line.
class UrlOpenerTest : public DeviceTest {
protected:
    void SetUp() override {
        // The base reset comes first, so it cannot run after the opener has been installed below.
        DeviceTest::SetUp();
        script = data.Path() / "opener.sh";
        record = data.Path() / "opened.txt";
        // The script writes to a ".part" file and then renames it, so the record appears under its
        // final name only when complete. For a single argument "u" it holds "1\nu\n".
        std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \""
                              << record.string() << ".part\"\nmv \"" << record.string() << ".part\" \""
                              << record.string() << "\"\n";
        // The script needs the execute permission to be started as a program.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        Device::SetUrlOpener(script);
    }

    // The opener's record once it appears (it runs detached), or "" after a bounded wait.
    std::string WaitForRecord() {
        // 500 tries 10 ms apart give the opener about five seconds.
        for (int i = 0; i < 500; ++i) {
            std::error_code ec;
            if (std::filesystem::exists(record, ec)) return platform::Files::ReadAllText(record);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

    std::filesystem::path script;
    std::filesystem::path record;
};

TEST_F(UrlOpenerTest, TheUrlReachesTheOpenerAsOneArgument) {
    // The address is full of characters a shell would act on: a space, quotes, a semicolon, a pipe
    // and two command substitutions. Had a shell expanded it, the touch would have created the
    // "pwned" file or the argument count would not be 1.
    const std::string url = "https://store.example/apps?id=a b&x='1';$(touch " + (data.Path() / "pwned").string() +
                            ")`id`|cat\"";
    ASSERT_TRUE(Device::OpenUrl(url));
    EXPECT_EQ(WaitForRecord(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "pwned"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(UrlOpenerTest, AddressesThatAreNotWebOrMailAreRefused) {
    for (std::string url : {"", "-h", "--version https://x", "file:///etc/passwd", "javascript:alert(1)",
                            "https://ok.example/\nsecond line", "relative/path"}) {
        // The log is cleared for each address, so the count of 1 below belongs to that address
        // alone.
        log.Clear();
        EXPECT_FALSE(Device::OpenUrl(url)) << url;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "refused"), 1) << url;
    }
    // The scheme is matched without regard to case, and the address is passed on with its capitals
    // unchanged.
    EXPECT_TRUE(Device::OpenUrl("HTTPS://Example.com/"));
    EXPECT_EQ(WaitForRecord(), "1\nHTTPS://Example.com/\n");
}

TEST_F(UrlOpenerTest, AMissingOpenerIsReportedNotThrown) {
    Device::SetUrlOpener(data.Path() / "no-such-opener");
    EXPECT_FALSE(Device::OpenUrl("https://example.com/"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // A bare name with no folder in it must fail in the same quiet way as a full path that does
    // not exist.
    Device::SetUrlOpener("dominoes-no-such-opener-in-path");
    EXPECT_FALSE(Device::OpenUrl("https://example.com/"));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(DeviceTest, QuitAndKeepAwakeGoThroughTheirHooks) {
    int quits = 0;
    // With no hook set, Quit only logs, which is why the test process survives this call.
    Device::Quit();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "quit"), 1);
    Device::SetQuitHook([&] { ++quits; });
    Device::Quit();
    EXPECT_EQ(quits, 1);

    std::vector<bool> wishes;
    Device::SetKeepScreenAwake(true);
    EXPECT_TRUE(Device::KeepScreenAwake());
    // The hook is set after the first wish and is not told about it, so `wishes` ends up holding
    // only the later false.
    Device::SetKeepScreenAwakeHook([&](bool awake) { wishes.push_back(awake); });
    Device::SetKeepScreenAwake(false);
    EXPECT_FALSE(Device::KeepScreenAwake());
    EXPECT_EQ(wishes, std::vector<bool>{false});
}

}  // namespace
