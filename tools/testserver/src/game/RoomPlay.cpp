// A room's games: the start and its confirmations, rounds and turns with their clocks, moves,
// draws and passes, results, the bank, the cancel vote and the rematch.
#include "tools/testserver/src/game/Room.h"

#include "tools/testserver/src/game/Lobby.h"
#include "tools/testserver/src/game/WireRecords.h"

#include "server/data/CancelGameData.h"
#include "server/data/ConfirmGameData.h"
#include "server/data/ConfirmRoundData.h"
#include "server/data/Player.h"
#include "server/data/RebuyData.h"
#include "server/data/StartGameData.h"
#include "server/data/StepData.h"

#include <algorithm>
#include <cmath>

namespace testserver::game {

namespace {
int Seconds(double s) { return static_cast<int>(std::lround(std::max(s, 0.0) * 1000)); }
}  // namespace

void Room::Arm(TimerHandle& slot, int ms, std::function<void()> fire) {
    TimerHandle* target = &slot;
    auto run = [this, target, fire] {
        target->reset();
        if (armedSlot == target) {
            armedSlot = nullptr;
            timerAction = nullptr;
        }
        fire();
    };
    timerAction = run;
    armedSlot = target;
    slot = context.host.After(Millis(std::clamp(ms, 0, 3600 * 1000)), run);
}

bool Room::FireTimer() {
    if (!armedSlot || !*armedSlot || !timerAction) return false;
    auto action = timerAction;
    action();
    return true;
}

std::vector<int> Room::SeatOrder() const {
    std::vector<int> seats;
    if (settings.usersAmount == 4) {
        std::vector<int> a, b;
        for (const auto& m : members)
            if (m->team == 0)
                a.push_back(m->userId);
            else if (m->team == 1)
                b.push_back(m->userId);
        for (std::size_t i = 0; i < 2; ++i) {
            if (i < a.size()) seats.push_back(a[i]);
            if (i < b.size()) seats.push_back(b[i]);
        }
        return seats;
    }
    for (const auto& m : members)
        if (m->Seated() && static_cast<int>(seats.size()) < settings.usersAmount) seats.push_back(m->userId);
    return seats;
}

Member* Room::FindSeatMember(int userId) {
    for (auto& m : members)
        if (m->userId == userId) return m.get();
    return nullptr;
}

const Member* Room::FindSeatMember(int userId) const {
    for (const auto& m : members)
        if (m->userId == userId) return m.get();
    return nullptr;
}

int Room::SeatOf(int userId) const {
    if (!game) return -1;
    for (std::size_t seat = 0; seat < game->seatUser.size(); ++seat)
        if (game->seatUser[seat] == userId) return static_cast<int>(seat);
    return -1;
}

int Room::ActiveUser() const {
    if (!game || !game->round) return 0;
    return game->seatUser.at(game->round->Active());
}

double Room::NormalLeft() const {
    if (!game) return 0;
    double used = std::chrono::duration<double>(context.host.Now() - game->turnStart).count();
    return std::max(0.0, settings.actionTime - used);
}

double Room::ExtraLeft() const {
    if (!game || !game->round) return 0;
    double reserve = game->reserve.at(game->round->Active());
    if (!game->inExtra) return reserve;
    double used = std::chrono::duration<double>(context.host.Now() - game->extraStart).count();
    return std::max(0.0, reserve - used);
}

bool Room::SeatPlayedByServer(int seat) const {
    const Member* member = FindSeatMember(game->seatUser.at(seat));
    return !member || member->botPlays;
}

void Room::AddPoints(int seat, int points) {
    if (!game || points == 0) return;
    game->score.Add(seat, points);
    for (std::size_t other = 0; other < game->seatUser.size(); ++other)
        if (game->teamOf[other] == game->teamOf[seat]) totalScore[game->seatUser[other]] += points;
}

std::string Room::FilterName() const {
    return std::string("Type_") + (settings.gameType == "TELEPHONE" ? "TELEPHONE" : "101") + "_" +
           std::to_string(settings.usersAmount) + "p";
}

// ---- the game start ----

bool Room::ReadyToStart(std::string& why) const {
    std::vector<int> seats = SeatOrder();
    if (static_cast<int>(seats.size()) != settings.usersAmount || SeatedCount() != settings.usersAmount) {
        why = "the seats are not all taken";
        return false;
    }
    if (settings.usersAmount == 4) {
        int a = 0, b = 0;
        for (const auto& m : members) (m->team == 0 ? a : m->team == 1 ? b : a) += m->Seated() ? 1 : 0;
        if (a != 2 || b != 2) {
            why = "four players sit two against two";
            return false;
        }
    }
    for (const auto& m : members)
        if (m->Seated() && m->Human() && context.book.Coins(m->userId) < settings.bet) {
            why = "a seated player has fewer coins than the bet";
            return false;
        }
    return true;
}

void Room::RequestGameStart(Socket* socket, int userId) {
    (void)userId;
    std::string why;
    if (!ReadyToStart(why)) {
        context.Refuse(socket, "confirmGameStart", "", why);
        SendAll("confirmRoundCancel", "");
        return;
    }
    game.emplace();
    game->seatUser = SeatOrder();
    game->teamOf = TeamsOfSeats(static_cast<int>(game->seatUser.size()));
    game->score = GameScore(game->teamOf);
    game->reserve.assign(game->seatUser.size(), 3.0 * settings.actionTime);
    phase = RoomPhase::Confirming;
    OpenConfirmation(PendingAnswer::Kind::GameStart);
}

std::vector<Member*> Room::AskedMembers() const {
    std::vector<Member*> asked;
    if (!pending || !game) return asked;
    for (std::size_t seat = 0; seat < game->seatUser.size(); ++seat) {
        int id = game->seatUser[seat];
        auto* member = const_cast<Room*>(this)->FindSeatMember(id);
        if (!member) continue;
        switch (pending->kind) {
            case PendingAnswer::Kind::GameStart:
            case PendingAnswer::Kind::RoundStart:
                if (id != manager) asked.push_back(member);
                break;
            case PendingAnswer::Kind::TeamRound:
                if (game->teamOf[seat] == pending->team) asked.push_back(member);
                break;
            case PendingAnswer::Kind::CancelVote:
                if (id != pending->proposer) asked.push_back(member);
                break;
        }
    }
    return asked;
}

std::string Room::ConfirmationText() const {
    double left = std::max(0.0, std::chrono::duration<double>(pending->deadline - context.host.Now()).count());
    if (pending->kind == PendingAnswer::Kind::TeamRound) {
        Server::Data::ConfirmRoundData data;
        data.id = pending->team;
        data.remainTime = static_cast<float>(left);
        return ToJson(data);
    }
    if (pending->kind == PendingAnswer::Kind::CancelVote) {
        InternalAssets::Scripts::Server::Data::CancelGameData data;
        data.userId = pending->proposer;
        data.cancelGame = true;
        return ToJson(data);
    }
    Server::Data::ConfirmGameData data;
    data.remainTime = static_cast<float>(left);
    data.gameData = GameRecord();
    return ToJson(data);
}

static const char* ConfirmationAction(PendingAnswer::Kind kind) {
    switch (kind) {
        case PendingAnswer::Kind::GameStart: return "confirmGameStart";
        case PendingAnswer::Kind::RoundStart: return "confirmRoundStart";
        case PendingAnswer::Kind::TeamRound: return "teamRoundConfirmation";
        case PendingAnswer::Kind::CancelVote: return "confirmCancelGame";
    }
    return "";
}

void Room::OpenConfirmation(PendingAnswer::Kind kind, int team, int proposer) {
    GameKnobs knobs = context.Knobs();
    int seconds = kind == PendingAnswer::Kind::CancelVote ? knobs.cancelVoteSeconds : knobs.confirmSeconds;
    seconds = std::clamp(seconds, 0, 3600);
    pending.emplace();
    pending->kind = kind;
    pending->team = team;
    pending->proposer = proposer;
    pending->deadline = context.host.Now() + Millis(seconds * 1000);
    for (auto& m : members) {
        m->answered = false;
        m->accepted = false;
    }
    answerTimers.clear();
    std::string text = ConfirmationText();
    if (kind == PendingAnswer::Kind::CancelVote) {
        for (Member* m : AskedMembers()) SendTo(*m, "confirmCancelGame", text);
    } else {
        SendAll(ConfirmationAction(kind), text);
    }
    Arm(pending->timer, seconds * 1000, [this] { ConfirmationTimedOut(); });
    BotAnswers();
    CheckAnswers();
}

void Room::BotAnswers() {
    int delay = context.Knobs().BotDelay();
    for (Member* m : AskedMembers()) {
        if (!m->botPlays || m->answered || m->hold) continue;
        int id = m->userId;
        answerTimers.push_back(context.host.After(Millis(delay), [this, id] {
            Member* member = FindSeatMember(id);
            if (!pending || !member || member->answered || member->hold) return;
            member->answered = true;
            member->accepted = !member->declines;
            CheckAnswers();
        }));
    }
}

void Room::OnAnswer(Socket& socket, int userId, bool yes, const std::string& action, const std::string& data) {
    if (pending) {
        for (Member* m : AskedMembers()) {
            if (m->userId != userId) continue;
            if (m->answered) return context.Refuse(&socket, action, data, "answered already");
            m->answered = true;
            m->accepted = yes;
            return CheckAnswers();
        }
        return context.Refuse(&socket, action, data, "not asked");
    }
    if (phase == RoomPhase::GameOver && yes && settings.isPublic) return OnGameOverChoice(socket, userId, action);
    // An answer that crossed the end of its question (a partner's start, a vote already decided).
    bool crossed = lastAnswered && context.host.Now() - lastAnsweredAt < std::chrono::seconds(5) &&
                   (*lastAnswered == PendingAnswer::Kind::TeamRound || *lastAnswered == PendingAnswer::Kind::CancelVote ||
                    *lastAnswered == PendingAnswer::Kind::RoundStart);
    if (crossed) return;
    context.Refuse(&socket, action, data, std::string("nothing to answer: ") + PhaseName(phase));
}

void Room::CheckAnswers() {
    if (!pending) return;
    lastAnswered = pending->kind;
    lastAnsweredAt = context.host.Now();
    auto asked = AskedMembers();
    bool all = std::all_of(asked.begin(), asked.end(), [](Member* m) { return m->answered; });
    bool anyNo = std::any_of(asked.begin(), asked.end(), [](Member* m) { return m->answered && !m->accepted; });
    bool anyYes = std::any_of(asked.begin(), asked.end(), [](Member* m) { return m->answered; });
    switch (pending->kind) {
        case PendingAnswer::Kind::GameStart:
            if (anyNo) return CancelStart();
            if (all) return StartGame();
            return;
        case PendingAnswer::Kind::RoundStart:
            // A decline at a round start counts as an accept.
            if (all) return StartRound();
            return;
        case PendingAnswer::Kind::TeamRound:
            if (anyYes || asked.empty()) return StartRound();
            return;
        case PendingAnswer::Kind::CancelVote:
            if (anyNo) return FinishVote(false);
            if (all) return FinishVote(true);
            return;
    }
}

void Room::ConfirmationTimedOut() {
    if (!pending) return;
    lastAnswered = pending->kind;
    lastAnsweredAt = context.host.Now();
    switch (pending->kind) {
        case PendingAnswer::Kind::GameStart: return CancelStart();
        case PendingAnswer::Kind::RoundStart:
        case PendingAnswer::Kind::TeamRound: return StartRound();
        case PendingAnswer::Kind::CancelVote: return FinishVote(false);
    }
}

void Room::CancelStart() {
    pending.reset();
    answerTimers.clear();
    game.reset();
    phase = RoomPhase::Waiting;
    SendAll("confirmRoundCancel", "");
    MaybeBotManagerStarts();
}

void Room::StartGame() {
    pending.reset();
    answerTimers.clear();
    fillTimer.reset();
    if (!game) {
        game.emplace();
        game->seatUser = SeatOrder();
        game->teamOf = TeamsOfSeats(static_cast<int>(game->seatUser.size()));
        game->score = GameScore(game->teamOf);
        game->reserve.assign(game->seatUser.size(), 3.0 * settings.actionTime);
    }
    if (game->seatUser.size() < 2) {
        game.reset();
        phase = RoomPhase::Waiting;
        return;
    }
    // The bank: every seat's bet, taken now from the people.
    int seats = static_cast<int>(game->seatUser.size());
    game->bank = BankOf(settings.bet, seats);
    for (int id : game->seatUser) {
        const Member* m = FindSeatMember(id);
        if (m && m->Human() && settings.bet > 0 && context.book.ChangeCoins(id, -settings.bet)) PushBalance(id);
    }
    game->roundNumber = 0;
    StartRound();
}

// ---- rounds and turns ----

void Room::StartRound() {
    if (!game) return;
    pending.reset();
    answerTimers.clear();
    pauseTimer.reset();
    if (context.Knobs().holdNextRound && game->roundNumber > 0) {
        // Held for a test: look again shortly.
        pauseTimer = context.host.After(Millis(200), [this] { StartRound(); });
        return;
    }
    int seats = static_cast<int>(game->seatUser.size());
    RoundDeal deal;
    if (nextDeal && ValidDeal(*nextDeal, seats)) {
        deal = *nextDeal;
    } else {
        context.FollowSeed();
        deal = DealTiles(seats, context.random);
    }
    nextDeal.reset();
    int leader = game->roundNumber == 0 || game->nextLeader < 0 ? FirstLeader(deal.hands) : game->nextLeader;
    if (nextLeader) leader = std::clamp(*nextLeader, 0, seats - 1);
    nextLeader.reset();
    GameKind kind = settings.gameType == "TELEPHONE" ? GameKind::Telephone : GameKind::Domino101;
    game->round.emplace(kind, std::move(deal), leader);
    game->leader = leader;
    game->roundNumber += 1;
    game->spinnerStep = -1;
    game->passPending = false;
    stepCount = 0;
    phase = RoomPhase::Playing;
    SendAll("gameStart", ToJson(GameRecord()));
    StartTurn();
}

void Room::StartTurn() {
    if (!game || !game->round || game->round->Ended() != Round::End::None) return;
    turnTimer.reset();
    botTimer.reset();
    game->inExtra = false;
    game->betweenTurns = false;
    game->turnStart = context.host.Now();
    game->passPending = false;
    SendAll("startStep", ToJson(TurnRecord()));
    if (game->round->MustPass()) {
        game->passPending = true;
        Arm(botTimer, context.Knobs().PassDelay(), [this] {
            game->passPending = false;
            SendAll("passed", "");
            if (auto step = game->round->Pass()) ApplyStep(*step);
        });
        return;
    }
    if (SeatPlayedByServer(game->round->Active())) return ScheduleBotTurn();
    StartTurnClock(settings.actionTime);
}

void Room::StartTurnClock(double normalLeft) {
    Arm(turnTimer, Seconds(normalLeft), [this] { OnTurnClock(); });
}

void Room::OnTurnClock() {
    if (!game || !game->round) return;
    int seat = game->round->Active();
    if (!game->inExtra && game->reserve[seat] > 0.05) {
        game->inExtra = true;
        game->extraStart = context.host.Now();
        SendAll("additionTimer", ToJson(SeatRecord(seat)));
        Arm(turnTimer, Seconds(game->reserve[seat]), [this] { OnTurnClock(); });
        return;
    }
    AutoMove();
}

void Room::ChargeTime() {
    if (!game || !game->round || !game->inExtra) return;
    int seat = game->round->Active();
    game->reserve[seat] = ExtraLeft();
    game->inExtra = false;
}

void Room::ScheduleBotTurn() {
    turnTimer.reset();
    Arm(botTimer, context.Knobs().BotDelay(), [this] {
        if (!game || !game->round) return;
        const Member* member = FindSeatMember(ActiveUser());
        // A held bot waits until a test releases it.
        if (member && member->bot && member->hold) return;
        AutoMove();
    });
}

void Room::ResumeHumanTurn() {
    if (!game || !game->round || phase != RoomPhase::Playing || game->passPending || game->betweenTurns || pending)
        return;
    botTimer.reset();
    if (game->inExtra)
        Arm(turnTimer, Seconds(ExtraLeft()), [this] { OnTurnClock(); });
    else
        StartTurnClock(std::max(1.0, NormalLeft()));
}

void Room::DrawFor(int seat) {
    auto drawn = game->round->Draw();
    if (drawn.empty()) return;
    int user = game->seatUser.at(seat);
    Server::Data::RebuyData data;
    data.playerId = user;
    data.tiles = Common::Serialization::MakeArray<std::shared_ptr<Server::Data::Tile>>();
    for (const Domino& d : drawn) data.tiles->push_back(MakeTile(d, user));
    data.exposed = Common::Serialization::MakeArray<std::shared_ptr<Server::Data::Tile>>();
    for (const Move& m : game->round->Exposed()) data.exposed->push_back(MakeTile(m.tile, user, m.side));
    data.closed = static_cast<int>(game->round->Closed().size());
    data.extra = static_cast<int>(game->round->Boneyard().size());
    SendAll("rebuy", ToJson(data));
}

void Room::AutoMove() {
    if (!game || !game->round || game->round->Ended() != Round::End::None) return;
    turnTimer.reset();
    botTimer.reset();
    ChargeTime();
    int seat = game->round->Active();
    // Draws until something fits or nothing is left: bounded by the boneyard.
    for (int guard = 0; guard < 28 && game->round->Exposed().empty() && game->round->CanDraw(); ++guard) DrawFor(seat);
    if (auto move = game->round->BestMove()) {
        if (auto step = game->round->Play(move->tile, move->side)) return ApplyStep(*step);
    }
    if (game->round->MustPass()) {
        SendAll("passed", "");
        if (auto step = game->round->Pass()) ApplyStep(*step);
    }
}

void Room::ApplyStep(const Step& step) {
    ++stepCount;
    std::size_t index = game->round->Steps().size() - 1;
    if (step.madeSpinner) game->spinnerStep = static_cast<int>(index);
    if (step.points > 0) AddPoints(step.seat, step.points);
    SendAll("finishStep", ToJson(StepRecord(index)));
    std::vector<StepTrigger> due;
    for (auto it = triggers.begin(); it != triggers.end();) {
        if (it->atStep <= stepCount) {
            due.push_back(std::move(*it));
            it = triggers.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& trigger : due)
        if (trigger.fire) trigger.fire();
    AfterStep();
}

void Room::AfterStep() {
    if (closed || !game || !game->round) return;
    if (game->round->Ended() != Round::End::None) return EndRound();
    int gap = context.Knobs().turnGapMs;
    if (gap <= 0) return StartTurn();
    game->betweenTurns = true;
    Arm(turnTimer, gap, [this] { StartTurn(); });
}

void Room::RefuseMove(Socket& socket, const std::string& data, const std::string& why) {
    context.Refuse(&socket, "finishStep", data, why);
    if (context.Knobs().badMoveStartStep && game && game->round) {
        context.sockets.SendDirect(socket.id, "startStep", ToJson(TurnRecord()));
        return;
    }
    ErrorTo(socket, "\"This move is not allowed\"");
}

void Room::OnFinishStep(Socket& socket, int userId, const std::string& data) {
    if (phase != RoomPhase::Playing || !game || !game->round)
        return context.Refuse(&socket, "finishStep", data, std::string("no round: ") + PhaseName(phase));
    auto record = FromJson<Server::Data::StepData>(data);
    if (!record) return RefuseMove(socket, data, "not a StepData");
    if (pending) return RefuseMove(socket, data, "the turn waits for a vote");
    if (ActiveUser() != userId) return RefuseMove(socket, data, "not the sender's turn");
    if (record->playerId != userId) return RefuseMove(socket, data, "for another player");
    auto tile = ReadTile(record->tile.get());
    if (!tile || record->side == Side::N) return RefuseMove(socket, data, "no tile");
    if (game->passPending) return RefuseMove(socket, data, "nothing to play");
    if (game->betweenTurns) return RefuseMove(socket, data, "between turns");
    Side side = record->side;
    if (game->round->Table().Empty() && side == Side::C) side = Side::F;
    const auto& hand = game->round->Hand(game->round->Active());
    if (std::none_of(hand.begin(), hand.end(), [&](const Domino& d) { return d.Same(*tile); }))
        return RefuseMove(socket, data, "the tile is not in the hand");
    auto exposed = game->round->Exposed();
    if (std::none_of(exposed.begin(), exposed.end(), [&](const Move& m) { return m.side == side && m.tile.Same(*tile); }))
        return RefuseMove(socket, data, "the tile does not fit that end");
    ChargeTime();
    turnTimer.reset();
    botTimer.reset();
    if (auto step = game->round->Play(*tile, side)) ApplyStep(*step);
}

void Room::OnRebuy(Socket& socket, int userId) {
    bool canDraw = phase == RoomPhase::Playing && game && game->round && !pending && !game->betweenTurns &&
                   ActiveUser() == userId &&
                   !game->passPending && game->round->CanDraw();
    if (canDraw) return DrawFor(game->round->Active());
    context.Refuse(&socket, "rebuy", "", "no draw now");
    // Every draw request is answered: here with no tiles and the table as it is.
    Server::Data::RebuyData data;
    data.playerId = userId;
    data.tiles = Common::Serialization::MakeArray<std::shared_ptr<Server::Data::Tile>>();
    data.exposed = Common::Serialization::MakeArray<std::shared_ptr<Server::Data::Tile>>();
    if (game && game->round) {
        int active = ActiveUser();
        for (const Move& m : game->round->Exposed()) data.exposed->push_back(MakeTile(m.tile, active, m.side));
        data.closed = static_cast<int>(game->round->Closed().size());
        data.extra = static_cast<int>(game->round->Boneyard().size());
    }
    context.sockets.SendDirect(socket.id, "rebuy", ToJson(data));
}

// ---- results ----

void Room::EndRound() {
    turnTimer.reset();
    botTimer.reset();
    RoundResult result = ScoreRound(*game->round, game->teamOf);
    int gained = game->score.Apply(result);
    for (int seat : result.winners) totalScore[game->seatUser[seat]] += gained;
    game->lastGained = gained;
    game->lastWinners = result.winners;
    int seats = static_cast<int>(game->seatUser.size());
    if (result.winners.empty()) {
        game->nextLeader = (game->leader + 1) % seats;
    } else if (game->round->Ended() == Round::End::Out) {
        game->nextLeader = game->round->OutSeat();
    } else {
        int best = result.winners.front();
        for (int seat : result.winners)
            if (game->round->Pips(seat) < game->round->Pips(best)) best = seat;
        game->nextLeader = best;
    }
    auto gameWinners = game->score.GameWinners(context.Knobs().targetScore);
    game->lastRoundOver = RoundOverText(result.winners, false);
    SendAll("roundOver", game->lastRoundOver);
    if (!gameWinners.empty()) return EndGame(gameWinners);
    phase = RoomPhase::BetweenRounds;
    Arm(pauseTimer, std::clamp(context.Knobs().roundOverPauseMs, 0, 600000), [this] { NextRound(); });
}

void Room::NextRound() {
    if (!game || phase != RoomPhase::BetweenRounds) return;
    if (context.Knobs().holdNextRound) {
        Arm(pauseTimer, 200, [this] { NextRound(); });
        return;
    }
    if (game->seatUser.size() == 4) return OpenConfirmation(PendingAnswer::Kind::TeamRound, game->teamOf[game->nextLeader]);
    bool askSomeone = false;
    for (int id : game->seatUser) {
        const Member* m = FindSeatMember(id);
        if (m && m->Present() && id != manager) askSomeone = true;
    }
    if (askSomeone) return OpenConfirmation(PendingAnswer::Kind::RoundStart);
    StartRound();
}

void Room::EndGame(const std::vector<int>& winners) {
    phase = RoomPhase::GameOver;
    game->gameOverAt = context.host.Now();
    int seats = static_cast<int>(game->seatUser.size());
    auto shares = BankShares(game->bank, winners, seats);
    std::string filter = FilterName();
    for (int seat = 0; seat < seats; ++seat) {
        int id = game->seatUser[seat];
        const Member* m = FindSeatMember(id);
        if (!m || m->bot) continue;
        if (shares[seat] > 0 && context.book.ChangeCoins(id, shares[seat])) PushBalance(id);
        bool won = std::find(winners.begin(), winners.end(), seat) != winners.end();
        context.book.AddGame(id, filter, won, game->score.score[seat], seats);
    }
    game->lastGameOver = RoundOverText(winners, true);
    game->bank = 0;
    for (auto& m : members) m->choseAtGameOver = false;
    SendAll("gameOver", game->lastGameOver);
    Arm(pauseTimer, std::clamp(context.Knobs().rematchSeconds, 0, 3600) * 1000, [this] { RematchCountdownOver(); });
}

void Room::OnGameOverChoice(Socket& socket, int userId, const std::string& action) {
    Member* member = FindMember(userId);
    if (!member) return;
    member->choseAtGameOver = true;
    // Its scene reloads after the choice and asks for the whole state.
    context.sockets.Mute(socket.id);
    if (action == "newGame") {
        int wait = GameOverPauseLeft();
        BackToWaiting(false);
        // The confirmation goes out once the results had their pause.
        Arm(pauseTimer, wait, [this, userId] {
            if (phase == RoomPhase::Waiting) RequestGameStart(nullptr, userId);
        });
        return;
    }
    if (action == "gamePrestart") return BackToWaiting(true);
    bool all = true;
    if (game)
        for (int id : game->seatUser) {
            const Member* m = FindSeatMember(id);
            if (m && m->Present() && !m->choseAtGameOver) all = false;
        }
    if (all) RematchCountdownOver();
}

void Room::RematchCountdownOver() {
    if (phase != RoomPhase::GameOver) return;
    if (!settings.isPublic) return;
    // A public rematch: who did not choose it leaves; the seats fill again.
    std::vector<int> gone;
    for (const auto& m : members)
        if (m->Present() && !m->choseAtGameOver) gone.push_back(m->userId);
    int wait = GameOverPauseLeft();
    BackToWaiting(false);
    for (int id : gone) {
        Leave(id);
        if (closed) return;
    }
    if (PresentHumans() == 0) return Close();
    // Until the next game starts, a reloaded scene gets the waiting room.
    Arm(pauseTimer, wait, [this] { StartFillTimer(); });
}

int Room::GameOverPauseLeft() const {
    if (!game) return 0;
    auto due = game->gameOverAt + Millis(context.Knobs().gameOverPauseMs) + SocketTable::WRITE_MARGIN;
    return static_cast<int>(std::max<long long>(0, std::chrono::duration_cast<Millis>(due - context.host.Now()).count()));
}

void Room::BackToWaiting(bool announce) {
    pauseTimer.reset();
    turnTimer.reset();
    botTimer.reset();
    pending.reset();
    answerTimers.clear();
    game.reset();
    phase = RoomPhase::Waiting;
    members.erase(std::remove_if(members.begin(), members.end(), [](const auto& m) { return m->left; }), members.end());
    for (auto& m : members)
        if (!m->bot) m->botPlays = false;
    if (announce) SendAll("gamePrestart", ToJson(PrestartRecord()));
}

void Room::RefundBank() {
    if (!game) return;
    for (int id : game->seatUser) {
        const Member* m = FindSeatMember(id);
        if (m && m->Human() && settings.bet > 0 && context.book.ChangeCoins(id, settings.bet)) PushBalance(id);
    }
    game->bank = 0;
}

// ---- the cancel vote ----

void Room::OnCancelRequest(Socket& socket, int userId, const std::string& data) {
    if (!data.empty()) {
        auto answer = FromJson<InternalAssets::Scripts::Server::Data::CancelGameData>(data);
        if (!answer) return context.Refuse(&socket, "confirmCancelGame", data, "not a CancelGameData");
        // The countdown's own answer after the player's: nothing to do.
        if (answer->holded) return;
        return OnAnswer(socket, userId, answer->approved, "confirmCancelGame", data);
    }
    if (userId != manager || manager == 0 || !OpenCancelVote(userId))
        context.Refuse(&socket, "confirmCancelGame", data, "only the manager, during a round");
}

bool Room::OpenCancelVote(int proposerId) {
    if (phase != RoomPhase::Playing || !game || !game->round || pending) return false;
    if (SeatOf(proposerId) < 0 && proposerId != manager) return false;
    turnTimer.reset();
    botTimer.reset();
    ChargeTime();
    OpenConfirmation(PendingAnswer::Kind::CancelVote, -1, proposerId);
    return true;
}

void Room::FinishVote(bool cancel) {
    pending.reset();
    answerTimers.clear();
    if (!cancel) return StartTurn();
    RefundBank();
    SendAll("cancelGame", "");
    // The players go to the main menu without leaving: they are out of the room.
    Close();
}

}  // namespace testserver::game
