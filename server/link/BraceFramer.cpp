#include "server/link/BraceFramer.h"

#include "engine/Log.h"

namespace Tessary::Server {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at p, or 0.
std::size_t SequenceLength(const unsigned char* p, std::size_t left) {
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || left < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!IsContinuation(p[i])) return 0;
    if (c == 0xE0 && p[1] < 0xA0) return 0;
    if (c == 0xED && p[1] > 0x9F) return 0;
    if (c == 0xF0 && p[1] < 0x90) return 0;
    if (c == 0xF4 && p[1] > 0x8F) return 0;
    return length;
}

// Bytes at the end of `text` that begin a UTF-8 character not yet complete.
std::size_t IncompleteTail(std::string_view text) {
    std::size_t n = text.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        auto c = static_cast<unsigned char>(text[n - back]);
        if (IsContinuation(c)) continue;
        std::size_t need = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        return need > back ? back : 0;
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
            ++i;
        } else {
            out.append(text.data() + i, length);
            i += length;
        }
    }
    return out;
}

bool IsBlank(std::string_view piece) {
    for (char c : piece)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

}  // namespace

std::vector<std::string> BraceFramer::Append(std::string_view bytes) {
    std::vector<std::string> out;
    std::size_t scanned = pending.size();
    pending.append(bytes);
    std::size_t start = 0;
    for (std::size_t i = scanned; i < pending.size(); ++i) {
        char c = pending[i];
        if (inString) {
            if (escape)
                escape = false;
            else if (c == '\\')
                escape = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"' && depth > 0) {
            inString = true;
        } else if (c == '{') {
            // Text before a top-level object is not part of it.
            if (depth++ == 0 && start < i) {
                Deliver(start, i, out);
                start = i;
            }
        } else if (c == '}' && depth > 0) {
            if (--depth == 0) {
                Deliver(start, i + 1, out);
                start = i + 1;
            }
        }
    }
    // Text outside any object is complete as it stands (a character still arriving excepted).
    if (depth == 0 && start < pending.size()) {
        std::size_t end = pending.size() - IncompleteTail(std::string_view(pending).substr(start));
        Deliver(start, end, out);
        start = end;
    }
    pending.erase(0, start);
    if (pending.size() > MaxPending) {
        engine::Log::Warning("Dropping " + std::to_string(pending.size()) +
                             " bytes of received text that never formed an envelope");
        Reset();
    }
    return out;
}

void BraceFramer::Reset() {
    pending.clear();
    depth = 0;
    inString = false;
    escape = false;
}

void BraceFramer::Deliver(std::size_t from, std::size_t to, std::vector<std::string>& out) const {
    std::string_view text = std::string_view(pending).substr(from, to - from);
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view piece = text.substr(at, lineEnd - at);
        if (!piece.empty() && !IsBlank(piece)) out.push_back(DecodeUtf8(piece));
        at = lineEnd + 1;
    }
}

}  // namespace Tessary::Server
