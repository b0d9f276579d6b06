#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testserver {

// The envelope text {"action":...,"data":...} of one message.
std::string WriteEnvelope(const std::string& action, const std::string& data);
// Reads an envelope text; false (with `error`) when it is none.
bool ReadEnvelope(const std::string& text, std::string& action, std::string& data, std::string& error);

// Splits a TCP byte stream into envelope texts: each balanced top-level JSON object (braces
// inside strings do not count) is one text; bytes between objects are skipped.
class EnvelopeScanner {
public:
    explicit EnvelopeScanner(std::size_t maxBytes) : maxBytes(maxBytes) {}
    // Appends bytes and gives the texts they completed. False when the pending text grew past
    // the limit (the pending text is then dropped).
    bool Feed(std::string_view bytes, std::vector<std::string>& complete);

private:
    std::size_t maxBytes;
    std::string pending;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
};

}  // namespace testserver
