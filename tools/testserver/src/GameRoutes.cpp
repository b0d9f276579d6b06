// The admin routes of scripted mode: rooms' states and controls, drops, scripted sends, and
// the accounts' coins, figures, support answers and catalogue.
#include "tools/testserver/src/GameService.h"

#include "tools/testserver/src/AccountBook.h"

#include <nlohmann/json.hpp>

namespace testserver {

namespace {

using nlohmann::json;

// A braced list of string-keyed pairs becomes a JSON object, so the default body is {"ok":true}
// and callers can pass their own pairs the same way.
HttpResponse Ok(const json& body = {{"ok", true}}) { return HttpResponse::Json(body.dump()); }
// The body is a bare JSON string, not an object: the reason appears in quotes, with any quotes
// inside it escaped.
HttpResponse Bad(const std::string& why, int status = 400) { return HttpResponse::Json(json(why).dump(), status); }

// "/admin/rooms/ID/verb" → ID and verb ("" when none).
std::pair<std::string, std::string> RoomPath(const std::string& path) {
    // The path must start with this prefix, as the patterns of the routes that call this do. Only
    // the first slash after it splits: "/admin/rooms/7/deal" gives "7" and "deal", while
    // "/admin/rooms/7/a/b" gives the verb "a/b".
    const std::string prefix = "/admin/rooms/";
    std::string rest = path.substr(prefix.size());
    auto slash = rest.find('/');
    if (slash == std::string::npos) return {rest, ""};
    return {rest.substr(0, slash), rest.substr(slash + 1)};
}

// "6|4" → the tile; nothing for another text.
std::optional<game::Domino> TileOf(const json& j) {
    if (!j.is_string()) return std::nullopt;
    std::string text = j.get<std::string>();
    // The length is tested first so that the indexing below it stays in range. Both halves must be
    // one digit from 0 to 6, so "7|0" and "06|4" are refused.
    if (text.size() != 3 || text[1] != '|' || text[0] < '0' || text[0] > '6' || text[2] < '0' || text[2] > '6')
        return std::nullopt;
    return game::Domino{text[0] - '0', text[2] - '0'};
}

// Appends the tiles of a JSON array to `out`. Null counts as an absent list and succeeds with
// nothing added. On a bad tile the earlier ones are already in `out`, so the caller must discard
// it after false.
bool TilesOf(const json& j, std::vector<game::Domino>& out) {
    if (j.is_null()) return true;
    if (!j.is_array()) return false;
    for (const auto& t : j) {
        auto tile = TileOf(t);
        if (!tile) return false;
        out.push_back(*tile);
    }
    return true;
}

// An empty body reads as {}, so a POST without one gets the defaults. Text that does not parse, or
// parses to something other than an object, comes back as null; parse is told not to throw.
// Callers test is_null, or contains, which is false for null.
json Body(const HttpRequest& request) {
    auto body = json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);
    return body.is_object() ? body : json();
}

}  // namespace

void GameService::InstallRoutes() {
    auto* self = this;
    server.AddAdminRoute("GET", "/admin/rooms", [self](const HttpRequest&) { return HttpResponse::Json(self->RoomsState()); });
    server.AddAdminRoute("GET", "/admin/rooms/*", [self](const HttpRequest& request) {
        // RoomState gives nothing for an unknown and for a closed room alike, so both are answered
        // with 404.
        auto state = self->RoomState(RoomPath(request.path).first);
        return state ? HttpResponse::Json(*state) : Bad("no such room", 404);
    });

    server.AddAdminRoute("POST", "/admin/rooms", [self](const HttpRequest& request) {
        json body = Body(request);
        if (body.is_null()) return Bad("expected a JSON object");
        // value() falls back only when the key is missing; a value of the wrong type throws. The
        // catch also covers what is thrown inside Run, whose lock is released on the way out.
        try {
            game::RoomSettings settings;
            // Another or misspelt game type falls back to DOMINO101 without an error.
            settings.gameType = body.value("gameType", std::string("DOMINO101")) == "TELEPHONE" ? "TELEPHONE" : "DOMINO101";
            // Numbers out of range are moved to the nearest limit, not refused: usersAmount 9
            // becomes 4, bet -10 becomes 0 and actionTime 1 becomes 5.
            settings.usersAmount = std::clamp(body.value("usersAmount", 2), 2, 4);
            settings.bet = std::max(body.value("bet", 0), 0);
            settings.actionTime = std::clamp(body.value("actionTime", 30), 5, 90);
            settings.isPublic = body.value("isPublic", false);
            settings.name = body.value("name", std::string());
            int owner = body.value("ownerId", 0);
            int bots = std::clamp(body.value("bots", 0), 0, 4);
            bool botManager = body.value("botManager", false);
            return self->Run([&](game::GameEngine& engine) {
                auto& lobby = engine.Rooms();
                settings.password = body.value("password", std::string());
                // A missing or empty password is replaced by one from the lobby, which is why this
                // waits until the engine is at hand. The answer returns the password the room
                // ended up with.
                if (settings.password.empty()) settings.password = lobby.NewPassword();
                game::Room& room = lobby.Create(settings, owner);
                json made = {{"id", room.Id()}, {"password", room.Settings().password}};
                json botIds = json::array();
                // An id of 0 means no bot was added, so "bots" in the answer can be shorter than
                // the number asked for.
                for (int i = 0; i < bots; ++i)
                    if (int id = room.AddBot()) botIds.push_back(id);
                made["bots"] = botIds;
                // The first bot that was added gets the command.
                if (botManager && !botIds.empty()) room.BotCommand(botIds[0].get<int>(), "manage", 0);
                return Ok(made);
            });
        } catch (const std::exception& e) {
            return Bad(e.what());
        }
    });

    server.AddAdminRoute("POST", "/admin/rooms/*", [self](const HttpRequest& request) {
        auto [id, verb] = RoomPath(request.path);
        json body = Body(request);
        if (body.is_null()) return Bad("expected a JSON object");
        // The lookup and the control run under one lock, so no timer or client action can change
        // the room between them.
        return self->Run([&](game::GameEngine& engine) -> HttpResponse {
            game::Room* room = engine.Rooms().Find(id);
            if (!room || room->Closed()) return Bad("no such room", 404);
            try {
                if (verb == "deal") {
                    game::RoundDeal deal;
                    if (!body.contains("hands") || !body["hands"].is_array()) return Bad("expected \"hands\"");
                    for (const auto& hand : body["hands"]) {
                        // The hand is added first and filled in place. A bad tile returns before
                        // SetNextDeal, so the half-built deal never reaches the room.
                        deal.hands.emplace_back();
                        if (!TilesOf(hand, deal.hands.back())) return Bad("a tile is not \"T|B\"");
                    }
                    // A missing "boneyard" or "closed" arrives as null, which TilesOf takes as an
                    // empty list.
                    if (!TilesOf(body.value("boneyard", json()), deal.boneyard) ||
                        !TilesOf(body.value("closed", json()), deal.closed))
                        return Bad("a tile is not \"T|B\"");
                    // Stays empty when the body names no leader, so the room can tell that from
                    // leader 0.
                    std::optional<int> leader;
                    if (body.contains("leader")) leader = body["leader"].get<int>();
                    return room->SetNextDeal(deal, leader) ? Ok() : Bad("not a whole set for the room's seats");
                }
                if (verb == "state") return room->SetScores(body) ? Ok() : Bad("no game, or a value of the wrong kind");
                // From here on 409 marks a well-formed request that the room cannot carry out at
                // this moment, as opposed to 400 for a bad body.
                if (verb == "timeout") return room->FireTimer() ? Ok() : Bad("no timer pending", 409);
                // Without a userId the vote is opened in the name of the room's manager.
                if (verb == "vote") return room->OpenCancelVote(body.value("userId", room->Manager())) ? Ok() : Bad("no vote now", 409);
                if (verb == "bot")
                    return room->BotCommand(body.value("botId", 0), body.value("command", std::string()), body.value("userId", 0))
                               ? Ok()
                               : Bad("the bot cannot do that now", 409);
                if (verb == "send") {
                    int userId = body.value("userId", 0);
                    std::string action = body.value("action", std::string());
                    std::string data = body.value("data", std::string());
                    std::vector<std::string> raw = body.value("raw", std::vector<std::string>());
                    int gapMs = body.value("gapMs", 30);
                    TestServer* target = &self->server;
                    auto& sockets = engine.Context().sockets;
                    // The trigger may run after this request is gone, so the message parts are
                    // captured by value. The user's sockets are looked up when it runs, not now,
                    // so it reaches the connections open at that step.
                    auto send = [target, &sockets, userId, action, data, raw, gapMs] {
                        for (std::uint64_t s : sockets.OfUser(userId)) {
                            // Raw pieces win: when "raw" is not empty, "action" and "data" are
                            // ignored. "gapMs" matters only for raw pieces.
                            if (!raw.empty())
                                target->SendRaw(s, raw, gapMs);
                            else
                                target->Send(s, action, data);
                        }
                    };
                    room->AddStepTrigger(body.value("atStep", 0), send);
                    // Confirms only that the trigger was registered; a user without sockets gets
                    // nothing and no error is reported.
                    return Ok();
                }
            } catch (const std::exception& e) {
                return Bad(e.what());
            }
            return Bad("unknown room control", 404);
        });
    });

    server.AddAdminRoute("POST", "/admin/drop", [self](const HttpRequest& request) {
        json body = Body(request);
        // This test also turns away a body that is not an object, since contains is false for
        // null.
        if (!body.contains("userId")) return Bad("expected {\"userId\":N}");
        self->Run([&](game::GameEngine& e) { e.DropUser(body["userId"].get<int>(), body.value("atStep", 0)); });
        return Ok();
    });
    server.AddAdminRoute("POST", "/admin/left", [self](const HttpRequest& request) {
        json body = Body(request);
        if (!body.contains("userId")) return Bad("expected {\"userId\":N}");
        self->Run([&](game::GameEngine& e) { e.SendLeftRoom(body["userId"].get<int>()); });
        return Ok();
    });
    server.AddAdminRoute("POST", "/admin/coins", [this](const HttpRequest& request) {
        json body = Body(request);
        if (!body.contains("userId") || !body.contains("coins")) return Bad("expected {\"userId\":N,\"coins\":N}");
        // Set behind the client's back: nothing is pushed.
        server.Accounts().SetCoins(body["userId"].get<int>(), body["coins"].get<int>());
        return Ok();
    });
    server.AddAdminRoute("GET", "/admin/accounts/*", [this](const HttpRequest& request) {
        std::string id = request.path.substr(std::string("/admin/accounts/").size());
        // atoi gives 0 for text that is no number, so "/admin/accounts/abc" looks up account 0.
        int userId = std::atoi(id.c_str());
        auto entry = server.Accounts().Find(userId);
        if (!entry) return Bad("no such account", 404);
        return Ok({{"id", entry->id}, {"userName", entry->userName}, {"coins", entry->coins}, {"purchases", entry->purchases}});
    });
    server.AddAdminRoute("POST", "/admin/stats", [this](const HttpRequest& request) {
        json body = Body(request);
        if (!body.contains("userId") || !body.contains("filter")) return Bad("expected {\"userId\",\"filter\",...}");
        try {
            int userId = body["userId"].get<int>();
            // The figures are read in full before the account book is touched, so a wrong type
            // among them leaves the accounts as they were.
            GameFigures figures;
            figures.wins = body.value("wins", 0);
            figures.losses = body.value("losses", 0);
            figures.score = body.value("score", 0);
            figures.gameUserAmount = body.value("gameUserAmount", 0);
            // An entry that is not an object makes value() throw and the request ends in 400;
            // fields missing from an object become 0 or false.
            for (const auto& g : body.value("lastGames", json::array()))
                figures.lastGames.push_back({g.value("gameID", 0), g.value("score", 0), g.value("isWin", false)});
            server.Accounts().Ensure(userId, body.value("userName", std::string()));
            // Called only when the body has a name, so a request without one sets figures and
            // renames nobody.
            if (body.contains("userName")) server.Accounts().SetName(userId, body["userName"].get<std::string>());
            server.Accounts().SetFigures(userId, body["filter"].get<std::string>(), figures);
        } catch (const std::exception& e) {
            return Bad(e.what());
        }
        return Ok();
    });
    server.AddAdminRoute("POST", "/admin/support", [self](const HttpRequest& request) {
        json body = Body(request);
        if (!body.contains("userId") || !body.contains("text")) return Bad("expected {\"userId\":N,\"text\":...}");
        self->Run([&](game::GameEngine& e) { e.PostSupportAnswer(body["userId"].get<int>(), body["text"].get<std::string>()); });
        return Ok();
    });
    server.AddAdminRoute("POST", "/admin/catalogue", [self](const HttpRequest& request) {
        json body = Body(request);
        if (body.is_null()) return Bad("expected {\"productId\":price,...}");
        try {
            // The whole object is converted before the engine sees it, so one price that is not a
            // number refuses the request and keeps the old catalogue. An empty body counts as {}
            // and sets an empty catalogue.
            auto prices = body.get<std::map<std::string, int>>();
            self->Run([&](game::GameEngine& e) { e.SetCatalogue(prices); });
        } catch (const std::exception& e) {
            return Bad(e.what());
        }
        return Ok();
    });
}

}  // namespace testserver
