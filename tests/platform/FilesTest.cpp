/*
 * Exercises file access on real temporary folders: atomic writes and reads, the check for plain
 * file names, the choice of data folder, and the lookup of text resources below an assets folder.
 * File operations report failure by throwing FileError, while resource lookups return an empty
 * result, with a logged error where a single name is refused. The data folder and assets folder
 * are process-wide settings, so the tests that change them put them back by setting an empty path.
 */
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using platform::FileError;
using platform::Files;

// Directory iteration has no fixed order, so the names are sorted before being compared with a
// literal list.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FilesTest, AtomicWriteReplacesTheWholeContentAndLeavesNoTemporaryFile) {
    testsupport::TempFolder folder;
    // Neither parent folder exists yet, so the first write has to create them.
    auto file = folder.Path() / "deep" / "er" / "note.json";
    Files::WriteAllTextAtomic(file, "a much longer first content");
    // Shorter than the first content on purpose: writing over the old bytes without replacing the
    // file would leave a tail behind.
    Files::WriteAllTextAtomic(file, "short");
    EXPECT_EQ(Files::ReadAllText(file), "short");
    Files::WriteAllTextAtomic(file, "");
    EXPECT_EQ(Files::ReadAllText(file), "");
    EXPECT_EQ(Entries(file.parent_path()), std::vector<std::string>{"note.json"});

    // The length is given explicitly because the text contains a zero byte, where a plain C string
    // would end. The bytes must come back as they were, with the leading byte order mark still
    // there.
    std::string binary("\xEF\xBB\xBF\0\xFF line\r\n", 11);
    Files::WriteAllTextAtomic(file, binary);
    EXPECT_EQ(Files::ReadAllText(file), binary);
}

TEST(FilesTest, AFailedWriteThrowsAndLeavesTheOldFile) {
    testsupport::TempFolder folder;
    // A folder in the way of the file: the final rename cannot replace it.
    std::filesystem::create_directories(folder.Path() / "taken" / "inside");
    // A file cannot be renamed onto a folder that is not empty. The listing below then shows that
    // the temporary file was removed after the failure too.
    EXPECT_THROW(Files::WriteAllTextAtomic(folder.Path() / "taken", "text"), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "taken" / "inside"));
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"taken"});

    // A regular file where a parent folder should be.
    std::ofstream(folder.Path() / "plain") << "x";
    // The parent cannot be created because "plain" is a file, and that file must keep its content.
    EXPECT_THROW(Files::WriteAllTextAtomic(folder.Path() / "plain" / "child.txt", "text"), FileError);
    EXPECT_EQ(Files::ReadAllText(folder.Path() / "plain"), "x");
}

TEST(FilesTest, ReadingAMissingFileThrowsAnErrorNamingIt) {
    testsupport::TempFolder folder;
    try {
        Files::ReadAllText(folder.Path() / "absent.json");
        // Reached only if the read above did not throw.
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("absent.json"), std::string::npos) << e.what();
    }
    // A folder exists but has no text to read, so it fails with the same error type as a missing
    // file.
    EXPECT_THROW(Files::ReadAllText(folder.Path()), FileError);
}

TEST(FilesTest, PlainFileNames) {
    struct Case {
        std::string name;
        bool plain;
    };
    // A name is plain when it stays a single entry of its folder on any platform, so the backslash
    // is refused along with the slash. Two dots are refused anywhere, even in "x..y". The last
    // name is built with its length so that the zero byte is really part of it.
    const Case cases[] = {{"Settings", true},        {"LocalizationCSV.csv", true}, {"a b.json", true},
                          {".hidden", true},         {"", false},                   {".", false},
                          {"..", false},             {"../up", false},              {"a/b", false},
                          {"/etc/passwd", false},    {"a\\b", false},               {"x..y", false},
                          {std::string("a\0b", 3), false}};
    for (const auto& c : cases) EXPECT_EQ(Files::IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(DataFolderTest, DefaultFollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied at once, since the setenv calls below may invalidate the pointer getenv returned.
    std::string keep = saved != nullptr ? saved : "";
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(platform::DataFolder::DefaultPath(), std::filesystem::path("/srv/data/dominoes"));
    // The XDG rules ignore a relative value.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // With the relative value ignored, the default falls back to ".local/share" below some other
    // folder.
    EXPECT_EQ(platform::DataFolder::DefaultPath().filename(), "dominoes");
    EXPECT_NE(platform::DataFolder::DefaultPath().string().find("/.local/share/dominoes"), std::string::npos);
    // An unset variable has to be unset again; restoring it as an empty string would not be the
    // same environment.
    if (saved != nullptr) {
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }

    // The path is normalized when set or read: "/tmp/somewhere/../else" becomes "/tmp/else",
    // although neither folder has to exist.
    platform::DataFolder::SetPath("/tmp/somewhere/../else");
    EXPECT_EQ(platform::DataFolder::Path(), std::filesystem::path("/tmp/else"));
    platform::DataFolder::SetPath({});
    EXPECT_EQ(platform::DataFolder::Path(), platform::DataFolder::DefaultPath());
}

// Lays out an assets folder with three text resources, one each of csv, txt and json at different
// depths, and a png that must not count as text.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.Path() / "Texts" / "More");
        std::ofstream(folder.Path() / "LocalizationCSV.csv") << "id,en\nID_YES,Yes\n";
        std::ofstream(folder.Path() / "Texts" / "Help.txt") << "help";
        std::ofstream(folder.Path() / "Texts" / "More" / "Deep.json") << "{}";
        std::ofstream(folder.Path() / "Texts" / "picture.png") << "\x89PNG";
        platform::Resources::SetAssetsPath(folder.Path());
    }
    void TearDown() override { platform::Resources::SetAssetsPath({}); }

    testsupport::TempFolder folder;
    testsupport::LogCapture log;
};

TEST_F(ResourcesTest, TextResourcesAreFoundByNameWithoutExtension) {
    EXPECT_EQ(platform::Resources::LoadText("LocalizationCSV"), "id,en\nID_YES,Yes\n");
    EXPECT_EQ(platform::Resources::LoadText("Texts/Help"), "help");
    EXPECT_EQ(platform::Resources::LoadText("Texts/More/Deep"), "{}");
    // A missing resource and one that is not text both give nullopt without an error in the log;
    // only malformed names are errors.
    EXPECT_EQ(platform::Resources::LoadText("Nothing"), std::nullopt);
    EXPECT_EQ(platform::Resources::LoadText("Texts/picture"), std::nullopt);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(ResourcesTest, NamesLeavingTheAssetsFolderAreRefused) {
    // A real file beside the assets folder, so that following "../" would find something. Its name
    // starts with the temporary folder's own name to avoid clashes.
    std::ofstream(folder.Path().parent_path() / (folder.Path().filename().string() + "-outside.txt")) << "secret";
    for (std::string name : {"../" + folder.Path().filename().string() + "-outside", std::string("/etc/hostname"),
                             std::string("Texts//Help"), std::string("Texts\\Help"), std::string("")}) {
        // Cleared for each name, so that exactly one error is counted per refusal.
        log.Clear();
        EXPECT_EQ(platform::Resources::LoadText(name), std::nullopt) << name;
        EXPECT_EQ(log.Errors(), 1) << name;
    }
    // This file lies outside the temporary folder, so it has to be removed by hand.
    std::filesystem::remove(folder.Path().parent_path() / (folder.Path().filename().string() + "-outside.txt"));
}

TEST_F(ResourcesTest, LoadAllReadsEveryTextResourceBelowAFolder) {
    auto texts = platform::Resources::LoadAllText("Texts");
    // The keys are bare names without extension or subfolder: "Texts/More/Deep.json" is listed as
    // "Deep". The png is left out.
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"Help", "help"}, {"Deep", "{}"}}));
    // An empty folder name means the whole assets folder here, unlike in LoadText, where an empty
    // name is refused. The three are LocalizationCSV, Help and Deep.
    EXPECT_EQ(platform::Resources::LoadAllText("").size(), 3u);
    EXPECT_TRUE(platform::Resources::LoadAllText("Missing").empty());
    EXPECT_TRUE(platform::Resources::LoadAllText("..").empty());
}

TEST(ResourcesDefaultTest, TheDefaultIsTheSourceTreeAssetsWhenNoneIsBesideTheProgram) {
    // Clearing the override brings back the default search.
    platform::Resources::SetAssetsPath({});
    EXPECT_EQ(platform::Resources::AssetsPath(), std::filesystem::path(DOMINOES_SOURCE_DIR) / "assets");
}

}  // namespace
