#pragma once

#include "engine/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace Tessary::Application {

// The loading overlay's modes (SceneLoadingView::LoadingType): the plain overlay, the game scene's
// with an exit button and waiting dots, and a simple one that looks like the plain one.
enum class LoadingType { Default = 0, GameScene = 1, Simple = 2 };

}  // namespace Tessary::Application

template <>
struct engine::EnumNames<Tessary::Application::LoadingType> {
    using T = Tessary::Application::LoadingType;
    static constexpr std::array<std::pair<T, std::string_view>, 3> values{
        {{T::Default, "Default"}, {T::GameScene, "GameScene"}, {T::Simple, "Simple"}}};
};
