#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Common::Serialization {

// The one error of the JSON codec: every failure and warning of a call, in the order met.
// what() is the messages joined by ",\n".
class JsonException : public std::runtime_error {
public:
    explicit JsonException(std::vector<std::string> messages);
    const std::vector<std::string>& Messages() const { return messages; }

private:
    std::vector<std::string> messages;
};

}  // namespace Common::Serialization
