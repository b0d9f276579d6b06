#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound capture from an input device into a clip, one capture at a time. The device is opened
// for mono 32-bit little-endian floats at the clip's rate and nothing else (SDL converts from
// what the hardware gives). SDL's audio thread writes into the capture's own buffer; the clip
// receives the samples when the capture ends. Needs the audio subsystem (AudioSystem::Open).
// Main thread only.
class Microphone {
public:
    // The names of the input devices; empty without an audio subsystem or device.
    static std::vector<std::string> Devices();
    // Starts capturing from `deviceName` (empty: the default device) into a new silent clip of
    // `lengthSeconds` at `frequency` Hz, named "Microphone"; with `loop` the capture wraps round
    // to the clip's start, else it stops at the clip's end. A capture already running is ended
    // first. Null when the device cannot be opened, with the reason in LastError().
    static std::shared_ptr<AudioClip> Start(const std::string& deviceName, bool loop, int lengthSeconds, int frequency);
    // Whether a capture runs.
    static bool IsRecording(const std::string& deviceName = "");
    // The sample the capture writes next (samples written, modulo the clip's length); 0 when
    // none runs.
    static int GetPosition(const std::string& deviceName = "");
    // Ends the capture: the device closes and its clip receives what was captured.
    static void End(const std::string& deviceName = "");
    // The clip of the running capture, or null.
    static std::shared_ptr<AudioClip> RecordingClip();
    // Why the last Start failed.
    static const std::string& LastError();
};

}  // namespace engine
