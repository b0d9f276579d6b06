#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Application {

// The states of the start-up sequence (values fixed). Authorization has no rule and no
// executor: sign-in runs between ApplicationManagerInstall and ConnectToServer.
enum class ApplicationInstallerStates {
    None = 0,
    ApplicationManagerInstall = 1,
    AdsInstall = 2,
    ConnectToServer = 3,
    Authorization = 4,
    UpdateDatabase = 5,
    CreateInputStrategy = 6,
    LoadLocalization = 7,
};

constexpr auto EnumNames(ApplicationInstallerStates) {
    using enum ApplicationInstallerStates;
    return Common::Serialization::Names<ApplicationInstallerStates>({
        {None, "None"},
        {ApplicationManagerInstall, "ApplicationManagerInstall"},
        {AdsInstall, "AdsInstall"},
        {ConnectToServer, "ConnectToServer"},
        {Authorization, "Authorization"},
        {UpdateDatabase, "UpdateDatabase"},
        {CreateInputStrategy, "CreateInputStrategy"},
        {LoadLocalization, "LoadLocalization"},
    });
}

}  // namespace Tessary::Application
