// The records a room sends, built fresh from its state each time: no instance appears twice in
// one message, and other people's accounts show only id, name, coins and score.
#include "tools/testserver/src/game/Room.h"

#include "tools/testserver/src/game/WireRecords.h"

#include "server/data/GameProgressData.h"
#include "server/data/GiftSendData.h"
#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/RoomData.h"
#include "server/data/RoundOverData.h"
#include "server/data/SpecialRules.h"
#include "server/data/StartGameData.h"
#include "server/data/StepData.h"
#include "server/data/User.h"

#include <algorithm>

namespace testserver::game {

using Common::Serialization::MakeArray;
using Common::Serialization::MakeList;
using Server::Data::Player;
using Server::Data::Tile;

namespace {

// Every tile is stamped with the owner's id. An empty vector still gives a hand with an empty
// list, not a null one, which MemberRecord relies on.
std::shared_ptr<Server::Data::Hand> MakeHand(int owner, const std::vector<Domino>& tiles) {
    auto hand = std::make_shared<Server::Data::Hand>();
    hand->ownerId = owner;
    hand->tiles = MakeList<std::shared_ptr<Tile>>();
    for (const Domino& d : tiles) hand->tiles->push_back(MakeTile(d, owner));
    return hand;
}

}  // namespace

std::shared_ptr<Server::Data::RoomData> Room::RoomRecord() const { return MakeRoomData(settings); }

// Works for any user id, seated or not: each field falls back on its own when the member, the game
// or the seat is absent.
std::shared_ptr<Server::Data::User> Room::UserRecord(int userId) const {
    const Member* member = FindSeatMember(userId);
    // Without a member entry the name is made from the id, so user 7 becomes "Player7".
    std::string name = member ? member->name : "Player" + std::to_string(userId);
    // A bot shows 0 coins and the book is not asked about it; an id without a member entry is
    // still looked up.
    int coins = member && member->bot ? 0 : context.book.Coins(userId);
    int seat = SeatOf(userId);
    int score = game && seat >= 0 ? game->score.score[seat] : 0;
    return MakeUser(userId, name, coins, score);
}

// Describes a member with or without a game. The member's own team and seated flag are set first,
// then replaced by the game's values if the user holds a seat in it.
std::shared_ptr<Player> Room::MemberRecord(const Member& member) const {
    auto player = std::make_shared<Player>();
    player->user = UserRecord(member.userId);
    player->team = member.team;
    player->isSpectator = !member.Seated();
    auto total = totalScore.find(member.userId);
    player->totalScore = total == totalScore.end() ? 0 : total->second;
    int seat = SeatOf(member.userId);
    if (game && seat >= 0) {
        player->team = game->teamOf[seat];
        player->isSpectator = false;
        player->score = game->score.score[seat];
        player->memoryScore = game->score.memory[seat];
        player->additionalTime = static_cast<float>(game->reserve[seat]);
    }
    // The hand is empty even for a seated player; only SeatRecord fills in real tiles.
    player->hand = MakeHand(member.userId, {});
    return player;
}

// Needs a running game, which it does not check; an out-of-range seat throws at the lookup of
// seatUser. With withoutLastRound, seats that won the last round are shown with their score from
// before it.
std::shared_ptr<Player> Room::SeatRecord(int seat, bool withoutLastRound) const {
    int userId = game->seatUser.at(seat);
    auto player = std::make_shared<Player>();
    player->user = UserRecord(userId);
    player->team = game->teamOf[seat];
    player->score = game->score.score[seat];
    // With a score of 35 and lastGained of 10, a last winner is sent as 25, while the other seats
    // keep their full score.
    if (withoutLastRound &&
        std::find(game->lastWinners.begin(), game->lastWinners.end(), seat) != game->lastWinners.end())
        player->score -= game->lastGained;
    // UserRecord has already put the full score into the user, so it is overwritten to keep both
    // scores equal after the subtraction.
    player->user->score = player->score;
    player->memoryScore = game->score.memory[seat];
    auto total = totalScore.find(userId);
    player->totalScore = total == totalScore.end() ? 0 : total->second;
    player->additionalTime = static_cast<float>(game->reserve[seat]);
    player->isSpectator = false;
    player->hand = MakeHand(userId, game->round ? game->round->Hand(seat) : std::vector<Domino>{});
    return player;
}

// Needs no game, so it serves the time before one and also as the base GameRecord builds on.
// Members who have left are skipped.
std::shared_ptr<Server::Data::StartGameData> Room::PrestartRecord() const {
    auto data = std::make_shared<Server::Data::StartGameData>();
    data->players = MakeArray<std::shared_ptr<Player>>();
    for (const auto& m : members)
        if (!m->left) data->players->push_back(MemberRecord(*m));
    data->specialRules = std::make_shared<Server::Data::SpecialRules>();
    data->specialRules->highlighting = settings.highlighting;
    data->specialRules->seka = settings.seka;
    data->specialRules->whitewash = settings.whitewash;
    data->room = RoomRecord();
    data->roomManager = manager;
    return data;
}

// Takes rules, room and manager from PrestartRecord but lists the players anew: first one per
// seat, in seat order, then the watchers. Seats come from seatUser, so a player who left the room
// still keeps an entry.
std::shared_ptr<Server::Data::StartGameData> Room::GameRecord(bool withoutLastRound) const {
    if (!game) return PrestartRecord();
    auto data = PrestartRecord();
    // A fresh array drops the prestart players; appending to the old one would list seated members
    // twice.
    data->players = MakeArray<std::shared_ptr<Player>>();
    for (std::size_t seat = 0; seat < game->seatUser.size(); ++seat)
        data->players->push_back(SeatRecord(static_cast<int>(seat), withoutLastRound));
    // Watchers follow the seats, marked as such.
    for (const auto& m : members)
        if (!m->left && SeatOf(m->userId) < 0) {
            auto watcher = MemberRecord(*m);
            watcher->team = -1;
            watcher->isSpectator = true;
            data->players->push_back(watcher);
        }
    return data;
}

// Without a game or a round it returns a blank step, not null, so callers may use the result
// directly.
std::shared_ptr<Server::Data::StepData> Room::TurnRecord() const {
    auto step = std::make_shared<Server::Data::StepData>();
    if (!game || !game->round) return step;
    const Round& round = *game->round;
    int active = ActiveUser();
    step->playerId = active;
    step->side = Side::C;
    step->exposed = MakeArray<std::shared_ptr<Tile>>();
    for (const Move& m : round.Exposed()) step->exposed->push_back(MakeTile(m.tile, active, m.side));
    step->closed = static_cast<int>(round.Closed().size());
    step->extra = static_cast<int>(round.Boneyard().size());
    step->tileSum = round.TileSum();
    // The field stays unset until the table has a spinner; the tile carries owner 0, as it belongs
    // to no hand here.
    if (auto spinner = round.Table().Spinner()) step->vertical = MakeTile(*spinner, 0);
    return step;
}

// Rebuilds one past step of the current round. The game and round must exist, and a bad index
// throws.
std::shared_ptr<Server::Data::StepData> Room::StepRecord(std::size_t index) const {
    const Round& round = *game->round;
    const Step& s = round.Steps().at(index);
    auto step = std::make_shared<Server::Data::StepData>();
    int user = game->seatUser.at(s.seat);
    step->playerId = user;
    step->side = s.side;
    // A step with side N laid nothing, so its tile stays unset.
    if (s.side != Side::N) step->tile = MakeTile(s.tile, user, s.side);
    step->closed = static_cast<int>(round.Closed().size());
    // The boneyard count and tile sum were stored with the step, so a replayed step shows them as
    // they stood after that move, not as they are now.
    step->extra = s.boneyardAfter;
    step->points = s.points;
    step->tileSum = s.tileSumAfter;
    // A negative spinnerStep means there is no spinner yet. With spinnerStep 3, steps 0 to 2 go
    // without the tile and steps from 3 on carry it.
    if (game->spinnerStep >= 0 && static_cast<int>(index) >= game->spinnerStep)
        if (auto spinner = round.Table().Spinner()) step->vertical = MakeTile(*spinner, 0);
    return step;
}

// The game must exist, but the round may be null; then both tile arrays are sent empty.
std::string Room::RoundOverText(const std::vector<int>& winnerSeats, bool gameOver) const {
    Tessary::Server::RoundOverData data;
    data.winners = MakeArray<std::shared_ptr<Player>>();
    // The gameOver flag is passed on as withoutLastRound, here and to GameRecord below, so both
    // player lists agree: at the end of a game they exclude the last gain, which is sent
    // separately as the score.
    for (int seat : winnerSeats) data.winners->push_back(SeatRecord(seat, gameOver));
    GameKnobs knobs = context.Knobs();
    data.remainTime = gameOver ? knobs.rematchSeconds : knobs.roundOverPauseMs / 1000;
    data.round = game->roundNumber;
    data.score = game->lastGained;
    data.bet = settings.bet;
    data.bank = game->bank;
    data.extra = MakeArray<std::shared_ptr<Tile>>();
    data.closed = MakeArray<std::shared_ptr<Tile>>();
    if (game->round) {
        for (const Domino& d : game->round->Boneyard()) data.extra->push_back(MakeTile(d, 0));
        for (const Domino& d : game->round->Closed()) data.closed->push_back(MakeTile(d, 0));
    }
    data.gameData = GameRecord(gameOver);
    data.playAnimation = true;
    return ToJson(data);
}

// Needs both a game and a round. It is const, yet each call may use up one of the faults a test
// has ordered.
std::string Room::ProgressText() const {
    Server::Data::GameProgressData data;
    const Round& round = *game->round;
    // Between turns or after the round has ended, no step data is set and the remaining time is 0.
    bool turnRunning = round.Ended() == Round::End::None && !game->betweenTurns;
    data.isGreen = !game->inExtra;
    if (turnRunning) data.stepData = TurnRecord();
    data.round = game->roundNumber;
    data.remainTime = static_cast<float>(turnRunning ? (game->inExtra ? ExtraLeft() : NormalLeft()) : 0.0);
    data.gameData = GameRecord();
    // Passes are left out, but i remains the index in the round, which StepRecord compares with
    // spinnerStep. Laid, pass, laid gives records for 0 and 2.
    for (std::size_t i = 0; i < round.Steps().size(); ++i)
        if (round.Steps()[i].side != Side::N) data.steps->push_back(StepRecord(i));
    for (const auto& g : game->gifts) {
        auto gift = std::make_shared<Server::Data::GiftSendData>();
        gift->giftId = g.giftId;
        gift->senderId = g.senderId;
        gift->receiverId = g.receiverId;
        gift->price = g.price;
        data.gifts->push_back(gift);
    }
    // A fault a test asked for: a replay the client must survive.
    std::string fault;
    // The count drops once per message, even if the chosen fault then finds too few steps to
    // apply. A count of 2 covers the next two messages.
    context.host.TakeKnobs([&](GameKnobs& k) {
        if (k.progressFaults > 0) {
            --k.progressFaults;
            fault = k.progressFault;
        }
    });
    if (fault == "duplicate" && !data.steps->empty()) {
        // Copying the step copies only its pointers, so tile and vertical are cloned too;
        // otherwise one instance would appear twice in the message.
        auto copy = std::make_shared<Server::Data::StepData>(*data.steps->back());
        if (copy->tile) copy->tile = std::make_shared<Tile>(*copy->tile);
        if (copy->vertical) copy->vertical = std::make_shared<Tile>(*copy->vertical);
        data.steps->push_back(copy);
    } else if (fault == "misfit" && data.steps->size() >= 2) {
        // The last laid tile turned around no longer touches its neighbour (unless a double).
        auto& last = data.steps->back();
        // Turning a double changes nothing, so both halves move to the next value instead,
        // wrapping after 6: 3-3 becomes 4-4 and 6-6 becomes 0-0.
        if (last->tile && last->tile->T == last->tile->B) {
            last->tile->T = last->tile->B = (last->tile->T + 1) % 7;
        } else if (last->tile) {
            std::swap(last->tile->T, last->tile->B);
        }
    } else if (fault == "pass" && !data.steps->empty()) {
        // A pass among the laid steps, after the first: a step without a tile, side N.
        auto pass = std::make_shared<Server::Data::StepData>();
        // Player and counts are borrowed from the first step, so apart from the missing tile the
        // pass looks like a normal entry.
        pass->playerId = data.steps->front()->playerId;
        pass->side = Side::N;
        pass->closed = data.steps->front()->closed;
        pass->extra = data.steps->front()->extra;
        pass->tileSum = data.steps->front()->tileSum;
        // The check for a non-empty list makes this position valid; with a single step the pass
        // simply goes last.
        data.steps->insert(data.steps->begin() + 1, pass);
    } else if (fault == "giftNoSeat") {
        auto gift = std::make_shared<Server::Data::GiftSendData>();
        gift->giftId = "gift_1";
        gift->senderId = ActiveUser();
        // The fault works only as long as no seated user has this id.
        gift->receiverId = 999999;
        data.gifts->push_back(gift);
    }
    return ToJson(data);
}

}  // namespace testserver::game
