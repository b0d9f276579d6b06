/*
 * Keeps secrets either in a map in memory or in the desktop keyring through libsecret, and hands
 * out one process-wide store. Each keyring call builds a fresh attribute table, makes a blocking
 * libsecret call with the shared schema, and turns a GError into a failed result plus a possible
 * warning. The current store is created on demand, and a process reset hook clears both it and the
 * warning flag.
 */
#include "platform/secure/SecureStore.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/files/DataFolder.h"

#include <atomic>
#include <libsecret/secret.h>

namespace platform {

bool MemorySecureStore::Store(const std::string& key, const std::string& secret) {
    std::lock_guard lock(mutex);
    secrets[key] = secret;
    return true;
}

std::optional<std::string> MemorySecureStore::Load(const std::string& key) {
    std::lock_guard lock(mutex);
    auto it = secrets.find(key);
    if (it == secrets.end()) return std::nullopt;
    // The copy is made while the lock is held, so a later Store or Delete cannot change what the
    // caller got.
    return it->second;
}

bool MemorySecureStore::Delete(const std::string& key) {
    std::lock_guard lock(mutex);
    secrets.erase(key);
    return true;
}

namespace {

// The attribute names must match the ones Attributes fills in, and the null name ends the list.
// Renaming the schema or an attribute would leave secrets already in the keyring unfound.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.dominoes.Secret",
        SECRET_SCHEMA_NONE,
        {
            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"profile", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

std::atomic<bool>& Warned() {
    static std::atomic<bool> warned{false};
    return warned;
}

// One warning per process: without a Secret Service every later call fails the same way.
void WarnUnavailable(GError* error) {
    // exchange returns the old flag, so when two threads fail at once just one of them logs.
    if (!Warned().exchange(true)) {
        engine::Log::Warning(engine::Format("no Secret Service answered ({0}); passwords are not remembered",
                                            error != nullptr && error->message != nullptr ? error->message : "unknown error"));
    }
    // Takes ownership of the error, so callers must not touch it afterwards; null is accepted.
    if (error != nullptr) g_error_free(error);
}

// The attributes of one secret, owned by the table (freed with it).
class Attributes {
public:
    Attributes(const std::string& profile, const std::string& key)
        : table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free)) {
        // Names and values are duplicated because the table frees both with g_free; a literal or a
        // c_str pointer put in directly would be freed wrongly.
        g_hash_table_insert(table, g_strdup("application"), g_strdup("dominoes"));
        g_hash_table_insert(table, g_strdup("profile"), g_strdup(profile.c_str()));
        g_hash_table_insert(table, g_strdup("key"), g_strdup(key.c_str()));
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    GHashTable* Get() const { return table; }

private:
    GHashTable* table;
};

struct Current {
    std::mutex mutex;
    std::shared_ptr<ISecureStore> store;
};

Current& GetCurrent() {
    static Current current;
    // The static initializer registers the reset hook once, on the first use of the current store.
    static const bool registered = [] {
        engine::ProcessState::AddResetHook("platform::SecureStore", [] {
            SecureStore::SetCurrent(nullptr);
            Warned() = false;
        });
        return true;
    }();
    (void)registered;
    return current;
}

}  // namespace

SecretServiceStore::SecretServiceStore(std::string profile) : profile(std::move(profile)) {}

// With no profile given, the folder's path itself is the attribute, so a secret saved under one
// path is not found under another.
std::string SecretServiceStore::Profile() const { return profile.empty() ? DataFolder::Path().string() : profile; }

bool SecretServiceStore::Store(const std::string& key, const std::string& secret) {
    Attributes attributes(Profile(), key);
    GError* error = nullptr;
    std::string label = "Dominoes: " + key;
    gboolean stored = secret_password_storev_sync(Schema(), attributes.Get(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                  secret.c_str(), nullptr, &error);
    if (!stored || error != nullptr) {
        WarnUnavailable(error);
        return false;
    }
    return true;
}

std::optional<std::string> SecretServiceStore::Load(const std::string& key) {
    Attributes attributes(Profile(), key);
    GError* error = nullptr;
    gchar* secret = secret_password_lookupv_sync(Schema(), attributes.Get(), nullptr, &error);
    if (error != nullptr) {
        WarnUnavailable(error);
        if (secret != nullptr) secret_password_free(secret);
        return std::nullopt;
    }
    // Null without an error means that nothing matched, which is no failure and gives no warning.
    if (secret == nullptr) return std::nullopt;
    std::string text = secret;
    // Wipes the service's copy before freeing it.
    secret_password_free(secret);
    return text;
}

bool SecretServiceStore::Delete(const std::string& key) {
    Attributes attributes(Profile(), key);
    GError* error = nullptr;
    // The result is not looked at: false without an error just means there was nothing to delete.
    // The error alone decides.
    secret_password_clearv_sync(Schema(), attributes.Get(), nullptr, &error);
    if (error != nullptr) {
        WarnUnavailable(error);
        return false;
    }
    return true;
}

std::shared_ptr<ISecureStore> SecureStore::Current() {
    auto& current = GetCurrent();
    std::lock_guard lock(current.mutex);
    if (!current.store) current.store = std::make_shared<SecretServiceStore>();
    // Returns shared ownership, so a caller's store stays alive even if SetCurrent replaces it
    // meanwhile.
    return current.store;
}

void SecureStore::SetCurrent(std::shared_ptr<ISecureStore> store) {
    auto& current = GetCurrent();
    std::lock_guard lock(current.mutex);
    current.store = std::move(store);
}

}  // namespace platform
