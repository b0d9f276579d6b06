#include "platform/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "platform/device/Device.h"
#include "platform/files/Files.h"
#include "platform/net/TlsTrust.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <fstream>
#include <mutex>

namespace platform {

struct HttpRequest::State {
    std::atomic<bool> cancelled{false};
    bool finished = false;  // main thread
    std::function<void(const HttpResponse&)> done;
};

namespace {

struct Config {
    std::mutex mutex;
    HttpSettings settings;
};

Config& GetConfig() {
    static Config config;
    static const bool registered = [] {
        engine::ProcessState::AddResetHook("platform::HttpClient", [] { HttpClient::SetSettings(HttpSettings{}); });
        return true;
    }();
    (void)registered;
    return config;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Frees the handle and the header list on every way out.
struct Transfer {
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    ~Transfer() {
        curl_slist_free_all(headers);
        if (curl != nullptr) curl_easy_cleanup(curl);
    }
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

HttpResponse Failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

// The system's CA bundle followed by the extra CA, so the extra one adds to the trust instead of
// replacing it. Empty `bundle` means the system trust alone.
bool TrustBundle(CURL* curl, std::string& bundle, std::string& error) {
    auto extra = TlsTrust::ExtraCaFile();
    if (extra.empty()) return true;
    char* system = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &system) == CURLE_OK && system != nullptr) {
        try {
            bundle = Files::ReadAllText(system);
            bundle += "\n";
        } catch (const FileError&) {
            // No system bundle on this machine: the extra CA is all there is to trust.
        }
    }
    try {
        bundle += Files::ReadAllText(extra);
    } catch (const FileError& e) {
        error = engine::Format("cannot read the CA file: {0}", e.what());
        return false;
    }
    return true;
}

// Puts this program's trust into the context curl made for a connection.
CURLcode InstallTrust(CURL*, void* context, void*) {
    std::string error;
    X509_STORE* store = TlsTrust::NewStore(error);
    if (!store || !error.empty()) {
        if (store) X509_STORE_free(store);
        return CURLE_SSL_CACERT_BADFILE;
    }
    SSL_CTX_set_cert_store(static_cast<SSL_CTX*>(context), store);
    return CURLE_OK;
}

HttpResponse Perform(bool post, const std::string& url, const std::string& body, const HttpHeaders& headers,
                     const std::atomic<bool>* cancelled) {
    GlobalInit();
    auto settings = HttpClient::Settings();
    Transfer transfer;
    CURL* curl = transfer.curl;
    if (curl == nullptr) return Failure("cannot start an HTTP transfer");

    std::string bundle;
    std::string error;
    // The trust goes into each connection's context from a store made of certificates parsed
    // once; curl reading the CA files itself would parse them again for every transfer.
    bool sharedTrust = curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, InstallTrust) == CURLE_OK;
    if (sharedTrust) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
        auto extra = TlsTrust::ExtraCaFile();
        if (!extra.empty() && !std::ifstream(extra).good())
            return Failure(engine::Format("cannot read the CA file: {0}", extra));
    } else if (!TrustBundle(curl, bundle, error)) {
        return Failure(error);
    }

    char errorText[CURL_ERROR_SIZE] = {0};
    std::string received;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
    if (!bundle.empty()) {
        curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
    // Signals would reach the whole program; the threaded resolver needs none.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    std::string agent = "dominoes/" + Device::ApplicationVersion();
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    if (cancelled != nullptr) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancelled);
    }

    for (const auto& [name, value] : headers) {
        auto line = name + ": " + value;
        transfer.headers = curl_slist_append(transfer.headers, line.c_str());
    }
    if (post) {
        // Without this, bodies over 1 KiB wait for a "100 Continue" that many servers never send.
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, transfer.headers);

    CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) return Failure(errorText[0] != '\0' ? errorText : curl_easy_strerror(rc));
    HttpResponse response;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(received);
    return response;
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
    return Perform(true, url, body, headers, nullptr);
}

HttpResponse HttpClient::PostJson(const std::string& url, const std::string& json) {
    return Post(url, json, {{"Content-Type", "application/json"}});
}

HttpResponse HttpClient::Get(const std::string& url) { return Perform(false, url, "", {}, nullptr); }

std::unique_ptr<HttpRequest> HttpClient::GetAsync(const std::string& url, std::function<void(const HttpResponse&)> done) {
    std::unique_ptr<HttpRequest> request(new HttpRequest());
    auto state = std::make_shared<HttpRequest::State>();
    state->done = std::move(done);
    request->state = state;
    // The worker only transfers; everything else happens on the main thread.
    request->worker = std::thread([state, url] {
        HttpResponse response = Perform(false, url, "", {}, &state->cancelled);
        if (state->cancelled) return;
        engine::MainThread::Post([state, response = std::move(response)] {
            if (state->cancelled || state->finished) return;
            state->finished = true;
            auto callback = std::move(state->done);
            state->done = nullptr;
            if (callback) callback(response);
        });
    });
    return request;
}

HttpRequest::~HttpRequest() {
    Cancel();
    if (worker.joinable()) worker.join();
}

void HttpRequest::Cancel() {
    if (!state) return;
    state->cancelled = true;
    state->done = nullptr;
}

bool HttpRequest::Finished() const { return !state || state->finished || state->cancelled; }

}  // namespace platform
