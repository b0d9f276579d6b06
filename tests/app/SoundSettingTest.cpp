// The player's sound setting from the command line to what SDL's disk driver receives.
#include "app/src/AppSettings.h"
#include "app/src/Application.h"
#include "application/services/ShellHooks.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/effects/EffectsSystem.h"
#include "foundation/effects/catalog/EffectsCatalog.h"
#include "server/account/ApplicationManager.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <cmath>

namespace {

using Container::ContainerManager;
using Tessary::Application::ApplicationManager;
using testsupport::DiskAudio;

class SoundSettingTest : public testsupport::EngineFixture {
protected:
    // The container is static, so what Start registers would outlive the test. This body runs
    // before the members are destroyed, while the audio capture and the data folder still exist.
    ~SoundSettingTest() override { ContainerManager::Clear(); }

    // Reads the settings from the flags alone, with the data directory pointed at the temporary
    // folder, and applies them before the manager and the effects system are built. A failed
    // ASSERT_TRUE leaves this helper but not the test that called it.
    void Start(std::vector<std::string> flags) {
        flags.insert(flags.end(), {"--data-dir", data.Path().string()});
        auto read = app::ReadSettings(std::nullopt, flags);
        ASSERT_TRUE(read.Ok());
        app::ApplySettings(read.settings);
        Tessary::Application::InstallShellHooks();
        manager = std::make_shared<ApplicationManager>();
        ContainerManager::Add<ApplicationManager>(manager);
        system = Common::Effects::Catalog::EffectsCatalog::CreateSystem()->GetComponent<Common::Effects::EffectsSystem>();
    }
    // Plays `id` and gives the peak of what was heard, and the peak the clip has at its scene volume.
    std::pair<int, int> PlayAndHear(const std::string& id) {
        // Taken before Play, so the peak covers the effect from its very first frame.
        std::size_t from = audio.Frames();
        system->Play(id);
        engine::GameObject* instance = nullptr;
        // Inactive roots are passed over; among active ones of that name the last wins.
        for (auto* root : Scenes().ActiveScene()->Roots())
            if (root->Name() == "Effect " + id && root->ActiveSelf()) instance = root;
        auto* source = instance->GetComponentInChildren<engine::AudioSource>();
        float clipPeak = 0;
        for (float v : source->Clip()->Data()) clipPeak = std::max(clipPeak, std::abs(v));
        auto samples = static_cast<std::size_t>(source->Clip()->Samples());
        // Silence (sounds off) waits out the short time-out, then takes the clip's length.
        if (!audio.WaitForSound(from, samples, 8192, std::chrono::seconds(1))) audio.WaitForFrames(from + samples + 8192);
        Runner().RunSeconds(1.0);
        // The clip's float peak is scaled to 16-bit steps and the 0.7 volume: a clip peaking at
        // 0.5 gives 0.5 * 32767 * 0.7 = 11468.45, so 11468.
        return {DiskAudio::Peak(audio.Left(from)), static_cast<int>(std::lround(clipPeak * 32767 * 0.7f))};
    }

    testsupport::TempDataFolder data;
    DiskAudio audio;
    std::shared_ptr<ApplicationManager> manager;
    Common::Effects::EffectsSystem* system = nullptr;
};

TEST_F(SoundSettingTest, SoundOffOnTheCommandLineSilencesEffectsUntilSoundsAreOnAgain) {
    Start({"--sound", "off"});
    EXPECT_FALSE(manager->ApplicationSettings()->IsSoundsOn);
    EXPECT_EQ(PlayAndHear("chat_message_sent").first, 0);

    manager->ApplicationSettings()->IsSoundsOn = true;
    Runner().Step();
    auto [heard, scene] = PlayAndHear("chat_message_sent");
    // The tolerance is about 655 steps of the 16-bit range.
    EXPECT_NEAR(heard, scene, 0.02 * 32767);
    // Two silent peaks would also be near each other, so this floor shows that a real sound was
    // heard.
    EXPECT_GT(heard, 10000);
}

TEST_F(SoundSettingTest, SwitchingSoundsOffSilencesAPlayingSoundWithinAFrame) {
    Start({});
    EXPECT_TRUE(manager->ApplicationSettings()->IsSoundsOn);
    system->Play("won");
    std::size_t from = audio.Frames();
    ASSERT_TRUE(audio.WaitForFrames(from + 4410));
    // The effect must be audible before the switch, or the silence checked below would prove
    // nothing.
    EXPECT_GT(DiskAudio::Peak(audio.Left(from)), 1000);
    manager->ApplicationSettings()->IsSoundsOn = false;
    Runner().Step();
    std::size_t silentFrom = audio.Frames() + 2048;  // after the buffer already mixed
    ASSERT_TRUE(audio.WaitForFrames(silentFrom + 22050));
    // Exact zero, with no tolerance: the effect has to be cut, not just turned down.
    EXPECT_EQ(DiskAudio::Peak(audio.Left(silentFrom)), 0);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
