/*
 * Keeps the listeners of an event bus in a vector of shared, immutable lists, one slot per
 * enumeration value. The base class does the adding, removing and calling: it reads a slot, builds
 * a new list and stores that back through the overrides here. A null slot means the event has no
 * listeners.
 */
#pragma once

#include "foundation/events/IEventManager.h"
#include "foundation/events/InvalidGenericTypeException.h"
#include "foundation/serialization/EnumNames.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Common::EventsSystem {

// The bus of one enumeration: one slot per name of `TEventType`, indexed by the value, so the
// enumeration numbers its values 0 to N-1. Main thread only.
template <typename TEventType>
class EventManager final : public IEventManager<TEventType> {
public:
    // Throws InvalidGenericTypeException when `TEventType` is not an enumeration.
    EventManager() {
        // The branch is chosen when compiling, so a key type that is no enumeration still compiles
        // and fails only on construction.
        if constexpr (!std::is_enum_v<TEventType>) {
            throw InvalidGenericTypeException("TEventType for generic class 'Event Manager' must be an enum!");
        } else {
            static_assert(Common::Serialization::NamedEnum<TEventType>, "an event enumeration needs a name table");
            numOfEventsOfThisType = static_cast<int>(Common::Serialization::EnumCount<TEventType>());
            eventHandlers.assign(static_cast<std::size_t>(numOfEventsOfThisType), nullptr);
        }
    }

    bool SaveAllEvents() const override { return saveAllEvents; }
    void SetSaveAllEvents(bool value) override { saveAllEvents = value; }
    bool HasPersistentEvents() const override { return hasPersistentEvents; }

    // Refills with nulls instead of clearing, so the size still matches the bound that Index
    // checks.
    void Dispose() override { eventHandlers.assign(static_cast<std::size_t>(numOfEventsOfThisType), nullptr); }

protected:
    // Returns a shared copy of the pointer, which keeps the list alive for a running broadcast
    // even if a handler replaces the slot.
    std::shared_ptr<const ListenerList> Slot(TEventType eventName) const override {
        return eventHandlers.at(Index(eventName));
    }
    void SetSlot(TEventType eventName, std::shared_ptr<const ListenerList> listeners) override {
        eventHandlers.at(Index(eventName)) = std::move(listeners);
    }
    std::string EventName(TEventType eventName) const override {
        if constexpr (std::is_enum_v<TEventType>)
            return Common::Serialization::EnumToString(eventName);
        else
            return {};
    }

private:
    static int ConvertEnumToInt(TEventType eventName) {
        if constexpr (std::is_enum_v<TEventType>)
            return static_cast<int>(eventName);
        else
            return 0;
    }
    std::size_t Index(TEventType eventName) const {
        int index = ConvertEnumToInt(eventName);
        // Checked while still signed, since -1 would turn into a huge std::size_t. With three
        // names, 0 to 2 pass and 3 throws.
        if (index < 0 || index >= numOfEventsOfThisType)
            throw std::out_of_range("event value " + std::to_string(index) + " is outside the enumeration");
        return static_cast<std::size_t>(index);
    }

    int numOfEventsOfThisType = 0;
    std::vector<std::shared_ptr<const ListenerList>> eventHandlers;
    bool saveAllEvents = false;
    bool hasPersistentEvents = false;
};

}  // namespace Common::EventsSystem
