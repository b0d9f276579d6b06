#pragma once

#include "tests/support/WireClient.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A tile as the bot's model keeps it: T and B pips, oriented as its line needs.
struct BotTile {
    int T = 0;
    int B = 0;
    bool Same(const BotTile& o) const { return (T == o.T && B == o.B) || (T == o.B && B == o.T); }
};

// What a game client believes about the table, kept the way the game's own client checks the
// server (its mirror of lines, hands, scores and the active seat), and the failures those checks
// found, written as that client logs them ("start step. wrong tiles count: 13 14", "wrong tile",
// "wrong player", "finish step. wrong tiles count: ...", "round over. wrong tiles count: ...",
// "wrong start") or as a broken promise of the server ("private data: ...", "shared instance
// in ...", "exposed ...", "points: ...", "round over: seat ..."). Plain value.
struct TableModel {
    struct Seat {
        int userId = 0;
        int team = 0;
        int score = 0;
        std::vector<BotTile> hand;
    };
    std::vector<Seat> seats;
    std::vector<BotTile> horizontal;  // B left, T right
    std::vector<BotTile> vertical;    // B upper, T lower
    std::optional<BotTile> spinner;   // the first `vertical` named
    std::vector<BotTile> exposed;     // with `side` in exposedSides
    std::vector<std::string> exposedSides;
    int activeUser = 0;
    int extra = 0;
    int closed = 0;
    bool tableShown = false;
    int roomManager = 0;
    std::string gameType;
    std::vector<std::string> failures;
    int moves = 0;    // finishStep with a tile
    int passes = 0;   // finishStep with side N
    int rounds = 0;   // roundOver
    int games = 0;    // gameOver

    // Applies one envelope from the server.
    void Apply(const std::string& action, const std::string& data);
    Seat* Find(int userId);
    int HandSum() const;
    // The pips a local move at `side` must touch.
    std::optional<int> OpenPip(const std::string& side) const;

private:
    void Seat_(const nlohmann::json& gameData);
    void CheckPrivacy(const nlohmann::json& value, const std::string& where);
    void Replay(const nlohmann::json& progress);
    bool PlaceChecked(const BotTile& tile, const std::string& side, bool live);
    void NoteSpinner(const nlohmann::json& step);
    int TelephonePoints() const;
};

// A player on the wire: a WireClient plus a TableModel fed with everything it receives, and the
// choices a person makes at the table (accept, move, draw, rematch), made as the game's client
// makes them: the candidate turned as its table code turns it, the first tile sent at C.
class WireBot {
public:
    struct Options {
        bool accept = true;          // confirmations, round and team starts, cancel votes (yes)
        bool play = true;            // moves and draws on its turn
        bool drawWhenPlayable = false;  // 101: open the boneyard though a tile fits
        bool rematch = false;        // `accept` (public) or `newGame` (its private room) at game over
        bool joinGameScene = true;   // `gameProgress` after `userJoinedRoom` and after an `error`
    };

    // Plays from what `client` receives from now on.
    WireBot(WireClient& client, int userId, Options options);
    WireBot(WireClient& client, int userId) : WireBot(client, userId, Options{}) {}

    // Feeds every envelope received since the last call to the model and answers as a player.
    void Pump();
    const TableModel& Model() const { return model; }
    int UserId() const { return userId; }
    WireClient& Client() { return client; }
    Options& Settings() { return options; }
    // Moves and draws it sent.
    int Sent(const std::string& action) const;

    // Pumps every bot until `done` holds; false after `timeout`.
    static bool PlayUntil(const std::vector<WireBot*>& bots, const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(60));

private:
    void Act(const std::string& action, const std::string& data);
    void MoveNow();
    void Send(const std::string& action, const std::string& data = "");

    WireClient& client;
    int userId;
    Options options;
    TableModel model;
    std::size_t next = 0;
    bool pendingTurn = false;
    bool drewWithATile = false;
    std::map<std::string, int> sent;
};

// Replays a client's received envelopes (the record's "out" entries for it, in order) through a
// fresh model; its failures are what the client's checks would have found.
TableModel ReplayModel(const std::vector<std::pair<std::string, std::string>>& envelopes);

}  // namespace testsupport
