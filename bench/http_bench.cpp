// One blocking HTTP request to the test server on loopback, each on a connection of its own as the
// game's REST calls are: over TLS (look-up, TCP, TLS handshake with the chain and host checked,
// request, reply) and over plain TCP, with a small reply and with one the size of the texts table (27 KB today).

#include "platform/net/HttpClient.h"
#include "platform/net/TlsTrust.h"
#include "tools/testserver/src/TestServer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t TEXTS_BYTES = 32 * 1024;

struct Server {
    testserver::TestServer server;
    Server() {
        server.Start();
        auto small = [](const testserver::HttpRequest&) { return testserver::HttpResponse::Text("{\"id\":1}"); };
        auto texts = [](const testserver::HttpRequest&) { return testserver::HttpResponse::Text(std::string(TEXTS_BYTES, 't')); };
        server.AddRoute("GET", "/small", small);
        server.AddRoute("GET", "/texts", texts);
        server.AddAdminRoute("GET", "/small", small);
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
    }
    ~Server() { server.Stop(); }
    std::string Url(bool tls, const std::string& path) const {
        return tls ? "https://127.0.0.1:" + std::to_string(server.TlsPort()) + path
                   : "http://127.0.0.1:" + std::to_string(server.AdminPort()) + path;
    }
};

void Get(benchmark::State& state, bool tls, const char* path) {
    Server server;
    std::string url = server.Url(tls, path);
    for (auto _ : state) {
        auto response = platform::HttpClient::Get(url);
        if (response.status != 200) {
            state.SkipWithError(("no reply: " + response.error + " " + std::to_string(response.status)).c_str());
            break;
        }
        benchmark::DoNotOptimize(response.body.data());
    }
}

void BM_HttpsGetSmall(benchmark::State& state) { Get(state, true, "/small"); }
void BM_HttpsGetTexts(benchmark::State& state) { Get(state, true, "/texts"); }
void BM_HttpGetSmall(benchmark::State& state) { Get(state, false, "/small"); }

BENCHMARK(BM_HttpsGetSmall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HttpsGetTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HttpGetSmall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
