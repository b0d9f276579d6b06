// The game scene's effects: its system is there for the handlers and views while the scene
// lives, plays into the scene, and leaves the container with it.
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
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

// The result flourishes are played without a place: on the table they burst from the middle of
// the screen at every window shape, not from a corner.
TEST_F(GameSceneEffects, TheResultBurstsPlayFromTheMiddleOfTheScreen) {
    Scenes().LoadScene("Game");
    Runner().RunFrames(2);
    ASSERT_TRUE(ContainerManager::Contains<EffectsSystem>());
    auto effects = ContainerManager::Get<EffectsSystem>();
    for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768)}) {
        engine::Screen::SetSize(size.x, size.y);
        Runner().Step();
        glm::vec2 middle = engine::Screen::CanvasSize() * 0.5f;
        for (const char* id : {"won", "lose", "round_over"}) {
            SCOPED_TRACE(std::to_string(size.x) + " " + id);
            effects->Play(id);
            engine::GameObject* playing = nullptr;
            for (auto* root : Scenes().ActiveScene()->Roots())
                if (root->Name() == std::string("Effect ") + id && root->ActiveSelf()) playing = root;
            ASSERT_TRUE(playing);
            auto* burst = playing->GetComponentInChildren<engine::ParticleSystem>();
            ASSERT_TRUE(burst);
            glm::vec2 at = burst->Transform().Position();
            EXPECT_NEAR(at.x, middle.x, 0.01f);
            EXPECT_NEAR(at.y, middle.y, 0.01f);
        }
        Runner().RunSeconds(2.0);
    }
    engine::Screen::SetSize(1920, 1080);
}

}  // namespace
