// A voice message end to end over real TLS: SDL's disk driver stands for the microphone and the
// speaker, the test server on loopback echoes the chat message back.
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/GameObject.h"
#include "foundation/chat/VoiceMessage.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "platform/net/TlsTrust.h"
#include "server/account/ApplicationManager.h"
#include "server/data/ChatMesaageData.h"
#include "server/link/GoConnector.h"
#include "server/link/GoServer.h"
#include "tests/support/DiskAudio.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/TestServer.h"

#include <cmath>
#include <cstring>

namespace {

using namespace std::chrono_literals;
using Common::Chat::VoiceMessage;
using Common::Serialization::JsonSerializer;
using Container::ContainerManager;
using Server::Data::ChatMesaageData;
using Tessary::Application::ApplicationManager;
using Tessary::Server::GoConnector;
using Tessary::Server::GoServer;
using Tessary::Server::RequestCode;
using testsupport::DiskAudio;

// The limit is 8 x 1,048,576 = 8,388,608 bytes. Seven seconds of voice are 7 x 16000 x 4 = 448,000
// bytes, which grow to several characters a byte as text, so a long message still fits about five
// times over.
testserver::ServerConfig Config() {
    testserver::ServerConfig config;
    config.maxMessageBytes = 8 << 20;  // 7 s of voice is about 1.6 MB of text
    return config;
}

// Returns the raw bytes of mono 32-bit float samples at 16 kHz, in the machine's own byte order
// and at half amplitude. Ten seconds give 160,000 samples, or 640,000 bytes.
std::vector<std::uint8_t> Tone440(double seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 16000));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 440 * i / 16000.0));
    std::vector<std::uint8_t> b(s.size() * 4);
    std::memcpy(b.data(), s.data(), b.size());
    return b;
}

class VoiceMessageLoopbackTest : public testsupport::EngineFixture {
protected:
    // GoServer is later built without arguments, so the certificate, the account with its token
    // and the address are put into shared state here, before a test calls Connect().
    VoiceMessageLoopbackTest() : server(Config()) {
        server.Start();
        server.OnAction("chatMessage", [](testserver::ClientContext& client, const std::string& data) {
            // The text goes back untouched and under the same action, so what the test reads has
            // passed through the client's own serializer in both directions.
            client.Reply("chatMessage", data);
        });
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
        manager = std::make_shared<ApplicationManager>();
        ContainerManager::Add<ApplicationManager>(manager);
        manager->PlayerAccount()->Token = server.IssueToken(7);
        GoConnector::IP() = server.TlsAddress();
    }
    ~VoiceMessageLoopbackTest() override {
        // `go` is null in a test that never called Connect(). The client disconnects while the
        // server is still running.
        if (go) go->Disconnect();
        go.reset();
        ContainerManager::Clear();
        server.Stop();
    }

    bool Connect() {
        go = std::make_shared<GoServer>();
        // The handler is added before Connect(), so no echo can arrive unheard.
        go->MessageGot.Add([this](const std::string& action, const std::string& data) {
            if (action == "chatMessage") echoed.push_back(data);
        });
        go->Connect();
        // Both ends have to agree: the client reports its connection and the server lists a
        // client. A timeout returns false, which the test turns into its own failure.
        return Runner().RunUntilReal([&] { return go->IsConnected() && !server.Clients().empty(); }, 10s);
    }
    engine::Ptr<engine::AudioSource> Speaker() {
        return engine::GameObject::Create("Voice")->AddComponent<engine::AudioSource>();
    }

    // Members are destroyed in reverse order, so the data folder declared first outlasts the
    // server, the account and the connection.
    testsupport::TempDataFolder data;
    testserver::TestServer server;
    std::shared_ptr<ApplicationManager> manager;
    std::shared_ptr<GoServer> go;
    std::vector<std::string> echoed;
};

TEST_F(VoiceMessageLoopbackTest, ARecordedToneTravelsThroughTheServerAndPlaysBackAtItsPitch) {
    // The input is far longer than the two seconds recorded, so the recording can stop before the
    // input runs out.
    auto input = Tone440(10.0);
    DiskAudio audio(input);
    ASSERT_TRUE(Connect());

    auto speaker = Speaker();
    VoiceMessage recorder(speaker);
    recorder.StartRecording();
    // The position counts samples: 2 x 16000 = 32,000 of them, at 4 bytes each, give the 128,000
    // bytes demanded as the minimum below.
    ASSERT_TRUE(Runner().RunUntilReal([] { return engine::Microphone::GetPosition() >= 2 * 16000; }, 10s));
    auto bytes = recorder.StopRecording();
    ASSERT_GE(bytes.size(), 2u * 16000 * 4);
    // This has to be fatal: the comparison that follows walks `input` for the length of `bytes`
    // and would run past its end if the recording were longer.
    ASSERT_LT(bytes.size(), input.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), input.begin())) << "a bit-exact prefix of the microphone's input";

    auto message = std::make_shared<ChatMesaageData>();
    message->userId = 7;
    message->userName = manager->PlayerAccount()->PlayerName();
    message->messageVoice = std::make_shared<Common::Serialization::ArrayOf<std::uint8_t>>(bytes.begin(), bytes.end());
    go->Send(RequestCode::chatMessage, JsonSerializer::Serialize(message));
    ASSERT_TRUE(Runner().RunUntilReal([&] { return !echoed.empty(); }, 20s));
    auto back = JsonSerializer::Deserialize<std::shared_ptr<ChatMesaageData>>(echoed[0]);
    ASSERT_TRUE(back && back->messageVoice);
    std::vector<std::uint8_t> received(back->messageVoice->begin(), back->messageVoice->end());
    EXPECT_EQ(received, bytes);

    speaker->SetClip(VoiceMessage::ToPlayableClip(received));
    // The count of output frames is taken before Play(), so what the speaker wrote earlier stays
    // out of the measurement.
    std::size_t from = audio.Frames();
    speaker->Play();
    // Recording runs at 16,000 samples a second and the output at 44,100 frames, so the length is
    // carried over as time: a clip of 2 s should fill about 88,200 frames.
    ASSERT_TRUE(audio.WaitForSound(from, static_cast<std::size_t>(speaker->Clip()->Length() * 44100), 8192, 20s));
    auto left = audio.Left(from);
    auto loud = DiskAudio::Loud(left);
    std::vector<std::int16_t> heard(left.begin() + static_cast<std::ptrdiff_t>(loud.first),
                                    left.begin() + static_cast<std::ptrdiff_t>(loud.first + loud.count));
    double seconds = static_cast<double>(heard.size()) / 44100;
    // A tolerance of 0.02 s is 882 output frames.
    EXPECT_NEAR(seconds, speaker->Clip()->Length(), 0.02);
    // A sine crosses zero twice a cycle, so 440 Hz gives 880 crossings a second, and the margin of
    // 10 allows 5 Hz either way. Samples played at 44,100 instead of 16,000 would give about
    // 2,425.
    EXPECT_NEAR(DiskAudio::ZeroCrossings(heard) / seconds, 880.0, 10.0);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(VoiceMessageLoopbackTest, WithoutAnInputFileOrADeviceTheRecorderWarnsAndGivesNoBytes) {
    {
        DiskAudio audio;  // the microphone is listed, its input file is missing
        VoiceMessage recorder(Speaker());
        recorder.StartRecording();
        // Stopping after a start that failed is allowed and yields an empty result.
        EXPECT_TRUE(recorder.StopRecording().empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Microphone not connected!"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "in.raw"), 1);
    }
    // The inner block has ended and taken its DiskAudio with it. Clearing the log lets the count
    // of 1 below stand for the second recorder alone.
    log.Clear();
    VoiceMessage noDevice(Speaker());  // no audio at all
    noDevice.StartRecording();
    EXPECT_TRUE(noDevice.StopRecording().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Microphone not connected!"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
