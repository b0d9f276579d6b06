// Feeds arbitrary bytes to the brace framer in reads of varying size, then hands every delivered
// text to the envelope reader as a transport would.

#include "foundation/serialization/JsonSerializer.h"
#include "server/link/BraceFramer.h"
#include "server/link/Package.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool IsUtf8(std::string_view text) {
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        std::size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > n) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The last byte picks the read size, as a socket would cut the stream; every byte is still
    // fed, so a seed that is a whole envelope reaches the framer whole.
    std::size_t step = 1 + data[size - 1] % 64;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Tessary::Server::BraceFramer framer;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        for (const std::string& text : framer.Append(bytes.substr(at, step))) {
            if (text.empty() || text.find('\n') != std::string::npos || !IsUtf8(text)) std::abort();
            try {
                Common::Serialization::JsonSerializer::Deserialize<Tessary::Server::Package>(text);
            } catch (const Common::Serialization::JsonException&) {
            }
        }
        if (framer.PendingSize() > Tessary::Server::BraceFramer::MaxPending) std::abort();
    }
    return 0;
}
