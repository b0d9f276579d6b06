#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "foundation/events/BroadcastException.h"
#include "foundation/events/EventSignature.h"
#include "foundation/events/ListenerException.h"
#include "foundation/serialization/JsonContext.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Common::EventsSystem {

// The listeners of one event: an immutable list of one signature. Adding or removing makes a
// new list, so a broadcast under way calls the list it started with.
class ListenerList {
public:
    virtual ~ListenerList() = default;
    virtual std::type_index Signature() const = 0;
    virtual std::string SignatureName() const = 0;
};

template <typename... Args>
class Listeners final : public ListenerList {
public:
    using Handler = engine::Delegate<void(Args...)>;
    std::vector<Handler> handlers;

    static std::type_index Type() { return typeid(Handler); }
    static std::string Name() { return Common::Serialization::TypeNameOf(typeid(Handler)); }
    std::type_index Signature() const override { return Type(); }
    std::string SignatureName() const override { return Name(); }
};

// Wait instructions of a delayed broadcast, waited on in order.
using DelayInstructions = std::vector<std::shared_ptr<engine::WaitInstruction>>;

// A publish-and-subscribe bus keyed by the values of one enumeration; one slot per value, all
// listeners of a slot of one signature (zero to four arguments). Handlers are engine::Delegates:
// removed by identity (object and method, or a copy of the same delegate), the same handler may
// be added twice, removal takes the most recent copy. Main thread only.
//
// Two ways to call it: keyed by a run-time value, checked at run time with the bus's
// exceptions (AddListener(event, handler), Broadcast(event, args...)); or keyed by a typed event
// (EventSignature), checked when compiling (AddListener<Event>(...), Broadcast<Event>(...)).
template <typename TEventType>
class IEventManager {
public:
    virtual ~IEventManager() = default;

    virtual bool SaveAllEvents() const = 0;
    virtual void SetSaveAllEvents(bool value) = 0;
    virtual bool HasPersistentEvents() const = 0;

    // Appends `handler` to the event's listeners. Throws ListenerException when the event's
    // listeners have another signature (nothing is added then), std::out_of_range for a value
    // outside the enumeration.
    template <typename... Args>
    void AddListener(TEventType eventName, engine::Delegate<void(Args...)> handler) {
        using L = Listeners<Args...>;
        auto slot = Slot(eventName);
        auto next = std::make_shared<L>();
        if (slot) {
            if (slot->Signature() != L::Type())
                throw ListenerException(engine::Format(
                    "Attempting to add listener with inconsistent signature for event type {0}. Current listeners "
                    "have type {1} and listener being added has type {2}",
                    EventName(eventName), slot->SignatureName(), L::Name()));
            next->handlers = static_cast<const L&>(*slot).handlers;
        }
        next->handlers.push_back(std::move(handler));
        SetSlot(eventName, std::move(next));
    }
    template <typename C, typename... Args>
    void AddListener(TEventType eventName, C* object, void (C::*method)(Args...)) {
        AddListener(eventName, engine::Delegate<void(Args...)>::Bind(object, method));
    }
    template <auto Event, typename Handler>
        requires std::same_as<decltype(Event), TEventType> && TypedEvent<Event> &&
                 std::constructible_from<EventHandler<Event>, Handler>
    void AddListener(Handler&& handler) {
        AddListener(Event, EventHandler<Event>(std::forward<Handler>(handler)));
    }
    template <auto Event, typename C, typename M>
        requires std::same_as<decltype(Event), TEventType> && TypedEvent<Event>
    void AddListener(C* object, M method) {
        AddListener(Event, EventHandler<Event>::Bind(object, method));
    }

    // Removes the most recently added copy of `handler`; nothing when it is not subscribed.
    // Throws std::bad_cast when the event's listeners have another signature.
    template <typename... Args>
    void RemoveListener(TEventType eventName, const engine::Delegate<void(Args...)>& handler) {
        using L = Listeners<Args...>;
        auto slot = Slot(eventName);
        if (!slot) return;
        if (slot->Signature() != L::Type()) throw std::bad_cast();
        const auto& handlers = static_cast<const L&>(*slot).handlers;
        auto it = std::find(handlers.rbegin(), handlers.rend(), handler);
        if (it == handlers.rend()) return;
        auto next = std::make_shared<L>();
        next->handlers = handlers;
        next->handlers.erase(next->handlers.begin() + (std::distance(it, handlers.rend()) - 1));
        // An event without listeners is empty again and takes any signature.
        if (next->handlers.empty())
            SetSlot(eventName, nullptr);
        else
            SetSlot(eventName, std::move(next));
    }
    template <typename C, typename... Args>
    void RemoveListener(TEventType eventName, C* object, void (C::*method)(Args...)) {
        RemoveListener(eventName, engine::Delegate<void(Args...)>::Bind(object, method));
    }
    template <auto Event>
        requires std::same_as<decltype(Event), TEventType> && TypedEvent<Event>
    void RemoveListener(const EventHandler<Event>& handler) {
        RemoveListener(Event, handler);
    }
    template <auto Event, typename C, typename M>
        requires std::same_as<decltype(Event), TEventType> && TypedEvent<Event>
    void RemoveListener(C* object, M method) {
        RemoveListener(Event, EventHandler<Event>::Bind(object, method));
    }

    // Whether the event has listeners of exactly the handler's signature (not whether this
    // handler is one of them).
    template <typename... Args>
    bool HasListener(TEventType eventName, const engine::Delegate<void(Args...)>&) const {
        auto slot = Slot(eventName);
        return slot && slot->Signature() == Listeners<Args...>::Type();
    }

    // Calls the event's listeners with `args`, in subscription order, as the list was when the
    // broadcast began. Throws BroadcastException (calling nobody) when the listeners have another
    // signature; a listener's exception propagates and ends the broadcast.
    template <typename... Args>
    void Broadcast(TEventType eventName, Args... args) const {
        auto slot = Slot(eventName);
        if (!slot) return;
        using L = Listeners<Args...>;
        if (slot->Signature() != L::Type()) ThrowBroadcastMismatch(eventName);
        for (const auto& handler : static_cast<const L&>(*slot).handlers) handler(args...);
    }
    template <auto Event, typename... A>
        requires std::same_as<decltype(Event), TEventType> && TypedEvent<Event> &&
                 std::invocable<const EventHandler<Event>&, A...>
    void Broadcast(A&&... args) const {
        Typed<typename EventSignature<Event>::Type>::Broadcast(*this, Event, std::forward<A>(args)...);
    }

    // A timed routine (not started; hand it to the scheduler) that on its first step takes the
    // event's listeners as they are then, waits on each instruction in order, then calls those
    // listeners with the arguments. Nothing happens for an event without listeners; another
    // signature raises BroadcastException from the routine's first step.
    engine::Routine Broadcast(TEventType eventName, DelayInstructions delayInstrunctions) const {
        return Delayed<>(eventName, std::move(delayInstrunctions));
    }
    template <typename T>
    engine::Routine Broadcast(TEventType eventName, T arg1, DelayInstructions delayInstrunctions) const {
        return Delayed<T>(eventName, std::move(delayInstrunctions), std::move(arg1));
    }
    template <typename T, typename U>
    engine::Routine Broadcast(TEventType eventName, T arg1, U arg2, DelayInstructions delayInstrunctions) const {
        return Delayed<T, U>(eventName, std::move(delayInstrunctions), std::move(arg1), std::move(arg2));
    }
    template <typename T, typename U, typename V>
    engine::Routine Broadcast(TEventType eventName, T arg1, U arg2, V arg3,
                              DelayInstructions delayInstrunctions) const {
        return Delayed<T, U, V>(eventName, std::move(delayInstrunctions), std::move(arg1), std::move(arg2),
                                std::move(arg3));
    }

    // Drops every listener of every event; the bus stays usable.
    virtual void Dispose() = 0;

protected:
    // The listeners of an event (null when it has none); std::out_of_range outside the enumeration.
    virtual std::shared_ptr<const ListenerList> Slot(TEventType eventName) const = 0;
    virtual void SetSlot(TEventType eventName, std::shared_ptr<const ListenerList> listeners) = 0;
    virtual std::string EventName(TEventType eventName) const = 0;

private:
    template <typename Signature>
    struct Typed;
    template <typename... A>
    struct Typed<void(A...)> {
        template <typename... X>
        static void Broadcast(const IEventManager& bus, TEventType eventName, X&&... args) {
            bus.template Broadcast<A...>(eventName, std::forward<X>(args)...);
        }
    };

    [[noreturn]] void ThrowBroadcastMismatch(TEventType eventName) const {
        throw BroadcastException(engine::Format(
            "Broadcasting message for event \"{0}\" but listeners have a different signature than the broadcaster.",
            EventName(eventName)));
    }

    template <typename... Args>
    engine::Routine Delayed(TEventType eventName, DelayInstructions waits, Args... args) const {
        auto slot = Slot(eventName);
        if (!slot) co_return;
        using L = Listeners<Args...>;
        if (slot->Signature() != L::Type()) ThrowBroadcastMismatch(eventName);
        for (auto& wait : waits) co_await wait;
        for (const auto& handler : static_cast<const L&>(*slot).handlers) handler(args...);
    }
};

}  // namespace Common::EventsSystem
