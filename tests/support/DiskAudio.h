#pragma once

#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// SDL's disk audio driver for one test: the engine's sound output opens headless on it, writing
// what is mixed (16-bit stereo) to a file in a temporary folder, and a capture reads the input
// file when one is given. The driver runs `speedUp` times faster than real time. On destruction
// the output closes and the environment is as before. One at a time.
class DiskAudio {
public:
    // `input`: the bytes of the capture file (mono 32-bit floats); none: no input file.
    explicit DiskAudio(std::optional<std::vector<std::uint8_t>> input = std::nullopt, int speedUp = 8);
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    bool Opened() const { return opened; }
    std::filesystem::path OutputFile() const { return folder.Path() / "out.raw"; }
    std::filesystem::path InputFile() const { return folder.Path() / "in.raw"; }

    // Whole stereo frames written so far.
    std::size_t Frames() const;
    // The left channel from frame `from` to the end of what is written.
    std::vector<std::int16_t> Left(std::size_t from = 0) const;
    // Waits (real time) until `frames` frames are written; false after `timeout`.
    bool WaitForFrames(std::size_t frames, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Waits (real time) until a sound has begun after frame `from` and `frames` more frames plus
    // `slack` are written from its first loud sample: the driver runs ahead of real time, so a
    // test that stalls between noting `from` and starting the sound must not count from `from`.
    bool WaitForSound(std::size_t from, std::size_t frames, std::size_t slack = 8192,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // The span of samples from the first to the last whose size exceeds `threshold`.
    struct Span {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    static Span Loud(const std::vector<std::int16_t>& samples, int threshold = 0);
    static int Peak(const std::vector<std::int16_t>& samples);
    // Sign changes between consecutive non-zero samples.
    static int ZeroCrossings(const std::vector<std::int16_t>& samples);

private:
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    void Set(const std::string& name, const std::string& value);

    TempFolder folder;
    std::vector<Saved> saved;
    bool opened = false;
};

}  // namespace testsupport
