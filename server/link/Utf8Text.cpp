/*
 * Replaces malformed bytes in received text and measures a character cut off at its end.
 */
#include "server/link/Utf8Text.h"

namespace Tessary::Server {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the sequence a lead byte starts, or 0 for a byte that cannot lead one.
std::size_t LeadLength(unsigned char c) {
    if (c < 0x80) return 1;
    // C0 and C1 could lead only overlong forms, and F5 upward would pass U+10FFFF, so they lead
    // nothing.
    return c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
}

// Length of the valid UTF-8 sequence at p, or 0.
std::size_t SequenceLength(const unsigned char* p, std::size_t left) {
    unsigned char c = p[0];
    std::size_t length = LeadLength(c);
    if (length <= 1) return length;
    if (left < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!IsContinuation(p[i])) return 0;
    // The second byte rules out what the lead still allows: E0 80 80 is overlong, ED A0 80 a
    // surrogate, F4 90 80 80 above U+10FFFF.
    if (c == 0xE0 && p[1] < 0xA0) return 0;
    if (c == 0xED && p[1] > 0x9F) return 0;
    if (c == 0xF0 && p[1] < 0x90) return 0;
    if (c == 0xF4 && p[1] > 0x8F) return 0;
    return length;
}

}  // namespace

std::size_t IncompleteUtf8Tail(std::string_view text) {
    const std::size_t n = text.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        auto c = static_cast<unsigned char>(text[n - back]);
        if (IsContinuation(c)) continue;
        // For 61 E2 82 the lead E2 is met at back = 2; it needs 3 bytes, so 2 are reported.
        return LeadLength(c) > back ? back : 0;
    }
    return 0;
}

std::string DecodeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        std::size_t length = SequenceLength(p + i, n - i);
        if (length == 0) {
            out.append("\xEF\xBF\xBD");
            // Stepping a single byte makes E2 82 41 give two U+FFFD and still keep the A.
            ++i;
        } else {
            out.append(text.data() + i, length);
            i += length;
        }
    }
    return out;
}

}  // namespace Tessary::Server
