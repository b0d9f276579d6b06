#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// A place for secrets (the remembered password) that never holds them in the clear on disk.
class ISecureStore {
public:
    virtual ~ISecureStore() = default;
    // Keeps `secret` under `key`, replacing an earlier one. False when it could not be kept.
    virtual bool Store(const std::string& key, const std::string& secret) = 0;
    // The secret under `key`, or nothing when none is kept (or the store cannot be reached).
    virtual std::optional<std::string> Load(const std::string& key) = 0;
    // Forgets the secret under `key`; nothing happens when there is none. False when the store
    // could not be reached.
    virtual bool Delete(const std::string& key) = 0;
};

// Secrets in the process's memory only, for tests. Thread-safe.
class MemorySecureStore : public ISecureStore {
public:
    bool Store(const std::string& key, const std::string& secret) override;
    std::optional<std::string> Load(const std::string& key) override;
    bool Delete(const std::string& key) override;

private:
    std::mutex mutex;
    std::map<std::string, std::string> secrets;
};

// The desktop's keyring through the Secret Service (libsecret): secrets go to the default
// collection under the attributes application "dominoes", the profile and the key. When no Secret
// Service answers, nothing is kept and one warning per process says so; the secret is never put
// anywhere else. Calls block until the service answers. Main thread.
class SecretServiceStore : public ISecureStore {
public:
    // `profile` keeps the secrets of one data folder apart from another's; empty means the
    // current data folder at each call.
    explicit SecretServiceStore(std::string profile = "");

    bool Store(const std::string& key, const std::string& secret) override;
    std::optional<std::string> Load(const std::string& key) override;
    bool Delete(const std::string& key) override;

private:
    std::string Profile() const;
    std::string profile;
};

// The process-wide secure store: the Secret Service unless something else was set.
class SecureStore {
public:
    static std::shared_ptr<ISecureStore> Current();
    // Uses `store` from now on; null goes back to the Secret Service.
    static void SetCurrent(std::shared_ptr<ISecureStore> store);
};

}  // namespace platform
