// The game scene's effects: its system is there for the handlers and views while the scene
// lives, plays into the scene, and leaves the container with it.
#include "engine/core/Scene.h"
#include "foundation/effects/EffectsSystem.h"
#include "tests/scenes/MainMenuFixture.h"

namespace {

using Common::Effects::EffectsSystem;
using Container::ContainerManager;

class GameSceneEffects : public testsupport::MainMenuFixture {};

TEST_F(GameSceneEffects, TheTableHasItsEffectsWhileItIsLoadedAndNotAfter) {
    Scenes().LoadScene("Game");
    Runner().RunFrames(2);
    ASSERT_EQ(Scenes().ActiveSceneName(), "Game");
    ASSERT_TRUE(ContainerManager::Contains<EffectsSystem>());
    auto effects = ContainerManager::Get<EffectsSystem>();
    EXPECT_EQ(effects->GetGameObject().GetScene(), Scenes().ActiveScene());
    for (const char* id : {"tile_put_2", "pass", "won"}) {
        effects->Play(id);
        auto* instance = engine::GameObject::Find(std::string("Effect ") + id);
        ASSERT_TRUE(instance) << id;
        EXPECT_EQ(instance->GetScene(), Scenes().ActiveScene());
    }
    Runner().RunSeconds(3.0);
    EXPECT_EQ(effects->PoolOf("won")->Size(), 1);

    Scenes().LoadScene("Game");  // a reload, as an error line in the game would ask for
    Runner().RunFrames(2);
    ASSERT_TRUE(ContainerManager::Contains<EffectsSystem>());
    EXPECT_NE(ContainerManager::Get<EffectsSystem>().get(), effects.get());
    Scenes().LoadScene("MainMenu");
    Runner().RunFrames(2);
    EXPECT_FALSE(ContainerManager::Contains<EffectsSystem>());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Sound") + log.Count(engine::LogLevel::Warning, "ffect"), 0);
}

}  // namespace
