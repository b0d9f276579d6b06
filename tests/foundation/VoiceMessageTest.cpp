// The voice recorder against SDL's disk driver (its input file stands for the microphone) and
// the voice byte format.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Microphone.h"
#include "engine/core/GameObject.h"
#include "foundation/chat/VoiceMessage.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/EngineFixture.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Common::Chat::VoiceMessage;
using testsupport::DiskAudio;

// Samples a 440 Hz sine of half amplitude 16000 times a second and copies the floats out as raw
// bytes, so ToneBytes(10.0) gives 160000 samples in 640000 bytes. The bytes keep the machine's own
// float layout, which is what lets a recording be compared with them directly.
std::vector<std::uint8_t> ToneBytes(double seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 16000));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 440 * i / 16000.0));
    std::vector<std::uint8_t> b(s.size() * 4);
    std::memcpy(b.data(), s.data(), b.size());
    return b;
}

TEST(VoiceBytesTest, SamplesAreFourLittleEndianBytesEachBitForBit) {
    // 1.0f has the bits 0x3F800000, and the lowest byte goes first, hence 00 00 80 3F.
    EXPECT_EQ(VoiceMessage::ToByteArray(std::vector<float>{1.0f}), (std::vector<std::uint8_t>{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(VoiceMessage::ToByteArray(std::vector<float>{-2.0f}), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0xC0}));
    // Seven bytes hold one whole sample; the three left over are dropped rather than padded into a
    // second one.
    EXPECT_EQ(VoiceMessage::ToFloatArray(std::vector<std::uint8_t>(7, 0)).size(), 1u);
    EXPECT_TRUE(VoiceMessage::ToFloatArray({}).empty());
    EXPECT_TRUE(VoiceMessage::ToByteArray({}).empty());

    // Values that a conversion through arithmetic could alter: a signed zero, the smallest
    // denormal, infinity and two NaNs with their own payload bits.
    std::vector<float> odd = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::max(), std::bit_cast<float>(0x7FC01234u),
                              std::bit_cast<float>(0xFF800001u), 0.25f};
    auto back = VoiceMessage::ToFloatArray(VoiceMessage::ToByteArray(odd));
    ASSERT_EQ(back.size(), odd.size());
    // Compared as integers because a NaN is unequal to itself, and because 0.0f == -0.0f would
    // hide a lost sign.
    for (std::size_t i = 0; i < odd.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back[i]), std::bit_cast<std::uint32_t>(odd[i])) << i;
}

TEST(VoiceBytesTest, AReceivedMessagePlaysAtMostTwentySecondsOfCleanSamples) {
    testsupport::LogCapture log;
    // One sample for each rule of cleaning: NaN becomes 0, 3 and -7 are clamped to 1 and -1, and
    // 0.5 passes unchanged.
    std::vector<float> wild = {std::nanf(""), 3.0f, -7.0f, 0.5f};
    auto clip = VoiceMessage::ToPlayableClip(VoiceMessage::ToByteArray(wild));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "recorded samples");
    EXPECT_EQ(clip->Frequency(), 16000);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Data(), (std::vector<float>{0.0f, 1.0f, -1.0f, 0.5f}));

    // 64000 bytes are 16000 samples, one second at 16000 Hz.
    auto second = VoiceMessage::ToPlayableClip(std::vector<std::uint8_t>(16000 * 4, 0));
    EXPECT_DOUBLE_EQ(second->Length(), 1.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // The limit itself is still allowed: 20 s at 16000 samples of four bytes is 1280000 bytes,
    // taken whole and without a warning.
    auto longest = VoiceMessage::ToPlayableClip(std::vector<std::uint8_t>(VoiceMessage::MAX_VOICE_BYTES, 0));
    EXPECT_EQ(longest->Samples(), 320000);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // One sample over the limit. The clip is cut to the first 320000 samples rather than refused,
    // and the one warning names the size received, not the size kept.
    auto tooLong = VoiceMessage::ToPlayableClip(std::vector<std::uint8_t>(VoiceMessage::MAX_VOICE_BYTES + 4, 0));
    EXPECT_EQ(tooLong->Samples(), 320000);
    EXPECT_DOUBLE_EQ(tooLong->Length(), 20.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "1280004 bytes"), 1);
}

class VoiceRecorderTest : public testsupport::EngineFixture {
protected:
    engine::Ptr<engine::AudioSource> Source() {
        // The pitch is set off its normal value on purpose, so that a test can see the recorder's
        // constructor put it back to 1.
        auto* source = engine::GameObject::Create("Voice")->AddComponent<engine::AudioSource>();
        source->SetPitch(1.5f);
        return source;
    }
    // Keeps the engine running until the capture has reached the given sample, for ten real
    // seconds at most. Callers assert the result, so a capture that stalls fails the test instead
    // of hanging it.
    bool RecordedAtLeast(int samples) {
        return Runner().RunUntilReal([&] { return engine::Microphone::GetPosition() >= samples; }, std::chrono::seconds(10));
    }
};

TEST_F(VoiceRecorderTest, WithoutAMicrophoneOneWarningAndNoBytes) {
    auto source = Source();
    VoiceMessage recorder(source);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.0f);
    EXPECT_FALSE(recorder.MicrophoneConnected());
    EXPECT_EQ(recorder.MaxFreq(), 0);
    // The constructor gives this warning. The total is still one at the end, so starting and
    // stopping without a microphone add none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Microphone not connected!"), 1);
    recorder.StartRecording();
    EXPECT_FALSE(engine::Microphone::IsRecording());
    EXPECT_TRUE(recorder.StopRecording().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(VoiceRecorderTest, RecordsTheMicrophoneBitForBit) {
    // Ten seconds of input for a recording of about three, so the capture is stopped well before
    // the tone runs out.
    auto input = ToneBytes(10.0);
    DiskAudio audio(input);
    auto source = Source();
    VoiceMessage recorder(source);
    EXPECT_TRUE(recorder.MicrophoneConnected());
    EXPECT_EQ(recorder.MaxFreq(), 16000);
    recorder.StartRecording();
    ASSERT_TRUE(source->Clip());
    // The source already holds a clip of the full twenty seconds when recording starts; it is the
    // capture buffer and isn't played meanwhile.
    EXPECT_DOUBLE_EQ(source->Clip()->Length(), 20.0);
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_TRUE(RecordedAtLeast(48000));  // three seconds
    auto bytes = recorder.StopRecording();
    EXPECT_FALSE(engine::Microphone::IsRecording());
    // 48000 samples of four bytes are 192000 bytes. The capture may have moved on before it was
    // stopped, so this is a lower bound.
    EXPECT_GE(bytes.size(), 192000u);
    // Must hold before the comparison below, since std::equal reads as many bytes from the input
    // as the recording has.
    ASSERT_LT(bytes.size(), input.size());
    EXPECT_EQ(bytes.size() % 4, 0u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), input.begin()));
    EXPECT_TRUE(recorder.StopRecording().empty());  // stopped already
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(VoiceRecorderTest, AMicrophoneThatFailsToOpenLeavesTheRecorderInert) {
    DiskAudio audio;  // the device is listed, its input file is missing
    VoiceMessage recorder(Source());
    // Being listed is enough to count as connected at first; only the failed start turns the flag
    // off.
    EXPECT_TRUE(recorder.MicrophoneConnected());
    recorder.StartRecording();
    EXPECT_FALSE(recorder.MicrophoneConnected());
    EXPECT_FALSE(engine::Microphone::IsRecording());
    auto warnings = log.At(engine::LogLevel::Warning);
    // The order matters: the recorder's own message comes first, then the one that names the input
    // file.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Microphone not connected!");
    EXPECT_NE(warnings[1].find("in.raw"), std::string::npos) << warnings[1];
    EXPECT_TRUE(recorder.StopRecording().empty());
    // After a failed start the recorder doesn't try the device again, so the count of warnings
    // stays at two.
    recorder.StartRecording();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(VoiceRecorderTest, OneCaptureAtATimeAndADroppedRecorderEndsItsOwn) {
    DiskAudio audio(ToneBytes(10.0));
    VoiceMessage first(Source());
    VoiceMessage second(Source());
    first.StartRecording();
    second.StartRecording();  // ends the first one's capture
    ASSERT_TRUE(RecordedAtLeast(1600));
    // The first recorder lost the microphone to the second. Its stop gives no bytes and must leave
    // the running capture alone, which the next line checks.
    EXPECT_TRUE(first.StopRecording().empty());
    EXPECT_TRUE(engine::Microphone::IsRecording());
    EXPECT_FALSE(second.StopRecording().empty());

    {
        // Dropped at the end of this scope without a stop, so its destructor has to end the
        // capture.
        VoiceMessage dropped(Source());
        dropped.StartRecording();
        EXPECT_TRUE(engine::Microphone::IsRecording());
    }
    EXPECT_FALSE(engine::Microphone::IsRecording());

    VoiceMessage disposed(Source());
    disposed.StartRecording();
    // Dispose ends the capture while the recorder object is still alive, as the destructor did
    // above.
    disposed.Dispose();
    EXPECT_FALSE(engine::Microphone::IsRecording());
}

}  // namespace
