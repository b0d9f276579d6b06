/*
 * Runs the engine's audio on SDL's disk driver, so that played sound lands in a raw file that
 * tests can measure, and recorded sound can come from one. The constructor writes the input and
 * sets the environment before it opens AudioSystem, since SDL reads these variables while opening;
 * the destructor closes audio before it restores them. The waits poll the growing output through
 * Frames and Left, and the static helpers measure sample vectors such as those Left returns.
 */
#include "tests/support/DiskAudio.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace testsupport {

// An unset variable is saved as nullopt, apart from one set to an empty text, so the destructor
// knows whether to unset it.
void DiskAudio::Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name.c_str(), value.c_str(), 1);
}

// The delay never falls below 1: a speedUp of 4 gives 23 / 4 = 5, 100 gives 0 and so 1, and 0
// counts as 1.
DiskAudio::DiskAudio(std::optional<std::vector<std::uint8_t>> input, int speedUp) {
    if (input) {
        std::ofstream out(InputFile(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(input->data()), static_cast<std::streamsize>(input->size()));
    }
    Set("SDL_AUDIODRIVER", "disk");
    Set("SDL_DISKAUDIOFILE", OutputFile().string());
    Set("SDL_DISKAUDIOFILEIN", InputFile().string());
    // One buffer of 1024 frames at 44100 Hz lasts about 23 ms.
    Set("SDL_DISKAUDIODELAY", std::to_string(std::max(1, 23 / std::max(speedUp, 1))));
    opened = engine::AudioSystem::Open({.headless = true});
}

DiskAudio::~DiskAudio() {
    engine::AudioSystem::Close();
    // Undone newest first, so a name set twice ends with its oldest value.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        if (it->value)
            setenv(it->name.c_str(), it->value->c_str(), 1);
        else
            unsetenv(it->name.c_str());
    }
}

std::size_t DiskAudio::Frames() const {
    std::error_code ec;
    auto size = std::filesystem::file_size(OutputFile(), ec);
    // A frame is two 16-bit samples, 4 bytes. A half-written frame is rounded away, and a missing
    // file counts as 0.
    return ec ? 0 : static_cast<std::size_t>(size / 4);
}

std::vector<std::int16_t> DiskAudio::Left(std::size_t from) const {
    std::size_t frames = Frames();
    std::vector<std::int16_t> left;
    if (from >= frames) return left;
    std::vector<std::int16_t> stereo((frames - from) * 2);
    std::ifstream in(OutputFile(), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from * 4));
    in.read(reinterpret_cast<char*>(stereo.data()), static_cast<std::streamsize>(stereo.size() * 2));
    // Keeps whole frames only: 10 bytes read are 2 frames, so 4 samples.
    stereo.resize(static_cast<std::size_t>(in.gcount()) / 4 * 2);
    left.reserve(stereo.size() / 2);
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
}

bool DiskAudio::WaitForFrames(std::size_t frames, std::chrono::milliseconds timeout) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (Frames() < frames) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Counts from the first non-zero sample: with from 1000, sound starting 200 frames later, frames
// 500 and slack 100, the file must reach 1800 frames.
bool DiskAudio::WaitForSound(std::size_t from, std::size_t frames, std::size_t slack,
                             std::chrono::milliseconds timeout) const {
    auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = Left(from);
        auto first = std::find_if(left.begin(), left.end(), [](std::int16_t v) { return v != 0; });
        if (first != left.end() &&
            Frames() >= from + static_cast<std::size_t>(first - left.begin()) + frames + slack)
            return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

DiskAudio::Span DiskAudio::Loud(const std::vector<std::int16_t>& samples, int threshold) {
    auto loud = [threshold](std::int16_t v) { return std::abs(static_cast<int>(v)) > threshold; };
    auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) return {};
    auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    auto begin = static_cast<std::size_t>(first - samples.begin());
    // The reverse distance gives one past the last loud sample: for {0, 0, 9, 0, 9, 0} and
    // threshold 5, begin is 2, end is 6 - 1 = 5 and the length 3, quiet sample included.
    auto end = samples.size() - static_cast<std::size_t>(last - samples.rbegin());
    return {begin, end - begin};
}

int DiskAudio::Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    // Widened first, as 32768, the size of the lowest sample, does not fit 16 bits.
    for (auto v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

int DiskAudio::ZeroCrossings(const std::vector<std::int16_t>& samples) {
    int crossings = 0;
    int last = 0;
    for (auto v : samples) {
        // Zeros keep the last sign: {5, 0, -5} is one crossing, {5, 0, 5} none.
        if (v == 0) continue;
        int sign = v > 0 ? 1 : -1;
        if (last != 0 && sign != last) ++crossings;
        last = sign;
    }
    return crossings;
}

}  // namespace testsupport
