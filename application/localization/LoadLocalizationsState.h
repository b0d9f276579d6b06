#pragma once

#include "foundation/fsm/IState.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
struct HttpResponse;
class HttpRequest;
}  // namespace platform

namespace Tessary::Localization {

class LocalizationManager;

// The last start-up state: fetches the interface texts from the administration server, caches a
// good table in the data folder, and otherwise falls back to the cache, else to the built-in table;
// then registers the LocalizationManager and completes. Owns the download under way (destroying
// the state cancels it, and its completion never runs). Main thread only.
class LoadLocalizationsState : public Common::FSM::IState {
public:
    // The path of the texts on the administration server.
    static constexpr const char* LOCALIZATION_PATH = "/api/admin/localization";
    // The cache file in the data folder.
    static constexpr const char* localLocalizationFileName = "LocalizationCSV.csv";
    // A table of this size or more is refused: texts are small, anything bigger is not a table.
    static constexpr std::size_t MAX_TABLE_BYTES = 1024 * 1024;

    LoadLocalizationsState();
    ~LoadLocalizationsState() override;

    // The cache: the data folder combined with localLocalizationFileName.
    static std::filesystem::path LocalLocalizationPath();

    // The administration server, shared with the password reset (RestAddress): "host[:port]",
    // optionally led by "https://" or "http://" (http when no scheme is given, port 8000 when none
    // is). Process-wide; the program's --admin-server flag sets it.
    static void SetAdminServer(const std::string& hostAndPort);
    static std::string AdminServer();
    // The address of the texts on the administration server, or nothing (with `error` set) when
    // the setting is empty or is not a plain host and port.
    static std::optional<std::string> LocalizationUrl(std::string& error);

    // Whether `csv` may replace the texts: below MAX_TABLE_BYTES, a header with at least one known
    // language code, and at least one row with an id and a text in such a language. Otherwise
    // false with `reason` set.
    static bool IsUsableTable(std::string_view csv, std::string& reason);

    // Starts the download; a throw from it falls back to the cache or the built-in table first.
    void OnEnterState() override;
    void OnExitState() override {}

    // Asks the administration server for the texts; the reply completes the state on the main
    // thread. `version` is stored under "Localization Version" when a good table arrives.
    void LoadNewVersion(float version);
    // Registers the cached table when there is a usable one, else the built-in table, and completes.
    void LoadDefaultLocalization();

private:
    void OnReply(float version, const platform::HttpResponse& response);
    void Complete(std::shared_ptr<LocalizationManager> manager);

    std::unique_ptr<platform::HttpRequest> request;
};

}  // namespace Tessary::Localization
