/*
 * Collects what the server does in one ordered list, mirrors it to a file when one is open, and
 * wakes threads that wait for an entry. One mutex guards list, numbering and file together, so all
 * three agree on the order.
 */
#include "tools/testserver/src/Record.h"

#include <nlohmann/json.hpp>

namespace testserver {

// Empty and zero fields are left out, except `seq` and `ms`, to keep the lines short.
std::string RecordEntry::ToJson() const {
    nlohmann::ordered_json j;
    j["seq"] = seq;
    j["ms"] = ms;
    j["kind"] = kind;
    j["channel"] = channel;
    if (client) j["client"] = client;
    if (!method.empty()) j["method"] = method;
    if (!path.empty()) j["path"] = path;
    if (status) j["status"] = status;
    if (!action.empty()) j["action"] = action;
    // Envelope kinds carry `data` even when it is empty, so a reader can count on the key.
    if (kind == "in" || kind == "out" || kind == "dropped" || kind == "refused") j["data"] = data;
    if (!text.empty()) j["text"] = text;
    if (!tokenTag.empty()) j["tokenTag"] = tokenTag;
    if (userId) j["userId"] = userId;
    if (!note.empty()) j["note"] = note;
    // Received texts may hold broken UTF-8; keep the record readable rather than failing.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Recorder::Recorder() : start(std::chrono::steady_clock::now()) {}

// Entries added earlier are not written to the file.
bool Recorder::OpenFile(const std::string& path) {
    std::lock_guard lock(mutex);
    file.open(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(file);
}

void Recorder::Add(RecordEntry entry) {
    {
        std::lock_guard lock(mutex);
        entry.seq = nextSeq++;
        entry.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (file.is_open()) {
            file << entry.ToJson() << '\n';
            file.flush();
        }
        entries.push_back(std::move(entry));
    }
    // Notified after unlocking, so a woken waiter need not block on the mutex straight away.
    changed.notify_all();
}

std::vector<RecordEntry> Recorder::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}

std::string Recorder::ToJson() const {
    std::lock_guard lock(mutex);
    std::string out = "[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ",";
        out += entries[i].ToJson();
    }
    return out + "]";
}

// Numbering goes on: if the last entry was 5, the next one is 6. The file keeps its lines.
void Recorder::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

// `done` is checked before any waiting and runs with the mutex held, so it must not call back into
// this Recorder.
bool Recorder::WaitFor(const std::function<bool(const std::vector<RecordEntry>&)>& done,
                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return done(entries); });
}

}  // namespace testserver
