#pragma once

#include "tools/testserver/src/game/GameContext.h"
#include "tools/testserver/src/game/Round.h"
#include "tools/testserver/src/game/Scoring.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Server::Data {
class Player;
class RoomData;
class StartGameData;
class StepData;
class User;
}  // namespace Server::Data

namespace testserver::game {

class Lobby;

// Where a room is: the waiting room, a game start waiting for its confirmations, a round on
// the table, the pause and confirmation between rounds, or a finished game.
enum class RoomPhase { Waiting, Confirming, Playing, BetweenRounds, GameOver };
const char* PhaseName(RoomPhase phase);

// A room's settings as the lobby and the waiting room set them.
struct RoomSettings {
    std::string id;
    std::string name;
    std::string gameType = "DOMINO101";  // "DOMINO101" or "TELEPHONE"
    bool isPublic = false;
    bool isMultiplayer = true;
    int usersAmount = 2;
    int bet = 0;
    int actionTime = 30;
    std::string password;
    bool highlighting = false;
    bool seka = false;       // echoed, no effect on play
    bool whitewash = false;  // echoed, no effect on play
};

// One person or bot in a room. A seat of a running game keeps its user after its person left:
// the server then plays it (`left`).
struct Member {
    int userId = 0;
    std::string name;
    bool bot = false;
    int team = -1;               // the waiting room's seating: 0, 1, or -1 unseated (watching)
    std::uint64_t socket = 0;    // 0: none (a bot, a dropped or departed person)
    bool dropped = false;        // its socket closed; it may come back
    bool botPlays = false;       // the server plays the seat (dropped too long, or departed)
    bool left = false;           // departed during a game; removed when the game ends
    TimerHandle dropTimer;
    // Scripted bots: `hold` keeps it from answering or moving, `declines` makes it decline.
    bool hold = false;
    bool declines = false;
    // The answer to the open confirmation or vote, and the choice at game over.
    bool answered = false;
    bool accepted = false;
    bool choseAtGameOver = false;

    bool Human() const { return !bot; }
    bool Seated() const { return team >= 0; }
    bool Present() const { return !bot && !left; }
};

// A confirmation or vote waiting for answers.
struct PendingAnswer {
    enum class Kind { GameStart, RoundStart, TeamRound, CancelVote };
    Kind kind = Kind::GameStart;
    Clock::time_point deadline{};
    int team = -1;      // TeamRound: the team that confirms
    int proposer = 0;   // CancelVote: who asked
    TimerHandle timer;
};

// The state of one game (several rounds) of a room.
struct GameTable {
    std::vector<int> seatUser;    // the user of each seat, in seat order
    std::vector<int> teamOf;
    GameScore score;
    std::vector<double> reserve;  // seconds of extra time left per seat
    int bank = 0;
    int roundNumber = 0;
    std::optional<Round> round;
    int leader = 0;               // who led the current round
    int nextLeader = -1;
    int lastGained = 0;           // the points the last round's winners got
    std::vector<int> lastWinners;
    struct Gift {
        std::string giftId;
        int senderId = 0;
        int receiverId = 0;
        int price = 0;
    };
    std::vector<Gift> gifts;
    // The turn's clock: normal time from `turnStart`, extra time from `extraStart`.
    Clock::time_point turnStart{};
    bool inExtra = false;
    Clock::time_point extraStart{};
    bool passPending = false;
    bool betweenTurns = false;    // a step was made and the next turn has not started (turnGapMs)
    int spinnerStep = -1;         // the index of the step that laid the spinner
    std::string lastRoundOver;    // the latest `roundOver` and `gameOver` texts, for `gameProgress`
    std::string lastGameOver;
    Clock::time_point gameOverAt{};
};

// A scripted deal for the next round, and sends a test asks for once the round's step count
// reaches a number.
struct StepTrigger {
    int atStep = 0;
    std::function<void()> fire;
};

// One room: its members, the waiting room, the confirmations, the rounds, the results and the
// rematch, under the server's own rules. Lives in the lobby, on the engine's lock; its timers
// die with it.
class Room {
public:
    Room(GameContext& context, Lobby& lobby, RoomSettings settings, int ownerId);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    const RoomSettings& Settings() const { return settings; }
    const std::string& Id() const { return settings.id; }
    int Owner() const { return owner; }
    int Manager() const { return manager; }
    RoomPhase Phase() const { return phase; }
    bool SinglePlayer() const { return !settings.isMultiplayer; }
    bool Closed() const { return closed; }
    const std::vector<std::unique_ptr<Member>>& Members() const { return members; }
    Member* FindMember(int userId);
    int SeatedCount() const;
    int PresentHumans() const;
    // A public room of this kind in its waiting room with a free seat.
    bool TakesPublicJoin(const std::string& gameType, int usersAmount, int bet) const;

    // A person joins: a free seat, else watching. The member list and seating go to the others.
    void Join(int userId, const std::string& name, std::uint64_t socket);
    // A bot joins (a free seat, else nothing). Returns its user id, or 0.
    int AddBot();
    // A person leaves (leaveRoom, removeRoom "", logout, a deleted account, a kick). During a
    // game its seat is played by the server.
    void Leave(int userId);
    // A connection of a member closed.
    void SocketClosed(std::uint64_t socket);

    // An envelope of a member.
    void Handle(Socket& socket, int userId, const std::string& action, const std::string& data);
    // The whole phase for `socket` (which becomes the member's socket).
    void GameProgress(Socket& socket, int userId);

    // Control calls of tests and the admin port. False when it does not apply now.
    bool SetNextDeal(const RoundDeal& deal, std::optional<int> leader);
    bool SetScores(const nlohmann::json& state);
    bool FireTimer();
    bool OpenCancelVote(int proposerId);
    bool BotCommand(int botId, const std::string& command, int targetId);
    void AddStepTrigger(int atStep, std::function<void()> fire);
    // Everything the room holds, for GET /admin/rooms/ID.
    nlohmann::ordered_json State() const;
    // The number of finishStep messages of the current round.
    int StepCount() const { return stepCount; }

    // Ends the room's session: every member is out. A private room stays in its owner's list,
    // empty, unless `forGood` (terminated, removed by its owner).
    void Close(bool forGood = false);

private:
    // Members and the waiting room.
    void SeatJoiner(Member& member);
    void MemberGone(std::vector<std::unique_ptr<Member>>::iterator it);
    void PassManager();
    void StartFillTimer();
    void FillWithBots();
    void ApplyPrestart(const Server::Data::StartGameData& data, Socket& socket, const std::string& action);
    void OnPrestartUpdate(Socket& socket, int userId, const std::string& data);
    void OnRegen(Socket& socket, int userId, const std::string& data);
    void OnRoomManagement(Socket& socket, int userId, const std::string& data);
    void OnTerminate(Socket& socket, int userId, const std::string& data);
    void OnRemoveRoom(Socket& socket, int userId);
    void OnChat(Socket& socket, int userId, const std::string& data);
    void OnGift(Socket& socket, int userId, const std::string& data);

    // The game start and the confirmations.
    void RequestGameStart(Socket* socket, int userId);
    bool ReadyToStart(std::string& why) const;
    void OpenConfirmation(PendingAnswer::Kind kind, int team = -1, int proposer = 0);
    void OnAnswer(Socket& socket, int userId, bool yes, const std::string& action, const std::string& data);
    void BotAnswers();
    void CheckAnswers();
    void ConfirmationTimedOut();
    void CancelStart();
    std::vector<Member*> AskedMembers() const;

    // Rounds and turns.
    void StartGame();
    void StartRound();
    void StartTurn();
    void StartTurnClock(double normalLeft);
    void OnTurnClock();
    void AutoMove();
    void ApplyStep(const Step& step);
    void AfterStep();
    void EndRound();
    void EndGame(const std::vector<int>& winners);
    void NextRound();
    void OnFinishStep(Socket& socket, int userId, const std::string& data);
    void OnRebuy(Socket& socket, int userId);
    void RefuseMove(Socket& socket, const std::string& data, const std::string& why);
    void DrawFor(int seat);
    bool SeatPlayedByServer(int seat) const;
    void ScheduleBotTurn();
    void ResumeHumanTurn();
    void ChargeTime();

    // Cancel vote and the game's end.
    void OnCancelRequest(Socket& socket, int userId, const std::string& data);
    void FinishVote(bool cancel);
    void OnGameOverChoice(Socket& socket, int userId, const std::string& action);
    void RematchCountdownOver();
    void BackToWaiting(bool announce);
    // Milliseconds until the game-over results had their pause.
    int GameOverPauseLeft() const;
    void RefundBank();

    // Sending.
    void SendAll(const std::string& action, const std::string& data);
    void SendTo(const Member& member, const std::string& action, const std::string& data);
    void PushBalance(int userId);
    void ErrorTo(Socket& socket, const std::string& text);

    // Records built from the state (every one fresh: no instance is shared).
    std::shared_ptr<Server::Data::RoomData> RoomRecord() const;
    std::shared_ptr<Server::Data::User> UserRecord(int userId) const;
    std::shared_ptr<Server::Data::Player> MemberRecord(const Member& member) const;
    std::shared_ptr<Server::Data::Player> SeatRecord(int seat, bool withoutLastRound = false) const;
    std::shared_ptr<Server::Data::StartGameData> PrestartRecord() const;
    std::shared_ptr<Server::Data::StartGameData> GameRecord(bool withoutLastRound = false) const;
    std::shared_ptr<Server::Data::StepData> TurnRecord() const;
    std::shared_ptr<Server::Data::StepData> StepRecord(std::size_t index) const;
    std::string ConfirmationText() const;
    std::string RoundOverText(const std::vector<int>& winnerSeats, bool gameOver) const;
    std::string ProgressText() const;

    // Arms a timer in `slot`; FireTimer runs the latest armed one at once.
    void Arm(TimerHandle& slot, int ms, std::function<void()> fire);
    std::vector<int> SeatOrder() const;
    Member* FindSeatMember(int userId);
    const Member* FindSeatMember(int userId) const;
    void AddPoints(int seat, int points);
    void MaybeBotManagerStarts();
    void ApplyKick(const std::vector<int>& kicked, int chosen);
    int SeatOf(int userId) const;
    int ActiveUser() const;
    double NormalLeft() const;
    double ExtraLeft() const;
    std::string FilterName() const;

    GameContext& context;
    Lobby& lobby;
    RoomSettings settings;
    int owner = 0;
    int manager = 0;
    RoomPhase phase = RoomPhase::Waiting;
    bool closed = false;
    std::vector<std::unique_ptr<Member>> members;
    std::map<int, int> totalScore;  // the room's points per user over all its games
    std::optional<GameTable> game;
    std::optional<PendingAnswer> pending;
    // The latest confirmation or vote that ended: answers that cross its end are not refused.
    std::optional<PendingAnswer::Kind> lastAnswered;
    Clock::time_point lastAnsweredAt{};
    std::optional<RoundDeal> nextDeal;
    std::optional<int> nextLeader;
    std::vector<StepTrigger> triggers;
    int stepCount = 0;
    TimerHandle fillTimer;
    TimerHandle turnTimer;
    TimerHandle botTimer;
    TimerHandle pauseTimer;
    std::vector<TimerHandle> answerTimers;
    std::function<void()> timerAction;  // what FireTimer runs: the latest armed timer's work
    TimerHandle* armedSlot = nullptr;
    bool removed = false;               // terminated or removed by its owner: not kept for the owner
    int chatMessages = 0;
};

}  // namespace testserver::game
