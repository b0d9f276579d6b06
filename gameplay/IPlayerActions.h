#pragma once

namespace Tessary::Gameplay {

// What the table's own views ask of the table controller: whether the boneyard panel may close,
// and the steps of a voice message (make one and start recording, stop it, send it, drop it).
// The table controller answers them; a view finds it as this interface on the component it is
// given. Main thread only.
class IPlayerActions {
public:
    virtual ~IPlayerActions() = default;

    // Whether the player may close the boneyard panel now.
    virtual bool CanCloseBoneyard() = 0;
    // A new recorder starts recording.
    virtual void CreateVoiceMessage() = 0;
    // The recording stops; its bytes are kept until sent or dropped.
    virtual void StopRecordingVoiceMessage() = 0;
    // The kept bytes are sent as a chat message.
    virtual void SendVoiceMessage() = 0;
    // The kept bytes are dropped.
    virtual void DeleteVoiceMessage() = 0;
};

}  // namespace Tessary::Gameplay
