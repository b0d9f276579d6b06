// Particle bursts and trails in game time, drawn by the canvas renderer.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/EngineFixture.h"

#include <cmath>

namespace {

using testsupport::EngineFixture;

// Keeps the vertices drawn in the last frame.
class RecordingTarget final : public engine::RenderTarget {
public:
    // Screen height that GravityBendsThePath relies on when it turns pixel rows into heights with
    // 1080 - y.
    glm::ivec2 PixelSize() const override { return {1920, 1080}; }
    // Emptying here, not in EndFrame, leaves the vertices readable after Render returns.
    void BeginFrame(const engine::Color&) override { vertices.clear(); }
    void SetClip(const std::optional<engine::PixelRect>&) override {}
    // Appends, because one frame may arrive in several calls. The vertices are copied out of the
    // span; sprite and indices are ignored, so tests see corners and not triangles.
    void DrawTriangles(const engine::SpriteHandle&, std::span<const engine::Vertex> v, std::span<const int>) override {
        vertices.insert(vertices.end(), v.begin(), v.end());
    }
    void EndFrame() override {}
    std::vector<engine::Vertex> vertices;
};

class ParticlesTest : public EngineFixture {
protected:
    // Builds a system at the centre of the screen but does not start it: tests set seed, gravity
    // and the like on the result, then call Play. With the defaults a play lasts 1 s and each
    // particle 2 s, so particles outlive the play.
    engine::ParticleSystem* System(std::vector<engine::ParticleBurst> bursts, double duration = 1.0, double lifetime = 2.0) {
        auto* object = engine::GameObject::Create("Burst");
        object->Transform().anchoredPosition = {0, 0};
        auto* system = object->AddComponent<engine::ParticleSystem>();
        system->bursts = std::move(bursts);
        system->duration = duration;
        system->startLifetime = lifetime;
        return system;
    }
    // Renders without stepping the engine, so drawing does not advance time. The result is a copy,
    // which a later Draw leaves alone; tests compare two such copies.
    std::vector<engine::Vertex> Draw() {
        engine::CanvasRenderer renderer;
        renderer.Render(Scenes(), target);
        return target.vertices;
    }
    RecordingTarget target;
};

// Timeline: ten particles are born at 0 s and die at 2 s, five are born at 0.5 s and die at 2.5 s.
// The checks fall on either side of these moments.
TEST_F(ParticlesTest, BurstsComeAtTheirTimesInGameTimeAndParticlesDieAfterTheirLife) {
    auto* system = System({{0.0, 10}, {0.5, 5}});
    system->Play();
    Runner().Step();
    EXPECT_EQ(system->ParticleCount(), 10);
    // Stops just short of the second burst at 0.5 s; the next 0.1 s crosses it.
    Runner().RunSeconds(0.45);
    EXPECT_EQ(system->ParticleCount(), 10);
    Runner().RunSeconds(0.1);
    EXPECT_EQ(system->ParticleCount(), 15);

    engine::Time::SetTimeScale(0.0);  // paused game time: nothing moves, nothing dies
    auto frozen = Draw();
    // Five seconds is more than the 2 s life, so any leak of real time into the system would empty
    // it.
    Runner().RunSeconds(5.0);
    auto stillFrozen = Draw();
    ASSERT_EQ(frozen.size(), stillFrozen.size());
    for (std::size_t i = 0; i < frozen.size(); ++i) EXPECT_EQ(frozen[i].position, stillFrozen[i].position);

    engine::Time::SetTimeScale(1.0);
    Runner().RunSeconds(0.5);  // 1.05 s in: the play is over, its particles live on
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsAlive());
    EXPECT_EQ(system->ParticleCount(), 15);
    Runner().RunSeconds(1.0);  // the first ten are 2 s old
    EXPECT_EQ(system->ParticleCount(), 5);
    // Passes 2.5 s, when the second burst is 2 s old. With the play over and no particle left,
    // IsAlive turns false.
    Runner().RunSeconds(0.5);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

// The 0.2 s life is shorter than the 0.5 s loop, so the count falls to zero before the next burst
// and each burst shows as a rise.
TEST_F(ParticlesTest, ALoopingPlayBurstsAgainEachDuration) {
    auto* system = System({{0.0, 4}}, 0.5, 0.2);
    system->looping = true;
    system->Play();
    int births = 0, last = 0;
    for (int frame = 0; frame < 90; ++frame) {  // 1.5 s: bursts at 0, 0.5 and 1.0
        Runner().Step();
        // Only rises are added up: three bursts of 4 give 12. Births and deaths in the same frame
        // would cancel out here, which the short life rules out.
        if (system->ParticleCount() > last) births += system->ParticleCount() - last;
        last = system->ParticleCount();
    }
    EXPECT_EQ(births, 12);
    EXPECT_TRUE(system->IsPlaying());
    system->Stop();
    // Longer than the 0.2 s life, so particles living at the moment of Stop have run out by the
    // check.
    Runner().RunSeconds(0.5);
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticlesTest, TheSeedFixesEveryParticle) {
    // The seed is set before Play, so it is in place when the burst at time 0 draws its random
    // values.
    auto make = [&](std::uint32_t seed) {
        auto* s = System({{0.0, 20}});
        s->seed = seed;
        s->Play();
        return s;
    };
    auto* a = make(7);
    Runner().RunSeconds(0.3);
    auto first = Draw();
    // Removes the first system before the next one is drawn; otherwise Draw would return the
    // vertices of both and the sizes would differ.
    engine::GameObject::DestroyImmediate(&a->GetGameObject());
    auto* b = make(7);
    Runner().RunSeconds(0.3);
    auto again = Draw();
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].position, again[i].position);
    engine::GameObject::DestroyImmediate(&b->GetGameObject());
    make(8);
    Runner().RunSeconds(0.3);
    EXPECT_NE(Draw()[0].position, first[0].position);

}

TEST_F(ParticlesTest, GravityBendsThePath) {
    // Straight up at 600 units a second against 1000 down: highest at 0.6 s, 180 units up.
    engine::ParticleSystem* up = System({{0.0, 1}});
    up->GetGameObject().Transform().anchoredPosition = {0, -400};
    // Equal ends turn the random speed range into one value, and the zero spread below keeps the
    // direction straight up, so the height can be worked out exactly: 600 * 600 / (2 * 1000) =
    // 180.
    up->startSpeed = {600, 600};
    up->startSize = {10, 10};
    up->spread = 0;
    up->gravity = {0, -1000};
    up->Play();
    float highest = -1e9f;
    // 72 frames are 1.2 s, enough to rise for 0.6 s and fall back, yet within the 2 s life, so one
    // quad is drawn in every frame.
    for (int frame = 0; frame < 72; ++frame) {
        Runner().Step();
        auto v = Draw();
        ASSERT_EQ(v.size(), 4u);
        float centre = 0;
        // The mean of the four corners is the quad's centre, whatever its size or rotation.
        for (const auto& corner : v) centre += corner.position.y / 4;
        highest = std::max(highest, 1080.0f - centre);
    }
    // Screen pixels are canvas units at 1920 x 1080; the pivot is 140 units above the bottom.
    EXPECT_NEAR(highest - 140.0f, 180.0f, 6.0f);
}

TEST_F(ParticlesTest, ColourFollowsTheKeysOverEachLife) {
    // A life of 1 s makes seconds and fractions of life the same number: after 0.75 s the
    // particles stand at key position 0.75.
    auto* system = System({{0.0, 3}}, 0.1, 1.0);
    system->colorOverLifetime = {{0.0f, engine::Color(1, 1, 1, 1)}, {0.5f, engine::Color(1, 0, 0, 1)},
                                 {1.0f, engine::Color(1, 0, 0, 0)}};
    EXPECT_EQ(system->ColorAt(0.0f), engine::Color(1, 1, 1, 1));
    // Halfway between the keys at 0 and 0.5, so green and blue are halfway from 1 to 0. Past the
    // last key, as at 2.0 below, the last colour holds.
    EXPECT_EQ(system->ColorAt(0.25f), engine::Color(1, 0.5f, 0.5f, 1));
    EXPECT_EQ(system->ColorAt(0.75f), engine::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(system->ColorAt(2.0f), engine::Color(1, 0, 0, 0));
    system->Play();
    Runner().RunSeconds(0.75);
    auto v = Draw();
    ASSERT_FALSE(v.empty());
    // Alpha falls from 255 to 0 over half a second, about 8.5 a frame at 60 frames a second, so a
    // tolerance of 3 catches a play that is one frame off.
    EXPECT_NEAR(v[0].color.a, 255 * 0.5, 3);
    EXPECT_EQ(v[0].color.g, 0);
}

TEST_F(ParticlesTest, TheSamePlayAtAnyFrameRateAndACapOnLivingParticles) {
    auto* fine = System({{0.0, 5}, {0.25, 5}});
    fine->seed = 3;
    fine->Play();
    // Simulate is called directly, without the runner: thirty small steps here against one step of
    // 0.5 s below, which has to pass both bursts in a single call.
    for (int i = 0; i < 30; ++i) fine->Simulate(1.0 / 60);
    auto* coarse = System({{0.0, 5}, {0.25, 5}});
    coarse->seed = 3;
    coarse->Play();
    coarse->Simulate(0.5);
    EXPECT_EQ(fine->ParticleCount(), 10);
    EXPECT_EQ(coarse->ParticleCount(), 10);

    auto* capped = System({{0.0, 50}, {0.1, 50}});
    capped->maxParticles = 60;
    capped->Play();
    // The first burst fills 50 of the 60 places and none die within 0.2 s, so 10 of the second
    // burst fit.
    capped->Simulate(0.2);
    EXPECT_EQ(capped->ParticleCount(), 60);
}

TEST_F(ParticlesTest, DrawnAsOneQuadEachNeverHitAndClearedWhenPutAway) {
    auto* system = System({{0.0, 25}});
    system->playOnStart = true;
    Runner().Step();
    EXPECT_EQ(system->ParticleCount(), 25);
    engine::NullRenderTarget null;
    engine::CanvasRenderer renderer;
    renderer.Render(Scenes(), null);
    // Two triangles for each of the 25 quads.
    EXPECT_EQ(null.triangles, 50);
    auto* events = Engine().GetSystem<engine::EventSystem>();
    EXPECT_EQ(events->Raycast(system->Transform().Position()), nullptr);

    // Putting the object away clears the particles and ends the play, and playOnStart does not
    // start it again on the way back.
    system->GetGameObject().SetActive(false);
    system->GetGameObject().SetActive(true);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticlesTest, ATrailKeepsThePathForItsTimeAndClearForgetsIt) {
    auto* object = engine::GameObject::Create("Comet");
    auto* trail = object->AddComponent<engine::TrailRenderer>();
    trail->time = 0.5;
    trail->minVertexDistance = 5;
    Runner().Step();
    EXPECT_EQ(trail->PositionCount(), 1);
    Runner().Step();
    EXPECT_EQ(trail->PositionCount(), 1);  // not moved
    // Each move of 20 exceeds minVertexDistance, so every frame adds a point: 1 + 10 = 11. Ten
    // frames take about 0.17 s, so none has reached the 0.5 s age limit.
    for (int i = 0; i < 10; ++i) {
        object->Transform().anchoredPosition.x += 20;
        Runner().Step();
    }
    EXPECT_EQ(trail->PositionCount(), 11);
    // Points run from oldest to newest; the last one is at the object.
    EXPECT_EQ(trail->GetPosition(10), object->Transform().Position());
    engine::NullRenderTarget null;
    engine::CanvasRenderer renderer;
    renderer.Render(Scenes(), null);
    // Eleven points make ten segments of two triangles each.
    EXPECT_EQ(null.triangles, 2 * 10);
    Runner().RunSeconds(0.6);  // standing still: the old points age out
    EXPECT_EQ(trail->PositionCount(), 1);

    object->SetActive(false);
    object->Transform().anchoredPosition = {-500, 0};
    object->SetActive(true);
    EXPECT_EQ(trail->PositionCount(), 1);  // the path survives being put away
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
    renderer.Render(Scenes(), null);
    EXPECT_EQ(null.triangles, 0);
}

}  // namespace
