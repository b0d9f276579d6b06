// Throughput of the JSON codec on the largest messages of a game, with the same round trip
// through nlohmann ordered_json in the same run as a reference.

#include "foundation/serialization/JsonSerializer.h"
#include "server/data/GameProgressData.h"
#include "server/data/StartGameData.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace Server::Data;
using Common::Serialization::JsonSerializer;
using Common::Serialization::MakeArray;
using Common::Serialization::MakeList;
using Tessary::Gameplay::GameSide;
using Json = nlohmann::ordered_json;

// ---- a full game ----

std::shared_ptr<Tile> MakeTile(int t, int b, GameSide side, int owner) {
    // Owner 1 stands for the local player: only that owner's tiles get isMine, and owner 0 marks a
    // tile that belongs to no player.
    auto tile = std::make_shared<Tile>(t, b);
    tile->side = side;
    tile->ownerId = owner;
    tile->isMine = owner == 1;
    return tile;
}

// A start message with four players in two alternating teams, each with a hand of seven tiles.
// Values are fixed or computed from the indices, so each call builds the same content in new
// objects.
std::shared_ptr<StartGameData> MakeStartGame() {
    std::vector<std::shared_ptr<Player>> players;
    for (int p = 0; p < 4; ++p) {
        auto player = std::make_shared<Player>();
        player->user = std::make_shared<User>();
        player->user->id = p + 1;
        // The escaped bytes are one two-byte UTF-8 character, so both codecs meet text beyond
        // ASCII. It must stay valid UTF-8: nlohmann's dump() throws on a broken sequence.
        player->user->userName = "player \xC3\xA9" + std::to_string(p);
        player->user->userType = "guest";
        player->user->coins = 1000 * (p + 1);
        player->team = p % 2;
        player->score = 10 * p;
        player->totalScore = 101 * p;
        player->additionalTime = 12.5f;
        player->hand = std::make_shared<Hand>();
        player->hand->ownerId = p + 1;
        player->hand->tiles = MakeList<std::shared_ptr<Tile>>();
        // The second half is the first shifted by the player's index, modulo 7. Player 0 gets the
        // doubles, player 1 gets 0|1, 1|2 up to 6|0, and together the four hands hold each of the
        // 28 tiles once.
        for (int t = 0; t < 7; ++t) player->hand->tiles->push_back(MakeTile(t, (t + p) % 7, GameSide::C, p + 1));
        players.push_back(player);
    }
    auto room = std::make_shared<RoomData>();
    room->roomid = "6512bd43d9caa6e02c990b0a82652dca";
    room->name = "Friday table";
    room->gameType = "DOMINO101";
    room->isPublic = true;
    room->usersAmount = 4;
    room->bet = 500;
    room->actionTime = 30;
    room->status = "playing";
    room->isMultiplayer = true;
    auto rules = std::make_shared<SpecialRules>();
    rules->highlighting = true;
    return std::make_shared<StartGameData>(players, 1, room, rules);
}

// Wraps the start message in a long game: 28 steps and six gifts. It appends to `steps` and
// `gifts` without creating them, so a new GameProgressData must already hold both lists.
std::shared_ptr<GameProgressData> MakeGameProgress() {
    auto progress = std::make_shared<GameProgressData>();
    progress->isGreen = true;
    progress->round = 3;
    progress->remainTime = 17.25f;
    progress->gameData = MakeStartGame();
    const GameSide sides[] = {GameSide::L, GameSide::R, GameSide::T, GameSide::B};
    // The steps give volume and variety, not a legal game: tiles repeat every seven steps. For s =
    // 5, player 2 lays 5|1 on R, with 5|6 and 6|0 exposed, and the last three arguments are 2, 12
    // and 5.
    for (int s = 0; s < 28; ++s) {
        auto step = std::make_shared<StepData>(
            s % 4 + 1, MakeTile(s % 7, (s * 3) % 7, sides[s % 4], s % 4 + 1), sides[s % 4],
            MakeArray<std::shared_ptr<Tile>>({MakeTile(s % 7, 6, GameSide::L, 0), MakeTile(6, s % 5, GameSide::R, 0)}),
            s % 3, 14 - s / 2, 5 * (s % 4));
        step->tileSum = 3 * s;
        // True for s = 0, 7, 14 and 21, so four steps carry this extra tile, 0|0 each time, and
        // the others leave the field as StepData made it.
        if (s % 7 == 0) step->vertical = MakeTile(s % 7, s % 7, GameSide::T, 0);
        progress->steps->push_back(step);
    }
    // The same object as the last list entry, not a copy. The reference writes it out in both
    // places and reads it back as two separate objects.
    progress->stepData = progress->steps->back();
    // The receiver is the next player round the table, so nobody gives to themselves: for g = 3,
    // player 4 gives to player 1.
    for (int g = 0; g < 6; ++g) {
        auto gift = std::make_shared<GiftSendData>();
        gift->giftId = "gift_" + std::to_string(g);
        gift->senderId = g % 4 + 1;
        gift->receiverId = (g + 1) % 4 + 1;
        gift->price = 50 * g;
        progress->gifts->push_back(gift);
    }
    return progress;
}

// ---- the reference: the same records through nlohmann ordered_json ----

Json ToJson(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }
// Keeps an absent string apart from an empty one: null clears the optional, while "" gives it an
// empty text. A value that is neither null nor a string throws.
void FromJson(const Json& j, std::optional<std::string>& s) {
    if (j.is_null())
        s.reset();
    else
        s = j.get<std::string>();
}
// Used in both directions: writing looks a side up with at(), which throws for a side not listed,
// and SideFrom searches by name.
const std::map<GameSide, std::string> kSideNames{{GameSide::C, "C"}, {GameSide::T, "T"}, {GameSide::B, "B"},
                                                 {GameSide::L, "L"}, {GameSide::R, "R"}, {GameSide::F, "F"},
                                                 {GameSide::N, "N"}};
// Goes through the few names in turn and compares by reference, so the JSON string is not copied.
// An unknown name throws, and since nothing here catches it, the run ends.
GameSide SideFrom(const Json& j) {
    for (const auto& [side, name] : kSideNames)
        if (j.get_ref<const std::string&>() == name) return side;
    throw std::runtime_error("side");
}

// Writes what `p` points to with `f`, or null for an empty pointer, so `f` never has to deal with
// null.
template <typename T, typename F>
Json Ptr(const std::shared_ptr<T>& p, F f) {
    return p ? f(*p) : Json(nullptr);
}
// Writes a list held by pointer. A missing list becomes null and an empty one becomes [], which
// lets the readers tell them apart; `f` gets each element, null pointers included.
template <typename V, typename F>
Json Seq(const V& v, F f) {
    if (!v) return Json(nullptr);
    Json a = Json::array();
    for (const auto& x : *v) a.push_back(f(x));
    return a;
}

// ordered_json keeps keys in the order given here, so the order of these pairs is the order in the
// text.
Json TileJson(const Tile& t) {
    return Json{{"ownerId", t.ownerId}, {"isMine", t.isMine},      {"T", t.T},
                {"B", t.B},             {"side", kSideNames.at(t.side)}, {"isTweenOnly", t.isTweenOnly}};
}
// Undoes TilePtr: null gives an empty pointer. A missing key is not the same as null, as at()
// throws for it; the other readers treat their keys the same way.
std::shared_ptr<Tile> TileFrom(const Json& j) {
    if (j.is_null()) return nullptr;
    auto t = std::make_shared<Tile>();
    t->ownerId = j.at("ownerId").get<int>();
    t->isMine = j.at("isMine").get<bool>();
    t->T = j.at("T").get<int>();
    t->B = j.at("B").get<int>();
    t->side = SideFrom(j.at("side"));
    t->isTweenOnly = j.at("isTweenOnly").get<bool>();
    return t;
}
// A function object rather than a plain function, so it can be handed to Seq as it is; a null tile
// in a list becomes a null element.
auto TilePtr = [](const std::shared_ptr<Tile>& t) { return Ptr(t, TileJson); };

// Builds the nested user and hand first and then places them under "User" and "Hand". Those two
// keys start with a capital, unlike their neighbours, and PlayerFrom must spell them the same.
Json PlayerJson(const Player& p) {
    Json user = Ptr(p.user, [](const User& u) {
        return Json{{"id", u.id},
                    {"userType", ToJson(u.userType)},
                    {"coins", u.coins},
                    {"userName", ToJson(u.userName)},
                    {"email", ToJson(u.email)},
                    {"password", ToJson(u.password)},
                    {"score", u.score},
                    {"accessToken", ToJson(u.accessToken)}};
    });
    Json hand = Ptr(p.hand, [](const Hand& h) {
        return Json{{"ownerId", h.ownerId},
                    {"tiles", Seq(h.tiles, TilePtr)},
                    {"IsStatsView", h.IsStatsView},
                    {"isGameProgress", h.isGameProgress}};
    });
    return Json{{"User", user},
                {"team", p.team},
                {"score", p.score},
                {"memoryScore", p.memoryScore},
                {"totalScore", p.totalScore},
                {"additionalTime", p.additionalTime},
                {"isSpectator", p.isSpectator},
                {"Hand", hand}};
}
std::shared_ptr<Player> PlayerFrom(const Json& j) {
    if (j.is_null()) return nullptr;
    auto p = std::make_shared<Player>();
    // Binds a reference into the parsed tree, so the nested object is not copied. Null skips the
    // block and leaves `user` as a new Player has it.
    if (const Json& u = j.at("User"); !u.is_null()) {
        p->user = std::make_shared<User>();
        p->user->id = u.at("id").get<int>();
        FromJson(u.at("userType"), p->user->userType);
        p->user->coins = u.at("coins").get<int>();
        FromJson(u.at("userName"), p->user->userName);
        FromJson(u.at("email"), p->user->email);
        FromJson(u.at("password"), p->user->password);
        p->user->score = u.at("score").get<int>();
        FromJson(u.at("accessToken"), p->user->accessToken);
    }
    p->team = j.at("team").get<int>();
    p->score = j.at("score").get<int>();
    p->memoryScore = j.at("memoryScore").get<int>();
    p->totalScore = j.at("totalScore").get<int>();
    p->additionalTime = j.at("additionalTime").get<float>();
    p->isSpectator = j.at("isSpectator").get<bool>();
    if (const Json& h = j.at("Hand"); !h.is_null()) {
        p->hand = std::make_shared<Hand>();
        p->hand->ownerId = h.at("ownerId").get<int>();
        // A list is made only when one was written, so [] comes back as an empty list and null
        // leaves the field untouched.
        if (const Json& tiles = h.at("tiles"); !tiles.is_null()) {
            p->hand->tiles = MakeList<std::shared_ptr<Tile>>();
            for (const Json& t : tiles) p->hand->tiles->push_back(TileFrom(t));
        }
        p->hand->IsStatsView = h.at("IsStatsView").get<bool>();
        p->hand->isGameProgress = h.at("isGameProgress").get<bool>();
    }
    return p;
}

// Players go through Seq and Ptr together, so both a missing list and a missing player within it
// can be written. Rules and room are each one nested object or null.
Json StartJson(const StartGameData& s) {
    return Json{
        {"players", Seq(s.players, [](const std::shared_ptr<Player>& p) { return Ptr(p, PlayerJson); })},
        {"specialRules", Ptr(s.specialRules,
                             [](const SpecialRules& r) {
                                 return Json{{"highlighting", r.highlighting}, {"seka", r.seka}, {"whitewash", r.whitewash}};
                             })},
        {"room", Ptr(s.room,
                     [](const RoomData& r) {
                         return Json{{"roomid", ToJson(r.roomid)},     {"name", ToJson(r.name)},
                                     {"gameType", ToJson(r.gameType)}, {"isPublic", r.isPublic},
                                     {"usersAmount", r.usersAmount},   {"bet", r.bet},
                                     {"actionTime", r.actionTime},     {"password", ToJson(r.password)},
                                     {"status", ToJson(r.status)},     {"isMultiplayer", r.isMultiplayer}};
                     })},
        {"roomManager", s.roomManager}};
}
// Rebuilds the record field by field from the keys StartJson writes. A field added to one of the
// two must be added to the other, or the reference does less work than the codec it is compared
// with.
std::shared_ptr<StartGameData> StartFrom(const Json& j) {
    if (j.is_null()) return nullptr;
    auto s = std::make_shared<StartGameData>();
    if (const Json& players = j.at("players"); !players.is_null()) {
        s->players = MakeArray<std::shared_ptr<Player>>();
        for (const Json& p : players) s->players->push_back(PlayerFrom(p));
    }
    if (const Json& r = j.at("specialRules"); !r.is_null()) {
        s->specialRules = std::make_shared<SpecialRules>();
        s->specialRules->highlighting = r.at("highlighting").get<bool>();
        s->specialRules->seka = r.at("seka").get<bool>();
        s->specialRules->whitewash = r.at("whitewash").get<bool>();
    }
    if (const Json& r = j.at("room"); !r.is_null()) {
        s->room = std::make_shared<RoomData>();
        FromJson(r.at("roomid"), s->room->roomid);
        FromJson(r.at("name"), s->room->name);
        FromJson(r.at("gameType"), s->room->gameType);
        s->room->isPublic = r.at("isPublic").get<bool>();
        s->room->usersAmount = r.at("usersAmount").get<int>();
        s->room->bet = r.at("bet").get<int>();
        s->room->actionTime = r.at("actionTime").get<int>();
        FromJson(r.at("password"), s->room->password);
        FromJson(r.at("status"), s->room->status);
        s->room->isMultiplayer = r.at("isMultiplayer").get<bool>();
    }
    s->roomManager = j.at("roomManager").get<int>();
    return s;
}

// The played tile, the exposed tiles and the vertical one all go through TilePtr, so each of them
// may be null.
Json StepJson(const StepData& s) {
    return Json{{"playerId", s.playerId},
                {"tile", TilePtr(s.tile)},
                {"side", kSideNames.at(s.side)},
                {"exposed", Seq(s.exposed, TilePtr)},
                {"closed", s.closed},
                {"extra", s.extra},
                {"points", s.points},
                {"tileSum", s.tileSum},
                {"vertical", TilePtr(s.vertical)}};
}
// Also used for stepData and additionalTimer, where null is a normal value and gives an empty
// pointer.
std::shared_ptr<StepData> StepFrom(const Json& j) {
    if (j.is_null()) return nullptr;
    auto s = std::make_shared<StepData>();
    s->playerId = j.at("playerId").get<int>();
    s->tile = TileFrom(j.at("tile"));
    s->side = SideFrom(j.at("side"));
    if (const Json& e = j.at("exposed"); !e.is_null()) {
        s->exposed = MakeArray<std::shared_ptr<Tile>>();
        for (const Json& t : e) s->exposed->push_back(TileFrom(t));
    }
    s->closed = j.at("closed").get<int>();
    s->extra = j.at("extra").get<int>();
    s->points = j.at("points").get<int>();
    s->tileSum = j.at("tileSum").get<int>();
    s->vertical = TileFrom(j.at("vertical"));
    return s;
}

Json ProgressJson(const GameProgressData& g) {
    // Shared by the two single steps and by the list, so a step has the same form wherever it
    // appears.
    auto step = [](const std::shared_ptr<StepData>& s) { return Ptr(s, StepJson); };
    return Json{{"isGreen", g.isGreen},
                {"stepData", step(g.stepData)},
                {"additionalTimer", step(g.additionalTimer)},
                {"round", g.round},
                {"remainTime", g.remainTime},
                {"gameData", Ptr(g.gameData, StartJson)},
                {"steps", Seq(g.steps, step)},
                {"gifts", Seq(g.gifts, [](const std::shared_ptr<GiftSendData>& p) {
                     return Ptr(p, [](const GiftSendData& x) {
                         return Json{{"giftId", ToJson(x.giftId)},
                                     {"senderId", x.senderId},
                                     {"receiverId", x.receiverId},
                                     {"price", x.price}};
                     });
                 })}};
}
// The counterpart of ProgressJson for the whole message. Unlike the readers of nested records it
// expects an object, not null, and always returns a record.
std::shared_ptr<GameProgressData> ProgressFrom(const Json& j) {
    auto g = std::make_shared<GameProgressData>();
    g->isGreen = j.at("isGreen").get<bool>();
    g->stepData = StepFrom(j.at("stepData"));
    g->additionalTimer = StepFrom(j.at("additionalTimer"));
    g->round = j.at("round").get<int>();
    g->remainTime = j.at("remainTime").get<float>();
    g->gameData = StartFrom(j.at("gameData"));
    // Appends to the list a new GameProgressData comes with. Iterating over a JSON null runs zero
    // times, so a null list leaves that one as it was.
    for (const Json& s : j.at("steps")) g->steps->push_back(StepFrom(s));
    for (const Json& x : j.at("gifts")) {
        auto gift = std::make_shared<GiftSendData>();
        FromJson(x.at("giftId"), gift->giftId);
        gift->senderId = x.at("senderId").get<int>();
        gift->receiverId = x.at("receiverId").get<int>();
        gift->price = x.at("price").get<int>();
        g->gifts->push_back(gift);
    }
    return g;
}

// ---- benchmarks ----

template <typename T>
void CodecRoundTrip(benchmark::State& state, std::shared_ptr<T> record) {
    // Sums the length of the JSON once per pass, although each pass both writes and reads it, so
    // the reported rate is message size over the time of a full round trip.
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = JsonSerializer::Serialize(record);
        auto back = JsonSerializer::Deserialize<std::shared_ptr<T>>(text);
        bytes += text.size();
        // Keeps the compiler from dropping the read, whose result is not used otherwise.
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// The record is built as the argument, before the timed loop starts, so its cost is not measured.
void BM_Codec_GameProgress_RoundTrip(benchmark::State& state) { CodecRoundTrip(state, MakeGameProgress()); }
void BM_Codec_StartGame_RoundTrip(benchmark::State& state) { CodecRoundTrip(state, MakeStartGame()); }

// Times writing alone and sets no byte count, so it reports a time but no throughput.
void BM_Codec_GameProgress_Write(benchmark::State& state) {
    auto record = MakeGameProgress();
    for (auto _ : state) benchmark::DoNotOptimize(JsonSerializer::Serialize(record));
}
// The text is written once before the loop and only the reading is timed. It does not change, so
// the total bytes are its size times the number of passes.
void BM_Codec_GameProgress_Read(benchmark::State& state) {
    std::string text = JsonSerializer::Serialize(MakeGameProgress());
    for (auto _ : state) benchmark::DoNotOptimize(JsonSerializer::Deserialize<std::shared_ptr<GameProgressData>>(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Does the same work as CodecRoundTrip on the same content. It cannot share that template, as the
// record has to pass through a JSON tree on the way out and on the way back.
void BM_Nlohmann_GameProgress_RoundTrip(benchmark::State& state) {
    auto record = MakeGameProgress();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Building the tree and turning it into text both count as writing, just as parsing and
        // rebuilding the record below both count as reading.
        std::string text = ProgressJson(*record).dump();
        auto back = ProgressFrom(Json::parse(text));
        bytes += text.size();
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
// The same for the start message alone, which is also the gameData part of the larger message.
void BM_Nlohmann_StartGame_RoundTrip(benchmark::State& state) {
    auto record = MakeStartGame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = StartJson(*record).dump();
        auto back = StartFrom(Json::parse(text));
        bytes += text.size();
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// Each is registered under its function's name, and main puts those names together to find the
// pairs. Renaming a round-trip function without changing main makes its ratio line vanish with no
// error.
BENCHMARK(BM_Codec_GameProgress_RoundTrip);
BENCHMARK(BM_Nlohmann_GameProgress_RoundTrip);
BENCHMARK(BM_Codec_StartGame_RoundTrip);
BENCHMARK(BM_Nlohmann_StartGame_RoundTrip);
BENCHMARK(BM_Codec_GameProgress_Write);
BENCHMARK(BM_Codec_GameProgress_Read);

// Prints the usual table and keeps each run's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Time per pass by benchmark name. The unit is the benchmark's own, nanoseconds by default, so
    // the two of a pair must keep the same unit for their ratio to mean anything.
    std::map<std::string, double> nanoseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        // Takes measured runs only: averages and other aggregates over repetitions are left out,
        // and so are failed runs. With repetitions, a later run replaces an earlier one of the
        // same name.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        // Passes the runs on, without which the usual table would not be printed.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so whatever is left is a mistake and
    // stops the program before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* message : {"GameProgress", "StartGame"}) {
        std::string ours = std::string("BM_Codec_") + message + "_RoundTrip";
        std::string reference = std::string("BM_Nlohmann_") + message + "_RoundTrip";
        // A filter on the command line can leave out one of a pair or both; that message then gets
        // no ratio line. The check also keeps the [] below from adding a zero time to divide by.
        if (!reporter.nanoseconds.count(ours) || !reporter.nanoseconds.count(reference)) continue;
        // Below 1 means the codec took less time: 600 ns against 800 ns gives 0.750, "at least as
        // fast".
        double ratio = reporter.nanoseconds[ours] / reporter.nanoseconds[reference];
        std::printf("codec/nlohmann ordered_json round trip, %s: %.3f (%s)\n", message, ratio,
                    ratio <= 1.0 ? "at least as fast" : "SLOWER than the reference");
    }
    benchmark::Shutdown();
    // The exit code does not depend on the ratios, so a script has to read the printed lines to
    // notice a slower codec.
    return 0;
}
