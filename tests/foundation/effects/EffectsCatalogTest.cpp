// The game's effects as assets/Effects.json gives them: every id the game plays, heard through
// SDL's disk driver; the pools under steady and bursting use; the winner's burst on screen.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Screenshot.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/effects/CompositeEffect.h"
#include "foundation/effects/EffectsSystem.h"
#include "foundation/effects/ParticleSystemEffect.h"
#include "foundation/effects/SoundEffect.h"
#include "foundation/effects/catalog/EffectsCatalog.h"
#include "foundation/pool/ExpandablePoolItems.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/EngineFixture.h"

#include <filesystem>
#include <set>

namespace {

using namespace Common::Effects;
using Catalog::EffectsCatalog;
using testsupport::DiskAudio;

// The ids the game plays, and whether each brings a burst of particles.
struct Id {
    const char* id;
    bool burst;
};
// An id is also the name of its clip and, after "Effect ", the name of the object that plays it.
// The flag decides whether a composite should hold two effects or one.
constexpr Id kIds[] = {
    {"won", true},          {"lose", true},          {"round_over", true},          {"pass", false},
    {"tile_put_1", false},  {"tile_put_2", false},   {"tile_put_3", false},         {"chat_message_sent", false},
    {"voice_message_sent", false}, {"chat_message_received", false}, {"voice_message_received", false},
};

class EffectsCatalogTest : public testsupport::EngineFixture {
protected:
    // CreateSystem returns the object that carries the system. It also makes the system available
    // through ContainerManager, as the first test checks.
    EffectsSystem* System() {
        auto* object = EffectsCatalog::CreateSystem();
        return object->GetComponent<EffectsSystem>();
    }
    // The instance of `id` playing now (the last one taken).
    engine::GameObject* Playing(const std::string& id) {
        // Goes through all the roots without stopping, so a later match replaces an earlier one.
        // Null means that no instance is active. This works because playing instances are roots of
        // the scene and become inactive once they are over.
        engine::GameObject* found = nullptr;
        for (auto* root : Scenes().ActiveScene()->Roots())
            if (root->Name() == "Effect " + id && root->ActiveSelf()) found = root;
        return found;
    }
    // Counts the active instances of one id; idle ones in the pool keep their name but are
    // inactive and so left out.
    int Active(const std::string& id) {
        int n = 0;
        for (auto* root : Scenes().ActiveScene()->Roots()) n += root->Name() == "Effect " + id && root->ActiveSelf();
        return n;
    }
    // The number of instances the pool has made so far, idle and playing together. The cast is to
    // a reference, so a pool of another kind throws instead of giving a wrong number.
    static int InitItem(EffectsSystem& system, const std::string& id) {
        return dynamic_cast<Common::Pool::ExpandablePoolItems<Effect>&>(*system.PoolOf(id)).InitItem();
    }
};

TEST_F(EffectsCatalogTest, EveryIdIsACompositeWithItsSoundAndTheBigMomentsAddABurst) {
    auto* system = System();
    ASSERT_EQ(Container::ContainerManager::Get<EffectsSystem>().get(), system);
    for (const Id& c : kIds) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(system->PoolOf(c.id));
        system->Play(c.id);
        auto* instance = Playing(c.id);
        ASSERT_TRUE(instance);
        auto* composite = instance->GetComponent<CompositeEffect>();
        ASSERT_TRUE(composite);
        ASSERT_EQ(composite->effects.size(), c.burst ? 2u : 1u);
        // The order in the composite is fixed: the sound is first and the burst, if there is one,
        // second.
        auto* sound = dynamic_cast<SoundEffect*>(composite->effects[0].Get());
        ASSERT_TRUE(sound);
        auto clip = sound->audioSource->Clip();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), c.id);
        EXPECT_GT(clip->Length(), 0.1);
        EXPECT_FLOAT_EQ(sound->Duration(), static_cast<float>(clip->Length()));
        // The parts run side by side, so the composite has to last as long as its longest part,
        // not as long as their sum.
        float longest = sound->Duration();
        if (c.burst) {
            auto* burst = dynamic_cast<ParticleSystemEffect*>(composite->effects[1].Get());
            ASSERT_TRUE(burst);
            EXPECT_FALSE(burst->effect->bursts.empty());
            EXPECT_TRUE(burst->effect->IsPlaying());
            longest = std::max(longest, burst->Duration());
        }
        EXPECT_FLOAT_EQ(composite->Duration(), longest);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Errors(), 0);
}

TEST_F(EffectsCatalogTest, AnUnreadableFileIsAWarningAndNothingPlays) {
    // The first text breaks off and isn't JSON at all; the second is JSON but has a number where
    // the list belongs. Each gives an empty result and one warning, hence two.
    EXPECT_TRUE(EffectsCatalog::Read("{\"effects\": [").empty());
    EXPECT_TRUE(EffectsCatalog::Read("{\"effects\": 3}").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "The effects can't be read"), 2);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(EffectsCatalogTest, EveryIdIsHeardForItsClipsLengthAtItsVolume) {
    DiskAudio audio;
    ASSERT_TRUE(audio.Opened());
    auto* system = System();
    for (const Id& c : kIds) {
        SCOPED_TRACE(c.id);
        // Taken before the sound starts, so that the output of earlier ids isn't measured again.
        std::size_t from = audio.Frames();
        system->Play(c.id);
        auto* instance = Playing(c.id);
        auto* source = instance->GetComponentInChildren<engine::AudioSource>();
        auto clip = source->Clip();
        // One output frame is expected for each sample of the clip, so a sound played at the wrong
        // speed shows up as a wrong count.
        std::size_t frames = static_cast<std::size_t>(clip->Samples());
        ASSERT_TRUE(audio.WaitForSound(from, frames, 4096 + 4410));
        auto left = audio.Left(from);
        auto loud = DiskAudio::Loud(left);
        // The faded ends round to silence for a few samples.
        EXPECT_NEAR(static_cast<double>(loud.count), static_cast<double>(frames), 0.01 * frames + 20);
        // The clip's peak on the 16-bit scale, so 0.5 becomes 16384. The output should reach this
        // times the source's volume, give or take 2% of full scale, about 655.
        int clipPeak = 0;
        for (float v : clip->Data()) clipPeak = std::max(clipPeak, static_cast<int>(std::lround(std::abs(v) * 32767)));
        EXPECT_NEAR(DiskAudio::Peak(left), clipPeak * source->Volume(), 0.02 * 32767);
        // Just past the end the instance must be inactive and back in its pool, where it is the
        // only one because each id was played once.
        Runner().RunSeconds(instance->GetComponent<CompositeEffect>()->Duration() + 0.05);
        EXPECT_FALSE(instance->ActiveSelf());
        EXPECT_EQ(system->PoolOf(c.id)->Size(), 1);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Errors(), 0);
}

TEST_F(EffectsCatalogTest, SpacedPlaysReuseOneInstanceAndBurstsOfThreeGrowThePoolToThree) {
    auto* system = System();
    const std::string id = "tile_put_1";
    auto pool = system->PoolOf(id);
    for (int i = 0; i < 1000; ++i) {
        system->Play(id);
        ASSERT_EQ(InitItem(*system, id), 1) << i;
        // The rule the pool keeps throughout: idle plus playing instances equal those ever made.
        // It is checked right after a play and again once the effect is over, so a lost or doubly
        // returned instance is caught at once.
        ASSERT_EQ(pool->Size() + Active(id), InitItem(*system, id)) << i;
        Runner().RunFrames(8);  // 0.13 s: over
        ASSERT_EQ(pool->Size() + Active(id), InitItem(*system, id)) << i;
        ASSERT_EQ(Active(id), 0) << i;
    }
    for (int round = 0; round < 20; ++round) {
        // Three plays with no frame between them can't share an instance. The first round adds two
        // to the one left from the loop above; the later rounds reuse these three, so the count
        // stays at 3 for all twenty.
        for (int i = 0; i < 3; ++i) system->Play(id);
        EXPECT_EQ(Active(id), 3);
        EXPECT_EQ(InitItem(*system, id), 3);
        Runner().RunFrames(8);
        EXPECT_EQ(Active(id), 0);
        EXPECT_EQ(pool->Size(), 3);
    }
}

// The winner's burst at its fullest on a table, at every window shape; after it nothing of it
// is left on screen.
TEST_F(EffectsCatalogTest, TheWinnersBurstFillsTheMiddleAndLeavesNothingBehind) {
    auto* canvas = engine::Widgets::MakeCanvas("Table");
    engine::Widgets::MakeImage(canvas, "Skin", "Table_1", {0, 0})->Transform().Stretch();
    auto* system = System();
    auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
    for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
        SCOPED_TRACE(size.x);
        engine::Screen::SetSize(size.x, size.y);
        // One step at the new size before the picture that the later ones are compared with.
        Runner().Step();
        auto before = engine::Screenshot::Capture(Engine());
        // The place is given in canvas units, not window pixels, so it suits each window shape. It
        // lies 150 units below the middle, as y grows upwards.
        glm::vec2 middle = engine::Screen::CanvasSize() * 0.5f;
        system->PlayAtPosition("won", {middle.x, middle.y - 150.0f, 0.0f}, nullptr);
        Runner().RunSeconds(0.55);  // both bursts out, the first at its height
        auto peak = engine::Screenshot::Capture(Engine());
        std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y);
        peak->SavePng(folder / ("effect-won-peak-" + shape + ".png"));
        int changed = 0, warm = 0, samples = 0;
        // Looks at every fourth pixel both ways. At 1920 by 1080 this is 480 * 270 = 129600
        // samples, so more than 648 must be warm and fewer than 43200 may differ from the bare
        // table.
        for (int y = 0; y < size.y; y += 4)
            for (int x = 0; x < size.x; x += 4) {
                ++samples;
                auto p = peak->PixelAt(x, y);
                if (!(p == before->PixelAt(x, y))) ++changed;
                // Strong red, a fair amount of green and little blue count as golden.
                if (p.r > 200 && p.g > 120 && p.b < 140) ++warm;
            }
        EXPECT_GT(warm, samples / 200) << "golden sparks show";
        EXPECT_LT(changed, samples / 3) << "the burst leaves the table visible";
        // 0.55 s have already passed, so this stops 0.05 s after the effect's end. The instance
        // must still be active here, since its duration is read from it.
        Runner().RunSeconds(Playing("won")->GetComponent<CompositeEffect>()->Duration() - 0.5);
        auto after = engine::Screenshot::Capture(Engine());
        after->SavePng(folder / ("effect-won-after-" + shape + ".png"));
        EXPECT_FALSE(Playing("won"));
        int left = 0;
        // A finer grid than at the peak and no tolerance: a single sampled pixel that differs from
        // the first picture fails.
        for (int y = 0; y < size.y; y += 2)
            for (int x = 0; x < size.x; x += 2) left += after->PixelAt(x, y) == before->PixelAt(x, y) ? 0 : 1;
        EXPECT_EQ(left, 0);
    }
    engine::Screen::SetSize(1920, 1080);
}

// The result bursts, played without a place as the game plays them, show around the middle of
// the screen at every window shape (world (0, 0) is the lower-left corner).
TEST_F(EffectsCatalogTest, TheResultBurstsPlayedWithoutAPlaceShowAroundTheMiddle) {
    auto* canvas = engine::Widgets::MakeCanvas("Table");
    engine::Widgets::MakeImage(canvas, "Skin", "Table_1", {0, 0})->Transform().Stretch();
    auto* system = System();
    for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768)}) {
        engine::Screen::SetSize(size.x, size.y);
        Runner().Step();
        // Each id gets a fresh picture to compare with, taken just before it plays.
        for (const char* id : {"won", "lose", "round_over"}) {
            SCOPED_TRACE(std::to_string(size.x) + " " + id);
            auto before = engine::Screenshot::Capture(Engine());
            system->Play(id);
            Runner().RunSeconds(0.1);
            auto shown = engine::Screenshot::Capture(Engine());
            // Sums the places of the changed pixels; divided by their number they give the centre
            // of what the burst drew.
            double sumX = 0, sumY = 0;
            int changed = 0;
            for (int y = 0; y < size.y; y += 4)
                for (int x = 0; x < size.x; x += 4)
                    if (!(shown->PixelAt(x, y) == before->PixelAt(x, y))) {
                        sumX += x;
                        sumY += y;
                        ++changed;
                    }
            // Has to stop the test here, because the averages below divide by this number and mean
            // little for a handful of pixels.
            ASSERT_GT(changed, 20);
            // At 1920 by 1080 the centre may be up to 96 pixels off 960 across and about 130 off
            // 540 in height.
            EXPECT_NEAR(sumX / changed, size.x / 2.0, size.x * 0.05);
            EXPECT_NEAR(sumY / changed, size.y / 2.0, size.y * 0.12);
            // Gives the burst time to finish, so that its remains don't get into the next id's
            // first picture.
            Runner().RunSeconds(2.0);
        }
    }
    engine::Screen::SetSize(1920, 1080);
}

}  // namespace
