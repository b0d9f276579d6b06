#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Application {

// The four scenes; a scene is registered under the name of its value (which is also its build
// index).
enum class ApplicationScenes { DebugServer = 0, ApplicationInstaller = 1, MainMenu = 2, Game = 3 };

constexpr auto EnumNames(ApplicationScenes) {
    using enum ApplicationScenes;
    return Common::Serialization::Names<ApplicationScenes>(
        {{DebugServer, "DebugServer"}, {ApplicationInstaller, "ApplicationInstaller"}, {MainMenu, "MainMenu"}, {Game, "Game"}});
}

}  // namespace Tessary::Application
