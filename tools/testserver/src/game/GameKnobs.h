#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace testserver::game {

// The game's scenario knobs: pace, faults and scripted behaviour a test asks for. They live with
// the server's other knobs (same JSON object, flat keys). Counts are used up as they apply.
struct GameKnobs {
    // The lobby: the next N `joinRoom` left unanswered, or answered with `error` `joinError`.
    int ignoreJoins = 0;
    int refuseJoins = 0;
    std::string joinError = "\"The room is not available\"";

    // Pace, in milliseconds or seconds as named.
    int botDelayMs = 800;        // a bot's think time before each answer or move
    int passDelayMs = 1000;      // a turn with nothing to play or draw: `passed` this long after `startStep`
    int botFillSeconds = 10;     // a public room waits this long for people, then bots fill it
    int confirmSeconds = 15;     // the answer time of `confirmGameStart`, `confirmRoundStart`, `teamRoundConfirmation`
    int cancelVoteSeconds = 30;  // the answer time of a cancel vote
    int rematchSeconds = 15;     // `gameOver`'s `remainTime`: the rematch countdown
    int dropBotSeconds = 60;     // a dropped seat becomes a bot after this long
    int turnGapMs = 0;           // after a step the next turn starts this late; no turn runs meanwhile
    bool fast = false;           // no bot or pass delay (`--fast`)

    // Spacing per socket: the next round's or game's first message this long after a
    // `roundOver` or `gameOver` to a scene with a table, and `noTablePauseMs` after either
    // without one. The room itself waits `roundOverPauseMs` between rounds.
    int roundOverPauseMs = 4000;
    int gameOverPauseMs = 5000;
    int noTablePauseMs = 1000;

    int targetScore = 101;          // a game ends at a round end once the highest score reaches it
    std::uint64_t seed = 0;         // 0: deals from a random seed; else every deal follows from it
    bool holdNextRound = false;     // the next round waits until this is cleared (screenshots)
    bool badMoveStartStep = false;  // an illegal `finishStep` is answered with the turn's `startStep`, not `error`
    bool publicConfirm = false;     // a full public room asks `confirmGameStart` before it starts
    std::map<std::string, int> actionDelayMs;  // an extra wait before every envelope of that action

    // Faults of the next N `gameProgress` replies of a round: "misfit" (a step that does not
    // fit its end), "duplicate" (a step twice), "pass" (a step without a tile after the first)
    // or "giftNoSeat" (a gift to no seated player).
    std::string progressFault;
    int progressFaults = 0;

    // Pauses in force: 0 with `fast` for bots and passes.
    int BotDelay() const { return fast ? 0 : botDelayMs; }
    int PassDelay() const { return fast ? 0 : passDelayMs; }
};

// Reads the game knobs' keys of a JSON object over `knobs`; keys it does not know are left for
// the caller. False with `error` set on a value of the wrong kind.
bool ReadGameKnobs(const nlohmann::json& j, GameKnobs& knobs, std::string& error);
// Adds the game knobs to a JSON object.
void WriteGameKnobs(const GameKnobs& knobs, nlohmann::ordered_json& j);

}  // namespace testserver::game
