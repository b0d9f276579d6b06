#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tessary::Server {

// Received bytes as UTF-8 text: each byte that does not belong to a valid UTF-8 sequence
// (overlong forms and surrogates included) becomes U+FFFD.
std::string DecodeUtf8(std::string_view bytes);

// How many bytes at the end of `bytes` begin a UTF-8 character that is not yet complete (0 to 3),
// so a reader can keep them until the next read.
std::size_t IncompleteUtf8Tail(std::string_view bytes);

}  // namespace Tessary::Server
