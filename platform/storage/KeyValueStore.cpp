/*
 * Stores typed values in a one-table SQLite file and manages the one store the process shares. The
 * typed getters and setters wrap a Value and go through Read and Write, while deletions go through
 * Execute; these three take the lock, check that the database is open and prepare a new statement
 * for each call. The kind number saved beside a value decides how it is read back, so Read and
 * Write must agree on it. A null connection stands for a closed store. The shared store is opened
 * lazily and closed by a process reset hook.
 */
#include "platform/storage/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/files/DataFolder.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace platform {

// One entry on its way to or from the table; `kind` tells which of the other three fields holds
// the value, and the rest keep their defaults.
struct KeyValueStore::Value {
    Kind kind = Kind::Text;
    std::string text;
    std::int64_t integer = 0;
    double real = 0;
};

namespace {

// One table; `kind` keeps the type the value was written with (SQLite would turn a NaN into NULL
// and has no 32-bit types of its own).
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

// A prepared statement that finalizes itself.
class Statement {
public:
    // A failed prepare leaves the pointer null, which Ok reports and which sqlite3_finalize
    // accepts.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* Get() const { return statement; }
    bool Ok() const { return statement != nullptr; }

private:
    sqlite3_stmt* statement = nullptr;
};

// Binds the key to ?1, so each statement that takes a key must have it as its first parameter. The
// length is passed because a string_view need not end in a null character, and SQLITE_TRANSIENT
// makes SQLite copy the bytes.
bool BindKey(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : file(file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    // Returns the first failing code and leaves `db` as it is, so the caller can still ask it for
    // a message before closing. SQLite reads the file lazily, so damage tends to show up in the
    // statements after the open and not in the open itself.
    auto open = [&]() -> int {
        // NOMUTEX turns off SQLite's own locking of the connection, which makes this class's
        // `mutex` the thing that keeps two threads from using it at once.
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) return rc;
        // Another process (a second instance, a test's helper) may hold the write lock briefly.
        sqlite3_busy_timeout(db, 5000);
        // WAL with FULL sync: a committed write survives the program being killed and a power cut.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", SCHEMA}) {
            rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    };
    auto close = [&] {
        sqlite3_close_v2(db);
        db = nullptr;
    };

    int rc = open();
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        // A damaged file would refuse every later run too: keep it aside for inspection and start empty.
        engine::Log::Error(engine::Format("key-value store: {0} is damaged ({1}); starting an empty store",
                                          file.string(), sqlite3_errstr(rc)));
        close();
        auto aside = file;
        aside += ".damaged";
        // Errors are not checked here: if the file could not be moved, the second open meets it
        // again and the code below logs that and closes the store. An earlier file of the aside
        // name is replaced.
        std::filesystem::rename(file, aside, ec);
        // SQLite finds these side files by the database's name, so leftovers would be paired with
        // the new, empty file.
        for (const char* suffix : {"-wal", "-shm"}) {
            auto side = file;
            side += suffix;
            std::filesystem::remove(side, ec);
        }
        rc = open();
    }
    if (rc != SQLITE_OK) {
        engine::Log::Error(engine::Format("key-value store: cannot open {0}: {1}", file.string(),
                                          db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        // A failed open can still leave a handle that must be released. Setting `db` to null is
        // also what marks the store as closed for the other methods.
        close();
    }
}

KeyValueStore::~KeyValueStore() {
    // Closing the last connection checkpoints the WAL into the database file.
    if (db != nullptr) sqlite3_close_v2(db);
}

// Reads `db` without the lock; the pointer is changed in the constructor and not afterwards.
bool KeyValueStore::IsOpen() const { return db != nullptr; }

// Call with the lock held and `db` not null: the message belongs to the connection's latest call,
// which another thread could otherwise replace. Taking the lock in here would deadlock, as the
// callers already hold it.
void KeyValueStore::Fail(const char* what) {
    engine::Log::Error(engine::Format("key-value store: {0} failed: {1}", what, sqlite3_errmsg(db)));
}

// False covers a closed store, an absent key, a failed read and an unknown kind alike; a failed
// read is the one that is logged here.
bool KeyValueStore::Read(std::string_view key, Value& value) {
    std::lock_guard lock(mutex);
    if (db == nullptr) return false;
    Statement statement(db, "SELECT kind, value FROM entries WHERE key = ?1");
    if (!statement.Ok() || !BindKey(statement.Get(), key)) {
        Fail("read");
        return false;
    }
    // The key is the primary key, so there is at most one row and one step is enough. SQLITE_DONE
    // at once means the key is absent.
    int rc = sqlite3_step(statement.Get());
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Fail("read");
        return false;
    }
    // These numbers are in files already written and must stay equal to the ones Write binds: 0
    // text, 1 integer, 2 real.
    switch (sqlite3_column_int(statement.Get(), 0)) {
        case 0: {
            value.kind = Kind::Text;
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Get(), 1));
            // The text is fetched before its byte count, so the count is that of the UTF-8 form.
            // The bytes are copied now because the pointer dies with the statement.
            value.text.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement.Get(), 1)));
            return true;
        }
        case 1:
            value.kind = Kind::Integer;
            value.integer = sqlite3_column_int64(statement.Get(), 1);
            return true;
        case 2:
            value.kind = Kind::Real;
            // A NULL in an entry of the real kind is a NaN that SQLite could not store as such.
            value.real = sqlite3_column_type(statement.Get(), 1) == SQLITE_NULL
                             ? std::numeric_limits<double>::quiet_NaN()
                             : sqlite3_column_double(statement.Get(), 1);
            return true;
        default:
            return false;
    }
}

void KeyValueStore::Write(std::string_view key, const Value& value) {
    std::lock_guard lock(mutex);
    if (db == nullptr) {
        engine::Log::Warning(engine::Format("key-value store: not open, \"{0}\" not saved", key));
        return;
    }
    // The upsert replaces kind and value together, so a key can change type. After SetInt("k", 5)
    // and SetString("k", "a") the row holds kind 0 and "a", and GetInt("k", 7) gives 7.
    Statement statement(db,
                        "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    if (!statement.Ok() || !BindKey(statement.Get(), key)) return Fail("write");
    int rc = SQLITE_OK;
    switch (value.kind) {
        case Kind::Text:
            rc = sqlite3_bind_int(statement.Get(), 2, 0);
            if (rc == SQLITE_OK)
                rc = sqlite3_bind_text(statement.Get(), 3, value.text.data(), static_cast<int>(value.text.size()),
                                       SQLITE_TRANSIENT);
            break;
        case Kind::Integer:
            rc = sqlite3_bind_int(statement.Get(), 2, 1);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement.Get(), 3, value.integer);
            break;
        case Kind::Real:
            rc = sqlite3_bind_int(statement.Get(), 2, 2);
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(statement.Get(), 3, value.real);
            break;
    }
    // An upsert returns no rows, so SQLITE_DONE is its success; another result, such as a lock
    // still held after the busy timeout, is logged and the value is not saved.
    if (rc != SQLITE_OK || sqlite3_step(statement.Get()) != SQLITE_DONE) Fail("write");
}

// Runs a statement that returns no rows. Pass no key for SQL without a ?1, since binding a
// parameter that does not exist fails. Deleting an absent key still counts as success.
bool KeyValueStore::Execute(const char* sql, std::optional<std::string_view> key, const char* what) {
    std::lock_guard lock(mutex);
    if (db == nullptr) return false;
    Statement statement(db, sql);
    bool ok = statement.Ok() && (!key || BindKey(statement.Get(), *key)) &&
              sqlite3_step(statement.Get()) == SQLITE_DONE;
    if (!ok) Fail(what);
    return ok;
}

bool KeyValueStore::Has(std::string_view key) {
    Value value;
    return Read(key, value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    Value value;
    if (Read(key, value) && value.kind == Kind::Text) return value.text;
    return std::string(defaultValue);
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    Value value;
    // The column holds 64 bits, so a stored 3000000000 gives the default instead of wrapping to a
    // negative number.
    if (Read(key, value) && value.kind == Kind::Integer && value.integer >= std::numeric_limits<std::int32_t>::min() &&
        value.integer <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(value.integer);
    return defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    Value value;
    // SetFloat widened the float to a double without loss, so narrowing it here gives back the
    // same value.
    if (Read(key, value) && value.kind == Kind::Real) return static_cast<float>(value.real);
    return defaultValue;
}

void KeyValueStore::SetString(std::string_view key, std::string_view text) {
    Value value;
    value.kind = Kind::Text;
    value.text = text;
    Write(key, value);
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t integer) {
    Value value;
    value.kind = Kind::Integer;
    value.integer = integer;
    Write(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float real) {
    Value value;
    value.kind = Kind::Real;
    value.real = real;
    Write(key, value);
}

void KeyValueStore::Delete(std::string_view key) {
    Execute("DELETE FROM entries WHERE key = ?1", key, "delete");
}

void KeyValueStore::DeleteAll() { Execute("DELETE FROM entries", std::nullopt, "delete all"); }

std::filesystem::path KeyValueStore::FileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "platform" / "store.sqlite3";
}

namespace {

// The mutex guards the pointer, not the work done on the store, which has its own lock.
struct CurrentStore {
    std::mutex mutex;
    std::unique_ptr<KeyValueStore> store;
};

CurrentStore& GetCurrent() {
    static CurrentStore current;
    static const bool registered = [] {
        // A fresh process reopens the store from the disk, as the next run of the program would.
        engine::ProcessState::AddResetHook("platform::KeyValueStore", [] { KeyValueStore::CloseCurrent(); });
        return true;
    }();
    (void)registered;
    return current;
}

}  // namespace

// The reference lasts until OpenCurrent or CloseCurrent destroys the store, so fetch it anew after
// either.
KeyValueStore& KeyValueStore::Current() {
    auto& current = GetCurrent();
    std::lock_guard lock(current.mutex);
    if (!current.store) current.store = std::make_unique<KeyValueStore>(FileIn(DataFolder::Path()));
    return *current.store;
}

void KeyValueStore::OpenCurrent(const std::filesystem::path& dataFolder) {
    auto& current = GetCurrent();
    std::lock_guard lock(current.mutex);
    // The old store is closed before the new one opens, so that reopening the same folder does not
    // have two connections on one file.
    current.store.reset();
    current.store = std::make_unique<KeyValueStore>(FileIn(dataFolder));
}

void KeyValueStore::CloseCurrent() {
    auto& current = GetCurrent();
    std::lock_guard lock(current.mutex);
    current.store.reset();
}

}  // namespace platform
