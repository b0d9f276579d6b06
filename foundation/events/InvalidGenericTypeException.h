#pragma once

#include <stdexcept>
#include <string>

namespace Common::EventsSystem {

// Raised when a bus is made for a key type that is not an enumeration.
class InvalidGenericTypeException : public std::runtime_error {
public:
    explicit InvalidGenericTypeException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Common::EventsSystem
