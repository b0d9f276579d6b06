#pragma once

#include "engine/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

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

}  // namespace Tessary::Application

template <>
struct engine::EnumNames<Tessary::Application::ApplicationInstallerStates> {
    using E = Tessary::Application::ApplicationInstallerStates;
    static constexpr std::array<std::pair<E, std::string_view>, 8> values{{
        {E::None, "None"},
        {E::ApplicationManagerInstall, "ApplicationManagerInstall"},
        {E::AdsInstall, "AdsInstall"},
        {E::ConnectToServer, "ConnectToServer"},
        {E::Authorization, "Authorization"},
        {E::UpdateDatabase, "UpdateDatabase"},
        {E::CreateInputStrategy, "CreateInputStrategy"},
        {E::LoadLocalization, "LoadLocalization"},
    }};
};
