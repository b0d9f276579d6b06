// The output's mixer on SDL's disk driver: sounds of known 16-bit samples are played on its
// channels and what it mixed is read back from the driver's file, sample for sample.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cstring>

namespace {

using testsupport::DiskAudio;

// One buffer of the output, in frames: what may already be mixed when a call returns.
constexpr std::size_t BUFFER = 1024;

// A stereo sound in the output's format with `left` on both speakers.
std::vector<std::uint8_t> Stereo(const std::vector<std::int16_t>& left) {
    std::vector<std::int16_t> frames;
    for (auto v : left) frames.insert(frames.end(), {v, v});
    std::vector<std::uint8_t> bytes(frames.size() * 2);
    std::memcpy(bytes.data(), frames.data(), bytes.size());
    return bytes;
}

std::vector<std::uint8_t> Constant(std::int16_t value, std::size_t frames) {
    return Stereo(std::vector<std::int16_t>(frames, value));
}

// The samples from `from` on.
std::vector<std::int16_t> After(const std::vector<std::int16_t>& samples, std::size_t from) {
    if (from >= samples.size()) return {};
    return {samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end()};
}

// The samples from the first one heard (not zero) on.
std::vector<std::int16_t> FromFirstHeard(const std::vector<std::int16_t>& samples) {
    auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t v) { return v != 0; });
    return {first, samples.end()};
}

// Each test plays sounds it keeps alive until the mixer has halted them or played them out.
class MixerTest : public testsupport::EngineFixture {
protected:
    MixerTest() {
        EXPECT_TRUE(audio.Opened());
        mixer = engine::AudioSystem::Output();
    }

    void SetUp() override {
        ASSERT_TRUE(mixer);
        ASSERT_EQ(mixer->Channels(), 2);
        ASSERT_EQ(mixer->Format(), AUDIO_S16SYS);
    }

    // Plays `sounds` on channels 0, 1, ... at once and gives the left speaker from the first
    // sample heard, once `frames` frames from there are written.
    std::vector<std::int16_t> Heard(const std::vector<std::vector<std::uint8_t>>& sounds, std::size_t frames,
                                    bool loop = false) {
        std::size_t from = audio.Frames();
        for (std::size_t i = 0; i < sounds.size(); ++i) EXPECT_TRUE(mixer->Play(static_cast<int>(i), sounds[i], loop));
        EXPECT_TRUE(audio.WaitForSound(from, frames, 0));
        return FromFirstHeard(audio.Left(from));
    }

    // Halts everything and lets the buffer in flight be written, so the next sound starts in
    // silence.
    void Quiet() {
        mixer->HaltAll();
        audio.WaitForFrames(audio.Frames() + 2 * BUFFER);
    }

    DiskAudio audio;
    engine::Mixer* mixer = nullptr;
};

TEST_F(MixerTest, OverlappingSoundsAddAndSaturateAtTheSixteenBitLimits) {
    struct Case {
        std::int16_t first;
        std::int16_t second;
        int heard;
    };
    for (Case c : {Case{10000, 5000, 15000}, Case{30000, -10000, 20000}, Case{20000, 20000, 32767},
                   Case{-20000, -20000, -32768}, Case{32767, 32767, 32767}}) {
        std::vector<std::vector<std::uint8_t>> sounds{Constant(c.first, 4 * BUFFER), Constant(c.second, 4 * BUFFER)};
        auto heard = Heard(sounds, 4 * BUFFER);
        ASSERT_GE(heard.size(), 4 * BUFFER);
        // The two start at most a buffer apart: the middle is where they overlap.
        EXPECT_EQ(heard[2 * BUFFER], c.heard) << c.first << " + " << c.second;
        for (auto v : heard) ASSERT_TRUE(v == c.first || v == c.second || v == c.heard || v == 0) << v;
        Quiet();
    }
}

TEST_F(MixerTest, AChannelsVolumeScalesItsSamples) {
    struct Case {
        int volume;
        int heard;
    };
    auto sound = Constant(16000, 2 * BUFFER);
    for (Case c : {Case{128, 16000}, Case{64, 8000}, Case{1, 125}, Case{300, 16000}}) {
        mixer->SetVolume(3, c.volume);
        std::size_t from = audio.Frames();
        ASSERT_TRUE(mixer->Play(3, sound, false));
        ASSERT_TRUE(audio.WaitForSound(from, 2 * BUFFER, 0)) << c.volume;
        auto left = audio.Left(from);
        EXPECT_EQ(DiskAudio::Peak(left), c.heard) << c.volume;
        EXPECT_EQ(DiskAudio::Loud(left).count, 2 * BUFFER) << c.volume;
    }
    EXPECT_EQ(mixer->Volume(3), engine::Mixer::MAX_VOLUME);
    mixer->SetVolume(3, -5);
    EXPECT_EQ(mixer->Volume(3), 0);
    std::size_t from = audio.Frames();
    ASSERT_TRUE(mixer->Play(3, sound, false));
    ASSERT_TRUE(audio.WaitForFrames(from + 4 * BUFFER));
    EXPECT_EQ(DiskAudio::Peak(audio.Left(from)), 0);
    EXPECT_EQ(mixer->Volume(0), engine::Mixer::MAX_VOLUME);  // the others keep theirs
    Quiet();
}

TEST_F(MixerTest, ASoundShorterThanABufferPlaysOnceOrLoopsWithoutAGap) {
    std::vector<std::int16_t> ramp(100);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(100 * (i + 1));
    std::vector<std::vector<std::uint8_t>> sounds{Stereo(ramp)};

    std::size_t from = audio.Frames();
    ASSERT_TRUE(mixer->Play(0, sounds[0], false));
    ASSERT_TRUE(audio.WaitForSound(from, 2 * BUFFER, 0));
    auto once = FromFirstHeard(audio.Left(from));
    ASSERT_EQ(DiskAudio::Loud(once).count, ramp.size());
    EXPECT_TRUE(std::equal(ramp.begin(), ramp.end(), once.begin()));
    EXPECT_FALSE(mixer->IsPlaying(0));

    auto looped = Heard(sounds, 5 * BUFFER, true);
    ASSERT_GE(looped.size(), 5 * BUFFER);
    for (std::size_t i = 0; i < 5 * BUFFER; ++i) ASSERT_EQ(looped[i], ramp[i % ramp.size()]) << i;
    EXPECT_TRUE(mixer->IsPlaying(0));
    Quiet();
}

TEST_F(MixerTest, AHaltedSoundStopsWithinTheBufferInFlightAndIsNotReadAgain) {
    auto sound = Constant(12000, 300);
    ASSERT_TRUE(mixer->Play(5, sound, true));
    std::size_t from = audio.Frames();
    ASSERT_TRUE(audio.WaitForFrames(from + 2 * BUFFER));
    EXPECT_EQ(DiskAudio::Peak(audio.Left(from)), 12000);

    mixer->HaltSamples(sound);
    EXPECT_FALSE(mixer->IsPlaying(5));
    std::size_t halted = audio.Frames();
    // The bytes are the caller's again: were the mixer still reading them, this would be heard.
    std::fill(sound.begin(), sound.end(), std::uint8_t{0x11});
    ASSERT_TRUE(audio.WaitForFrames(halted + 4 * BUFFER));
    auto after = audio.Left(halted);
    EXPECT_EQ(DiskAudio::Peak(After(after, BUFFER)), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), std::int16_t{0x1111}), 0);
    sound.clear();
    sound.shrink_to_fit();

    auto other = Constant(9000, 300);
    ASSERT_TRUE(mixer->Play(5, other, true));
    from = audio.Frames();
    ASSERT_TRUE(audio.WaitForFrames(from + 2 * BUFFER));
    mixer->Halt(5);
    EXPECT_FALSE(mixer->IsPlaying(5));
    halted = audio.Frames();
    ASSERT_TRUE(audio.WaitForFrames(halted + 4 * BUFFER));
    EXPECT_EQ(DiskAudio::Peak(After(audio.Left(halted), BUFFER)), 0);
}

TEST_F(MixerTest, OnlyWholeFramesOnAnExistingChannelArePlayed) {
    auto sound = Constant(1000, 10);
    EXPECT_FALSE(mixer->Play(0, {}, false));
    EXPECT_FALSE(mixer->Play(0, std::span(sound).first(sound.size() - 1), false));
    EXPECT_FALSE(mixer->Play(-1, sound, false));
    EXPECT_FALSE(mixer->Play(mixer->ChannelCount(), sound, false));
    EXPECT_FALSE(mixer->IsPlaying(mixer->ChannelCount()));

    mixer->SetChannelCount(40);
    EXPECT_EQ(mixer->ChannelCount(), 40);
    EXPECT_EQ(mixer->Volume(39), engine::Mixer::MAX_VOLUME);
    EXPECT_TRUE(mixer->Play(39, sound, true));
    mixer->SetChannelCount(16);
    EXPECT_FALSE(mixer->IsPlaying(39));
    EXPECT_FALSE(mixer->Play(39, sound, true));
}

}  // namespace
