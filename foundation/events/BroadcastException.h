#pragma once

#include <stdexcept>
#include <string>

namespace Common::EventsSystem {

// Raised when an event is broadcast with another signature than its listeners'.
class BroadcastException : public std::runtime_error {
public:
    explicit BroadcastException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Common::EventsSystem
