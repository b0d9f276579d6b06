#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

// The full name of a type the way logs print it: namespaces joined by dots
// ("Tessary.Server.ServerBase").
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

template <typename T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace engine
