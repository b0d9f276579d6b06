#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Common::Serialization {

// The one error of the JSON codec: every failure and warning of a call, in the order met.
// what() is the messages joined by ",\n".
class JsonException : public std::runtime_error {
public:
    // A read keeps at most this many messages, and then one line saying that more were left out,
    // so a hostile text cannot turn into an error of its own length many times over.
    static constexpr std::size_t MaxMessages = 100;

    explicit JsonException(std::vector<std::string> messages);
    const std::vector<std::string>& Messages() const { return messages; }

private:
    std::vector<std::string> messages;
};

}  // namespace Common::Serialization
