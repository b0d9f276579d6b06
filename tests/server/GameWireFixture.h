#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/TlsTrust.h"
#include "tests/support/WireClient.h"
#include "tools/testserver/src/AccountBook.h"
#include "tools/testserver/src/GameService.h"
#include "tools/testserver/src/TestServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A joinRoom payload as the client's lobby paths build it.
inline std::string JoinJson(bool forceCreate, bool isPublic, bool isMultiplayer, const std::string& gameType,
                            int usersAmount, int bet, const std::string& password = "", int actionTime = 20) {
    nlohmann::ordered_json room;
    room["roomid"] = nullptr;
    room["name"] = nullptr;
    room["gameType"] = gameType;
    room["isPublic"] = isPublic;
    room["usersAmount"] = usersAmount;
    room["bet"] = bet;
    room["actionTime"] = actionTime;
    room["password"] = password;
    room["status"] = nullptr;
    room["isMultiplayer"] = isMultiplayer;
    nlohmann::ordered_json join;
    join["forceCreate"] = forceCreate;
    join["user"] = {{"id", 0}, {"userType", nullptr}, {"coins", 0}, {"userName", "x"}, {"email", nullptr},
                    {"password", nullptr}, {"score", 0}, {"accessToken", nullptr}};
    join["room"] = room;
    return join.dump();
}

// The test game server on loopback with wire clients of chosen accounts: real TLS, real sockets.
class GameWireFixture : public ::testing::Test {
protected:
    explicit GameWireFixture(testserver::ServerConfig config = {}) : server(std::move(config)) {
        server.Start();
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
    }
    ~GameWireFixture() override {
        clients.clear();
        server.Stop();
        platform::TlsTrust::SetExtraCaFile("");
    }

    // A connected client of account `userId` (named and funded as given).
    WireClient& Connect(int userId, int coins = 1000, const std::string& name = "") {
        server.Accounts().Ensure(userId, name.empty() ? "Player" + std::to_string(userId) : name);
        server.Accounts().SetCoins(userId, coins);
        clients.push_back(std::make_unique<WireClient>(server.TlsAddress(), server.IssueToken(userId)));
        EXPECT_TRUE(clients.back()->Open());
        return *clients.back();
    }

    void Knobs(const std::function<void(testserver::game::GameKnobs&)>& change) {
        server.UpdateKnobs([&](testserver::Knobs& k) { change(k.game); });
    }

    // The state of the room `userId` is in (null when none).
    nlohmann::json RoomOf(int userId) {
        auto id = server.Games().RoomOf(userId);
        if (id.empty()) return nullptr;
        auto state = server.Games().RoomState(id);
        return state ? nlohmann::json::parse(*state) : nlohmann::json();
    }

    // Polls `done` until it holds; false after `timeout`.
    static bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // A private room of `owner` (created with `password`) that `guests` join; every client is in
    // its game scene (asked `gameProgress`, got `gamePrestart`). Returns the room's id.
    std::string PrivateRoom(WireClient& owner, const std::vector<WireClient*>& guests, const std::string& gameType,
                            int players, int bet, const std::string& password = "246810") {
        owner.Send("joinRoom", JoinJson(true, false, true, gameType, players, bet, password, 30));
        auto joined = owner.WaitFor("userJoinedRoom");
        EXPECT_TRUE(joined);
        if (!joined) return "";
        owner.Send("gameProgress");
        EXPECT_TRUE(owner.WaitFor("gamePrestart"));
        for (WireClient* guest : guests) {
            std::size_t from = guest->Count();
            guest->Send("joinRoom", JoinJson(false, false, true, "101", 0, 0, password));
            EXPECT_TRUE(guest->WaitFor("userJoinedRoom", std::chrono::seconds(10), from));
            guest->Send("gameProgress");
            EXPECT_TRUE(guest->WaitFor("gamePrestart", std::chrono::seconds(10), from));
        }
        return nlohmann::json::parse(joined->data)["roomid"].get<std::string>();
    }

    // The last envelope of `action` a client received (null when none).
    static nlohmann::json Last(WireClient& client, const std::string& action) {
        auto all = client.Received();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->action == action) return nlohmann::json::parse(it->data, nullptr, false);
        return nullptr;
    }
    static int CountOf(WireClient& client, const std::string& action) {
        auto all = client.Received();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& e) { return e.action == action; }));
    }
    // Waits for the `n`th envelope of `action` (1-based).
    static bool WaitCount(WireClient& client, const std::string& action, int n,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return client.WaitUntil([&](const auto& e) {
            return std::count_if(e.begin(), e.end(), [&](const auto& x) { return x.action == action; }) >= n;
        }, timeout);
    }
    nlohmann::json Room(const std::string& id) {
        auto state = server.Games().RoomState(id);
        return state ? nlohmann::json::parse(*state) : nlohmann::json();
    }

    int CountRecord(const std::string& kind, const std::string& action = "") { return server.Count(kind, action); }

    // When the server wrote its `n`th envelope of `action` (1-based) to the open socket of
    // `userId`, in the record's milliseconds; -1 when it did not.
    long long SentAt(int userId, const std::string& action, int n = 1) {
        std::uint64_t client = 0;
        for (const auto& info : server.Clients())
            if (info.userId == userId) client = info.id;
        for (const auto& e : server.Record())
            if (e.kind == "out" && e.client == client && e.action == action && --n == 0) return static_cast<long long>(e.ms);
        return -1;
    }

    // A POST of `body` to the admin port's `path`, expected to answer `status`; its JSON answer.
    nlohmann::json Admin(const std::string& path, const nlohmann::json& body, int status = 200) {
        auto reply = platform::HttpClient::PostJson("http://127.0.0.1:" + std::to_string(server.AdminPort()) + path, body.dump());
        EXPECT_EQ(reply.status, status) << path << " " << reply.body;
        return nlohmann::json::parse(reply.body, nullptr, false);
    }

    testserver::TestServer server;
    std::vector<std::unique_ptr<WireClient>> clients;
};

}  // namespace testsupport
