/*
 * Chooses the table the interface texts come from and publishes a LocalizationManager built on it.
 * LoadNewVersion sends the request and OnReply judges the answer; a missing address, a transport
 * error, a status outside 2xx or an unusable table leads to LoadDefaultLocalization. The same
 * IsUsableTable check guards both the download and the cache file, so a damaged cache cannot
 * displace the built-in table. Both routes end in Complete, which registers the manager and then
 * raises StateComplete.
 */
#include "application/localization/LoadLocalizationsState.h"

#include "application/localization/ApplicationConstants.h"
#include "application/localization/LocalizationManager.h"
#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/csv/CsvReader.h"
#include "foundation/database/records/LanguageCode.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"
#include "platform/net/HttpClient.h"
#include "server/commands/RestAddress.h"

#include <filesystem>

namespace Tessary::Localization {

namespace {

void WarnRequestFailed(const std::string& reason) {
    // A failed download is routine (offline, server down): the cache or the built-in texts serve.
    engine::Log::Warning("Error on localization request: " + reason);
}

// Whether `file` already holds `text`. A returning player mostly gets the texts cached last run,
// and writing them again would cost two syncs of the disk for nothing.
bool SameAsCached(const std::filesystem::path& file, std::string_view text) {
    std::error_code ignored;
    // On failure, as for a missing file, file_size returns the largest uintmax_t value, which
    // differs from the size of the text. The cheap size test also spares reading a file that
    // cannot match.
    if (std::filesystem::file_size(file, ignored) != text.size()) return false;
    try {
        return platform::Files::ReadAllText(file) == text;
    } catch (const platform::FileError&) {
        // An unreadable cache counts as different, so OnReply goes on to write it.
        return false;
    }
}

}  // namespace

// Defined here because the header only forward-declares HttpRequest, and destroying the unique_ptr
// that holds it needs the complete type.
LoadLocalizationsState::LoadLocalizationsState() = default;
LoadLocalizationsState::~LoadLocalizationsState() = default;

std::filesystem::path LoadLocalizationsState::LocalLocalizationPath() {
    return platform::DataFolder::Path() / localLocalizationFileName;
}

void LoadLocalizationsState::SetAdminServer(const std::string& hostAndPort) {
    Tessary::Server::Commands::RestAddress::SetAdminServer(hostAndPort);
}

std::string LoadLocalizationsState::AdminServer() { return Tessary::Server::Commands::RestAddress::AdminServer(); }

std::optional<std::string> LoadLocalizationsState::LocalizationUrl(std::string& error) {
    return Tessary::Server::Commands::RestAddress::AdminServerUrl(LOCALIZATION_PATH, error);
}

bool LoadLocalizationsState::IsUsableTable(std::string_view csv, std::string& reason) {
    // Tested before the grid is built, so an oversized table costs no parsing. A table of exactly
    // MAX_TABLE_BYTES is refused too.
    if (csv.size() >= MAX_TABLE_BYTES) {
        reason = "the text table is too large (" + std::to_string(csv.size()) + " bytes)";
        return false;
    }
    auto grid = Common::Serialization::CsvReader::SplitCsvGrid(csv);
    std::vector<std::size_t> knownColumns;
    // Column 0 holds the ids and the grid's last column is spare: of 4 columns, 1 and 2 are
    // examined. A column with an unknown code is passed over and does not spoil the table.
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

// Covers only what is thrown while the request is being started; failures of the download itself
// arrive later in OnReply. The fallback completes the state before the exception goes on to the
// caller.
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
    // The callback holds a bare this, so the request must be a member: it is destroyed with the
    // state and the reply then never runs. Starting another load replaces, and so destroys, the
    // earlier request.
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
        if (!SameAsCached(LocalLocalizationPath(), response.body))
            platform::Files::WriteAllTextAtomic(LocalLocalizationPath(), response.body);
    } catch (const platform::FileError& e) {
        // The texts still serve this run; the next run falls back to the older cache.
        engine::Log::Warning(std::string("LoadLocalizationsState: could not cache the texts: ") + e.what());
    }
    // Built from the reply and not from the file, so a failed cache write does not matter here.
    // The constructor also applies the stored language, before anything can reach the manager.
    auto manager = std::make_shared<LocalizationManager>(response.body);
    // Reached only for a usable download; the fallback route leaves the stored version as it was.
    Common::Serialization::SaverAndLoader::Save(ApplicationConstants::LocalizationVersion, version);
    Complete(std::move(manager));
}

// Tries the cache, then the built-in table, and completes either way. An unreadable or unusable
// cache is only logged. The built-in table is not put through IsUsableTable, since nothing is left
// to fall back to.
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

// Registers first, so that whoever reacts to StateComplete already finds the manager in the
// container.
void LoadLocalizationsState::Complete(std::shared_ptr<LocalizationManager> manager) {
    LocalizationManager::Register(std::move(manager));
    StateComplete.Raise();
}

}  // namespace Tessary::Localization
