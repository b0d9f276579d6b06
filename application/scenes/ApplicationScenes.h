#pragma once

#include "engine/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Tessary::Application {

// The four scenes; a scene is registered under the name of its value (which is also its build
// index).
enum class ApplicationScenes { DebugServer = 0, ApplicationInstaller = 1, MainMenu = 2, Game = 3 };

}  // namespace Tessary::Application

template <>
struct engine::EnumNames<Tessary::Application::ApplicationScenes> {
    using S = Tessary::Application::ApplicationScenes;
    static constexpr std::array<std::pair<S, std::string_view>, 4> values{{{S::DebugServer, "DebugServer"},
                                                                           {S::ApplicationInstaller, "ApplicationInstaller"},
                                                                           {S::MainMenu, "MainMenu"},
                                                                           {S::Game, "Game"}}};
};
