/*
 * Exercises the engine's signals by registering listeners, raising, and checking who was called
 * and what the list still holds. Member functions are identified by object and method, lambdas by
 * their handler or by the connection that adding them returns. The central cases change the list
 * from inside a running raise: additions wait for the next raise, while removals take effect at
 * once. The last cases cover a connection that outlives its signal and a second thread that adds
 * during raises.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records into a vector it does not own, so one shared list shows both who was called and in what
// order: listener b raised with 1 appends "b1".
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnEvent(int v) { calls->push_back(name + std::to_string(v)); }
};

TEST(Signal, RaisesInOrderAndRemovesMostRecentCopyByIdentity) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    engine::Signal<int> signal;
    signal.Add(&a, &Listener::OnEvent);
    signal.Add(&b, &Listener::OnEvent);
    // The same pair may be registered twice; both registrations are called.
    signal.Add(&a, &Listener::OnEvent);
    signal.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));

    calls.clear();
    // One removal takes one copy, the later: "a2" still comes before "b2", whereas losing the
    // earlier copy would give "b2", "a2".
    EXPECT_TRUE(signal.Remove(&a, &Listener::OnEvent));
    signal.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));

    EXPECT_TRUE(signal.Remove(&a, &Listener::OnEvent));
    EXPECT_FALSE(signal.Remove(&a, &Listener::OnEvent));
    EXPECT_EQ(signal.Count(), 1u);
}

TEST(Signal, RaiseUsesSnapshotWhileListenersChangeTheList) {
    engine::Signal<> signal;
    int selfCalls = 0, lateCalls = 0;
    // Declared before the lambda that captures it by reference, and assigned before the first
    // raise, so the listener can disconnect itself.
    engine::Connection self;
    self = signal.Add([&] {
        ++selfCalls;
        self.Disconnect();
        signal.Add([&] { ++lateCalls; });
    });
    signal.Raise();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 0);
    signal.Raise();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 1);
}

// Owns its subscription, as objects that listen usually do.
struct Subscriber {
    int* calls;
    engine::ScopedConnection connection;
    void OnEvent() { ++*calls; }
};

// A listener earlier in the list may remove a later one (or destroy the object behind it); the
// raise under way must not call it any more.
TEST(Signal, ListenerRemovedWhileARaiseRunsIsNotCalledByThatRaise) {
    using Remove = std::function<void(engine::Signal<>&, std::unique_ptr<Subscriber>&)>;
    const std::vector<std::pair<const char*, Remove>> cases = {
        {"its owner destroyed", [](engine::Signal<>&, std::unique_ptr<Subscriber>& s) { s.reset(); }},
        {"removed by identity",
         [](engine::Signal<>& signal, std::unique_ptr<Subscriber>& s) { signal.Remove(s.get(), &Subscriber::OnEvent); }},
        {"disconnected", [](engine::Signal<>&, std::unique_ptr<Subscriber>& s) { s->connection.Disconnect(); }},
        {"all removed", [](engine::Signal<>& signal, std::unique_ptr<Subscriber>&) { signal.RemoveAll(); }},
    };
    for (const auto& [name, remove] : cases) {
        engine::Signal<> signal;
        int calls = 0, firstCalls = 0;
        auto subscriber = std::make_unique<Subscriber>(Subscriber{&calls, {}});
        // Added before the subscriber, so it runs first and the subscriber is still pending in the
        // same raise. The init-capture copies the structured binding, which a plain reference
        // capture cannot take in C++17.
        signal.Add([&, remove = remove] {
            ++firstCalls;
            remove(signal, subscriber);
        });
        subscriber->connection = signal.Add(subscriber.get(), &Subscriber::OnEvent);
        signal.Raise();
        EXPECT_EQ(firstCalls, 1) << name;
        EXPECT_EQ(calls, 0) << name;
    }
}

TEST(Signal, LambdaCopiesShareIdentityAndScopedConnectionDisconnects) {
    engine::Signal<> signal;
    int calls = 0;
    engine::Signal<>::Handler handler([&] { ++calls; });
    signal.Add(handler);
    {
        engine::ScopedConnection scoped = signal.Add([&] { calls += 10; });
        signal.Raise();
        EXPECT_EQ(calls, 11);
    }
    signal.Raise();
    // Only the handler's 1 is added to 11, because the scoped connection ended with the block.
    EXPECT_EQ(calls, 12);
    EXPECT_TRUE(signal.Remove(handler));
    EXPECT_TRUE(signal.Empty());
}

TEST(Signal, ConnectionOutlivingTheSignalIsHarmless) {
    engine::Connection c;
    {
        engine::Signal<int> signal;
        c = signal.Add([](int) {});
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();
}

TEST(Signal, ConcurrentAddAndRaiseDoNotRace) {
    engine::Signal<> signal;
    std::atomic<int> calls{0};
    std::thread adder([&] {
        for (int i = 0; i < 1000; ++i) signal.Add([&] { calls.fetch_add(1); });
    });
    for (int i = 0; i < 1000; ++i) signal.Raise();
    adder.join();
    // How many calls happen depends on how the threads interleave, so only the number of listeners
    // is checked, after the join.
    EXPECT_EQ(signal.Count(), 1000u);
}

}  // namespace
