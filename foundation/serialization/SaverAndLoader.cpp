/*
 * Typed values go straight to the platform's current key-value store, while whole texts go to
 * files below the data folder or come from the built-in resources. Each data-folder call that
 * takes a file name has it checked before a path is built from it. Failures are handled by
 * direction: writers log and return, so their caller is not told, while readers of a single
 * data-folder file throw platform::FileError. Reading the whole data folder logs a failing file
 * and goes on with the next.
 */
#include "foundation/serialization/SaverAndLoader.h"

#include "engine/core/Log.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/storage/KeyValueStore.h"

#include <filesystem>
#include <system_error>

namespace Common::Serialization {
namespace {

// Looked up again on each call, so nothing here holds on to an earlier store.
platform::KeyValueStore& Store() { return platform::KeyValueStore::Current(); }

// File names come from callers and must not reach outside their folder.
bool Refused(const std::string& operation, const std::string& fileName) {
    // A true result has already been logged, so the caller only has to stop: writers return,
    // readers throw.
    if (platform::Files::IsPlainFileName(fileName)) return false;
    engine::Log::Error(engine::Format("{0}: refused the file name \"{1}\"", operation, fileName));
    return true;
}

// Turns a platform::FileError into a log entry; other exceptions still reach the caller.
void WriteLogged(const std::filesystem::path& file, const std::string& text) {
    try {
        platform::Files::WriteAllTextAtomic(file, text);
    } catch (const platform::FileError& e) {
        engine::Log::Error(e.what());
    }
}

}  // namespace

bool SaverAndLoader::HasData(const std::string& dataKey) { return Store().Has(dataKey); }

void SaverAndLoader::RemoveData(const std::string& dataKey) { Store().Delete(dataKey); }

void SaverAndLoader::Save(const std::string& dataKey, const std::string& dataToSave) {
    Store().SetString(dataKey, dataToSave);
}

void SaverAndLoader::Save(const std::string& dataKey, const char* dataToSave) {
    // Null is stored as an empty text, because building a std::string from a null pointer is
    // undefined. Load<T> then returns T{} for that key, as it does for an absent one.
    Store().SetString(dataKey, dataToSave != nullptr ? dataToSave : "");
}

void SaverAndLoader::Save(const std::string& dataKey, int dataToSave) { Store().SetInt(dataKey, dataToSave); }

void SaverAndLoader::Save(const std::string& dataKey, float dataToSave) { Store().SetFloat(dataKey, dataToSave); }

std::string SaverAndLoader::Load(const std::string& dataKey, const std::string& defaultValue) {
    return Store().GetString(dataKey, defaultValue);
}

std::string SaverAndLoader::Load(const std::string& dataKey, const char* defaultValue) {
    // With a null default an absent key and a stored empty text both read as ""; HasData tells
    // them apart.
    return Store().GetString(dataKey, defaultValue != nullptr ? defaultValue : "");
}

int SaverAndLoader::Load(const std::string& dataKey, int defaultValue) { return Store().GetInt(dataKey, defaultValue); }

float SaverAndLoader::Load(const std::string& dataKey, float defaultValue) {
    return Store().GetFloat(dataKey, defaultValue);
}

void SaverAndLoader::SaveToResources(const std::string& fileName, const std::string& dataToSave) {
    if (Refused("SaveToResources", fileName)) return;
    // The extension is added after the check, so "levels" ends up in Resources/levels.json.
    WriteLogged(platform::DataFolder::Path() / "Resources" / (fileName + ".json"), dataToSave);
}

std::string SaverAndLoader::LoadFromResources(const std::string& fileName) {
    // A resource name may name a folder below the assets ("Texts/Help"), never a way out of them.
    return platform::Resources::LoadText(fileName).value_or("");
}

std::map<std::string, std::string> SaverAndLoader::LoadAllFromResources(const std::string& folderName) {
    return platform::Resources::LoadAllText(folderName);
}

std::string SaverAndLoader::LoadFromData(const std::string& fileName) {
    // Throws instead of returning "", which already stands for an empty file.
    if (Refused("LoadFromData", fileName)) throw platform::FileError("refused the file name \"" + fileName + "\"");
    return platform::Files::ReadAllText(platform::DataFolder::Path() / "Data" / (fileName + ".json"));
}

void SaverAndLoader::SaveToInternalStorage(const std::string& fileName, const std::string& dataToSave) {
    if (Refused("SaveToInternalStorage", fileName)) return;
    // The name is used as given, with no extension added, so it matches the keys
    // LoadAllFromInternalStorage returns.
    WriteLogged(platform::DataFolder::Path() / fileName, dataToSave);
}

std::string SaverAndLoader::LoadFromInternalStorage(const std::string& fileName) {
    if (Refused("LoadFromInternalStorage", fileName))
        throw platform::FileError("refused the file name \"" + fileName + "\"");
    return platform::Files::ReadAllText(platform::DataFolder::Path() / fileName);
}

std::map<std::string, std::string> SaverAndLoader::LoadAllFromInternalStorage() {
    std::map<std::string, std::string> texts;
    auto folder = platform::DataFolder::Path();
    std::error_code ec;
    // The error_code form does not throw: a folder that is missing or cannot be queried gives an
    // empty map.
    if (!std::filesystem::is_directory(folder, ec)) return texts;
    // An error while listing ends the loop without throwing, and the texts gathered so far are
    // returned.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        // Kept apart from ec, since a failed type query stored there would end the whole loop.
        std::error_code typeError;
        // Folders (the platform's own among them) are not files; pipes and devices could block.
        if (it->is_directory(typeError)) continue;
        // A symbolic link whose target is missing still goes on to the read, so its failure is
        // logged, not passed over silently.
        if (!it->is_symlink(typeError) && !it->is_regular_file(typeError)) continue;
        try {
            texts.emplace(it->path().filename().string(), platform::Files::ReadAllText(it->path()));
        } catch (const platform::FileError& e) {
            engine::Log::Error(e.what());
        }
    }
    return texts;
}

}  // namespace Common::Serialization
