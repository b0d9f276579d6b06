#pragma once

#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature>
class Delegate;

// A callable with an identity. Two delegates are equal when they bind the same object to the
// same member function, or when one is a copy of the other (a lambda wrapped once). This is what
// lets a handler be removed "by identity" the way event code expects.
// Value type; safe to copy between threads, but calling it runs on the caller's thread.
template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // Wraps any callable; the new delegate gets an identity of its own.
    template <typename F>
        requires(!std::same_as<std::remove_cvref_t<F>, Delegate> && std::invocable<F&, Args...>)
    Delegate(F&& f) : fn(std::forward<F>(f)), key{nullptr, {}, NextId()} {}

    // Binds a member function of `object`; equal to every other binding of the same pair.
    template <typename C, typename M>
    static Delegate Bind(C* object, M method) {
        static_assert(std::is_member_function_pointer_v<M>, "Bind takes a member function");
        static_assert(sizeof(M) <= sizeof(Key::method), "member pointer too large");
        Delegate d;
        d.fn = [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
        d.key.object = object;
        std::memcpy(d.key.method.data(), &method, sizeof(M));
        d.key.id = 0;
        return d;
    }

    R operator()(Args... args) const { return fn(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn); }

    bool operator==(const Delegate& other) const {
        return key.object == other.key.object && key.method == other.key.method && key.id == other.key.id;
    }

private:
    struct Key {
        const void* object = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        std::uint64_t id = 0;
    };

    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> counter{1};
        return counter.fetch_add(1, std::memory_order_relaxed);
    }

    std::function<R(Args...)> fn;
    Key key;
};

}  // namespace engine
