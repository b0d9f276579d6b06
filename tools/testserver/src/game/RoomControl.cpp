// What a room answers to `gameProgress`, what it shows the admin port, and the control calls of
// tests (scripted deals and scores, timers fired at once, votes, bot commands).
#include "tools/testserver/src/game/Room.h"

#include "tools/testserver/src/game/Lobby.h"
#include "tools/testserver/src/game/WireRecords.h"

#include "server/data/StartGameData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace testserver::game {

void Room::GameProgress(Socket& socket, int userId) {
    Member* member = FindMember(userId);
    if (!member || closed) {
        context.sockets.Unmute(socket.id);
        return context.sockets.SendDirect(socket.id, "leftRoom", "");
    }
    context.sockets.Unmute(socket.id);
    member->socket = socket.id;
    member->dropped = false;
    member->dropTimer.reset();
    if (!member->bot && member->botPlays) {
        member->botPlays = false;
        if (phase == RoomPhase::Playing && ActiveUser() == userId) ResumeHumanTurn();
    }
    if (SinglePlayer() && phase == RoomPhase::Waiting) return StartGame();

    bool asked = false;
    if (pending)
        for (Member* m : AskedMembers())
            if (m->userId == userId && !m->answered) asked = true;
    auto pendingAction = [&]() -> std::string {
        if (!pending || !asked) return "";
        switch (pending->kind) {
            case PendingAnswer::Kind::GameStart: return "confirmGameStart";
            case PendingAnswer::Kind::RoundStart: return "confirmRoundStart";
            case PendingAnswer::Kind::TeamRound: return "teamRoundConfirmation";
            case PendingAnswer::Kind::CancelVote: return "confirmCancelGame";
        }
        return "";
    };
    switch (phase) {
        case RoomPhase::Waiting:
            SendTo(*member, "gamePrestart", ToJson(PrestartRecord()));
            break;
        case RoomPhase::Confirming:
            SendTo(*member, "gamePrestart", ToJson(PrestartRecord()));
            break;
        case RoomPhase::Playing:
            SendTo(*member, "gameProgress", ProgressText());
            break;
        case RoomPhase::BetweenRounds:
            SendTo(*member, "roundOver", game->lastRoundOver);
            break;
        case RoomPhase::GameOver:
            SendTo(*member, member->choseAtGameOver ? "gamePrestart" : "gameOver",
                   member->choseAtGameOver ? ToJson(PrestartRecord()) : game->lastGameOver);
            return;
    }
    std::string action = pendingAction();
    // The team round's question goes to every member; the others only to those asked.
    if (action.empty() && pending && pending->kind == PendingAnswer::Kind::TeamRound) action = "teamRoundConfirmation";
    if (!action.empty()) SendTo(*member, action, ConfirmationText());
}

bool Room::SetNextDeal(const RoundDeal& deal, std::optional<int> leader) {
    if (!ValidDeal(deal, settings.usersAmount)) return false;
    nextDeal = deal;
    nextLeader = leader;
    return true;
}

bool Room::SetScores(const nlohmann::json& state) {
    if (!game || !state.is_object()) return false;
    try {
        auto apply = [&](const char* key, auto& target) {
            auto it = state.find(key);
            if (it == state.end() || !it->is_array()) return;
            for (std::size_t i = 0; i < target.size() && i < it->size(); ++i)
                target[i] = (*it)[i].template get<std::decay_t<decltype(target[i])>>();
        };
        apply("scores", game->score.score);
        apply("memory", game->score.memory);
        apply("reserve", game->reserve);
        if (state.contains("roundNumber")) game->roundNumber = state["roundNumber"].get<int>();
        if (state.contains("targetScore")) {
            int target = state["targetScore"].get<int>();
            context.host.TakeKnobs([&](GameKnobs& k) { k.targetScore = target; });
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void Room::AddStepTrigger(int atStep, std::function<void()> fire) {
    if (atStep <= 0) {
        if (fire) fire();
        return;
    }
    triggers.push_back({atStep, std::move(fire)});
}

void Room::MaybeBotManagerStarts() {
    const Member* boss = FindMember(manager);
    if (!boss || !boss->bot || boss->hold || phase != RoomPhase::Waiting) return;
    if (SeatedCount() < settings.usersAmount) return;
    Arm(pauseTimer, context.Knobs().BotDelay(), [this] {
        const Member* m = FindMember(manager);
        if (m && m->bot && !m->hold && phase == RoomPhase::Waiting) RequestGameStart(nullptr, manager);
    });
}

bool Room::BotCommand(int botId, const std::string& command, int targetId) {
    if (command == "add") return AddBot() != 0;
    Member* bot = FindSeatMember(botId);
    if (!bot || !bot->bot) return false;
    if (command == "hold") {
        bot->hold = true;
        return true;
    }
    if (command == "release") {
        bot->hold = false;
        if (pending) BotAnswers();
        if (phase == RoomPhase::Playing && ActiveUser() == botId) ScheduleBotTurn();
        MaybeBotManagerStarts();
        return true;
    }
    if (command == "decline" || command == "accept") {
        bot->declines = command == "decline";
        return true;
    }
    if (command == "manage") {
        manager = botId;
        MaybeBotManagerStarts();
        return true;
    }
    if (manager != botId) return false;
    if (command == "kick") {
        ApplyKick({targetId}, 0);
        return true;
    }
    if (command == "handOver") {
        ApplyKick({}, targetId);
        return manager == targetId;
    }
    if (command == "start") {
        if (phase != RoomPhase::Waiting) return false;
        RequestGameStart(nullptr, botId);
        return true;
    }
    if (command == "vote") return OpenCancelVote(botId);
    // The manager's choice at game over: everybody back to the waiting room, announced.
    if (command == "prestart") {
        if (phase != RoomPhase::GameOver) return false;
        bot->choseAtGameOver = true;
        BackToWaiting(true);
        return true;
    }
    return false;
}

nlohmann::ordered_json Room::State() const {
    using nlohmann::ordered_json;
    auto tiles = [](const auto& list) {
        ordered_json out = ordered_json::array();
        for (const Domino& d : list) out.push_back(d.Text());
        return out;
    };
    ordered_json j;
    j["id"] = settings.id;
    j["name"] = settings.name;
    j["gameType"] = settings.gameType;
    j["isPublic"] = settings.isPublic;
    j["isMultiplayer"] = settings.isMultiplayer;
    j["usersAmount"] = settings.usersAmount;
    j["bet"] = settings.bet;
    j["actionTime"] = settings.actionTime;
    j["password"] = settings.password;
    j["specialRules"] = {{"highlighting", settings.highlighting}, {"seka", settings.seka}, {"whitewash", settings.whitewash}};
    j["phase"] = PhaseName(phase);
    j["owner"] = owner;
    j["manager"] = manager;
    ordered_json list = ordered_json::array();
    for (const auto& m : members) {
        ordered_json e;
        e["userId"] = m->userId;
        e["name"] = m->name;
        e["bot"] = m->bot;
        e["team"] = m->team;
        e["socket"] = m->socket;
        e["dropped"] = m->dropped;
        e["botPlays"] = m->botPlays;
        e["left"] = m->left;
        e["answered"] = m->answered;
        e["accepted"] = m->accepted;
        e["choseAtGameOver"] = m->choseAtGameOver;
        list.push_back(e);
    }
    j["members"] = list;
    ordered_json totals = ordered_json::object();
    for (const auto& [id, points] : totalScore) totals[std::to_string(id)] = points;
    j["totalScore"] = totals;
    if (pending) {
        static const char* kinds[] = {"gameStart", "roundStart", "teamRound", "cancelVote"};
        j["pending"] = {{"kind", kinds[static_cast<int>(pending->kind)]},
                        {"team", pending->team},
                        {"proposer", pending->proposer},
                        {"remainTime", std::max(0.0, std::chrono::duration<double>(pending->deadline - context.host.Now()).count())}};
    }
    if (!game) return j;
    ordered_json g;
    g["seats"] = game->seatUser;
    g["teams"] = game->teamOf;
    g["scores"] = game->score.score;
    g["memory"] = game->score.memory;
    g["reserve"] = game->reserve;
    g["bank"] = game->bank;
    g["roundNumber"] = game->roundNumber;
    g["leader"] = game->leader;
    g["nextLeader"] = game->nextLeader;
    g["lastGained"] = game->lastGained;
    g["lastWinners"] = game->lastWinners;
    ordered_json gifts = ordered_json::array();
    for (const auto& gift : game->gifts)
        gifts.push_back({{"giftId", gift.giftId}, {"senderId", gift.senderId}, {"receiverId", gift.receiverId},
                         {"price", gift.price}});
    g["gifts"] = gifts;
    if (game->round) {
        const Round& r = *game->round;
        ordered_json round;
        round["active"] = r.Active();
        round["activeUser"] = ActiveUser();
        round["ended"] = r.Ended() == Round::End::None ? "no" : r.Ended() == Round::End::Out ? "out" : "blocked";
        ordered_json hands = ordered_json::array();
        for (int seat = 0; seat < r.Seats(); ++seat) hands.push_back(tiles(r.Hand(seat)));
        round["hands"] = hands;
        round["boneyard"] = tiles(r.Boneyard());
        round["closed"] = tiles(r.Closed());
        round["horizontal"] = tiles(r.Table().Horizontal());
        round["vertical"] = tiles(r.Table().Vertical());
        round["spinner"] = r.Table().Spinner() ? r.Table().Spinner()->Text() : "";
        ordered_json exposed = ordered_json::array();
        for (const Move& m : r.Exposed()) exposed.push_back({{"tile", m.tile.Text()}, {"side", Common::Serialization::EnumToString(m.side)}});
        round["exposed"] = exposed;
        ordered_json steps = ordered_json::array();
        for (const Step& s : r.Steps())
            steps.push_back({{"seat", s.seat},
                             {"tile", s.side == Side::N ? "" : s.tile.Text()},
                             {"side", Common::Serialization::EnumToString(s.side)},
                             {"points", s.points}});
        round["steps"] = steps;
        round["stepCount"] = stepCount;
        round["isGreen"] = !game->inExtra;
        round["remainTime"] = game->inExtra ? ExtraLeft() : NormalLeft();
        round["passPending"] = game->passPending;
        round["betweenTurns"] = game->betweenTurns;
        g["round"] = round;
    }
    j["game"] = g;
    return j;
}

}  // namespace testserver::game
