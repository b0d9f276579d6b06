/*
 * Runs HTTP transfers under process-wide time limits, either on the calling thread or on a worker
 * whose result is handed to the main thread. Each call builds its own HttpTransfer from a copy of
 * the settings, so a later change leaves running transfers alone. An asynchronous request, its
 * worker and the posted completion share one State, which outlives whichever of them goes first.
 */
#include "platform/net/HttpClient.h"

#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "platform/net/HttpTransfer.h"

#include <mutex>

namespace platform {

struct HttpRequest::State {
    std::atomic<bool> cancelled{false};
    bool finished = false;  // main thread
    std::function<void(const HttpResponse&)> done;
    std::mutex mutex;                  // guards `running`
    HttpTransfer* running = nullptr;   // the worker's transfer while it runs
};

namespace {

struct Config {
    std::mutex mutex;
    HttpSettings settings;
};

Config& GetConfig() {
    static Config config;
    // The static makes the reset hook register once, on first use of the settings; the hook puts
    // the default limits back.
    static const bool registered = [] {
        engine::ProcessState::AddResetHook("platform::HttpClient", [] { HttpClient::SetSettings(HttpSettings{}); });
        return true;
    }();
    (void)registered;
    return config;
}

HttpResponse Perform(bool post, const std::string& url, const std::string& body, const HttpHeaders& headers) {
    HttpTransfer transfer({post, url, body, headers}, HttpClient::Settings());
    return transfer.Run();
}

}  // namespace

HttpSettings HttpClient::Settings() {
    auto& config = GetConfig();
    std::lock_guard lock(config.mutex);
    return config.settings;
}

void HttpClient::SetSettings(const HttpSettings& settings) {
    auto& config = GetConfig();
    std::lock_guard lock(config.mutex);
    config.settings = settings;
}

HttpResponse HttpClient::Post(const std::string& url, const std::string& body, const HttpHeaders& headers) {
    return Perform(true, url, body, headers);
}

HttpResponse HttpClient::PostJson(const std::string& url, const std::string& json) {
    return Post(url, json, {{"Content-Type", "application/json"}});
}

HttpResponse HttpClient::Get(const std::string& url) { return Perform(false, url, "", {}); }

std::unique_ptr<HttpRequest> HttpClient::GetAsync(const std::string& url, std::function<void(const HttpResponse&)> done) {
    std::unique_ptr<HttpRequest> request(new HttpRequest());
    auto state = std::make_shared<HttpRequest::State>();
    state->done = std::move(done);
    request->state = state;
    // The worker only transfers; everything else happens on the main thread.
    request->worker = std::thread([state, url] {
        HttpTransfer transfer({false, url, "", {}}, HttpClient::Settings());
        {
            std::lock_guard lock(state->mutex);
            // Checking the flag and publishing the transfer under one lock leaves Cancel no gap:
            // it either comes first and the worker quits here, or it finds `running` and stops it.
            if (state->cancelled) return;
            state->running = &transfer;
        }
        HttpResponse response = transfer.Run();
        {
            std::lock_guard lock(state->mutex);
            // Cleared under the lock before `transfer` is destroyed, so Cancel cannot call Stop on
            // a dead object.
            state->running = nullptr;
        }
        if (state->cancelled) return;
        engine::MainThread::Post([state, response = std::move(response)] {
            // Checked again because a Cancel may come between the post and this call.
            if (state->cancelled || state->finished) return;
            state->finished = true;
            // Moved out first: the callback may destroy the request, whose Cancel clears `done`,
            // and that must not destroy the function being run.
            auto callback = std::move(state->done);
            state->done = nullptr;
            if (callback) callback(response);
        });
    });
    return request;
}

HttpRequest::~HttpRequest() {
    // Cancelling first keeps the join short; otherwise it would wait for the transfer to end by
    // itself.
    Cancel();
    if (worker.joinable()) worker.join();
}

void HttpRequest::Cancel() {
    if (!state) return;
    {
        std::lock_guard lock(state->mutex);
        state->cancelled = true;
        if (state->running != nullptr) state->running->Stop();
    }
    state->done = nullptr;
}

bool HttpRequest::Finished() const { return !state || state->finished || state->cancelled; }

}  // namespace platform
