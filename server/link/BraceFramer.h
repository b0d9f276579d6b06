#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Tessary::Server {

// Cuts the byte stream of a brace-framed transport (TCP, the platform WebSocket client) into
// envelope texts. Braces are counted outside JSON strings only (escapes honoured), so a "{" in
// a chat text cannot stall the link; each balanced top-level object is complete at its closing
// brace even when the next one follows at once, and text between objects is delivered apart;
// complete text is still split at line feeds and blank pieces dropped. Bytes stay pending until complete, so a UTF-8 character split over two
// reads arrives whole. One per connection, used by one thread at a time.
class BraceFramer {
public:
    // Pending text beyond this is not an envelope: it is dropped and the framer starts afresh.
    static constexpr std::size_t MaxPending = 32u << 20;

    // Appends received bytes; returns the texts they complete, in order (UTF-8; bytes that are
    // not UTF-8 become U+FFFD).
    std::vector<std::string> Append(std::string_view bytes);
    // Forgets pending text (a new connection).
    void Reset();
    std::size_t PendingSize() const { return pending.size(); }

private:
    void Deliver(std::size_t from, std::size_t to, std::vector<std::string>& out) const;

    std::string pending;
    int depth = 0;
    bool inString = false;
    bool escape = false;
};

}  // namespace Tessary::Server
