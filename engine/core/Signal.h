#pragma once

#include "engine/core/Delegate.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Shared part of every signal that a connection can reach after the signal is gone.
class SignalCore {
public:
    virtual ~SignalCore() = default;
    virtual void Disconnect(std::uint64_t token) = 0;
};

// A token for one listener of one signal. Copyable; Disconnect is safe after the signal died.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<SignalCore> core, std::uint64_t token) : core(std::move(core)), token(token) {}

    // Removes the listener; does nothing when it is already gone.
    void Disconnect() {
        if (auto c = core.lock()) c->Disconnect(token);
        core.reset();
    }
    bool Connected() const { return !core.expired() && token != 0; }

private:
    std::weak_ptr<SignalCore> core;
    std::uint64_t token = 0;
};

// Owns one connection and disconnects it when destroyed or reassigned. Move-only.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection(std::move(c)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : connection(std::exchange(other.connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection.Disconnect();
            connection = std::exchange(other.connection, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection.Disconnect(); }

    void Disconnect() { connection.Disconnect(); }

private:
    Connection connection;
};

// An event with listeners of one signature. Raising walks a snapshot of the listeners taken when
// the raise began, so listeners may add or remove listeners (themselves included) while it runs:
// one added meanwhile waits for the next raise, one removed meanwhile is skipped (the object
// behind it may be gone). Add and remove are thread-safe; listeners run on the raising thread.
template <typename... Args>
class Signal {
public:
    using Handler = Delegate<void(Args...)>;

    Signal() : core(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Appends a listener; the same handler added twice is called twice.
    Connection Add(Handler handler) { return Connection(core, core->Add(std::move(handler))); }

    // Appends a member function of `object` as a listener.
    template <typename C, typename M>
    Connection Add(C* object, M method) {
        return Add(Handler::Bind(object, method));
    }

    // Removes the most recently added listener equal to `handler`; false when there was none.
    bool Remove(const Handler& handler) { return core->Remove(handler); }

    template <typename C, typename M>
    bool Remove(C* object, M method) {
        return Remove(Handler::Bind(object, method));
    }

    // Removes the listener that `Add` returned this token for.
    void Remove(Connection& connection) { connection.Disconnect(); }

    // Drops every listener.
    void RemoveAll() { core->Clear(); }

    // Calls every listener of the snapshot that is still added, in the order they were added.
    void Raise(Args... args) const {
        // A listener may destroy the signal itself; the core stays for the rest of the walk.
        auto keep = core;
        auto snapshot = keep->Snapshot();
        for (const auto& entry : *snapshot)
            if (keep->StillAdded(entry.token, snapshot)) entry.handler(args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    std::size_t Count() const { return core->Snapshot()->size(); }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        std::uint64_t token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    class Core : public SignalCore {
    public:
        std::uint64_t Add(Handler handler) {
            std::lock_guard lock(mutex);
            auto next = std::make_shared<List>(*entries);
            std::uint64_t token = nextToken++;
            next->push_back({token, std::move(handler)});
            entries = std::move(next);
            return token;
        }
        bool Remove(const Handler& handler) {
            std::lock_guard lock(mutex);
            auto it = std::find_if(entries->rbegin(), entries->rend(),
                                   [&](const Entry& e) { return e.handler == handler; });
            if (it == entries->rend()) return false;
            auto next = std::make_shared<List>(*entries);
            next->erase(next->begin() + (std::distance(it, entries->rend()) - 1));
            entries = std::move(next);
            return true;
        }
        void Disconnect(std::uint64_t token) override {
            std::lock_guard lock(mutex);
            auto it = std::find_if(entries->begin(), entries->end(), [&](const Entry& e) { return e.token == token; });
            if (it == entries->end()) return;
            auto next = std::make_shared<List>(*entries);
            next->erase(next->begin() + std::distance(entries->begin(), it));
            entries = std::move(next);
        }
        void Clear() {
            std::lock_guard lock(mutex);
            entries = std::make_shared<List>();
        }
        std::shared_ptr<const List> Snapshot() const {
            std::lock_guard lock(mutex);
            return entries;
        }
        // Whether the listener of `token`, taken from `snapshot`, has not been removed since.
        bool StillAdded(std::uint64_t token, const std::shared_ptr<const List>& snapshot) const {
            std::lock_guard lock(mutex);
            if (entries == snapshot) return true;
            // Tokens grow with every add and removal keeps the order, so the list is sorted by token.
            auto it = std::lower_bound(entries->begin(), entries->end(), token,
                                       [](const Entry& e, std::uint64_t t) { return e.token < t; });
            return it != entries->end() && it->token == token;
        }

    private:
        mutable std::mutex mutex;
        std::shared_ptr<const List> entries = std::make_shared<List>();
        std::uint64_t nextToken = 1;
    };

    std::shared_ptr<Core> core;
};

}  // namespace engine
