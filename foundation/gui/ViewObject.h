#pragma once

#include <any>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Common::GUI {

// A cast the target's type does not allow (a view shown with an object of another type).
class InvalidCastException : public std::bad_cast {
public:
    const char* what() const noexcept override { return "Specified cast is not valid."; }
};

// A value type asked of an object that is null.
class NullReferenceException : public std::runtime_error {
public:
    NullReferenceException() : std::runtime_error("Object reference not set to an instance of an object.") {}
};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

// The type a view target is known by: the pointee of a shared pointer (records and view models
// are shared), the type itself for values (bool, int, enumerations, pictures).
template <typename T>
std::type_index TargetKey() {
    if constexpr (IsSharedPtr<T>::value) return std::type_index(typeid(typename IsSharedPtr<T>::Element));
    else return std::type_index(typeid(T));
}

// Any object handed to the view framework: a shared object (its run-time type is that of the
// object pointed to), a boxed value, or null. A value; main thread only.
class ViewObject {
public:
    ViewObject() = default;

    // Boxes `value`; a null shared pointer gives the null object.
    template <typename T>
    static ViewObject From(const T& value) {
        ViewObject box;
        if constexpr (IsSharedPtr<T>::value) {
            if (!value) return box;
            using E = typename IsSharedPtr<T>::Element;
            if constexpr (std::is_polymorphic_v<E>) box.runtimeType = std::type_index(typeid(*value));
            else box.runtimeType = std::type_index(typeid(E));
            box.identity = value.get();
            box.owner = value;
            // Throwing the raw pointer lets a catch clause do the derived-to-base conversion, so
            // As<shared_ptr<Base>> works on an object boxed as its own class.
            box.throwPointer = [](const void* object) { throw static_cast<E*>(const_cast<void*>(object)); };
        } else {
            box.runtimeType = std::type_index(typeid(T));
        }
        box.value = value;
        return box;
    }

    bool IsNull() const { return !value.has_value(); }
    // The run-time type of the object (meaningless for null).
    std::type_index RuntimeType() const { return runtimeType; }
    // The address of a shared object (null for values), for identity comparisons.
    const void* Identity() const { return identity; }

    // The object as a T: a shared pointer to the type it was boxed as or to a public base of it
    // (null passes as null), or a value of exactly its boxed type (null refused with
    // NullReferenceException). Anything else is refused with InvalidCastException.
    template <typename T>
    T As() const {
        if constexpr (IsSharedPtr<T>::value) {
            if (IsNull()) return nullptr;
        } else {
            if (IsNull()) throw NullReferenceException();
        }
        if (const T* typed = std::any_cast<T>(&value)) return *typed;
        if constexpr (IsSharedPtr<T>::value) {
            using E = typename IsSharedPtr<T>::Element;
            if (throwPointer) {
                try {
                    throwPointer(identity);
                } catch (E* base) {
                    return T(owner, base);
                } catch (...) {
                }
            }
        }
        throw InvalidCastException();
    }

private:
    std::any value;
    std::type_index runtimeType{typeid(void)};
    const void* identity = nullptr;
    std::shared_ptr<const void> owner;             // keeps a shared object alive for As
    void (*throwPointer)(const void*) = nullptr;  // throws the object as the type it was boxed as
};

}  // namespace Common::GUI
