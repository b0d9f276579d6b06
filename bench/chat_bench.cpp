// The chat's two costs that grow with what players send: a voice message read from its envelope
// into samples, and one more line in a long chat with the relayout of its list.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Screen.h"
#include "engine/runtime/UiSystems.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "foundation/chat/VoiceMessage.h"
#include "foundation/serialization/JsonSerializer.h"
#include "scenes/table/SocialPanels.h"
#include "server/data/ChatMesaageData.h"
#include "server/link/Package.h"
#include "ui/lobby/chat/ChatFactory.h"
#include "ui/lobby/chat/ChatViewData.h"
#include "ui/lobby/chat/PublicChatView.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using Common::Serialization::JsonSerializer;
using Server::Data::ChatMesaageData;

// The envelope of a voice message of `seconds` as the server relays it.
std::string VoiceEnvelope(double seconds) {
    // The product is cut to a whole number of samples, and the sine keeps each within 0.4 of zero.
    std::vector<float> samples(static_cast<std::size_t>(seconds * Common::Chat::VoiceMessage::FREQUENCY));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.4f * std::sin(0.02f * static_cast<float>(i));
    ChatMesaageData message;
    message.messageId = 12;
    message.userId = 21;
    message.userName = "Anna";
    auto bytes = Common::Chat::VoiceMessage::ToByteArray(samples);
    message.messageVoice = std::make_shared<Common::Serialization::ArrayOf<std::uint8_t>>();
    message.messageVoice->assign(bytes.begin(), bytes.end());
    // The message becomes JSON text first and that text is then the data of the package, so the
    // envelope holds JSON within JSON and a reader has to parse twice.
    Tessary::Server::Package package(Tessary::Server::RequestCode::chatMessage, JsonSerializer::Serialize(message));
    return JsonSerializer::Serialize(package);
}

// The envelope is made once, outside the timing. Each pass then parses the package, parses the
// message out of its data text and turns the voice bytes into samples.
void BM_VoiceMessageEnvelopeToSamples7s(benchmark::State& state) {
    const std::string envelope = VoiceEnvelope(7.0);
    for (auto _ : state) {
        auto package = JsonSerializer::Deserialize<std::shared_ptr<Tessary::Server::Package>>(envelope);
        auto message = JsonSerializer::Deserialize<std::shared_ptr<ChatMesaageData>>(package->data.Text());
        std::vector<float> samples = Common::Chat::VoiceMessage::ToFloatArray(*message->messageVoice);
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["envelope_MB"] = static_cast<double>(envelope.size()) / 1e6;
    // Only printed beside the result; nothing here compares the measured time with it.
    state.counters["target_ms"] = 30;
}
BENCHMARK(BM_VoiceMessageEnvelopeToSamples7s)->Unit(benchmark::kMillisecond);

// The table's chat, open on a chat of 200 lines.
struct LongChat {
    static constexpr int LINES = 200;

    LongChat() {
        engine::Log::SetQuiet(true);
        engine::Screen::SetSize(1920, 1080);
        engine::InstallUiSystems(engine);
        scenes::table::RegisterChatTemplate();
        // The builder captures `this` and fills in `view` when the scene is built, so a LongChat
        // must stay where it was made and `view` is empty until then.
        engine.Scenes().Register("Chat", [this](engine::Scene&) {
            engine::GameObject* canvas = engine::Widgets::MakeCanvas("Canvas");
            view = Tessary::UI::ChatFactory::GetChatView(canvas);
        });
        engine.Scenes().LoadScene("Chat");
        engine.Step(1.0 / 60);
        chat = std::make_shared<Tessary::UI::ChatViewData>(nullptr);
        // The messages are in the chat data before Show receives it, so opening the view has all
        // 200 to deal with, before any timing starts.
        for (int i = 0; i < LINES; ++i) chat->AddMessage(Message(i));
        view->Show(chat);
        engine.Step(1.0 / 60);
    }
    // Runs while `view`, `chat` and `engine` still exist, since members are destroyed only after
    // this body.
    ~LongChat() { engine.Scenes().DestroyAll(); }

    // Sender id and name both follow i % 3, so they agree, and every fourth text is longer and has
    // a sprite tag. For i = 4: user 22, "Boris", "message 4 <sprite=5> well played, see you".
    static std::shared_ptr<ChatMesaageData> Message(int i) {
        auto message = std::make_shared<ChatMesaageData>();
        message->messageId = i;
        message->userId = 21 + i % 3;
        message->userName = i % 3 == 0 ? "Anna" : i % 3 == 1 ? "Boris" : "Clara";
        message->messageText = "message " + std::to_string(i) + (i % 4 == 0 ? " <sprite=5> well played, see you" : "");
        return message;
    }

    // Declared first, so it is destroyed last, after the view pointer and the chat data.
    engine::Engine engine;
    engine::Ptr<Tessary::UI::PublicChatView> view;
    std::shared_ptr<Tessary::UI::ChatViewData> chat;
};

void BM_ChatLineAddedToTwoHundredWithRelayout(benchmark::State& state) {
    LongChat table;
    // Without this check a chat that failed to open would give a time for a much shorter list, or
    // a null view would be used.
    if (!table.view || table.view->Lines().size() < LongChat::LINES) {
        state.SkipWithError("the chat did not open");
        return;
    }
    // Ids go on from the 200 already used, 0 to 199, so no message repeats one.
    int next = LongChat::LINES;
    for (auto _ : state) {
        table.chat->AddMessage(LongChat::Message(next++));
        engine::LayoutSystem::Run(table.engine.Scenes());
        state.PauseTiming();
        // Back to 200 lines for the next add.
        engine::GameObject::DestroyImmediate(&table.view->Lines().front()->GetGameObject());
        // The layout after the removal is also kept out of the timing; otherwise the next timed
        // run could pay for it.
        engine::LayoutSystem::Run(table.engine.Scenes());
        state.ResumeTiming();
    }
    state.counters["target_ms"] = 2;
}
BENCHMARK(BM_ChatLineAddedToTwoHundredWithRelayout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
