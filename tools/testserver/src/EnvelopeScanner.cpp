/*
 * Cuts a byte stream into whole JSON objects by counting braces. Depth, string state and the
 * partial text survive between calls, so an envelope may arrive split over several feeds.
 */
#include "tools/testserver/src/Envelope.h"

namespace testserver {

bool EnvelopeScanner::Feed(std::string_view bytes, std::vector<std::string>& complete) {
    for (char c : bytes) {
        if (depth == 0) {
            if (c != '{') continue;  // line ends and stray bytes between envelopes
            pending.clear();
            inString = false;
            escaped = false;
        }
        pending.push_back(c);
        // Braces inside a string do not count: {"a":"}"} ends at its last brace, and \" does not
        // end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) complete.push_back(std::move(pending)), pending.clear();
        }
        if (pending.size() > maxBytes) {
            pending.clear();
            depth = 0;
            return false;
        }
    }
    return true;
}

}  // namespace testserver
