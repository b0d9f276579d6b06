/*
 * Queues outgoing messages per client and spaces them out so that results stay on screen before
 * the next round opens. SendRoom and SendDirect both go through Enqueue, which stamps an earliest
 * time and calls Flush. Flush sends from the front while messages are due, and otherwise sets a
 * timer that calls it again. After each send, Released updates the table state and `holdUntil`,
 * which the next pass of the Flush loop reads.
 */
#include "tools/testserver/src/game/SocketTable.h"

namespace testserver::game {

Socket& SocketTable::Ensure(std::uint64_t id, const std::string& channel, int userId) {
    // A known id keeps its first channel; only a non-zero user id replaces the stored one.
    auto [it, made] = sockets.try_emplace(id);
    Socket& socket = it->second;
    if (made) {
        socket.id = id;
        socket.channel = channel;
    }
    if (userId != 0) socket.userId = userId;
    return socket;
}

Socket* SocketTable::Find(std::uint64_t id) {
    auto it = sockets.find(id);
    return it == sockets.end() ? nullptr : &it->second;
}

void SocketTable::Remove(std::uint64_t id) { sockets.erase(id); }

std::vector<std::uint64_t> SocketTable::OfUser(int userId) const {
    std::vector<std::uint64_t> out;
    for (const auto& [id, s] : sockets)
        if (userId != 0 && s.userId == userId) out.push_back(id);
    return out;
}

bool SocketTable::IsHeld(const std::string& action) {
    return action == "gameStart" || action == "gamePrestart" || action == "confirmRoundStart" ||
           action == "teamRoundConfirmation" || action == "confirmGameStart";
}

void SocketTable::SendRoom(std::uint64_t id, const std::string& action, const std::string& data) {
    Socket* socket = Find(id);
    // Muting is checked on entry only; messages queued earlier still go out.
    if (!socket || socket->muted) return;
    Enqueue(*socket, action, data);
}

void SocketTable::SendDirect(std::uint64_t id, const std::string& action, const std::string& data) {
    Socket* socket = Find(id);
    if (!socket) return;
    Enqueue(*socket, action, data);
}

void SocketTable::Mute(std::uint64_t id) {
    if (Socket* socket = Find(id)) socket->muted = true;
}

void SocketTable::Unmute(std::uint64_t id) {
    if (Socket* socket = Find(id)) socket->muted = false;
}

void SocketTable::Enqueue(Socket& socket, const std::string& action, const std::string& data) {
    GameKnobs knobs = host.TakeKnobs([](GameKnobs&) {});
    if (socket.queue.size() >= MAX_QUEUED) {
        RecordEntry entry;
        entry.kind = "refused";
        entry.channel = socket.channel;
        entry.client = socket.id;
        entry.action = action;
        entry.note = "send queue full";
        host.Note(std::move(entry));
        return;
    }
    Clock::time_point now = host.Now();
    auto delay = knobs.actionDelayMs.find(action);
    Clock::time_point notBefore = now;
    // The configured delay is capped at 60000 ms, and an action without an entry is due at once.
    if (delay != knobs.actionDelayMs.end() && delay->second > 0)
        notBefore += Millis(std::min(delay->second, 60000));
    socket.queue.push_back({action, data, notBefore});
    Flush(socket.id);
}

void SocketTable::Flush(std::uint64_t id) {
    Socket* socket = Find(id);
    if (!socket) return;
    socket->flushTimer.reset();
    Clock::time_point now = host.Now();
    while (!socket->queue.empty()) {
        Socket::Pending& next = socket->queue.front();
        Clock::time_point due = next.notBefore;
        // Only the front message is examined, so a held one also keeps back everything behind it,
        // and order is preserved.
        if (IsHeld(next.action) && socket->holdUntil > due) due = socket->holdUntil;
        if (due > now) {
            // The cast drops fractions, so 1 ms is added to avoid waking early: 2.4 ms left
            // becomes a wait of 3 ms.
            auto wait = std::chrono::duration_cast<Millis>(due - now) + Millis(1);
            // The timer captures the id, not the pointer, so a socket removed meanwhile is simply
            // not found.
            socket->flushTimer = host.After(wait, [this, id] { Flush(id); });
            return;
        }
        // `next` refers into the queue, so its strings are moved out before the pop.
        std::string action = std::move(next.action);
        std::string data = std::move(next.data);
        socket->queue.pop_front();
        host.Send(id, action, data);
        Released(*socket, action, now);
    }
}

void SocketTable::Released(Socket& socket, const std::string& action, Clock::time_point now) {
    GameKnobs knobs = host.TakeKnobs([](GameKnobs&) {});
    // The pause counts from when the results reach the client: a little is added for their write.
    now += WRITE_MARGIN;
    if (action == "roundOver") {
        socket.roundOverHadTable = socket.tableShown;
        // With a pause of 3000 ms, held messages wait 3100 ms from the release, margin included.
        socket.holdUntil = now + Millis(socket.tableShown ? knobs.roundOverPauseMs : knobs.noTablePauseMs);
        socket.tableShown = false;
    } else if (action == "gameOver") {
        // A `roundOver` just before has already cleared `tableShown`, so its saved flag tells
        // whether the client still had a table.
        bool hadTable = socket.tableShown || (socket.lastReleased == "roundOver" && socket.roundOverHadTable);
        socket.holdUntil = now + Millis(hadTable ? knobs.gameOverPauseMs : knobs.noTablePauseMs);
        socket.tableShown = false;
    } else if (action == "gameStart" || action == "gameProgress") {
        socket.tableShown = true;
    }
    // Set last, because the `gameOver` branch needs the action released before this one.
    socket.lastReleased = action;
}

}  // namespace testserver::game
