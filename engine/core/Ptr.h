#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

// A weak handle to a scene object or component: it reads as null once the object is destroyed,
// the way code that holds references to scene objects expects. Copyable; main thread only.
template <typename T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* object) : raw(object), life(object ? object->GetLiveness() : nullptr) {}

    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ptr(const Ptr<U>& other) : raw(other.Raw()), life(other.Life()) {}

    // The object, or null when it was never set or has been destroyed.
    T* Get() const { return life && life->alive ? raw : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Another view of the same object when it is a U (null otherwise).
    template <typename U>
    Ptr<U> As() const {
        return Ptr<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() {
        raw = nullptr;
        life.reset();
    }

    // Two handles are equal when they read as the same object (two dead handles equal null).
    friend bool operator==(const Ptr& a, const Ptr& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ptr& a, std::nullptr_t) { return a.Get() == nullptr; }

    // Internals for conversions between handle types.
    T* Raw() const { return raw; }
    const std::shared_ptr<Liveness>& Life() const { return life; }

private:
    T* raw = nullptr;
    std::shared_ptr<Liveness> life;
};

// True when the handle or pointer refers to a live object.
template <typename T>
bool IsLive(const Ptr<T>& p) {
    return static_cast<bool>(p);
}

}  // namespace engine

template <typename T>
struct std::hash<engine::Ptr<T>> {
    std::size_t operator()(const engine::Ptr<T>& p) const noexcept { return std::hash<const void*>()(p.Raw()); }
};
