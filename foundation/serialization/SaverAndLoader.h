#pragma once

#include "foundation/serialization/JsonSerializer.h"

#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace Common::Serialization {

// Keeps values between runs: typed values in the platform's key-value store, and whole texts in
// files of the data folder and the built-in resources. Stateless; main thread.
class SaverAndLoader {
public:
    // Whether the store holds `dataKey`.
    static bool HasData(const std::string& dataKey);
    // Deletes `dataKey` from the store; nothing happens when it is absent.
    static void RemoveData(const std::string& dataKey);

    // Store `dataToSave` under `dataKey`, replacing any earlier value.
    static void Save(const std::string& dataKey, const std::string& dataToSave);
    static void Save(const std::string& dataKey, const char* dataToSave);
    static void Save(const std::string& dataKey, int dataToSave);
    static void Save(const std::string& dataKey, float dataToSave);
    // Stores the JSON text of `dataToSave`, written against its declared type `T`. Throws what
    // the codec throws (JsonException), and then stores nothing. A plain int or float argument
    // picks the store's own overloads above; a bool, a double or an explicit Save<int> comes here,
    // so that Load<T> reads back what was saved.
    template <typename T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void Save(const std::string& dataKey, const T& dataToSave) {
        Save(dataKey, JsonSerializer::Serialize<T>(dataToSave));
    }

    // The value under `dataKey`, or `defaultValue` when the key is absent (or holds another type).
    static std::string Load(const std::string& dataKey, const std::string& defaultValue);
    static std::string Load(const std::string& dataKey, const char* defaultValue);
    static int Load(const std::string& dataKey, int defaultValue);
    static float Load(const std::string& dataKey, float defaultValue);
    // The `T` read from the JSON text under `dataKey`. An absent key or an empty text gives the
    // empty `T` (null for a record) without reading; a text that is not JSON for `T` throws the
    // codec's JsonException.
    template <typename T>
    static T Load(const std::string& dataKey) {
        std::string text = Load(dataKey, std::string());
        if (text.empty()) return T{};
        return JsonSerializer::Deserialize<T>(text);
    }

    // Writes `dataToSave` over "{data folder}/Resources/{fileName}.json", creating it when missing.
    // A failure is logged.
    static void SaveToResources(const std::string& fileName, const std::string& dataToSave);
    // The text of the built-in resource `fileName`, or "" when there is none.
    static std::string LoadFromResources(const std::string& fileName);
    // Every built-in text resource in `folderName`, by resource name.
    static std::map<std::string, std::string> LoadAllFromResources(const std::string& folderName);
    // The text of "{data folder}/Data/{fileName}.json" ("" for an empty file). Throws
    // platform::FileError when the file is missing or unreadable.
    static std::string LoadFromData(const std::string& fileName);
    // Writes `dataToSave` over the file `fileName` of the data folder, creating it when missing.
    // A failure is logged.
    static void SaveToInternalStorage(const std::string& fileName, const std::string& dataToSave);
    // The text of the file `fileName` of the data folder. Throws platform::FileError when it is
    // missing or unreadable.
    static std::string LoadFromInternalStorage(const std::string& fileName);
    // Every file directly in the data folder, by file name, with its text; empty when the folder
    // does not exist. A file that cannot be read is logged as an error and left out.
    static std::map<std::string, std::string> LoadAllFromInternalStorage();
};

}  // namespace Common::Serialization
