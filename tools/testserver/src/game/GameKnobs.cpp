/*
 * Moves the knobs between a flat JSON object and the struct, one key per field, under the field's
 * own name. Reading works over the values already there, so an object with two keys changes two
 * fields. Writing puts out every field, so its result can be read back. A new knob has to be added
 * to both key lists by hand.
 */
#include "tools/testserver/src/game/GameKnobs.h"

#include <nlohmann/json.hpp>

namespace testserver::game {

namespace {

// An absent key counts as success and leaves `out` alone. A value of the wrong kind makes `get`
// throw, which becomes an error text that starts with the quoted key.
template <typename T>
bool Read(const nlohmann::json& j, const char* key, T& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const std::exception& e) {
        error = std::string("\"") + key + "\": " + e.what();
        return false;
    }
}

}  // namespace

// The chain stops at the first failure, so `error` names one key. The keys read before it have
// already been stored: after false, `k` may be partly changed. Ranges are not checked here.
bool ReadGameKnobs(const nlohmann::json& j, GameKnobs& k, std::string& error) {
    return Read(j, "ignoreJoins", k.ignoreJoins, error) && Read(j, "refuseJoins", k.refuseJoins, error) &&
           Read(j, "joinError", k.joinError, error) && Read(j, "botDelayMs", k.botDelayMs, error) &&
           Read(j, "passDelayMs", k.passDelayMs, error) && Read(j, "botFillSeconds", k.botFillSeconds, error) &&
           Read(j, "confirmSeconds", k.confirmSeconds, error) &&
           Read(j, "cancelVoteSeconds", k.cancelVoteSeconds, error) &&
           Read(j, "rematchSeconds", k.rematchSeconds, error) && Read(j, "dropBotSeconds", k.dropBotSeconds, error) &&
           Read(j, "turnGapMs", k.turnGapMs, error) &&
           Read(j, "fast", k.fast, error) && Read(j, "roundOverPauseMs", k.roundOverPauseMs, error) &&
           Read(j, "gameOverPauseMs", k.gameOverPauseMs, error) && Read(j, "noTablePauseMs", k.noTablePauseMs, error) &&
           Read(j, "targetScore", k.targetScore, error) && Read(j, "seed", k.seed, error) &&
           Read(j, "holdNextRound", k.holdNextRound, error) && Read(j, "badMoveStartStep", k.badMoveStartStep, error) &&
           Read(j, "publicConfirm", k.publicConfirm, error) && Read(j, "actionDelayMs", k.actionDelayMs, error) &&
           Read(j, "progressFault", k.progressFault, error) && Read(j, "progressFaults", k.progressFaults, error);
}

// Writes the stored delays, not `BotDelay()` or `PassDelay()`: with `fast` on, a `botDelayMs` of
// 800 still goes out as 800.
void WriteGameKnobs(const GameKnobs& k, nlohmann::ordered_json& j) {
    j["ignoreJoins"] = k.ignoreJoins;
    j["refuseJoins"] = k.refuseJoins;
    j["joinError"] = k.joinError;
    j["botDelayMs"] = k.botDelayMs;
    j["passDelayMs"] = k.passDelayMs;
    j["botFillSeconds"] = k.botFillSeconds;
    j["confirmSeconds"] = k.confirmSeconds;
    j["cancelVoteSeconds"] = k.cancelVoteSeconds;
    j["rematchSeconds"] = k.rematchSeconds;
    j["dropBotSeconds"] = k.dropBotSeconds;
    j["turnGapMs"] = k.turnGapMs;
    j["fast"] = k.fast;
    j["roundOverPauseMs"] = k.roundOverPauseMs;
    j["gameOverPauseMs"] = k.gameOverPauseMs;
    j["noTablePauseMs"] = k.noTablePauseMs;
    j["targetScore"] = k.targetScore;
    j["seed"] = k.seed;
    j["holdNextRound"] = k.holdNextRound;
    j["badMoveStartStep"] = k.badMoveStartStep;
    j["publicConfirm"] = k.publicConfirm;
    j["actionDelayMs"] = k.actionDelayMs;
    j["progressFault"] = k.progressFault;
    j["progressFaults"] = k.progressFaults;
}

}  // namespace testserver::game
