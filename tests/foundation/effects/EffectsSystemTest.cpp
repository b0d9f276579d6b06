// Effects played by id from pools: composites complete after their longest child and go back;
// sounds follow the sound setting; the system's list and registration.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/effects/CompositeEffect.h"
#include "foundation/effects/EffectsSystem.h"
#include "foundation/effects/GlidekitEffect.h"
#include "foundation/effects/NodeEffect.h"
#include "foundation/effects/ParticleSystemEffect.h"
#include "foundation/effects/SoundEffect.h"
#include "foundation/effects/SoundSettings.h"
#include "foundation/effects/TrailCleaner.h"
#include "foundation/pool/ExpandablePoolItems.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Common::Effects;
using Container::ContainerManager;

// A child effect that counts what it is asked to do.
class Probe : public Effect {
public:
    // Chosen by the prefab builder; a composite waits for the largest value among its children, so
    // this is how a test sets the length of a play.
    float duration = 0;
    int plays = 0;
    // Never reset, so the count runs over all the plays of a pooled instance.
    int stops = 0;
    using Effect::Play;
    float Duration() const override { return duration; }
    void Play() override { ++plays; }
    void Stop() override { ++stops; }
};

// Each test hands MakeSystem a list of entries (id, starting pool size, prefab), plays them by id
// and moves simulated time on through Runner(). Instances are found in the scene by the name of
// their prefab, not by the effect id, so two entries built from the same prefab cannot be told
// apart by name.
class EffectsSystemTest : public testsupport::EngineFixture {
protected:
    // A composite with a 0.4 s sound at volume 0.6 and a particle burst lasting 1.0 + 0.2 s.
    static engine::Prefab SoundAndBurst() {
        // The builder runs once per instance, so each pooled copy gets its own sound, particles
        // and child list.
        return {"Flourish", [](engine::GameObject& root) {
                    auto* composite = root.AddComponent<CompositeEffect>();
                    auto* sound = engine::GameObject::Create("Sound", &root);
                    auto* source = sound->AddComponent<engine::AudioSource>();
                    // 6400 mono samples at 16000 a second last 0.4 s, shorter than the burst, so
                    // the burst decides when the composite ends.
                    source->SetClip(engine::AudioClip::FromSamples("beep", std::vector<float>(6400, 0.1f), 1, 16000));
                    source->SetVolume(0.6f);
                    auto* soundEffect = sound->AddComponent<SoundEffect>();
                    soundEffect->audioSource = source;
                    auto* burst = engine::GameObject::Create("Burst", &root);
                    auto* particles = burst->AddComponent<engine::ParticleSystem>();
                    // All five particles are born at 0.0 and live 0.2 s, yet the effect's length
                    // is counted as the emission time plus one lifetime, 1.2 s in all.
                    particles->duration = 1.0;
                    particles->startLifetime = 0.2;
                    particles->bursts = {{0.0, 5}};
                    auto* particleEffect = burst->AddComponent<ParticleSystemEffect>();
                    particleEffect->effect = particles;
                    // The composite plays what this list names; being a child object is not what
                    // the tests rely on, as some prefabs below keep their effects on the root
                    // itself.
                    composite->effects = {soundEffect, particleEffect};
                }};
    }
    static engine::Prefab WithProbes(std::vector<float> durations) {
        // The durations are captured by value because the builder runs later, when the pool makes
        // its instances, and the function's argument is gone by then.
        return {"Probes", [durations](engine::GameObject& root) {
                    auto* composite = root.AddComponent<CompositeEffect>();
                    for (float d : durations) {
                        auto* probe = engine::GameObject::Create("Probe", &root)->AddComponent<Probe>();
                        probe->duration = d;
                        composite->effects.emplace_back(probe);
                    }
                }};
    }
    EffectsSystem* MakeSystem(std::vector<EffectData> entries) {
        auto* object = engine::GameObject::Create("Effects");
        // The object is switched off while the system is added and filled. Switching it on is what
        // starts the system, and by then the list is complete; on an active object it would start
        // with no entries.
        object->SetActive(false);
        auto* system = object->AddComponent<EffectsSystem>();
        system->effects = std::move(entries);
        object->SetActive(true);
        return system;
    }
    static int InitItem(EffectsSystem& system, const std::string& id) {
        // The id must have a pool, since the result is dereferenced at once, and the cast to a
        // reference throws std::bad_cast if the pool is of another kind. The number read is the
        // pool's item count, which grows when the pool has to expand.
        return dynamic_cast<Common::Pool::ExpandablePoolItems<Effect>&>(*system.PoolOf(id)).InitItem();
    }
    // Instances of an entry active now.
    int Active(const std::string& name) {
        int n = 0;
        // Playing instances are roots of the active scene. Those waiting in a pool are switched
        // off, so ActiveSelf separates the two.
        for (auto* root : Scenes().ActiveScene()->Roots())
            if (root->Name() == name && root->ActiveSelf()) ++n;
        return n;
    }
};

TEST_F(EffectsSystemTest, TwoQuickPlaysOfOneIdRunTwoInstances) {
    // The pool starts with one item, so the second play finds it empty and has to expand it.
    auto* system = MakeSystem({{"pass", 1, WithProbes({0.5f})}});
    EXPECT_EQ(ContainerManager::Get<EffectsSystem>().get(), system);
    system->Play("pass");
    system->Play("pass");
    EXPECT_EQ(Active("Probes"), 2);
    // Grown from 1 to 2 by the second play, while Size counts only the items lying in the pool and
    // is 0 until they come back.
    EXPECT_EQ(InitItem(*system, "pass"), 2);
    EXPECT_EQ(system->PoolOf("pass")->Size(), 0);
    // 0.6 s is past the 0.5 s of both plays, so both instances return, the added one included.
    Runner().RunSeconds(0.6);
    EXPECT_EQ(Active("Probes"), 0);
    EXPECT_EQ(system->PoolOf("pass")->Size(), 2);
}

TEST_F(EffectsSystemTest, ACompositeCompletesWhenItsLongestChildIsOverThenGoesBack) {
    auto* system = MakeSystem({{"flourish", 1, SoundAndBurst()}});
    // A negative time means that the callback has not run yet.
    double completedAt = -1;
    system->PlayAtPosition("flourish", {500, 300, 0}, [&] { completedAt = engine::Time::Now(); });
    auto* instance = engine::GameObject::Find("Flourish");
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->Transform().Position(), glm::vec2(500, 300));
    EXPECT_FLOAT_EQ(instance->GetComponent<CompositeEffect>()->Duration(), 1.2f);
    // Stops just short of the 1.2 s end; the next 0.05 s reaches 1.23 s and crosses it.
    Runner().RunSeconds(1.18);
    EXPECT_LT(completedAt, 0);
    Runner().RunSeconds(0.05);
    // The end is noticed on a frame, so it may be off by up to one frame of a sixtieth of a
    // second. The comparison is with the absolute clock, which works because the play starts at
    // time zero.
    EXPECT_NEAR(completedAt, 1.2, 1.0 / 60 + 1e-9);
    EXPECT_FALSE(instance->ActiveSelf());
    EXPECT_EQ(system->PoolOf("flourish")->Size(), 1);
}

TEST_F(EffectsSystemTest, PlayingAgainRestartsTheWaitAndStopKeepsItOutOfThePool) {
    auto* system = MakeSystem({{"probes", 1, WithProbes({0.3f, 1.0f})}});
    int completions = 0;
    system->PlayAtPosition("probes", {0, 0, 0}, [&] { ++completions; });
    auto* composite = engine::GameObject::Find("Probes")->GetComponent<CompositeEffect>();
    // The first play would end at 1.0 s. Replaying at 0.5 s moves the end to 1.5 s, so at 1.4 s
    // nothing has completed, and at 1.6 s there has been exactly one completion, not one for each
    // play.
    Runner().RunSeconds(0.5);
    composite->Play();  // again: a full second from now
    Runner().RunSeconds(0.9);
    EXPECT_EQ(completions, 0);
    Runner().RunSeconds(0.2);
    EXPECT_EQ(completions, 1);  // the first play's callback, at the new end
    EXPECT_EQ(system->PoolOf("probes")->Size(), 1);

    system->PlayAtPosition("probes", {0, 0, 0}, [&] { ++completions; });
    // This is the instance of the first play again, taken back out of the pool.
    auto probes = composite->GetGameObject().GetComponentsInChildren<Probe>();
    // Stopping passes to the children and cancels the wait, so the instance neither completes nor
    // returns by itself. One stop per probe also shows that the earlier replay and completion did
    // not stop the children.
    composite->Stop();
    for (auto* p : probes) EXPECT_EQ(p->stops, 1);
    Runner().RunSeconds(2.0);
    EXPECT_TRUE(composite->GetGameObject().ActiveSelf());
    EXPECT_EQ(system->PoolOf("probes")->Size(), 0);
}

// A play without a place happens where the system stands; a place given stays a world place.
TEST_F(EffectsSystemTest, APlayWithoutAPlaceHappensAtTheSystemsOwnPosition) {
    // Two items, so that the second play has an instance of its own while the first is still
    // active.
    auto* system = MakeSystem({{"pass", 2, WithProbes({0.5f})}});
    system->Transform().SetPosition({200, 100});
    system->Play("pass");
    auto* first = engine::GameObject::Find("Probes");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Transform().Position(), glm::vec2(200, 100));
    system->PlayAtPosition("pass", {500, 300, 0}, nullptr);
    int atPlace = 0;
    // Both instances have the same name, so Find could return either one and the roots are
    // searched by position instead. Had the place been taken relative to the system, the second
    // would stand at (700, 400).
    for (auto* root : Scenes().ActiveScene()->Roots())
        if (root->Name() == "Probes" && root->ActiveSelf() && root->Transform().Position() == glm::vec2(500, 300))
            ++atPlace;
    EXPECT_EQ(atPlace, 1);
}

TEST_F(EffectsSystemTest, UnknownAndEmptyIdsDoNothingAndNeverCallBack) {
    auto* system = MakeSystem({{"pass", 1, WithProbes({0.1f})}});
    int calls = 0;
    system->PlayAtPosition("nothing", {0, 0, 0}, [&] { ++calls; });
    system->PlayAtPosition("", {0, 0, 0}, [&] { ++calls; });
    system->Play("nothing");
    // Far longer than the 0.1 s of the one real entry, so a play started by mistake would have had
    // time to call back.
    Runner().RunSeconds(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Active("Probes"), 0);
    // An unknown id is not reported at all, neither as a warning nor as an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Errors(), 0);
}

TEST_F(EffectsSystemTest, ADuplicateOrEmptyIdIsAWarningAndTheFirstEntryStays) {
    // The same id comes with another size and another prefab, so the checks below can tell which
    // of the two entries was kept.
    auto* system = MakeSystem({{"pass", 1, WithProbes({0.1f})}, {"", 2, WithProbes({0.1f})},
                               {"pass", 3, SoundAndBurst()}});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'pass' is listed twice"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no id"), 1);
    EXPECT_EQ(log.Errors(), 0);
    // One item, from the first entry; the rejected one asked for three.
    EXPECT_EQ(InitItem(*system, "pass"), 1);
    system->Play("pass");
    EXPECT_EQ(Active("Probes"), 1);
    EXPECT_EQ(Active("Flourish"), 0);
}

TEST_F(EffectsSystemTest, ASystemLeavesTheContainerWhenDestroyedUnlessReplaced) {
    auto* first = MakeSystem({});
    auto* second = MakeSystem({});
    // Creating a second system takes over the registration without an error.
    EXPECT_EQ(ContainerManager::Get<EffectsSystem>().get(), second);
    // The first system is no longer the registered one, so its destruction must leave the entry
    // alone. Removing it without that check would take the second system away from its users.
    engine::GameObject::DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(ContainerManager::Get<EffectsSystem>().get(), second);
    engine::GameObject::DestroyImmediate(&second->GetGameObject());
    EXPECT_FALSE(ContainerManager::Contains<EffectsSystem>());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(EffectsSystemTest, AnInstancePlayingWhenItsSystemGoesStaysAway) {
    auto* system = MakeSystem({{"probes", 1, WithProbes({0.5f})}});
    system->Play("probes");
    auto* instance = engine::GameObject::Find("Probes");
    // The playing instance is a root of its own and not a child of the system, so it outlives this
    // call. Its wait still runs out at 0.5 s, within the second that follows.
    engine::GameObject::DestroyImmediate(&system->GetGameObject());
    Runner().RunSeconds(1.0);  // its completion finds no pool
    EXPECT_TRUE(instance->IsAlive());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(EffectsSystemTest, SoundsFollowTheSettingWithinAFrameAndComeBackAtTheirVolume) {
    bool soundsOn = true;
    // Installed before the system is made, so that its sounds find it. The reader looks at the
    // local variable itself, so flipping the variable is enough to change the setting.
    SoundSettings::Provider() = [&] { return SoundSettings::Reader([&] { return soundsOn; }); };
    auto* system = MakeSystem({{"flourish", 1, SoundAndBurst()}});
    system->Play("flourish");
    auto* source = engine::GameObject::Find("Flourish")->GetComponentInChildren<engine::AudioSource>();
    EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
    soundsOn = false;
    // The setting is read again as frames pass; one step is all a change may take to be heard.
    Runner().Step();
    EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
    soundsOn = true;
    Runner().Step();
    // The authored 0.6 returns, not full volume, so the effect has to remember the volume it
    // silenced.
    EXPECT_FLOAT_EQ(source->Volume(), 0.6f);

    soundsOn = false;  // made while off: silent from the start
    auto* late = MakeSystem({{"late", 1, SoundAndBurst()}});
    late->Play("late");
    Runner().Step();
    int silent = 0;
    for (auto* root : Scenes().ActiveScene()->Roots())
        if (root->Name() == "Flourish" && root->ActiveSelf())
            if (root->GetComponentInChildren<engine::AudioSource>()->Volume() == 0.0f) ++silent;
    // The first system's instance is still within its 1.2 s and has the same name as the late one,
    // so both are counted: one silenced while playing, the other made while sounds were off.
    EXPECT_EQ(silent, 2);
}

TEST_F(EffectsSystemTest, ASoundLeftOutOfTheSettingKeepsItsVolume) {
    bool soundsOn = false;
    SoundSettings::Provider() = [&] { return SoundSettings::Reader([&] { return soundsOn; }); };
    engine::Prefab fixed{"Fixed", [](engine::GameObject& root) {
                             auto* composite = root.AddComponent<CompositeEffect>();
                             auto* source = root.AddComponent<engine::AudioSource>();
                             // One second of samples, so the sound is still playing when its
                             // volume is checked three frames later.
                             source->SetClip(engine::AudioClip::FromSamples("hum", std::vector<float>(16000), 1, 16000));
                             source->SetVolume(0.3f);
                             auto* sound = root.AddComponent<SoundEffect>();
                             sound->audioSource = source;
                             // Takes this sound out of the setting, which is off for the whole
                             // test.
                             sound->useApplicationSettings = false;
                             composite->effects = {sound};
                         }};
    auto* system = MakeSystem({{"fixed", 1, fixed}});
    system->Play("fixed");
    Runner().RunFrames(3);
    EXPECT_FLOAT_EQ(engine::GameObject::Find("Fixed")->GetComponent<engine::AudioSource>()->Volume(), 0.3f);
}

TEST_F(EffectsSystemTest, AnUnreadableSoundPlaysSilentForNoTimeWithAWarning) {
    engine::Prefab broken{"Broken", [](engine::GameObject& root) {
                              auto* composite = root.AddComponent<CompositeEffect>();
                              auto* source = root.AddComponent<engine::AudioSource>();
                              // No clip has this name. The source is still given the result, and
                              // the effect has to cope with it.
                              source->SetClip(engine::AudioClips::Get("no_such_clip"));
                              auto* sound = root.AddComponent<SoundEffect>();
                              sound->audioSource = source;
                              composite->effects = {sound};
                          }};
    auto* system = MakeSystem({{"broken", 1, broken}});
    int completions = 0;
    system->PlayAtPosition("broken", {0, 0, 0}, [&] { ++completions; });
    Runner().Step();
    // With a clip that cannot be read the sound counts as zero seconds long, so the composite is
    // over by the next frame and still calls back. A caller waiting for the end is not left
    // hanging.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no_such_clip"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(EffectsSystemTest, NodeEffectsShowTheirObjectAndTrailsStartCleanWhereTheInstanceAppears) {
    engine::Prefab comet{"Comet", [](engine::GameObject& root) {
                             auto* composite = root.AddComponent<CompositeEffect>();
                             auto* spark = engine::GameObject::Create("Spark", &root);
                             // Hidden in the prefab, so it can only become visible through the
                             // node effect's play.
                             spark->SetActive(false);
                             auto* node = root.AddComponent<NodeEffect>();
                             node->effect = spark;
                             auto* trail = root.AddComponent<engine::TrailRenderer>();
                             root.AddComponent<TrailCleaner>()->trailRenderer = trail;
                             auto* timer = engine::GameObject::Create("Timer", &root)->AddComponent<Probe>();
                             // Keeps the composite playing for half a second, well beyond the five
                             // frames in which the trail is drawn.
                             timer->duration = 0.5f;
                             composite->effects = {node, timer};
                         }};
    auto* system = MakeSystem({{"comet", 1, comet}});
    system->PlayAtPosition("comet", {100, 100, 0}, nullptr);
    auto* instance = engine::GameObject::Find("Comet");
    EXPECT_TRUE(instance->FindChild("Spark")->ActiveSelf());
    for (int i = 0; i < 5; ++i) {
        // One point is added per frame, at x = 100, 150, 200, 250 and 300, which gives the five
        // points counted below.
        instance->Transform().SetPosition({100.0f + 50 * i, 100});
        Runner().Step();
    }
    auto* trail = instance->GetComponent<engine::TrailRenderer>();
    EXPECT_EQ(trail->PositionCount(), 5);
    instance->GetComponent<CompositeEffect>()->Stop();
    EXPECT_FALSE(instance->FindChild("Spark")->ActiveSelf());
    // A stopped composite does not go back by itself, so it is returned by hand to let the next
    // play reuse it.
    instance->GetComponent<CompositeEffect>()->RemoveObject();

    system->PlayAtPosition("comet", {1500, 900, 0}, nullptr);
    // Getting the same object back matters here: only a reused instance can carry an old trail.
    EXPECT_EQ(engine::GameObject::Find("Comet"), instance);
    // Without the cleaning, the old points ending at (300, 100) would be joined to the new place
    // at (1500, 900).
    EXPECT_EQ(trail->PositionCount(), 0);  // no streak back to where it was
    Runner().Step();
    EXPECT_EQ(trail->PositionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), glm::vec2(1500, 900));
}

TEST_F(EffectsSystemTest, ATweenFlourishRestartsWithEachPlayAndHaltsWhenStopped) {
    engine::Prefab pop{"Pop", [](engine::GameObject& root) {
                           auto* composite = root.AddComponent<CompositeEffect>();
                           auto* animation = root.AddComponent<engine::TweenAnimation>();
                           animation->type = engine::TweenAnimation::Type::Scale;
                           animation->endValue = {2, 2, 2};
                           animation->duration = 0.5;
                           // The animation must wait for the effect's play and not start when the
                           // object is created.
                           animation->autoPlay = false;
                           auto* glide = root.AddComponent<GlidekitEffect>();
                           glide->effect = animation;
                           composite->effects = {glide};
                       }};
    auto* system = MakeSystem({{"pop", 1, pop}});
    int completions = 0;
    system->PlayAtPosition("pop", {0, 0, 0}, [&] { ++completions; });
    auto* instance = engine::GameObject::Find("Pop");
    auto scale = [&] { return instance->Transform().localScale.x; };
    EXPECT_FLOAT_EQ(instance->GetComponent<CompositeEffect>()->Duration(), 0.5f);
    Runner().RunSeconds(0.25);
    // Halfway through, the scale lies between 1 and 2. The wide bounds leave the easing curve
    // open.
    EXPECT_GT(scale(), 1.2f);
    EXPECT_LT(scale(), 1.95f);
    // 0.55 s in total, past the 0.5 s end.
    Runner().RunSeconds(0.3);
    EXPECT_EQ(completions, 1);
    // Completion leaves the scale at its end value, even in the pool, so the next play has to set
    // it back.
    EXPECT_FLOAT_EQ(scale(), 2.0f);
    EXPECT_FALSE(instance->ActiveSelf());

    system->PlayAtPosition("pop", {0, 0, 0}, nullptr);  // from the first play's start again
    Runner().Step();
    // Restarting from the current scale would run from 2 to 2 and show nothing; a value near 1
    // shows that the original start was restored.
    EXPECT_LT(scale(), 1.2f);
    Runner().RunSeconds(0.15);
    instance->GetComponent<CompositeEffect>()->Stop();
    float halted = scale();
    Runner().RunSeconds(0.5);
    // Stopping freezes the scale where it was: it neither jumps to the end value nor goes on
    // later.
    EXPECT_FLOAT_EQ(scale(), halted);
    EXPECT_LT(halted, 2.0f);
    EXPECT_TRUE(instance->ActiveSelf());
    EXPECT_EQ(completions, 1);
}

}  // namespace
