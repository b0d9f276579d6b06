/*
 * Checks an event bus keyed by an enumeration, where each event holds a list of delegates sharing
 * one signature. Run-time calls pass the event as an argument and report a mismatch by throwing;
 * typed calls name it as a template argument and are checked by the compiler, and both reach the
 * same listeners. A delayed broadcast returns a routine that does nothing until it is stepped. The
 * last test covers the process-wide bus, which a process reset empties.
 */
#include "engine/core/ProcessState.h"
#include "foundation/events/EventHolder.h"
#include "foundation/events/EventManager.h"
#include "foundation/events/InvalidGenericTypeException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Common::EventsSystem;

struct Tile {
    int T = 0;
};
enum class GameSide : int { C = 0, T = 1 };

enum class TestEvents : int { TileClicked = 0, Second = 1 };
constexpr auto EnumNames(TestEvents) {
    using enum TestEvents;
    // These names appear in the exception texts checked below.
    return Common::Serialization::Names<TestEvents>({{TileClicked, "TileClicked"}, {Second, "Second"}});
}

}  // namespace

// Ties the event to its signature for the typed calls. It must be visible before the first typed
// use, and it sits outside the unnamed namespace because a specialisation belongs to the namespace
// of its template.
template <>
struct Common::EventsSystem::EventSignature<TestEvents::TileClicked> {
    using Type = void(std::shared_ptr<Tile>, GameSide);
};

namespace {

using Two = engine::Delegate<void(std::shared_ptr<Tile>, GameSide)>;
using One = engine::Delegate<void(std::shared_ptr<Tile>)>;

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnTile(std::shared_ptr<Tile> tile, GameSide side) {
        // Packs the whole call into one word: a61 means listener a, tile value 6, side 1. A null
        // tile shows as -1.
        calls->push_back(name + std::to_string(tile ? tile->T : -1) + std::to_string(static_cast<int>(side)));
    }
    void OnOne(std::shared_ptr<Tile>) { calls->push_back(name); }
    void OnInt(int v) { calls->push_back(name + std::to_string(v)); }
};

class EventBus : public ::testing::Test {
protected:
    EventManager<TestEvents> bus;
    std::vector<std::string> calls;
    // The listeners hold a pointer to the vector declared above them, so both share one call
    // order.
    Listener a{&calls, "a"}, b{&calls, "b"};
    std::shared_ptr<Tile> tile = std::make_shared<Tile>(Tile{6});
};

TEST_F(EventBus, BroadcastWithoutListenersDoesNothing) {
    EXPECT_NO_THROW(bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C));
    // With no listeners there is no signature to compare against, so differing arguments are
    // accepted too.
    EXPECT_NO_THROW(bus.Broadcast(TestEvents::TileClicked, 1));
}

TEST_F(EventBus, CallsListenersInOrderAndTheSameHandlerOncePerAddition) {
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    bus.AddListener(TestEvents::TileClicked, &b, &Listener::OnTile);
    // Additions are not merged, so a is called twice, and each addition needs its own removal.
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    bus.Broadcast(TestEvents::TileClicked, tile, GameSide::T);
    EXPECT_EQ(calls, (std::vector<std::string>{"a61", "b61", "a61"}));

    // Removal takes the most recent copy: a, b remain in that order.
    calls.clear();
    // The list is a, b, a. Removing the first copy instead would leave b, a and reverse the order
    // expected next.
    bus.RemoveListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C);
    EXPECT_EQ(calls, (std::vector<std::string>{"a60", "b60"}));
}

TEST_F(EventBus, AddingAnotherSignatureThrowsAndKeepsTheListeners) {
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    try {
        bus.AddListener(TestEvents::TileClicked, &b, &Listener::OnOne);
        FAIL() << "no exception";
    } catch (const ListenerException& e) {
        std::string text = e.what();
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test. The type names between the fixed parts are not compared.
        EXPECT_EQ(text.rfind("Attempting to add listener with inconsistent signature for event type TileClicked. "
                             "Current listeners have type ",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find(" and listener being added has type "), std::string::npos);
    }
    // The refused addition must leave the list usable, so a is still called, once.
    bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C);
    EXPECT_EQ(calls, (std::vector<std::string>{"a60"}));
}

TEST_F(EventBus, BroadcastWithAnotherSignatureThrowsAndCallsNobody) {
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    try {
        // The side argument is missing, so the deduced signature has one parameter where the
        // listeners expect two.
        bus.Broadcast(TestEvents::TileClicked, tile);
        FAIL() << "no exception";
    } catch (const BroadcastException& e) {
        EXPECT_STREQ(e.what(),
                     "Broadcasting message for event \"TileClicked\" but listeners have a different signature than "
                     "the broadcaster.");
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBus, ARemovedListenerIsStillCalledInTheBroadcastUnderWay) {
    struct SelfRemoving {
        IEventManager<TestEvents>* bus;
        int calls = 0;
        void OnTile(std::shared_ptr<Tile>, GameSide) {
            ++calls;
            // Removing itself in the middle of a call must not disturb the loop: a, next in the
            // list, is still reached in this broadcast, and self is absent from the second one.
            bus->RemoveListener(TestEvents::TileClicked, this, &SelfRemoving::OnTile);
        }
    } self{&bus};
    bus.AddListener(TestEvents::TileClicked, &self, &SelfRemoving::OnTile);
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C);
    bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a60", "a60"}));
}

TEST_F(EventBus, RemoveThenAddLeavesOneSubscription) {
    // Remove followed by add is a way to subscribe without duplicates. It must give one call
    // whether or not the handler was there before.
    for (bool subscribedBefore : {false, true}) {
        SCOPED_TRACE(subscribedBefore);
        bus.Dispose();
        calls.clear();
        if (subscribedBefore) bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
        bus.RemoveListener(TestEvents::TileClicked, &a, &Listener::OnTile);
        bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
        bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C);
        EXPECT_EQ(calls.size(), 1u);
    }
}

TEST_F(EventBus, LambdasAreRemovedThroughTheSameDelegate) {
    int count = 0;
    Two handler([&](std::shared_ptr<Tile>, GameSide) { ++count; });
    bus.AddListener(TestEvents::TileClicked, handler);
    // The same text, but a separate lambda, so this delegate does not equal the subscribed one and
    // the removal finds nothing. To unsubscribe a lambda, keep the delegate that was added.
    bus.RemoveListener(TestEvents::TileClicked, Two([&](std::shared_ptr<Tile>, GameSide) { ++count; }));
    bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C);
    EXPECT_EQ(count, 1);
    bus.RemoveListener(TestEvents::TileClicked, handler);
    bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C);
    EXPECT_EQ(count, 1);
}

TEST_F(EventBus, HasListenerTellsTheSignatureNotTheHandler) {
    EXPECT_FALSE(bus.HasListener(TestEvents::TileClicked, Two{}));
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    // Listener b was not added, yet the answer is true because just the delegate type is compared.
    // An empty delegate is therefore enough for asking.
    EXPECT_TRUE(bus.HasListener(TestEvents::TileClicked, Two::Bind(&b, &Listener::OnTile)));
    EXPECT_FALSE(bus.HasListener(TestEvents::TileClicked, One{}));
}

TEST_F(EventBus, RemovingWithAnotherSignatureFailsAndRemovesNothing) {
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    // A wrong signature throws when the event has listeners; an unknown handler of the right
    // signature is ignored.
    EXPECT_THROW(bus.RemoveListener(TestEvents::TileClicked, &a, &Listener::OnOne), std::bad_cast);
    bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C);
    EXPECT_EQ(calls.size(), 1u);
    // Removing what is not subscribed, or from an empty event, is silent.
    EXPECT_NO_THROW(bus.RemoveListener(TestEvents::TileClicked, &b, &Listener::OnTile));
    bus.Dispose();
    // Once the event is empty there is no signature to conflict with, so the same kind of call
    // that threw above is silent.
    EXPECT_NO_THROW(bus.RemoveListener(TestEvents::TileClicked, &b, &Listener::OnOne));
}

TEST_F(EventBus, AnEventWithoutListenersTakesAnySignatureAgain) {
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    bus.RemoveListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    // Removing the last listener also forgets the signature, so the event can be taken over by a
    // one-parameter handler.
    EXPECT_NO_THROW(bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnOne));
    bus.Broadcast(TestEvents::TileClicked, tile);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(EventBus, DisposeDropsEveryListener) {
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    bus.Dispose();
    bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C);
    EXPECT_TRUE(calls.empty());
    // Disposing leaves the bus usable, and the event accepts a new signature because its old one
    // went with the listeners.
    EXPECT_NO_THROW(bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnInt));
    bus.Broadcast(TestEvents::TileClicked, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a3"}));
}

TEST_F(EventBus, AListenerExceptionEndsTheBroadcast) {
    bus.AddListener(TestEvents::TileClicked, Two([](std::shared_ptr<Tile>, GameSide) { throw std::runtime_error("x"); }));
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    // The exception passes through Broadcast to the caller, and a, second in the list, is not
    // called.
    EXPECT_THROW(bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST(EventManager, SlotsFollowTheEnumerationAndFlagsDoNothing) {
    EventManager<TestEvents> bus;
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    bus.AddListener(TestEvents::Second, &a, &Listener::OnInt);
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnOne);
    bus.Broadcast(TestEvents::Second, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
    // The enumeration has values 0 and 1, so 2 is one past the end and -1 is below the start. Both
    // are rejected by a range check and not used as an index.
    EXPECT_THROW(bus.Broadcast(static_cast<TestEvents>(2), 1), std::out_of_range);
    EXPECT_THROW(bus.AddListener(static_cast<TestEvents>(-1), &a, &Listener::OnInt), std::out_of_range);
    EXPECT_FALSE(bus.SaveAllEvents());
    EXPECT_FALSE(bus.HasPersistentEvents());
    // The flag is stored and can be read back, but no behaviour in this test depends on it.
    bus.SetSaveAllEvents(true);
    EXPECT_TRUE(bus.SaveAllEvents());
}

TEST(EventManager, RefusesAKeyTypeThatIsNotAnEnumeration) {
    try {
        // The check happens in the constructor at run time. This line has to compile for the
        // exception to be seen.
        EventManager<int> bus;
        FAIL() << "no exception";
    } catch (const InvalidGenericTypeException& e) {
        EXPECT_STREQ(e.what(), "TEventType for generic class 'Event Manager' must be an enum!");
    }
}

// ---- typed events: the signature is checked when compiling ----

template <typename Bus, typename Handler>
concept CanListenToTileClicked = requires(Bus& bus, Handler handler) {
    // Inside a requires expression a call that does not fit makes the concept false instead of
    // stopping the build, so refusals can be asserted below.
    bus.template AddListener<TestEvents::TileClicked>(handler);
};
template <typename Bus, typename... A>
concept CanBroadcastTileClicked = requires(Bus& bus, A... args) {
    bus.template Broadcast<TestEvents::TileClicked>(args...);
};

using Bus = IEventManager<TestEvents>;
// The refusals cover a missing parameter, a wrong parameter type, a missing argument and swapped
// arguments. A shared pointer does not convert to int, nor a GameSide to a shared pointer, so no
// implicit conversion can let them through.
static_assert(CanListenToTileClicked<Bus, void (*)(std::shared_ptr<Tile>, GameSide)>);
static_assert(!CanListenToTileClicked<Bus, void (*)(std::shared_ptr<Tile>)>);
static_assert(!CanListenToTileClicked<Bus, void (*)(int, GameSide)>);
static_assert(CanBroadcastTileClicked<Bus, std::shared_ptr<Tile>, GameSide>);
static_assert(!CanBroadcastTileClicked<Bus, std::shared_ptr<Tile>>);
static_assert(!CanBroadcastTileClicked<Bus, GameSide, std::shared_ptr<Tile>>);

TEST_F(EventBus, TypedCallsMeetRunTimeCallsOfTheSameSignature) {
    bus.AddListener<TestEvents::TileClicked>(&a, &Listener::OnTile);
    // Mixed on purpose: a is added through the typed call and b through the run-time one, and each
    // kind of broadcast must reach listeners added by the other.
    bus.AddListener(TestEvents::TileClicked, &b, &Listener::OnTile);
    bus.Broadcast<TestEvents::TileClicked>(tile, GameSide::T);
    EXPECT_EQ(calls, (std::vector<std::string>{"a61", "b61"}));
    bus.RemoveListener<TestEvents::TileClicked>(&a, &Listener::OnTile);
    calls.clear();
    bus.Broadcast(TestEvents::TileClicked, tile, GameSide::C);
    EXPECT_EQ(calls, (std::vector<std::string>{"b60"}));
}

// ---- delayed broadcast ----

// Holds for a set number of polls.
class Polls : public engine::WaitInstruction {
public:
    explicit Polls(int count) : left(count) {}
    // A count of 1 answers true once and then false; a count of 0 answers false at the first poll.
    bool KeepWaiting() override { return left-- > 0; }

private:
    int left;
};

TEST_F(EventBus, DelayedBroadcastCallsTheListenersItFoundAfterTheWaits) {
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    engine::Routine routine = bus.Broadcast(TestEvents::TileClicked, tile, GameSide::T,
                                            DelayInstructions{std::make_shared<Polls>(1), std::make_shared<Polls>(0)});
    EXPECT_TRUE(calls.empty());  // made, not started
    // The first step fixes the set of listeners. The changes made after it, adding b and removing
    // a, have no effect on this broadcast.
    EXPECT_TRUE(routine.Step());  // takes the listeners, waits on the first instruction
    bus.AddListener(TestEvents::TileClicked, &b, &Listener::OnTile);
    bus.RemoveListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    // The limit of ten steps keeps a routine that does not finish from hanging the test; the Done
    // check then fails instead.
    int steps = 0;
    while (routine.Step() && steps < 10) ++steps;
    EXPECT_TRUE(routine.Done());
    EXPECT_EQ(calls, (std::vector<std::string>{"a61"}));
}

TEST_F(EventBus, DelayedBroadcastOfAnEmptyEventEndsAtOnce) {
    engine::Routine routine = bus.Broadcast(TestEvents::TileClicked, DelayInstructions{std::make_shared<Polls>(5)});
    // With no listeners at the first step the routine ends there and does not wait out the five
    // polls.
    EXPECT_FALSE(routine.Step());
    EXPECT_TRUE(routine.Done());
}

TEST_F(EventBus, DelayedBroadcastWithAnotherSignatureFailsOnItsFirstStep) {
    bus.AddListener(TestEvents::TileClicked, &a, &Listener::OnTile);
    // The trailing DelayInstructions selects the delayed form even when it is empty. Creating the
    // routine does not throw, because the signature is compared when it is first stepped.
    engine::Routine routine = bus.Broadcast(TestEvents::TileClicked, 1, DelayInstructions{});
    EXPECT_THROW(routine.Step(), BroadcastException);
    EXPECT_TRUE(calls.empty());
}

// ---- the process-wide buses ----

TEST(EventHolder, OneBusPerEnumerationClearedByAProcessReset) {
    auto& first = EventHolder<TestEvents>::Dispatcher();
    EXPECT_EQ(&first, &EventHolder<TestEvents>::Dispatcher());
    int calls = 0;
    // The lambda refers to a local counter while the bus outlives this test, so the reset below
    // also keeps a dangling listener from staying behind.
    first.AddListener<TestEvents::TileClicked>([&](std::shared_ptr<Tile>, GameSide) { ++calls; });
    first.Broadcast<TestEvents::TileClicked>(std::make_shared<Tile>(), GameSide::C);
    EXPECT_EQ(calls, 1);
    engine::ProcessState::Reset();
    // The old reference stays usable after the reset: the bus is emptied in place, and the count
    // remains 1.
    first.Broadcast<TestEvents::TileClicked>(std::make_shared<Tile>(), GameSide::C);
    EXPECT_EQ(calls, 1);
}

}  // namespace
