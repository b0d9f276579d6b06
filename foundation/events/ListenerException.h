#pragma once

#include <stdexcept>
#include <string>

namespace Common::EventsSystem {

// Raised when a listener is added to an event whose listeners have another signature.
class ListenerException : public std::runtime_error {
public:
    explicit ListenerException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Common::EventsSystem
