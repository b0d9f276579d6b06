// Writes the game's sound effects as WAV files (44100 Hz, mono, 16-bit) into the folder named
// on the command line. Every sound is synthesized here from fixed numbers, so each run writes
// the same bytes; nothing is read from anywhere.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;
// Loudest sample of every sound, as a fraction of full scale: headroom for the mixer.
constexpr double PEAK = 0.7;
// Fade-in and fade-out lengths: a sound that starts or stops at a non-zero sample clicks.
constexpr double FADE_IN = 0.004;
constexpr double FADE_OUT = 0.03;

using Samples = std::vector<double>;

// A small deterministic noise source (xorshift32), the same on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state;
};

Samples Silence(double seconds) { return Samples(static_cast<std::size_t>(std::lround(seconds * RATE)), 0.0); }

double Frequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// Adds `tone(t)` (t in seconds from `start`) into `out` for `length` seconds.
void Mix(Samples& out, double start, double length, const std::function<double(double)>& tone) {
    auto first = static_cast<std::size_t>(std::lround(start * RATE));
    auto count = static_cast<std::size_t>(std::lround(length * RATE));
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) out[first + i] += tone(static_cast<double>(i) / RATE);
}

// A struck bell: a few inharmonic partials, each dying away at its own rate.
std::function<double(double)> Bell(double f, double decay) {
    return [f, decay](double t) {
        static constexpr double ratios[] = {1.0, 2.76, 5.40, 8.93};
        static constexpr double gains[] = {1.0, 0.45, 0.22, 0.1};
        double v = 0;
        for (int k = 0; k < 4; ++k) v += gains[k] * std::sin(2 * PI * f * ratios[k] * t) * std::exp(-t * decay * (1 + k));
        return v;
    };
}

// A brass-like note: harmonics 1 to 6 falling off as 1/k, a soft attack, a held body and a
// release over the note's last fifth.
std::function<double(double)> Brass(double f, double length) {
    return [f, length](double t) {
        double attack = std::min(1.0, t / 0.03);
        double release = std::clamp((length - t) / (length * 0.2), 0.0, 1.0);
        double vibrato = 1.0 + 0.004 * std::sin(2 * PI * 5.5 * t);
        double v = 0;
        for (int k = 1; k <= 6; ++k) v += std::sin(2 * PI * f * k * vibrato * t) / k;
        return v * attack * release;
    };
}

// A tile laid on wood: a noise tick through a one-pole low-pass over a quickly dying knock.
Samples TileClick(double knockHz, std::uint32_t seed) {
    Samples out = Silence(0.12);
    Noise noise(seed);
    double low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        low += 0.35 * (noise.Next() - low);
        out[i] = low * std::exp(-t * 90) + 0.8 * std::sin(2 * PI * knockHz * t) * std::exp(-t * 45);
    }
    return out;
}

// Two soft low knocks.
Samples Pass() {
    Samples out = Silence(0.32);
    auto knock = [](double f) { return [f](double t) { return std::sin(2 * PI * f * t) * std::exp(-t * 28); }; };
    Mix(out, 0.0, 0.16, knock(Frequency(64)));
    Mix(out, 0.14, 0.18, knock(Frequency(60)));
    return out;
}

// Bell notes one after another, `gap` seconds apart.
Samples Chime(const std::vector<int>& notes, double gap, double length) {
    Samples out = Silence(length);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        double start = gap * static_cast<double>(i);
        Mix(out, start, length - start, Bell(Frequency(notes[i]), 9.0));
    }
    return out;
}

// Brass notes in turn, then `chord` held together to the end.
Samples Fanfare(const std::vector<int>& notes, double step, const std::vector<int>& chord, double chordLength) {
    double chordStart = step * static_cast<double>(notes.size());
    Samples out = Silence(chordStart + chordLength);
    for (std::size_t i = 0; i < notes.size(); ++i)
        Mix(out, step * static_cast<double>(i), step * 1.15, Brass(Frequency(notes[i]), step * 1.15));
    for (int note : chord) Mix(out, chordStart, chordLength, Brass(Frequency(note), chordLength));
    return out;
}

// Scales to the common peak and fades both ends to exact silence.
void Finish(Samples& s) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    if (peak > 0)
        for (double& v : s) v *= PEAK / peak;
    auto fadeIn = static_cast<std::size_t>(FADE_IN * RATE);
    auto fadeOut = static_cast<std::size_t>(FADE_OUT * RATE);
    for (std::size_t i = 0; i < fadeIn && i < s.size(); ++i) s[i] *= static_cast<double>(i) / fadeIn;
    for (std::size_t i = 0; i < fadeOut && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / fadeOut;
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

std::string Wav(const Samples& s) {
    std::string out = "RIFF";
    auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, RATE);
    PutU32(out, RATE * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (double v : s) PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0))));
    return out;
}

struct Sound {
    const char* name;
    std::function<Samples()> make;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::vector<Sound> sounds = {
        {"tile_put_1", [] { return TileClick(820, 0x1234567u); }},
        {"tile_put_2", [] { return TileClick(700, 0x2345671u); }},
        {"tile_put_3", [] { return TileClick(950, 0x3456712u); }},
        {"pass", Pass},
        {"chat_message_sent", [] { return Chime({76, 81}, 0.09, 0.45); }},
        {"chat_message_received", [] { return Chime({81, 76}, 0.09, 0.45); }},
        {"voice_message_sent", [] { return Chime({72, 76, 79}, 0.08, 0.5); }},
        {"voice_message_received", [] { return Chime({79, 76, 72}, 0.08, 0.5); }},
        {"won", [] { return Fanfare({60, 64, 67, 72}, 0.14, {60, 64, 67, 72}, 1.1); }},
        {"lose", [] { return Fanfare({67, 63, 60}, 0.22, {48, 55, 60, 63}, 0.95); }},
        {"round_over", [] { return Fanfare({60, 67}, 0.13, {60, 67, 72}, 0.75); }},
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& sound : sounds) {
        Samples s = sound.make();
        Finish(s);
        auto path = folder / (std::string(sound.name) + ".wav");
        std::string bytes = Wav(s);
        // Rewriting an unchanged file would make everything that copies it rebuild.
        std::ifstream existing(path, std::ios::binary);
        std::string old((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
        if (old == bytes) continue;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "soundgen: can't write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
