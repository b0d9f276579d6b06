// Feeds envelopes to the test server's game engine: the input is cut into envelope texts as the
// TCP port cuts them, each is handled for one of three clients (user ids 11 to 13, as their
// tokens would name them), and the clock moves on between them, so rooms start, turns time out
// and bots play. Nothing received may make the engine crash, throw or loop.

#include "server/link/BraceFramer.h"
#include "server/link/Package.h"
#include "tools/testserver/src/AccountBook.h"
#include "tools/testserver/src/game/GameEngine.h"

#include "foundation/serialization/JsonSerializer.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using namespace testserver;
using namespace testserver::game;

// A host on a manual clock: timers fire when the fuzzer moves the clock past them.
class ManualHost : public GameHost {
public:
    struct Pending {
        std::shared_ptr<bool> cancelled;
        std::function<void()> fire;
    };
    class Handle : public Timer {
    public:
        explicit Handle(std::shared_ptr<bool> flag) : flag(std::move(flag)) {}
        ~Handle() override { Cancel(); }
        void Cancel() override { *flag = true; }

    private:
        std::shared_ptr<bool> flag;
    };

    void Send(std::uint64_t, const std::string& action, const std::string&) override {
        if (action.empty()) std::abort();
        ++sent;
    }
    void Close(std::uint64_t client) override { closing.push_back(client); }
    void Note(RecordEntry) override {}
    Clock::time_point Now() const override { return now; }
    TimerHandle After(Millis delay, std::function<void()> fire) override {
        auto flag = std::make_shared<bool>(false);
        timers.emplace(now + std::max(delay, Millis(0)), Pending{flag, std::move(fire)});
        return std::make_unique<Handle>(flag);
    }
    GameKnobs TakeKnobs(const std::function<void(GameKnobs&)>& use) override {
        use(knobs);
        return knobs;
    }
    void RevokeTokensOf(int) override {}

    // Moves the clock by `by`, firing what falls due in order; at most `limit` timers.
    void Advance(Millis by, int limit = 2000) {
        Clock::time_point end = now + by;
        for (int fired = 0; fired < limit && !timers.empty() && timers.begin()->first <= end; ++fired) {
            auto next = timers.begin();
            now = std::max(now, next->first);
            Pending pending = std::move(next->second);
            timers.erase(next);
            if (!*pending.cancelled) {
                *pending.cancelled = true;
                pending.fire();
            }
        }
        now = end;
    }

    Clock::time_point now{};
    std::multimap<Clock::time_point, Pending> timers;
    std::vector<std::uint64_t> closing;
    GameKnobs knobs;
    long sent = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 65536) return 0;
    ManualHost host;
    host.knobs.seed = 1 + data[0];
    host.knobs.botFillSeconds = 1;
    host.knobs.confirmSeconds = 3;
    AccountBook book;
    auto engine = std::make_unique<GameEngine>(host, book);

    Tessary::Server::BraceFramer framer;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    int index = 0;
    for (const std::string& text : framer.Append(bytes)) {
        Tessary::Server::Package package;
        try {
            package = Common::Serialization::JsonSerializer::Deserialize<Tessary::Server::Package>(text);
        } catch (const Common::Serialization::JsonException&) {
            continue;
        }
        ClientInfo client;
        client.id = 1 + index % 3;
        client.channel = "ws";
        client.userId = 11 + index % 3;
        ++index;
        engine->Handle(client, package.action, package.data);
        // A client whose socket the engine closed is gone the next moment.
        for (std::uint64_t closed : host.closing) {
            ClientInfo gone;
            gone.id = closed;
            engine->ClientClosed(gone);
        }
        host.closing.clear();
        host.Advance(Millis(37 * (text.size() % 50)));
    }
    // Then the rooms play on by themselves for a while.
    for (int i = 0; i < 120; ++i) host.Advance(Millis(1000));
    engine.reset();
    return 0;
}
