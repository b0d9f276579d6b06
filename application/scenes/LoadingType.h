#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Application {

// The loading overlay's modes (SceneLoadingView::LoadingType): the plain overlay, the game scene's
// with an exit button and waiting dots, and a simple one that looks like the plain one.
enum class LoadingType { Default = 0, GameScene = 1, Simple = 2 };

constexpr auto EnumNames(LoadingType) {
    using enum LoadingType;
    return Common::Serialization::Names<LoadingType>({{Default, "Default"}, {GameScene, "GameScene"}, {Simple, "Simple"}});
}

}  // namespace Tessary::Application
