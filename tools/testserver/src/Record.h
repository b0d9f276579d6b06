#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testserver {

// One thing the server saw or did. Which fields are set depends on `kind`:
//   "http"         method, path, status (channel "https" or "admin")
//   "upgrade"      path, status (101 accepted, 401 unknown token, 503 refused by a knob),
//                  tokenTag and userId of the presented "X-Auth" token, note
//   "open"         a WebSocket or TCP client connection began (client)
//   "in"           an envelope from a client: action, data, text (the exact text received)
//   "bad-envelope" a received text that is no envelope: text, note
//   "out"          an envelope to a client: action, data, text (the envelope text)
//   "dropped"      an envelope a knob kept from going out: action, data
//   "close"        a client connection ended: status (the close code, 0 for TCP), note
//                  ("server", "client" or the failure)
//   "refused"      an envelope the game did not act on (out of place, malformed, not allowed):
//                  action, data, userId, note (why)
//   "reload-burst" a user asked `gameProgress` more than 4 times within 60 s: userId, note
// Tokens never appear: a token is recorded by its tag (TestServer::TokenTag).
struct RecordEntry {
    std::uint64_t seq = 0;
    double ms = 0;  // since the server started
    std::string kind;
    std::string channel;  // "https", "admin", "ws", "tcp"
    std::uint64_t client = 0;
    std::string method;
    std::string path;
    int status = 0;
    std::string action;
    std::string data;
    std::string text;
    std::string tokenTag;
    int userId = 0;
    std::string note;

    // The entry as one compact JSON object.
    std::string ToJson() const;
};

// The server's record: appended from the I/O thread, read from any thread. Optionally also
// written as JSON lines to a file.
class Recorder {
public:
    Recorder();
    // Also appends every entry as one JSON line to `path` (replacing the file).
    bool OpenFile(const std::string& path);

    void Add(RecordEntry entry);
    std::vector<RecordEntry> Entries() const;
    // The entries as a JSON array.
    std::string ToJson() const;
    void Clear();

    // Waits until `done` holds for the entries, at most `timeout`. False on time-out.
    bool WaitFor(const std::function<bool(const std::vector<RecordEntry>&)>& done,
                 std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<RecordEntry> entries;
    std::uint64_t nextSeq = 1;
    std::chrono::steady_clock::time_point start;
    std::ofstream file;
};

}  // namespace testserver
