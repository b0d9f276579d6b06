/*
 * Turns the compiler's mangled type name into a readable one and replaces each double colon with a
 * dot.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

std::string DottedName(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    // A failed demangle falls back to the raw name.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            // Skips the second colon, so a::b becomes a.b.
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace

std::string TypeName(const std::type_info& type) { return DottedName(type.name()); }

std::string TypeName(std::type_index type) { return DottedName(type.name()); }

}  // namespace engine
