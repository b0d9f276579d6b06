// A voice message's way through the client: 7 s of recorded samples to voice bytes, into a
// chatMessage record and its envelope text, and back from the text to samples.
#include "foundation/chat/VoiceMessage.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/data/ChatMesaageData.h"
#include "server/link/Package.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using Common::Chat::VoiceMessage;
using Common::Serialization::JsonSerializer;
using Server::Data::ChatMesaageData;
using Tessary::Server::Package;
using Tessary::Server::RequestCode;

std::vector<float> Speech(double seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * VoiceMessage::FREQUENCY));
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Time comes from the index instead of a running sum, so rounding errors do not build up
        // over the seconds.
        double t = static_cast<double>(i) / VoiceMessage::FREQUENCY;
        s[i] = static_cast<float>(0.3 * std::sin(2 * 3.14159265 * 180 * t) * std::sin(2 * 3.14159265 * 3 * t) +
                                  0.05 * std::sin(2 * 3.14159265 * 2300 * t));
    }
    return s;
}

// Serializes twice: the chat record becomes text first, and that text then becomes the data of the
// package. FromEnvelope undoes the two layers in the opposite order.
std::string ToEnvelope(const std::vector<float>& samples) {
    auto bytes = VoiceMessage::ToByteArray(samples);
    auto message = std::make_shared<ChatMesaageData>();
    message->userId = 7;
    message->userName = "Player";
    message->messageVoice = std::make_shared<Common::Serialization::ArrayOf<std::uint8_t>>(bytes.begin(), bytes.end());
    return JsonSerializer::Serialize(Package(RequestCode::chatMessage, JsonSerializer::Serialize(message)));
}

std::vector<float> FromEnvelope(const std::string& text) {
    auto package = JsonSerializer::Deserialize<std::shared_ptr<Package>>(text);
    auto message = JsonSerializer::Deserialize<std::shared_ptr<ChatMesaageData>>(package->data.Text());
    // The span only views the bytes owned by the message, which stays alive until the conversion
    // has returned its own vector. The voice field is not checked, so the text must carry one.
    return VoiceMessage::ToFloatArray(std::span<const std::uint8_t>(message->messageVoice->data(), message->messageVoice->size()));
}

void BM_VoiceMessage7sRoundTrip(benchmark::State& state) {
    auto samples = Speech(7.0);
    std::size_t textSize = 0;
    for (auto _ : state) {
        std::string text = ToEnvelope(samples);
        textSize = text.size();
        auto back = FromEnvelope(text);
        benchmark::DoNotOptimize(back.data());
        // Compares the number of samples, not their values, so a change in the samples' precision
        // would pass unnoticed.
        if (back.size() != samples.size()) state.SkipWithError("samples lost");
    }
    state.counters["text_bytes"] = static_cast<double>(textSize);
}
BENCHMARK(BM_VoiceMessage7sRoundTrip)->Unit(benchmark::kMillisecond);

// The samples are made before the loop, so the time covers conversion and both serializations.
void BM_VoiceMessage7sToEnvelope(benchmark::State& state) {
    auto samples = Speech(7.0);
    for (auto _ : state) benchmark::DoNotOptimize(ToEnvelope(samples));
}
BENCHMARK(BM_VoiceMessage7sToEnvelope)->Unit(benchmark::kMillisecond);

// The envelope is built once up front, leaving just the way back in the timed part.
void BM_VoiceMessage7sFromEnvelope(benchmark::State& state) {
    std::string text = ToEnvelope(Speech(7.0));
    for (auto _ : state) benchmark::DoNotOptimize(FromEnvelope(text));
}
BENCHMARK(BM_VoiceMessage7sFromEnvelope)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
