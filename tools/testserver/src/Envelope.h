#pragma once

#include <string>

namespace testserver {

// The envelope text {"action":...,"data":...} of one message, written by the client's own codec.
std::string WriteEnvelope(const std::string& action, const std::string& data);
// Reads an envelope text; false (with `error`) when it is none.
bool ReadEnvelope(const std::string& text, std::string& action, std::string& data, std::string& error);

}  // namespace testserver
