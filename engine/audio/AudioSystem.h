#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Mixer;

// How the sound output is opened.
struct AudioOptions {
    // Without a window the program uses SDL's "dummy" driver (sound is mixed and dropped), unless
    // SDL_AUDIODRIVER names the "disk" driver, which writes what is mixed to a file.
    bool headless = false;
    int frequency = 44100;
    int channels = 2;
    int bufferSamples = 1024;
};

// The process's sound output: SDL's audio subsystem, the mixer on its output device (owned), and
// which of the mixer's channels the audio sources borrow while they play. Without a device (no
// driver, no sound card) it stays closed after one warning: every source is silent, while clip
// lengths, and so the timing of effects, stay those of the files. The mixing itself runs on
// SDL's audio thread; everything here is called on the main thread.
class AudioSystem {
public:
    // Starts the audio subsystem and opens the output; false (and one warning with SDL's
    // reason) when there is no device. Closes an earlier output first.
    static bool Open(const AudioOptions& options = {});
    // Stops every sound, closes the output and the audio subsystem.
    static void Close();
    // Whether sounds are heard: an output device is open.
    static bool IsOpen();
    // Whether SDL's audio subsystem runs (capture devices can be listed and opened).
    static bool SubsystemStarted();
    // The driver in use ("disk", "dummy", "pulseaudio", ...), empty when none.
    static std::string DriverName();

    // The output's sample rate, channel count and SDL sample format (0 when closed).
    static int OutputFrequency();
    static int OutputChannels();
    static std::uint16_t OutputFormat();
    // Changes each time an output opens, so clips rebuild their mixer data for it.
    static std::uint64_t Generation();
    // The open output's mixer, null when closed. Its channels are the ones handed out below.
    static Mixer* Output();

    // A free mixer channel (the mixer grows when all are taken); -1 when closed.
    static int AcquireChannel();
    // Gives a channel back after halting it.
    static void ReleaseChannel(int channel);
    // Number of channels borrowed now.
    static int ChannelsInUse();
};

}  // namespace engine
