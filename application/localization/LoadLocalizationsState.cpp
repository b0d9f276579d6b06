#include "application/localization/LoadLocalizationsState.h"

#include "application/localization/ApplicationConstants.h"
#include "foundation/database/records/LanguageCode.h"
#include "application/localization/LocalizationManager.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/csv/CsvReader.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/net/HttpClient.h"

#include <filesystem>
#include <mutex>

namespace Tessary::Localization {

namespace {

struct Settings {
    std::mutex mutex;
    std::string adminServer;
};

Settings& GetSettings() {
    static Settings settings;
    static std::once_flag hook;
    std::call_once(hook, [] {
        engine::ProcessState::AddResetHook("LoadLocalizationsState", [] { LoadLocalizationsState::SetAdminServer(""); });
    });
    return settings;
}

void WarnRequestFailed(const std::string& reason) {
    // A failed download is routine (offline, server down): the cache or the built-in texts serve.
    engine::Log::Warning("Error on localization request: " + reason);
}

bool IsPortNumber(std::string_view text) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    int port = std::stoi(std::string(text));
    return port >= 1 && port <= 65535;
}

// Splits "host", "host:port", "[v6]" or "[v6]:port" into host and port ("" when none). False for
// anything else, so that the setting can never change the path, the user or the query.
bool SplitHostAndPort(std::string_view text, std::string_view& host, std::string_view& port) {
    for (unsigned char c : text)
        if (c <= ' ' || c >= 0x7f || c == '/' || c == '?' || c == '#' || c == '@' || c == '\\' || c == '%') return false;
    std::string_view rest;
    if (!text.empty() && text.front() == '[') {
        auto close = text.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        host = text.substr(0, close + 1);
        rest = text.substr(close + 1);
    } else {
        auto colon = text.find(':');
        host = text.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
        if (host.empty() || host.find(']') != std::string_view::npos) return false;
    }
    if (rest.empty()) {
        port = {};
        return true;
    }
    if (rest.front() != ':' || !IsPortNumber(rest.substr(1))) return false;
    port = rest.substr(1);
    return true;
}

}  // namespace

LoadLocalizationsState::LoadLocalizationsState() = default;
LoadLocalizationsState::~LoadLocalizationsState() = default;

std::filesystem::path LoadLocalizationsState::LocalLocalizationPath() {
    return platform::DataFolder::Path() / localLocalizationFileName;
}

void LoadLocalizationsState::SetAdminServer(const std::string& hostAndPort) {
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    settings.adminServer = hostAndPort;
}

std::string LoadLocalizationsState::AdminServer() {
    auto& settings = GetSettings();
    std::lock_guard lock(settings.mutex);
    return settings.adminServer;
}

std::optional<std::string> LoadLocalizationsState::LocalizationUrl(std::string& error) {
    std::string setting = AdminServer();
    if (setting.empty()) {
        error = "no administration server is set";
        return std::nullopt;
    }
    std::string scheme = "https";
    std::string_view rest = setting;
    if (auto separator = rest.find("://"); separator != std::string_view::npos) {
        scheme = std::string(rest.substr(0, separator));
        rest.remove_prefix(separator + 3);
        if (scheme != "https" && scheme != "http") {
            error = "the administration server's scheme is neither https nor http: " + setting;
            return std::nullopt;
        }
    }
    std::string_view host;
    std::string_view port;
    if (!SplitHostAndPort(rest, host, port)) {
        error = "the administration server is not a host[:port]: " + setting;
        return std::nullopt;
    }
    std::string hostAndPort = std::string(host) + ":" + std::string(port.empty() ? DEFAULT_ADMIN_PORT : port);
    return scheme + "://" + hostAndPort + LOCALIZATION_PATH;
}

bool LoadLocalizationsState::IsUsableTable(std::string_view csv, std::string& reason) {
    if (csv.size() >= MAX_TABLE_BYTES) {
        reason = "the text table is too large (" + std::to_string(csv.size()) + " bytes)";
        return false;
    }
    auto grid = Common::Serialization::CsvReader::SplitCsvGrid(csv);
    std::vector<std::size_t> knownColumns;
    for (std::size_t column = 1; column + 1 < grid.Columns(); ++column)
        if (Common::Serialization::EnumFromName<LanguageCode>(grid.Text(column, 0))) knownColumns.push_back(column);
    if (knownColumns.empty()) {
        reason = "the text table names no known language";
        return false;
    }
    for (std::size_t row = 1; row + 1 < grid.Rows(); ++row) {
        if (grid.IsEmpty(0, row)) continue;
        for (auto column : knownColumns)
            if (!grid.IsEmpty(column, row)) return true;
    }
    reason = "the text table has no texts";
    return false;
}

void LoadLocalizationsState::OnEnterState() {
    try {
        LoadNewVersion(0);
    } catch (...) {
        LoadDefaultLocalization();
        throw;
    }
}

void LoadLocalizationsState::LoadNewVersion(float version) {
    std::string error;
    auto url = LocalizationUrl(error);
    if (!url) {
        WarnRequestFailed(error);
        LoadDefaultLocalization();
        return;
    }
    engine::Log::Info("LoadLocalizationsState: requesting the texts from " + *url);
    request = platform::HttpClient::GetAsync(*url, [this, version](const platform::HttpResponse& response) {
        OnReply(version, response);
    });
}

void LoadLocalizationsState::OnReply(float version, const platform::HttpResponse& response) {
    if (!response.error.empty()) {
        WarnRequestFailed(response.error);
        LoadDefaultLocalization();
        return;
    }
    if (response.status < 200 || response.status >= 300) {
        WarnRequestFailed("HTTP " + std::to_string(response.status));
        LoadDefaultLocalization();
        return;
    }
    std::string reason;
    if (!IsUsableTable(response.body, reason)) {
        WarnRequestFailed(reason);
        LoadDefaultLocalization();
        return;
    }
    try {
        platform::Files::WriteAllTextAtomic(LocalLocalizationPath(), response.body);
    } catch (const platform::FileError& e) {
        // The texts still serve this run; the next run falls back to the older cache.
        engine::Log::Warning(std::string("LoadLocalizationsState: could not cache the texts: ") + e.what());
    }
    auto manager = std::make_shared<LocalizationManager>(response.body);
    Common::Serialization::SaverAndLoader::Save(ApplicationConstants::LocalizationVersion, version);
    Complete(std::move(manager));
}

void LoadLocalizationsState::LoadDefaultLocalization() {
    auto path = LocalLocalizationPath();
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored)) {
        try {
            std::string cached = platform::Files::ReadAllText(path);
            std::string reason;
            if (IsUsableTable(cached, reason)) {
                engine::Log::Info("LoadLocalizationsState: using the cached texts");
                Complete(std::make_shared<LocalizationManager>(cached));
                return;
            }
            engine::Log::Warning("LoadLocalizationsState: the cached texts are not usable: " + reason);
        } catch (const platform::FileError& e) {
            engine::Log::Warning(std::string("LoadLocalizationsState: could not read the cached texts: ") + e.what());
        }
    }
    engine::Log::Info("LoadLocalizationsState: using the built-in texts");
    Complete(std::make_shared<LocalizationManager>());
}

void LoadLocalizationsState::Complete(std::shared_ptr<LocalizationManager> manager) {
    Container::ContainerManager::Add<LocalizationManager>(std::move(manager));
    StateComplete.Raise();
}

}  // namespace Tessary::Localization
