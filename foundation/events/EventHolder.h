#pragma once

#include "engine/core/ProcessState.h"
#include "foundation/events/EventManager.h"
#include "foundation/serialization/JsonContext.h"

namespace Common::EventsSystem {

// The process-wide bus of one enumeration, made on first use. A process-state reset drops
// its listeners, as a fresh process has none.
template <typename TEventType>
class EventHolder {
public:
    static IEventManager<TEventType>& Dispatcher() {
        static EventManager<TEventType> dispatcher;
        static const bool resetRegistered = [] {
            engine::ProcessState::AddResetHook(
                "EventHolder<" + Common::Serialization::TypeNameOf(typeid(TEventType)) + ">",
                [] { dispatcher.Dispose(); });
            return true;
        }();
        (void)resetRegistered;
        return dispatcher;
    }
};

}  // namespace Common::EventsSystem
