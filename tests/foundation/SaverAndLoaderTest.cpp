/*
 * Checks saving and loading through static calls that cover three kinds of storage: values kept
 * under keys, records turned into JSON text under those same keys, and whole text files in the
 * data folder or the assets. Each test gets a temporary data folder and a captured log, and starts
 * from a reset process state, so nothing carries over from one test to the next. Failures show up
 * in different ways, as a default, an empty result, a logged error or an exception, and the tests
 * pin down which one each call uses.
 */
#include "foundation/serialization/SaverAndLoader.h"

#include "engine/core/ProcessState.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordEquality.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace json = Common::Serialization;
using Common::Serialization::SaverAndLoader;

// A small record with a number, an optional text and a shared list, so a round trip covers plain,
// nullable and nested members.
class SavedOptions {
public:
    int volume = 0;
    std::optional<std::string> language;
    json::List<int> recent;
    // This list is how the serializer learns the names and members. A member added to the class
    // must be added here too, or it will not survive a save and load.
    static constexpr auto JsonMembers() {
        return json::Members<SavedOptions>(json::Property("volume", &SavedOptions::volume),
                                           json::Field("language", &SavedOptions::language),
                                           json::Field("recent", &SavedOptions::recent));
    }
};

class SaverAndLoaderTest : public ::testing::Test {
protected:
    // The reset makes each test begin like a new run. The data folder is already in place by then,
    // because fixture members are constructed before SetUp, and the reset leaves it alone.
    void SetUp() override { engine::ProcessState::Reset(); }
    // The assets path is static and may point to a temporary folder that died with the test body,
    // so it is cleared for the next test.
    void TearDown() override { platform::Resources::SetAssetsPath({}); }

    std::filesystem::path Data() const { return data.Path(); }

    testsupport::TempDataFolder data;
    testsupport::LogCapture log;
};

TEST_F(SaverAndLoaderTest, TypedValuesAreKeptUnderTheirKeys) {
    // For an absent key the caller's default comes back, and the default's type chooses whether a
    // text, an integer or a float is read.
    EXPECT_FALSE(SaverAndLoader::HasData("en"));
    EXPECT_EQ(SaverAndLoader::Load("en", "en"), "en");
    EXPECT_EQ(SaverAndLoader::Load("is_logged", 0), 0);
    EXPECT_EQ(SaverAndLoader::Load("Localization Version", 1.5f), 1.5f);

    SaverAndLoader::Save("en", "ru");
    SaverAndLoader::Save("user_name", std::string("someone@example.com"));
    SaverAndLoader::Save("is_logged", 1);
    // Zero is saved on purpose: a stored 0 must come back as 0 and not be taken for "absent",
    // which would give 1.5.
    SaverAndLoader::Save("Localization Version", 0.0f);
    EXPECT_TRUE(SaverAndLoader::HasData("en"));
    EXPECT_EQ(SaverAndLoader::Load("en", "en"), "ru");
    EXPECT_EQ(SaverAndLoader::Load("user_name", std::string()), "someone@example.com");
    EXPECT_EQ(SaverAndLoader::Load("is_logged", 0), 1);
    EXPECT_EQ(SaverAndLoader::Load("Localization Version", 1.5f), 0.0f);

    // The next run finds them (and the test's wiring stays).
    engine::ProcessState::Reset();
    EXPECT_EQ(SaverAndLoader::Load("en", "en"), "ru");
    EXPECT_EQ(platform::SecureStore::Current(), data.Secrets());

    SaverAndLoader::RemoveData("en");
    // Removing a key that was never saved is allowed and logs no error.
    SaverAndLoader::RemoveData("never saved");
    EXPECT_FALSE(SaverAndLoader::HasData("en"));
    EXPECT_EQ(SaverAndLoader::Load("en", "en"), "en");
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SaverAndLoaderTest, ARecordSavedAsJsonLoadsBackEqual) {
    auto options = std::make_shared<SavedOptions>();
    options->volume = 7;
    options->language = "uk";
    options->recent = std::make_shared<std::vector<int>>(std::vector<int>{3, 1, 2});
    SaverAndLoader::Save("Settings", options);
    // The record is kept as ordinary text under its key, so the text form of Load sees exactly
    // what the serializer produced.
    EXPECT_EQ(SaverAndLoader::Load("Settings", ""), json::JsonSerializer::Serialize(options));

    auto back = SaverAndLoader::Load<std::shared_ptr<SavedOptions>>("Settings");
    ASSERT_NE(back, nullptr);
    // Loading builds a new object, so the two are compared by content; comparing the pointers
    // would fail.
    EXPECT_TRUE(testsupport::RecordsEqual(options, back));
}

TEST_F(SaverAndLoaderTest, NumbersAndTruthValuesSavedAsJsonLoadBackEqual) {
    SaverAndLoader::Save("sound", true);
    SaverAndLoader::Save("scale", 2.5);
    // Naming the type explicitly picks the JSON form even for an int, and it has to be read back
    // with the matching Load<int>, which takes no default.
    SaverAndLoader::Save<int>("level", 7);
    EXPECT_EQ(SaverAndLoader::Load<bool>("sound"), true);
    EXPECT_EQ(SaverAndLoader::Load<double>("scale"), 2.5);
    EXPECT_EQ(SaverAndLoader::Load<int>("level"), 7);
    // A plain int still goes to the store as an integer.
    SaverAndLoader::Save("is_logged", 1);
    EXPECT_EQ(SaverAndLoader::Load("is_logged", 0), 1);
}

TEST_F(SaverAndLoaderTest, AnAbsentOrEmptyJsonValueIsNullWithoutReading) {
    EXPECT_EQ(SaverAndLoader::Load<std::shared_ptr<SavedOptions>>("Account"), nullptr);
    // The empty text is not JSON: reading it would throw.
    SaverAndLoader::Save("Account", "");
    EXPECT_EQ(SaverAndLoader::Load<std::shared_ptr<SavedOptions>>("Account"), nullptr);
    // A type that cannot be null gives its zero value instead.
    EXPECT_EQ(SaverAndLoader::Load<int>("Account"), 0);

    // Text that is present but cut short does get parsed, so damaged data raises an exception and
    // does not look like an absent value.
    SaverAndLoader::Save("Account", "{\"volume\":");
    EXPECT_THROW(SaverAndLoader::Load<std::shared_ptr<SavedOptions>>("Account"), json::JsonException);
}

TEST_F(SaverAndLoaderTest, ResourcesFilesAreWrittenUnderTheDataFolder) {
    SaverAndLoader::SaveToResources("Tables", "{\"first\":\"a long text\"}");
    // The second text is shorter than the first. Were the file overwritten without being cut to
    // length, the tail of the long text would remain after "{}".
    SaverAndLoader::SaveToResources("Tables", "{}");
    EXPECT_EQ(platform::Files::ReadAllText(Data() / "Resources" / "Tables.json"), "{}");
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SaverAndLoaderTest, BuiltInResourcesAreReadFromTheAssets) {
    testsupport::TempFolder assets;
    std::filesystem::create_directories(assets.Path() / "Texts");
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before anything reads it.
    std::ofstream(assets.Path() / "LocalizationCSV.csv") << "id,en\n";
    std::ofstream(assets.Path() / "Texts" / "A.txt") << "a";
    std::ofstream(assets.Path() / "Texts" / "B.json") << "b";
    platform::Resources::SetAssetsPath(assets.Path());

    // Resources are asked for without their extension, and the .csv file is found from the bare
    // name.
    EXPECT_EQ(SaverAndLoader::LoadFromResources("LocalizationCSV"), "id,en\n");
    // A missing resource gives an empty text and no logged error, so a caller cannot tell it from
    // an empty file.
    EXPECT_EQ(SaverAndLoader::LoadFromResources("NoSuchResource"), "");
    // The keys are file names stripped of their extension, and .txt and .json files are gathered
    // together.
    EXPECT_EQ(SaverAndLoader::LoadAllFromResources("Texts"),
              (std::map<std::string, std::string>{{"A", "a"}, {"B", "b"}}));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SaverAndLoaderTest, DataFilesAreReadWholeAndMissingOnesThrow) {
    platform::Files::WriteAllTextAtomic(Data() / "Data" / "Level.json", "{\"level\":1}\n");
    platform::Files::WriteAllTextAtomic(Data() / "Data" / "Blank.json", "");
    // LoadFromData adds both the Data folder and the .json ending to the name.
    EXPECT_EQ(SaverAndLoader::LoadFromData("Level"), "{\"level\":1}\n");
    // An empty file is a valid result here; only a missing one throws.
    EXPECT_EQ(SaverAndLoader::LoadFromData("Blank"), "");
    EXPECT_THROW(SaverAndLoader::LoadFromData("Missing"), platform::FileError);
}

TEST_F(SaverAndLoaderTest, InternalStorageFilesRoundTrip) {
    // Internal storage takes the full file name with its extension. The Cyrillic text checks that
    // bytes outside ASCII come back unchanged.
    SaverAndLoader::SaveToInternalStorage("LocalizationCSV.csv", "id,en,ru\nID_YES,Yes,Да\n");
    EXPECT_EQ(SaverAndLoader::LoadFromInternalStorage("LocalizationCSV.csv"), "id,en,ru\nID_YES,Yes,Да\n");
    SaverAndLoader::SaveToInternalStorage("LocalizationCSV.csv", "id,en\n");
    EXPECT_EQ(SaverAndLoader::LoadFromInternalStorage("LocalizationCSV.csv"), "id,en\n");
    EXPECT_THROW(SaverAndLoader::LoadFromInternalStorage("absent.txt"), platform::FileError);
}

TEST_F(SaverAndLoaderTest, LoadAllFromInternalStorageSkipsAnUnreadableFileWithOneError) {
    SaverAndLoader::SaveToInternalStorage("one.txt", "1");
    SaverAndLoader::SaveToInternalStorage("two.txt", "2");
    // A link to nothing: listed like a file, but it cannot be read.
    std::filesystem::create_symlink(Data() / "gone.txt", Data() / "three.txt");
    // The store lives in a folder of its own, which is no file.
    SaverAndLoader::Save("is_logged", 1);

    auto texts = SaverAndLoader::LoadAllFromInternalStorage();
    // One bad file does not stop the rest: both readable files are returned, and the failure
    // appears only in the log.
    EXPECT_EQ(texts, (std::map<std::string, std::string>{{"one.txt", "1"}, {"two.txt", "2"}}));
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "three.txt"), 1);

    // A data folder that does not exist yet counts as having no files and does not throw.
    platform::DataFolder::SetPath(Data() / "not made yet");
    EXPECT_TRUE(SaverAndLoader::LoadAllFromInternalStorage().empty());
}

TEST_F(SaverAndLoaderTest, FileNamesThatCouldLeaveTheirFolderAreRefused) {
    testsupport::TempFolder outside;
    // The data folder is moved one level down so that an escaping write can still land where the
    // scan below looks. From inner/Resources, for instance, "../../escaped" leads to the top of
    // the temporary folder.
    platform::DataFolder::SetPath(Data() / "inner");
    std::filesystem::create_directories(Data() / "inner" / "Data");
    const std::string escapes[] = {"../escaped", "../../escaped", "sub/name", "..", "", "/tmp/absolute",
                                   "back\\slash"};
    for (const auto& name : escapes) {
        // Clearing the log makes the count below belong to this name alone.
        log.Clear();
        SaverAndLoader::SaveToResources(name, "x");
        SaverAndLoader::SaveToInternalStorage(name, "x");
        EXPECT_THROW(SaverAndLoader::LoadFromData(name), platform::FileError) << name;
        EXPECT_THROW(SaverAndLoader::LoadFromInternalStorage(name), platform::FileError) << name;
        // Each of the four calls logs one error. The two writes refuse silently apart from that,
        // while the two reads also throw.
        EXPECT_EQ(log.Errors(), 4) << name;
    }
    // Nothing was written anywhere.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Data()))
        EXPECT_FALSE(entry.is_regular_file() && entry.path().parent_path() != Data() / "platform") << entry.path();
    EXPECT_FALSE(std::filesystem::exists("/tmp/absolute"));
}

}  // namespace
