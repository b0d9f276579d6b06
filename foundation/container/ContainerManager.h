#pragma once

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "foundation/container/IContainerItem.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Container {

// The process-wide registry of services: one object per key type, found by that exact type.
// The key is the type named in the call (Add<ServerBase>(goServer) files it under ServerBase),
// never the object's run-time class. Holds shared pointers; only Clear ends a service's life
// (by disposing it). Main thread only.
class ContainerManager {
public:
    // Files `service` under T when T is free; otherwise logs an error and keeps the old one.
    template <typename T>
    static void Add(std::shared_ptr<T> service) {
        static_assert(std::is_base_of_v<IContainerItem, T>, "services implement IContainerItem");
        auto key = std::type_index(typeid(T));
        if (auto* existing = Find(key)) {
            engine::Log::Error(engine::Format(
                "Failed add new item (type={0}, obj={1}) to the container due to services (type={0}, obj={2}) already exist.",
                engine::TypeName<T>(), Describe(service.get()), Describe(existing->get())));
            return;
        }
        Items().emplace_back(key, std::static_pointer_cast<IContainerItem>(std::move(service)));
    }

    // Replaces whatever is filed under T (the old object is not disposed).
    template <typename T>
    static void AddOrReplace(std::shared_ptr<T> service) {
        static_assert(std::is_base_of_v<IContainerItem, T>, "services implement IContainerItem");
        Remove<T>();
        Items().emplace_back(std::type_index(typeid(T)), std::static_pointer_cast<IContainerItem>(std::move(service)));
    }

    // The object filed under T (null when it is not a T); a missing key logs an error.
    template <typename T>
    static std::shared_ptr<T> Get() {
        auto* found = Find(std::type_index(typeid(T)));
        if (!found) {
            engine::Log::Error(engine::Format("Container item {0} isn't exist in the container.", engine::TypeName<T>()));
            return nullptr;
        }
        return std::dynamic_pointer_cast<T>(*found);
    }

    // As Get<T>(), but a missing key logs a warning and gives `defaultService` (not registered).
    template <typename T>
    static std::shared_ptr<T> Get(std::shared_ptr<T> defaultService) {
        auto* found = Find(std::type_index(typeid(T)));
        if (!found) {
            engine::Log::Warning(engine::Format("Container item {0} isn't exist in the container.", engine::TypeName<T>()));
            return defaultService;
        }
        return std::dynamic_pointer_cast<T>(*found);
    }

    // The object filed under T, or null when nothing is (quietly: for services that may be absent).
    template <typename T>
    static std::shared_ptr<T> Registered() {
        return Contains<T>() ? Get<T>() : nullptr;
    }

    // Whether something is filed under this run-time type.
    static bool Contains(std::type_index type) { return Find(type) != nullptr; }
    template <typename T>
    static bool Contains() {
        return Contains(std::type_index(typeid(T)));
    }

    // Forgets the entry under T, if any (the object is not disposed).
    template <typename T>
    static void Remove() {
        RemoveKey(std::type_index(typeid(T)));
    }

    // Disposes every registered object in registration order, then empties the registry.
    static void Clear();

    // A shared pointer that does not own `object`: for scene components registered as services,
    // which remove themselves before they are destroyed.
    template <typename T>
    static std::shared_ptr<T> NonOwning(T* object) {
        return std::shared_ptr<T>(std::shared_ptr<void>(), object);
    }

private:
    using Entry = std::pair<std::type_index, std::shared_ptr<IContainerItem>>;
    static std::vector<Entry>& Items();
    static std::shared_ptr<IContainerItem>* Find(std::type_index key);
    static void RemoveKey(std::type_index key);
    static std::string Describe(const IContainerItem* item);
};

}  // namespace Container
