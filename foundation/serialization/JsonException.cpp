/*
 * Builds an exception whose what() text is made from a list of messages.
 */
#include "foundation/serialization/JsonException.h"

namespace Common::Serialization {

namespace {
std::string Join(const std::vector<std::string>& messages) {
    std::string text;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i) text += ",\n";
        text += messages[i];
    }
    return text;
}
}  // namespace

// The base is initialised before the member, so Join reads the parameter before it is moved from.
JsonException::JsonException(std::vector<std::string> messages)
    : std::runtime_error(Join(messages)), messages(std::move(messages)) {}

}  // namespace Common::Serialization
