// The table controller's voice messages: the voice button records, stops, and sends or drops.
#include "engine/audio/AudioSource.h"
#include "foundation/chat/VoiceMessage.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/effects/EffectsSystem.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/Prototype.h"
#include "server/account/ApplicationManager.h"
#include "server/data/ChatMesaageData.h"
#include "server/link/ServerBase.h"

namespace Tessary::Gameplay {

using Container::ContainerManager;

void Prototype::CreateVoiceMessage() {
    // The recorder it replaces ends its capture as it goes.
    voiceMessage = std::make_unique<Common::Chat::VoiceMessage>(voiceChatSource);
    voiceMessage->StartRecording();
}

void Prototype::StopRecordingVoiceMessage() {
    if (voiceMessage) voiceMessageData = voiceMessage->StopRecording();
}

void Prototype::SendVoiceMessage() {
    if (!voiceMessageData) return;
    // A recorder without a microphone records nothing: there is no message to send.
    if (!voiceMessageData->empty() && ContainerManager::Contains<Application::ApplicationManager>()) {
        ::Server::Data::ChatMesaageData chat;
        chat.userId = userId;
        chat.userName = ContainerManager::Get<Application::ApplicationManager>()->PlayerAccount()->PlayerName();
        chat.messageVoice = std::make_shared<Common::Serialization::ArrayOf<std::uint8_t>>();
        chat.messageVoice->swap(*voiceMessageData);
        if (auto server = ContainerManager::Get<Server::ServerBase>())
            server->Send(Server::RequestCode::chatMessage, Common::Serialization::JsonSerializer::Serialize(chat));
        if (ContainerManager::Contains<Common::Effects::EffectsSystem>())
            ContainerManager::Get<Common::Effects::EffectsSystem>()->Play("voice_message_sent");
    }
    if (engine::GameObject* indicator = recordingIndicator.Get()) indicator->SetActive(false);
    if (voiceMessage) voiceMessage->Dispose();
    voiceMessage.reset();
    voiceMessageData.reset();
}

void Prototype::DeleteVoiceMessage() { voiceMessageData.reset(); }

}  // namespace Tessary::Gameplay
