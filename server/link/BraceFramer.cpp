/*
 * Cuts a byte stream into texts. Append adds the new bytes to pending, scans them while tracking
 * depth and strings, and has Deliver split each finished stretch into lines and decode them; what
 * is unfinished waits for the next call. That state lasts between calls, so bytes must come in
 * order, and Reset must run before another stream starts.
 */
#include "server/link/BraceFramer.h"

#include "engine/core/Log.h"
#include "server/link/Utf8Text.h"

namespace Tessary::Server {

namespace {

bool IsBlank(std::string_view piece) {
    for (char c : piece)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

}  // namespace

std::vector<std::string> BraceFramer::Append(std::string_view bytes) {
    std::vector<std::string> out;
    // Older bytes are already counted in depth, inString and escape; scanning them again would
    // count their braces twice.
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
        // A quote outside an object is plain text and must not hide a following brace.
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
        std::size_t end = pending.size() - IncompleteUtf8Tail(std::string_view(pending).substr(start));
        Deliver(start, end, out);
        start = end;
    }
    pending.erase(0, start);
    if (pending.size() > MaxPending) {
        engine::Log::Warning("Dropping " + std::to_string(pending.size()) +
                             " bytes of received text that never formed an envelope");
        // Clears depth and string state too; with only pending emptied, later braces would be
        // counted from the wrong level.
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
    // Equality is allowed: text ending in a line feed gives one last empty piece, which is
    // dropped, and the position then passes the end.
    while (at <= text.size()) {
        std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view piece = text.substr(at, lineEnd - at);
        if (!piece.empty() && !IsBlank(piece)) out.push_back(DecodeUtf8(piece));
        at = lineEnd + 1;
    }
}

}  // namespace Tessary::Server
