#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace platform {

// The persistent key-value store: text, 32-bit integer and 32-bit float values under text keys,
// kept between runs in one SQLite table. Every write is its own committed transaction, so a
// crash loses at most the write under way. Nothing here throws: a failure is logged and a read
// gives its default. A value read as another type than it was written gives the default.
// Owns its database connection; thread-safe (one lock), though the game uses it from the main thread.
class KeyValueStore {
public:
    // Opens (creating when missing) the database file `file`, making its folder. When that fails
    // the store is closed: writes are dropped with a log line and reads give their defaults.
    explicit KeyValueStore(const std::filesystem::path& file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool IsOpen() const;
    const std::filesystem::path& File() const { return file; }

    bool Has(std::string_view key);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    float GetFloat(std::string_view key, float defaultValue);

    // Each replaces any earlier value of the key, whatever its type.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);

    // Removes the key; nothing happens when it is absent.
    void Delete(std::string_view key);
    // Removes every key.
    void DeleteAll();

    // The database file of the store of the data folder `dataFolder`.
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder);

    // The process-wide store. Opened on first use in the current data folder (DataFolder) unless
    // OpenCurrent chose one before. Main thread.
    static KeyValueStore& Current();
    // Closes the current store and opens the one of `dataFolder`.
    static void OpenCurrent(const std::filesystem::path& dataFolder);
    // Closes the current store; the next Current() opens the data folder's again.
    static void CloseCurrent();

private:
    enum class Kind { Text, Integer, Real };
    struct Value;

    bool Read(std::string_view key, Value& value);
    void Write(std::string_view key, const Value& value);
    bool Execute(const char* sql, std::optional<std::string_view> key, const char* what);
    void Fail(const char* what);

    std::filesystem::path file;
    std::mutex mutex;
    sqlite3* db = nullptr;
};

}  // namespace platform
