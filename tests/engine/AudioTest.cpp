// Sound output and capture through SDL's disk driver: what is mixed lands in a file the tests
// read back; the capture reads a file the tests wrote.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Microphone.h"
#include "engine/core/GameObject.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/EngineFixture.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using testsupport::DiskAudio;
using testsupport::EngineFixture;

constexpr double PI = 3.14159265358979323846;
// Seconds turn into recorded frames through this rate, so a 0.25 s tone should span 11025 frames
// of the output.
constexpr int OUT_RATE = 44100;

// The product seconds * rate is cut to whole samples: 0.05 s at 44100 gives 2205. The phase is
// computed in double from the sample index, so no error builds up over a long tone.
std::vector<float> Tone(double hz, double seconds, int rate, float amplitude) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = amplitude * static_cast<float>(std::sin(2 * PI * hz * i / rate));
    return s;
}

// Each float becomes its four bytes in the machine's own order. The capture tests depend on this,
// as they compare recorded floats with the input through memcmp.
std::vector<std::uint8_t> Bytes(const std::vector<float>& samples) {
    std::vector<std::uint8_t> b(samples.size() * 4);
    std::memcpy(b.data(), samples.data(), b.size());
    return b;
}

// ---- clips ----

TEST(AudioClipTest, HoldsInterleavedSamplesAndCopiesRangesInside) {
    auto clip = engine::AudioClip::FromSamples("pair", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 2, 8000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "pair");
    EXPECT_EQ(clip->Samples(), 2);  // the odd sample is no whole frame
    EXPECT_DOUBLE_EQ(clip->Length(), 2.0 / 8000);
    std::vector<float> out(2);
    // Offsets count frames, not values: frame 1 of a stereo clip starts at index 2, hence 0.3 and
    // 0.4.
    EXPECT_TRUE(clip->GetData(out, 1));
    EXPECT_EQ(out, (std::vector<float>{0.3f, 0.4f}));
    // Four values are two frames; from frame 1 they would end at frame 3 of a two-frame clip. The
    // copy is refused as a whole, not shortened.
    std::vector<float> tooMany(4);
    EXPECT_FALSE(clip->GetData(tooMany, 1));
    EXPECT_TRUE(clip->SetData(std::vector<float>{-1.0f, 1.0f}, 0));
    EXPECT_EQ(clip->Data()[0], -1.0f);
    // Frame 2 is one past the last, so even a single frame does not fit there.
    EXPECT_FALSE(clip->SetData(std::vector<float>{1.0f, 1.0f}, 2));
    // Zero channels or a zero rate yields a null clip, since neither frames nor a length could be
    // worked out from it.
    EXPECT_FALSE(engine::AudioClip::FromSamples("none", {1.0f}, 0, 8000));
    EXPECT_FALSE(engine::AudioClip::FromSamples("none", {1.0f}, 1, 0));
}

TEST_F(EngineFixture, GeneratedSoundsLoadByNameAndAMissingNameWarnsOnce) {
    auto clip = engine::AudioClips::Get("tile_put_1");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), OUT_RATE);
    EXPECT_NEAR(clip->Length(), 0.12, 1e-3);
    EXPECT_EQ(engine::AudioClips::Get("tile_put_1"), clip);  // read once, kept

    // The second request must fail without a second warning, so a failed lookup has to be
    // remembered as well as a successful one.
    EXPECT_FALSE(engine::AudioClips::Get("no_such_sound"));
    EXPECT_FALSE(engine::AudioClips::Get("no_such_sound"));
    EXPECT_FALSE(engine::AudioClips::Get("../sounds/won"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no_such_sound"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "../sounds/won"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

// ---- the output ----

class AudioOutputTest : public EngineFixture {
protected:
    // A source on an active object with a clip of `seconds` of a tone.
    engine::AudioSource* Source(double hz = 1000, double seconds = 0.25, float amplitude = 0.5f) {
        // The test holds only a plain pointer to the source; it is valid until the object is
        // destroyed.
        auto* object = engine::GameObject::Create("Speaker");
        auto* source = object->AddComponent<engine::AudioSource>();
        source->SetClip(engine::AudioClip::FromSamples("tone", Tone(hz, seconds, OUT_RATE, amplitude), 1, OUT_RATE));
        return source;
    }
    // Plays, waits for the output to pass the sound's end, and gives the left channel from the
    // play on.
    // What is heard from playing `source` for `seconds` (counted from the sound's first sample,
    // unless it is meant to be silent).
    std::vector<std::int16_t> PlayAndRecord(engine::AudioSource& source, double seconds, bool audible = true) {
        // The position is taken before Play so that the start of the sound cannot be missed. The
        // recording may therefore open with some silence, and callers look for the loud stretch
        // instead of assuming the sound starts at index 0.
        std::size_t from = audio.Frames();
        source.Play();
        auto length = static_cast<std::size_t>(seconds * OUT_RATE);
        auto slack = static_cast<std::size_t>(0.15 * OUT_RATE);
        // A silent source never produces a sound to wait for, so that case waits for a plain
        // number of frames: for 0.25 s, 11025 plus 6615 of slack.
        if (audible)
            audio.WaitForSound(from, length, slack);
        else
            audio.WaitForFrames(from + length + slack);
        return audio.Left(from);
    }

    // As a member of the derived class it is built after the engine fixture and torn down before
    // it, so the fixture outlives the output.
    DiskAudio audio;
};

TEST_F(AudioOutputTest, AClipPlaysForItsLengthOnABorrowedChannel) {
    ASSERT_TRUE(audio.Opened());
    EXPECT_EQ(engine::AudioSystem::DriverName(), "disk");
    auto* source = Source();
    EXPECT_EQ(source->Channel(), -1);
    auto left = PlayAndRecord(*source, 0.25);
    auto loud = DiskAudio::Loud(left);
    // Expects 11025 loud frames, give or take 441, which is 10 ms.
    EXPECT_NEAR(static_cast<double>(loud.count), 0.25 * OUT_RATE, 0.01 * OUT_RATE);
    EXPECT_NEAR(DiskAudio::Peak(left), 0.5 * 32767, 0.02 * 32767);
    EXPECT_EQ(engine::AudioSystem::ChannelsInUse(), 1);  // until the source sees the end
    Runner().Step();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Channel(), -1);
    EXPECT_EQ(engine::AudioSystem::ChannelsInUse(), 0);
}

TEST_F(AudioOutputTest, VolumeScalesAndPitchSpeedsUp) {
    struct Case {
        float volume;
        float pitch;
        double expectedSeconds;
        double expectedPeak;
    };
    // The clip lasts 0.25 s with amplitude 0.5. Pitch divides the length: 2.0 gives 0.125 s and
    // 0.5 gives 0.5 s. Volume multiplies the peak: 0.5 times 0.5 gives 0.25, about 8192 in 16-bit
    // samples.
    for (Case c : {Case{0.5f, 1.0f, 0.25, 0.25}, Case{1.0f, 2.0f, 0.125, 0.5}, Case{1.0f, 0.5f, 0.5, 0.5}}) {
        auto* source = Source();
        source->SetVolume(c.volume);
        source->SetPitch(c.pitch);
        auto left = PlayAndRecord(*source, c.expectedSeconds);
        EXPECT_NEAR(static_cast<double>(DiskAudio::Loud(left).count), c.expectedSeconds * OUT_RATE, 0.01 * OUT_RATE)
            << c.volume << " " << c.pitch;
        EXPECT_NEAR(DiskAudio::Peak(left), c.expectedPeak * 32767, 0.02 * 32767) << c.volume << " " << c.pitch;
    }
    auto* silent = Source();
    silent->SetVolume(0.0f);
    EXPECT_EQ(DiskAudio::Peak(PlayAndRecord(*silent, 0.25, false)), 0);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AudioOutputTest, DeactivationAndDestructionStopALoopAndGiveTheChannelBack) {
    // 0.05 s holds exactly 50 periods of 1000 Hz, so the end of the loop joins its start without a
    // jump.
    auto* source = Source(1000, 0.05);
    source->loop = true;
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    std::size_t from = audio.Frames();
    ASSERT_TRUE(audio.WaitForFrames(from + OUT_RATE / 4));
    // One pass is only 2205 frames; more than 8820 loud ones can come only from repeats.
    EXPECT_GT(DiskAudio::Loud(audio.Left(from)).count, static_cast<std::size_t>(OUT_RATE / 5));  // it loops

    // No frame is stepped before the checks: deactivation itself must stop the sound and return
    // the channel.
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(engine::AudioSystem::ChannelsInUse(), 0);
    // After the buffer in flight, silence.
    std::size_t stopped = audio.Frames() + 2048;
    ASSERT_TRUE(audio.WaitForFrames(stopped + OUT_RATE / 10));
    EXPECT_EQ(DiskAudio::Peak(audio.Left(stopped)), 0);

    source->GetGameObject().SetActive(true);
    // Playing again takes a channel, so that the destruction below has one to give back.
    source->Play();
    EXPECT_EQ(engine::AudioSystem::ChannelsInUse(), 1);
    // The source goes with its object, so from here on only the system's channel count is read.
    engine::GameObject::DestroyImmediate(&source->GetGameObject());
    EXPECT_EQ(engine::AudioSystem::ChannelsInUse(), 0);
}

TEST_F(AudioOutputTest, ChangingAPlayingClipHaltsItsOldSoundAtOnceAndTheNextPlayHasTheNew) {
    auto* source = Source(1000, 0.05, 0.5f);
    source->loop = true;
    source->Play();
    std::size_t from = audio.Frames();
    ASSERT_TRUE(audio.WaitForFrames(from + 4096));
    EXPECT_NEAR(DiskAudio::Peak(audio.Left(from)), 0.5 * 32767, 0.02 * 32767);

    // The sound made from the old samples is freed: its channel halts before it goes.
    auto quieter = Tone(1000, 0.05, OUT_RATE, 0.2f);
    // The new samples are as many as the old, 2205, so they fit from offset 0. No frame is stepped
    // before the silence is checked, so the halt must come from SetData itself.
    ASSERT_TRUE(source->Clip()->SetData(quieter, 0));
    std::size_t halted = audio.Frames() + 1024;  // the buffer in flight
    ASSERT_TRUE(audio.WaitForFrames(halted + 4096));
    EXPECT_EQ(DiskAudio::Peak(audio.Left(halted)), 0);
    // The source notices the halted channel in its frame update and gives it back; the loop flag
    // does not restart it.
    Runner().Step();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(engine::AudioSystem::ChannelsInUse(), 0);

    // The peak should now be near 6553; the old samples would give about 16384.
    auto left = PlayAndRecord(*source, 0.2);
    EXPECT_NEAR(DiskAudio::Peak(left), 0.2 * 32767, 0.02 * 32767);
    // 6615 frames are three passes of the clip, so the loop setting has survived the change of
    // samples.
    EXPECT_GT(DiskAudio::Loud(left).count, static_cast<std::size_t>(0.15 * OUT_RATE));  // it loops again
    source->Stop();
}

TEST_F(AudioOutputTest, PlayOnStartPlaysOnTheFirstFrameAndAnInactiveSourceStaysSilent) {
    auto* object = engine::GameObject::Create("Speaker");
    object->SetActive(false);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::FromSamples("tone", Tone(500, 0.2, OUT_RATE, 0.5f), 1, OUT_RATE));
    source->playOnStart = true;
    // Play on an inactive object has no effect.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    object->SetActive(true);
    // Activation alone starts nothing; the sound begins with the next frame step.
    EXPECT_FALSE(source->IsPlaying());
    Runner().Step();
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioOutputTest, ManySourcesAtOnceGrowTheMixer) {
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        // At amplitude 0.01 forty tones add up to 0.4 at most, which stays below full scale.
        sources.push_back(Source(200 + i * 10, 0.2, 0.01f));
        sources.back()->Play();
    }
    // No frame has been stepped since the first Play, so no source has yet given its channel back.
    EXPECT_EQ(engine::AudioSystem::ChannelsInUse(), 40);
    for (auto* s : sources) EXPECT_TRUE(s->IsPlaying());
    for (auto* s : sources) s->Stop();
    EXPECT_EQ(engine::AudioSystem::ChannelsInUse(), 0);
}

TEST_F(AudioOutputTest, AVoiceRateClipIsHeardAtItsPitch) {
    auto* object = engine::GameObject::Create("Speaker");
    auto* source = object->AddComponent<engine::AudioSource>();
    // Without conversion to the output rate, the 16000 samples would last about 0.36 s and sound
    // at about 1213 Hz.
    source->SetClip(engine::AudioClip::FromSamples("voice", Tone(440, 1.0, 16000, 0.5f), 1, 16000));
    auto left = PlayAndRecord(*source, 1.0);
    auto loud = DiskAudio::Loud(left);
    // Only the loud stretch is kept, so that silence around it does not distort the crossings per
    // second.
    std::vector<std::int16_t> sound(left.begin() + static_cast<std::ptrdiff_t>(loud.first),
                                    left.begin() + static_cast<std::ptrdiff_t>(loud.first + loud.count));
    double seconds = static_cast<double>(sound.size()) / OUT_RATE;
    EXPECT_NEAR(seconds, 1.0, 0.01);
    // A sine crosses zero twice per period, so 440 Hz gives 880; the tolerance of 10 is 5 Hz of
    // pitch.
    EXPECT_NEAR(DiskAudio::ZeroCrossings(sound) / seconds, 880.0, 10.0);
}

TEST_F(AudioOutputTest, SamplesBeyondFullScaleAndNaNArePlayedClampedAndSilent) {
    auto* object = engine::GameObject::Create("Speaker");
    auto* source = object->AddComponent<engine::AudioSource>();
    std::vector<float> wild(4410, std::nanf(""));
    // Even samples are far above full scale and odd ones stay NaN, so both cases alternate through
    // the whole clip.
    for (std::size_t i = 0; i < wild.size(); i += 2) wild[i] = 5.0f;
    source->SetClip(engine::AudioClip::FromSamples("wild", wild, 1, OUT_RATE));
    auto left = PlayAndRecord(*source, 0.1);
    int positive = 0;
    for (auto v : left) {
        EXPECT_GE(v, 0);  // NaN is silence, never the most negative sample
        positive += v > 0;
    }
    // 2205 of the 4410 samples are 5.0, and nearly all of them must come out positive.
    EXPECT_GT(positive, 2000);
    EXPECT_LE(DiskAudio::Peak(left), 32767);
}

// ---- without a device ----

class NoAudioDeviceTest : public EngineFixture {
protected:
    NoAudioDeviceTest() {
        // The value is copied because the pointer from getenv may not survive the setenv that
        // follows.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved = old;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    ~NoAudioDeviceTest() override {
        // The system is closed before the variable is restored, so the next test opens it anew
        // under the original setting.
        engine::AudioSystem::Close();
        if (saved)
            setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    // Empty means the variable was not set at all, and the destructor then removes it instead of
    // setting it to an empty text.
    std::optional<std::string> saved;
};

TEST_F(NoAudioDeviceTest, OneWarningThenSilenceWithClipLengthsFromTheFiles) {
    EXPECT_FALSE(engine::AudioSystem::Open({.headless = false}));
    EXPECT_FALSE(engine::AudioSystem::IsOpen());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No audio device"), 1);
    EXPECT_EQ(log.Errors(), 0);

    auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClips::Get("won"));
    ASSERT_TRUE(source->Clip());
    // The length is known although no device is open.
    EXPECT_GT(source->Clip()->Length(), 1.0);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(engine::Microphone::Devices().empty());
    EXPECT_FALSE(engine::Microphone::Start("", true, 20, 16000));
    // Counts warnings of whatever text: neither the refused Play nor the failed Start may add to
    // the one from Open.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(NoAudioDeviceTest, HeadlessRunsUseTheDummyDriverUnlessTheDiskOneIsAsked) {
    struct Case {
        const char* asked;
        const char* used;
    };
    // In a headless run an unknown driver and a real one both give way to the dummy; only disk is
    // taken as asked.
    for (Case c : {Case{"no-such-driver", "dummy"}, Case{"alsa", "dummy"}, Case{"disk", "disk"}}) {
        setenv("SDL_AUDIODRIVER", c.asked, 1);
        // The disk driver writes its output to this path, so the disk case leaves no file behind.
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        EXPECT_TRUE(engine::AudioSystem::Open({.headless = true})) << c.asked;
        EXPECT_EQ(engine::AudioSystem::DriverName(), c.used) << c.asked;
        engine::AudioSystem::Close();
        unsetenv("SDL_DISKAUDIOFILE");
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// ---- capture ----

class MicrophoneTest : public EngineFixture {
protected:
    // Ten seconds are 160000 samples, half of what the 20 s clips below can hold.
    static std::vector<float> Input() { return Tone(440, 10.0, 16000, 0.6f); }
};

TEST_F(MicrophoneTest, CapturesTheInputFileBitForBitIntoTheClip) {
    auto input = Input();
    DiskAudio audio(Bytes(input));
    ASSERT_EQ(engine::Microphone::Devices().size(), 1u);
    auto clip = engine::Microphone::Start("", true, 20, 16000);
    ASSERT_TRUE(clip) << engine::Microphone::LastError();
    // The clip has its full 320000 frames from the start, however little has been recorded.
    EXPECT_EQ(clip->Samples(), 20 * 16000);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 16000);
    EXPECT_TRUE(engine::Microphone::IsRecording());
    EXPECT_EQ(engine::Microphone::RecordingClip(), clip);
    ASSERT_TRUE(Runner().RunUntilReal([] { return engine::Microphone::GetPosition() >= 16000; }, std::chrono::seconds(10)));
    // Read before End, which resets the position to 0. The clip itself keeps its samples
    // afterwards.
    int position = engine::Microphone::GetPosition();
    engine::Microphone::End();
    EXPECT_FALSE(engine::Microphone::IsRecording());
    EXPECT_EQ(engine::Microphone::GetPosition(), 0);
    // Keeps the comparison below within the input, as position sets how many bytes are read from
    // both sides.
    ASSERT_LT(position, static_cast<int>(input.size()));
    EXPECT_EQ(std::memcmp(clip->Data().data(), input.data(), static_cast<std::size_t>(position) * 4), 0);
}

TEST_F(MicrophoneTest, AShortClipWrapsWhenLoopingAndStopsFullOtherwise) {
    auto input = Input();
    DiskAudio audio(Bytes(input));
    auto once = engine::Microphone::Start("", false, 1, 16000);
    ASSERT_TRUE(once);
    ASSERT_TRUE(Runner().RunUntilReal([] { return engine::Microphone::GetPosition() == 16000; }, std::chrono::seconds(10)));
    // Another 100 ms would bring about 1600 more samples; the position must neither wrap nor move
    // past the end.
    Runner().RunReal(std::chrono::milliseconds(100));
    EXPECT_EQ(engine::Microphone::GetPosition(), 16000);
    engine::Microphone::End();
    // Also shows that later input has not overwritten the start of the full clip.
    EXPECT_EQ(std::memcmp(once->Data().data(), input.data(), 16000 * 4), 0);
}

TEST_F(MicrophoneTest, ANewCaptureEndsTheRunningOne) {
    DiskAudio audio(Bytes(Input()));
    auto first = engine::Microphone::Start("", true, 20, 16000);
    // Started without an End in between: the second capture takes over, and the first clip stays
    // valid for its holder.
    auto second = engine::Microphone::Start("", true, 20, 16000);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(engine::Microphone::RecordingClip(), second);
    engine::Microphone::End();
    EXPECT_FALSE(engine::Microphone::RecordingClip());
}

TEST_F(MicrophoneTest, AListedDeviceWithoutItsInputFileFailsWithSdlsReason) {
    DiskAudio audio;  // no input file
    // Listing the device does not need the input file; only starting a capture does.
    ASSERT_EQ(engine::Microphone::Devices().size(), 1u);
    EXPECT_FALSE(engine::Microphone::Start("", true, 20, 16000));
    // The error text must name the file that could not be opened, so the reason reaches the
    // caller.
    EXPECT_NE(engine::Microphone::LastError().find("in.raw"), std::string::npos) << engine::Microphone::LastError();
    EXPECT_FALSE(engine::Microphone::IsRecording());
}

}  // namespace
