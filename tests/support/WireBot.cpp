/*
 * Plays the domino game over the wire as a test client and checks the server along the way.
 * WireBot::Pump hands each new envelope first to its TableModel, which tracks seats, hands and
 * lines and notes disagreements in failures, and then to Act, which answers from the updated model
 * by accepting, asking for the state again or moving through MoveNow. PlayUntil pumps a group of
 * bots in turn on the calling thread until a condition holds. ReplayModel feeds recorded envelopes
 * through the same model without a client. Disagreements are collected rather than thrown, so the
 * caller has to look at failures.
 */
#include "tests/support/WireBot.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

namespace testsupport {

using nlohmann::json;

namespace {

std::optional<BotTile> TileOf(const json& j) {
    // A null or incomplete tile gives an empty result, which lets callers pass optional fields
    // such as "vertical" straight in.
    if (!j.is_object() || !j.contains("T") || !j.contains("B")) return std::nullopt;
    return BotTile{j["T"].get<int>(), j["B"].get<int>()};
}

std::string Text(int value) { return std::to_string(value); }

json StepJson(int playerId, const BotTile& tile, const std::string& side) {
    // The tile's own side is fixed at "C"; the side being played travels in the outer object.
    json t = {{"ownerId", 0}, {"isMine", false}, {"T", tile.T}, {"B", tile.B}, {"side", "C"}, {"isTweenOnly", false}};
    return {{"playerId", playerId}, {"tile", t}, {"side", side}, {"exposed", nullptr}, {"closed", 0}, {"extra", 0},
            {"points", 0}, {"tileSum", 0}, {"vertical", nullptr}};
}

}  // namespace

TableModel::Seat* TableModel::Find(int userId) {
    for (auto& s : seats)
        if (s.userId == userId) return &s;
    return nullptr;
}

// Hands of 7 and 6 tiles give 13. Apply compares this total with the server's count at the start
// and finish of a step and at the end of a round.
int TableModel::HandSum() const {
    int sum = 0;
    for (const auto& s : seats) sum += static_cast<int>(s.hand.size());
    return sum;
}

std::optional<int> TableModel::OpenPip(const std::string& side) const {
    // In both lines the front tile's B and the back tile's T are the open pips. With {T:6, B:3}
    // alone in horizontal, "L" is open at 3 and "R" at 6. Placing and move making rely on this
    // orientation.
    if (side == "L" && !horizontal.empty()) return horizontal.front().B;
    if (side == "R" && !horizontal.empty()) return horizontal.back().T;
    if (side == "T" && !vertical.empty()) return vertical.front().B;
    if (side == "B" && !vertical.empty()) return vertical.back().T;
    return std::nullopt;
}

// Walks the record recursively and notes each finding. The name in where is passed down unchanged,
// so a failure names the action and not the nested path.
void TableModel::CheckPrivacy(const json& value, const std::string& where) {
    if (value.is_object()) {
        // Every record the server sends is its own instance: no "$id"/"$ref" sharing.
        if (value.contains("$id") || value.contains("$ref")) failures.push_back("shared instance in " + where);
        if (value.contains("userName") && value.contains("id"))
            for (const char* key : {"email", "password", "accessToken"})
                if (value.contains(key) && !value[key].is_null())
                    failures.push_back("private data: " + std::string(key) + " in " + where);
        // Plain values are skipped, and an array is entered only if its first element is an object
        // or array.
        for (const auto& [key, member] : value.items())
            if (member.is_object() || (member.is_array() && !member.empty() && member.front().is_structured()))
                CheckPrivacy(member, where);
    } else if (value.is_array()) {
        for (const auto& item : value)
            if (item.is_structured()) CheckPrivacy(item, where);
    }
}

// Rebuilds the seats from a snapshot, replacing hands and scores with the server's. Without a
// players array no seats remain, and Apply then ignores startStep. The game type keeps its old
// value when the snapshot has no room.
void TableModel::Seat_(const json& gameData) {
    seats.clear();
    if (!gameData.is_object()) return;
    roomManager = gameData.value("roomManager", 0);
    if (gameData.contains("room") && gameData["room"].is_object())
        gameType = gameData["room"].value("gameType", std::string());
    if (!gameData.contains("players") || !gameData["players"].is_array()) return;
    for (const auto& p : gameData["players"]) {
        // Spectators get no seat, so Find returns null for them and the four-seat team rule counts
        // players only.
        if (!p.is_object() || p.value("isSpectator", false) || !p.contains("User") || !p["User"].is_object()) continue;
        Seat seat;
        seat.userId = p["User"].value("id", 0);
        seat.team = p.value("team", 0);
        seat.score = p.value("score", 0);
        if (p.contains("Hand") && p["Hand"].is_object() && p["Hand"].contains("tiles") && p["Hand"]["tiles"].is_array())
            for (const auto& t : p["Hand"]["tiles"])
                if (auto tile = TileOf(t)) seat.hand.push_back(*tile);
        seats.push_back(seat);
    }
}

// Returns true when the caller may go on, because the tile was placed or was a replayed one
// already there. On false a failure has been noted and the lines are unchanged.
bool TableModel::PlaceChecked(const BotTile& tile, const std::string& side, bool live) {
    auto& target = side == "T" || side == "B" ? vertical : horizontal;
    bool already = std::any_of(target.begin(), target.end(), [&](const BotTile& t) { return t.Same(tile); });
    // A replayed step whose tile is already in its line is skipped whole.
    if (already && !live) return true;
    // The end check of the client's finish-step handler.
    if (!horizontal.empty() && (side == "L" || side == "R")) {
        // A tile on "L" must arrive turned so that its T meets the front tile's B: against an open
        // 3, {T:3, B:5} fits and leaves 5 open, while {T:5, B:3} is refused. On "R" its B must
        // meet the back tile's T.
        bool fits = side == "L" ? horizontal.front().B == tile.T : horizontal.back().T == tile.B;
        if (!fits) {
            failures.push_back("wrong tile");
            return false;
        }
    } else if (!vertical.empty() && (side == "T" || side == "B")) {
        bool fits = side == "T" ? vertical.front().B == tile.T : vertical.back().T == tile.B;
        if (!fits) {
            failures.push_back("wrong tile");
            return false;
        }
    } else if ((side == "T" || side == "B") && vertical.empty()) {
        // NoteSpinner puts the first tile into vertical, so an empty line here means that no step
        // has named a spinner yet.
        failures.push_back("wrong tile: an arm before the spinner");
        return false;
    }
    auto& line = side == "T" || side == "B" ? vertical : horizontal;
    if (std::any_of(line.begin(), line.end(), [&](const BotTile& t) { return t.Same(tile); })) {
        if (live) failures.push_back("wrong tile");
        return !live;
    }
    // "L" and "T" grow their line at the front, which keeps the open ends at front and back. The
    // first tile, sent with "C", falls to the last branch.
    if (side == "L")
        horizontal.insert(horizontal.begin(), tile);
    else if (side == "T")
        vertical.insert(vertical.begin(), tile);
    else if (side == "B")
        vertical.push_back(tile);
    else
        horizontal.push_back(tile);
    return true;
}

// Has to run before the step's tile is placed, since an arm is checked against the spinner in
// vertical. The first spinner named is kept, and naming it again adds nothing.
void TableModel::NoteSpinner(const json& step) {
    auto named = TileOf(step.value("vertical", json()));
    if (!named) return;
    if (!spinner) spinner = *named;
    if (std::none_of(vertical.begin(), vertical.end(), [&](const BotTile& t) { return t.Same(*named); }))
        vertical.push_back(*named);
}

// The telephone's rule as this model reads it: the open ends (a double counts twice, a lone first
// tile once; an arm once it holds a tile) summed, scoring when a multiple of 5.
int TableModel::TelephonePoints() const {
    if (horizontal.empty()) return 0;
    // An open 5 counts 5, but on the double 5|5 it counts 10.
    auto end = [](const BotTile& t, int pip) { return t.T == t.B ? 2 * pip : pip; };
    int sum = 0;
    if (horizontal.size() == 1 && vertical.size() <= 1) {
        // A lone 6|4 makes 10, and a lone 5|5 also makes 10 because its halves are added without
        // doubling.
        sum = horizontal.front().T + horizontal.front().B;
    } else {
        // With a double 5 open at one end and a 5 at the other the sum is 15, which scores 15;
        // with a 3 at the other it is 13, which scores 0.
        sum = end(horizontal.front(), horizontal.front().B) + end(horizontal.back(), horizontal.back().T);
        if (spinner && vertical.size() > 1) {
            // An end of vertical that is still the spinner itself is not an arm yet and adds
            // nothing.
            if (!vertical.front().Same(*spinner)) sum += end(vertical.front(), vertical.front().B);
            if (!vertical.back().Same(*spinner)) sum += end(vertical.back(), vertical.back().T);
        }
    }
    return sum > 0 && sum % 5 == 0 ? sum : 0;
}

// Rebuilds the table from a full snapshot: seats first, then both lines step by step, then the
// current turn. The hands come whole from gameData, so replayed steps take no tiles from them and
// count no moves.
void TableModel::Replay(const json& progress) {
    if (!progress.is_object()) return failures.push_back("unreadable gameProgress");
    Seat_(progress.value("gameData", json()));
    horizontal.clear();
    vertical.clear();
    spinner.reset();
    exposed.clear();
    exposedSides.clear();
    activeUser = 0;
    tableShown = true;
    for (const auto& step : progress.value("steps", json::array())) {
        NoteSpinner(step);
        auto tile = TileOf(step.value("tile", json()));
        std::string side = step.value("side", std::string("C"));
        if (!tile || side == "N") {
            failures.push_back("replay: a step without a tile");
            continue;
        }
        // A step that does not fit ends the replay, so the current turn is not applied to a
        // half-built table.
        if (!PlaceChecked(*tile, side, false)) return;
    }
    // The running turn goes through the same checks as a live startStep, including the tile count
    // against the restored hands.
    if (progress.contains("stepData") && progress["stepData"].is_object()) Apply("startStep", progress["stepData"].dump());
}

void TableModel::Apply(const std::string& action, const std::string& data) {
    static const std::vector<std::string> records{"gameStart", "startStep", "finishStep", "rebuy", "roundOver",
                                                  "gameOver", "gameProgress", "gamePrestart", "gamePrestartUpdate",
                                                  "additionTimer", "teamRoundConfirmation", "confirmGameStart",
                                                  "confirmRoundStart", "roomManagement", "chatMessage", "sendGift"};
    bool isRecord = std::find(records.begin(), records.end(), action) != records.end();
    // Parsing without exceptions yields a discarded value for bad text, which the next line turns
    // into a failure. Actions outside the list are not parsed here.
    json j = isRecord ? json::parse(data, nullptr, false) : json();
    if (isRecord && (j.is_discarded() || !j.is_object())) return failures.push_back("unreadable " + action);
    if (isRecord && action != "chatMessage") CheckPrivacy(j, action);

    if (action == "gameStart") {
        // A start while a table is still shown is noted, yet the new table is taken over all the
        // same.
        if (tableShown) failures.push_back("wrong start");
        Seat_(j);
        horizontal.clear();
        vertical.clear();
        spinner.reset();
        exposed.clear();
        exposedSides.clear();
        activeUser = 0;
        tableShown = true;
    } else if (action == "gamePrestart") {
        if (tableShown) failures.push_back("wrong start");
        roomManager = j.value("roomManager", 0);
    } else if (action == "gamePrestartUpdate") {
        roomManager = j.value("roomManager", 0);
    } else if (action == "roomManagement") {
        roomManager = j.value("roomManager", roomManager);
    } else if (action == "startStep") {
        if (seats.empty()) return;
        closed = j.value("closed", 0);
        extra = j.value("extra", 0);
        exposed.clear();
        exposedSides.clear();
        for (const auto& e : j.value("exposed", json::array()))
            if (auto tile = TileOf(e)) {
                exposed.push_back(*tile);
                // exposed and exposedSides run in parallel: entry i of one belongs to entry i of
                // the other, so they are cleared and filled together.
                exposedSides.push_back(e.value("side", std::string("C")));
            }
        int tileSum = j.value("tileSum", 0);
        // On a mismatch the step stops here and activeUser keeps its earlier value.
        if (HandSum() != tileSum || tileSum == 0)
            return failures.push_back("start step. wrong tiles count: " + Text(HandSum()) + " " + Text(tileSum));
        int player = j.value("playerId", 0);
        if (Find(player)) activeUser = player;
        // What the server promises of `exposed`: each tile fits its end, arms only after the spinner.
        for (std::size_t i = 0; i < exposed.size(); ++i) {
            const std::string& side = exposedSides[i];
            // The first tile has no end to fit, so "F" passes on an empty line. Once tiles lie
            // there OpenPip knows no such side and the entry is noted.
            if (side == "F" && horizontal.empty()) continue;
            auto pip = OpenPip(side);
            if (!pip || (exposed[i].T != *pip && exposed[i].B != *pip))
                failures.push_back("exposed " + Text(exposed[i].T) + "|" + Text(exposed[i].B) + " at " + side);
        }
    } else if (action == "finishStep") {
        // The spinner is taken in even when the checks below drop the rest of the step.
        NoteSpinner(j);
        if (activeUser == 0) return;
        int player = j.value("playerId", 0);
        if (player != activeUser) return failures.push_back("wrong player");
        std::string side = j.value("side", std::string("C"));
        int tileSum = j.value("tileSum", 0);
        // tileSum is counted after the play, while the model's hand still holds the tile. If the
        // model counts 14, a play must report 13 and a pass 14.
        int expected = tileSum + (side == "N" ? 0 : 1);
        if (HandSum() != expected)
            return failures.push_back("finish step. wrong tiles count: " + Text(HandSum()) + " " + Text(expected));
        if (side == "N") {
            ++passes;
            return;
        }
        auto tile = TileOf(j.value("tile", json()));
        if (!tile) return failures.push_back("wrong tile");
        if (!PlaceChecked(*tile, side, true)) return;
        // Apply sets activeUser only to a seated player and clears it when seats are rebuilt, so
        // the lookup finds a seat.
        Seat* seat = Find(player);
        auto held = std::find_if(seat->hand.begin(), seat->hand.end(), [&](const BotTile& t) { return t.Same(*tile); });
        if (held == seat->hand.end())
            failures.push_back("hand: a played tile was not in the hand");
        else
            seat->hand.erase(held);
        int points = j.value("points", 0);
        // Computed after the tile was placed, so the new open ends are the ones counted. Game
        // types other than "TELEPHONE" expect 0 points for a move.
        int expectedPoints = gameType == "TELEPHONE" ? TelephonePoints() : 0;
        if (points != expectedPoints)
            failures.push_back("points: the server gave " + Text(points) + ", the open ends make " + Text(expectedPoints));
        Seat* scorer = seat;
        // With four seats a team's score is kept on its first seat: for teams 1, 2, 1, 2 the
        // points of the fourth seat go to the second.
        if (seats.size() == 4)
            for (auto& s : seats)
                if (s.team == seat->team) {
                    scorer = &s;
                    break;
                }
        scorer->score += points;
        ++moves;
    } else if (action == "rebuy") {
        exposed.clear();
        exposedSides.clear();
        for (const auto& e : j.value("exposed", json::array()))
            if (auto tile = TileOf(e)) {
                exposed.push_back(*tile);
                exposedSides.push_back(e.value("side", std::string("C")));
            }
        extra = j.value("extra", 0);
        closed = j.value("closed", 0);
        // Drawn tiles must join the hand here, or the next tile count would disagree with the
        // server's.
        if (Seat* seat = Find(j.value("playerId", 0)))
            for (const auto& t : j.value("tiles", json::array()))
                if (auto tile = TileOf(t)) seat->hand.push_back(*tile);
    } else if (action == "roundOver") {
        ++rounds;
        // The comparisons need a table that was followed; without one only the new seats are
        // taken.
        if (tableShown) {
            int server = 0;
            for (const auto& p : j["gameData"].value("players", json::array()))
                if (!p.value("isSpectator", false) && p.contains("Hand") && p["Hand"].is_object())
                    server += static_cast<int>(p["Hand"].value("tiles", json::array()).size());
            if (server != HandSum())
                failures.push_back("round over. wrong tiles count: " + Text(HandSum()) + " " + Text(server));
            // Scores: each seat's (a team's lives on its first seat) plus the round's points for
            // the winners give what the server now holds.
            std::vector<int> winners;
            for (const auto& w : j.value("winners", json::array()))
                if (w.contains("User") && w["User"].is_object()) winners.push_back(w["User"].value("id", 0));
            int round = j.value("score", 0);
            for (const auto& p : j["gameData"].value("players", json::array())) {
                if (p.value("isSpectator", false) || !p.contains("User") || !p["User"].is_object()) continue;
                Seat* seat = Find(p["User"].value("id", 0));
                if (!seat) continue;
                int team = seat->score;
                if (seats.size() == 4)
                    for (auto& s : seats)
                        if (s.team == seat->team) {
                            team = s.score;
                            break;
                        }
                bool won = std::find(winners.begin(), winners.end(), seat->userId) != winners.end();
                // A winner whose team stood at 35 must show 55 after a round worth 20, and a loser
                // must still show 35.
                int expected = team + (won ? round : 0);
                if (p.value("score", 0) != expected)
                    failures.push_back("round over: seat " + Text(seat->userId) + " scores " + Text(p.value("score", 0)) +
                                       ", the moves and the round make " + Text(expected));
            }
        }
        // The seats are replaced only after the comparison, because it needs the scores and hands
        // the model worked out itself.
        Seat_(j["gameData"]);
        tableShown = false;
        horizontal.clear();
        vertical.clear();
        spinner.reset();
        exposed.clear();
        exposedSides.clear();
        activeUser = 0;
    } else if (action == "gameOver") {
        ++games;
        tableShown = false;
        activeUser = 0;
    } else if (action == "gameProgress" || action == "reconnect") {
        // While a table is shown the snapshot is ignored, so a client that wants a rebuild must
        // start from a fresh model.
        if (!tableShown) Replay(j);
    } else if (action == "additionTimer") {
        int player = j.contains("User") && j["User"].is_object() ? j["User"].value("id", 0) : 0;
        if (activeUser != 0 && player != activeUser) failures.push_back("additionTimer for another player");
    } else if (action == "teamRoundConfirmation") {
        exposed.clear();
        exposedSides.clear();
    }
}

// Reading starts at the client's current Count, so Pump begins with the envelope at that index.
WireBot::WireBot(WireClient& client, int userId, Options options)
    : client(client), userId(userId), options(options), next(client.Count()) {}

int WireBot::Sent(const std::string& action) const {
    auto it = sent.find(action);
    return it == sent.end() ? 0 : it->second;
}

void WireBot::Send(const std::string& action, const std::string& data) {
    ++sent[action];
    client.Send(action, data);
}

void WireBot::Pump() {
    auto received = client.Received();
    for (; next < received.size(); ++next) {
        const auto& e = received[next];
        // The model goes first because Act decides from the state after this envelope. next lives
        // on between calls, so no envelope is handled twice.
        model.Apply(e.action, e.data);
        Act(e.action, e.data);
    }
}

void WireBot::Act(const std::string& action, const std::string& data) {
    auto reload = [&] {
        // The game scene reloads: a new table, the whole state asked again.
        TableModel fresh;
        // Findings and counters survive the reload so that totals cover the whole run; seats,
        // lines and the turn do not.
        fresh.failures = model.failures;
        fresh.moves = model.moves;
        fresh.passes = model.passes;
        fresh.rounds = model.rounds;
        fresh.games = model.games;
        model = fresh;
        pendingTurn = false;
        if (options.joinGameScene) Send("gameProgress");
    };
    if (action == "userJoinedRoom" || action == "error") return reload();
    json j = json::parse(data, nullptr, false);
    // True when this user sits in the game as a player and is not its room manager. The manager
    // and spectators send no acceptance.
    auto asked = [&] {
        if (!j.is_object() || !j.contains("gameData")) return false;
        const json& game = j["gameData"];
        if (game.value("roomManager", 0) == userId) return false;
        for (const auto& p : game.value("players", json::array()))
            if (p.contains("User") && p["User"].is_object() && p["User"].value("id", 0) == userId)
                return !p.value("isSpectator", false);
        return false;
    };
    if ((action == "confirmGameStart" || action == "confirmRoundStart") && options.accept && asked()) return Send("accept");
    if (action == "teamRoundConfirmation" && options.accept) {
        auto* seat = model.Find(userId);
        // Only members of the team named by id answer. The default of -1 stands in when the record
        // names none.
        if (seat && j.is_object() && seat->team == j.value("id", -1)) Send("accept");
        return;
    }
    if (action == "confirmCancelGame" && options.accept) return Send("accept");
    if (action == "gameOver" && options.rematch) {
        // The manager is determined before reload replaces the model. It opens the next game while
        // the others accept.
        bool manager = model.roomManager == userId;
        Send(manager ? "newGame" : "accept");
        return reload();
    }
    if (action == "startStep" || action == "finishStep") pendingTurn = false;
    // The deliberate draw is allowed once a turn, so the flag is cleared when a turn starts and
    // stays set across the draws within it.
    if (action == "startStep") drewWithATile = false;
    // A rebuilt table starts the current turn as a live `startStep` does.
    if ((action == "startStep" || action == "rebuy" || action == "gameProgress") && options.play) MoveNow();
}

// Makes at most one request: a draw or a play. After a draw the server's "rebuy" brings Act back
// here with the enlarged hand. With nothing playable and extra at 0 it sends nothing.
void WireBot::MoveNow() {
    // pendingTurn blocks a second play until a startStep, a finishStep or a reload clears it.
    if (model.activeUser != userId || pendingTurn) return;
    auto* seat = model.Find(userId);
    if (!seat) return;
    bool playable = false;
    for (std::size_t i = 0; i < model.exposed.size(); ++i)
        for (const auto& t : seat->hand)
            if (t.Same(model.exposed[i])) playable = true;
    bool drawAnyway = playable && options.drawWhenPlayable && model.gameType == "DOMINO101" && !drewWithATile;
    if (model.extra > 0 && (!playable || drawAnyway)) {
        // Only a draw made with a playable tile in hand sets the flag; forced draws leave the
        // deliberate one available.
        drewWithATile = drewWithATile || playable;
        return Send("rebuy");
    }
    // The first exposed entry found in the hand is played, so the server's order decides the move.
    for (std::size_t i = 0; i < model.exposed.size(); ++i) {
        const std::string& side = model.exposedSides[i];
        auto held = std::find_if(seat->hand.begin(), seat->hand.end(), [&](const BotTile& t) { return t.Same(model.exposed[i]); });
        if (held == seat->hand.end()) continue;
        BotTile t = *held;
        BotTile candidate = t;
        std::string sendSide = side;
        if (side == "F") {
            candidate = {t.B, t.T};
            sendSide = "C";
        } else if (side == "L") {
            // The tile is turned so that T meets the open pip: against an open 3, a held {T:5,
            // B:3} is sent as {T:3, B:5}. This is the turn PlaceChecked demands for "L"; "R" needs
            // B to meet the pip instead.
            int p = model.horizontal.front().B;
            candidate = t.T == p ? t : BotTile{t.B, t.T};
        } else if (side == "R") {
            int q = model.horizontal.back().T;
            candidate = t.B == q ? t : BotTile{t.B, t.T};
        } else if (side == "T") {
            int u = model.vertical.front().B;
            // Ends up with T on the open pip as for "L", reached by testing B; the "B" side
            // mirrors "R".
            candidate = t.B == u ? BotTile{t.B, t.T} : t;
        } else if (side == "B") {
            int w = model.vertical.back().T;
            candidate = t.T == w ? BotTile{t.B, t.T} : t;
        }
        // Set before sending, and the model's hand stays as it is until the server's finishStep
        // confirms the play.
        pendingTurn = true;
        Send("finishStep", StepJson(userId, candidate, sendSide).dump());
        return;
    }
}

bool WireBot::PlayUntil(const std::vector<WireBot*>& bots, const std::function<bool()>& done,
                        std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (WireBot* bot : bots) bot->Pump();
        // Tested before the clock, so a goal reached by the last round of pumping counts even
        // after the deadline.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TableModel ReplayModel(const std::vector<std::pair<std::string, std::string>>& envelopes) {
    TableModel model;
    for (const auto& [action, data] : envelopes) {
        model.Apply(action, data);
        if (action == "error" || action == "userJoinedRoom") {
            // Mirrors the reload in WireBot::Act, so a recorded run gives the same kind of totals.
            // A field added to one copy list belongs in the other too.
            TableModel fresh;
            fresh.failures = model.failures;
            fresh.moves = model.moves;
            fresh.passes = model.passes;
            fresh.rounds = model.rounds;
            fresh.games = model.games;
            model = fresh;
        }
    }
    return model;
}

}  // namespace testsupport
