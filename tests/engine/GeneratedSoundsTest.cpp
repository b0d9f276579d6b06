// The sound effects the build synthesizes: each file is a plain 16-bit mono WAV of the expected
// length, loud but under full scale, faded in and out; a second run writes the same bytes.
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The defaults double as the sign of failure: a file that cannot be parsed leaves the format at 0
// and the samples empty.
struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// Binary mode keeps the bytes as they are, without newline translation. A file that cannot be
// opened gives no bytes, which Parse then rejects by length.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes with the lowest first, so 44 AC 00 00 (hex) gives 0xAC44 = 44100. The cast
// keeps a byte above 0x7F from being sign-extended into the higher bits. The caller ensures that
// four bytes are there.
std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Accepts only the plain layout with a 44-byte header and the samples right behind it. Two 16-bit
// fields are read as one number and split: 01 00 01 00 gives format 1 in the low half and 1
// channel in the high half.
Wav Parse(const std::string& b) {
    Wav w;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0) return w;
    w.format = static_cast<int>(U32(b, 20) & 0xFFFF);
    w.channels = static_cast<int>(U32(b, 20) >> 16);
    w.rate = static_cast<int>(U32(b, 24));
    // The read runs two bytes into the next field; the mask drops them.
    w.bits = static_cast<int>(U32(b, 34) & 0xFFFF);
    if (b.compare(36, 4, "data") != 0) return w;
    std::size_t length = U32(b, 40);
    // A length beyond the end of the file leaves the samples empty, so the copy below cannot read
    // past the buffer.
    if (44 + length > b.size()) return w;
    w.samples.resize(length / 2);
    std::memcpy(w.samples.data(), b.data() + 44, w.samples.size() * 2);
    return w;
}

struct Sound {
    const char* name;
    double seconds;
};

// The names are both file names and test names, so they may hold only letters, digits and
// underscores and must differ. The last test also expects the generator to write exactly as many
// files as there are entries.
constexpr Sound kSounds[] = {
    {"tile_put_1", 0.12},         {"tile_put_2", 0.12},          {"tile_put_3", 0.12},
    {"pass", 0.32},               {"chat_message_sent", 0.45},   {"chat_message_received", 0.45},
    {"voice_message_sent", 0.5},  {"voice_message_received", 0.5}, {"won", 1.66},
    {"lose", 1.61},               {"round_over", 1.01},
};

class GeneratedSoundTable : public ::testing::TestWithParam<Sound> {};

TEST_P(GeneratedSoundTable, IsAFadedMonoWavOfItsLengthLoudButUnderFullScale) {
    const Sound& s = GetParam();
    Wav w = Parse(ReadFile(std::filesystem::path(DOMINOES_SOUNDS_DIR) / (std::string(s.name) + ".wav")));
    ASSERT_EQ(w.format, 1) << s.name;
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 16);
    // Stops here when empty, because the mean and the first and last sample below need at least
    // one.
    ASSERT_FALSE(w.samples.empty());
    // The tolerance of 0.005 s is about 220 samples at 44100 Hz.
    EXPECT_NEAR(static_cast<double>(w.samples.size()) / w.rate, s.seconds, 0.005) << s.name;

    int peak = 0;
    double energy = 0;
    for (auto v : w.samples) {
        // Widened to int first, so that -32768 has a positive counterpart.
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        energy += static_cast<double>(v) * v;
    }
    EXPECT_LT(peak, 32767) << s.name;
    EXPECT_GT(peak, 16000) << s.name;
    double rms = std::sqrt(energy / static_cast<double>(w.samples.size()));
    EXPECT_GT(rms, 0.03 * 32767) << s.name << ": next to silent";

    // Both ends reach silence smoothly: no click when the sound starts or stops.
    EXPECT_EQ(w.samples.front(), 0) << s.name;
    EXPECT_EQ(w.samples.back(), 0) << s.name;
    // One millisecond at 44100 Hz. Even the shortest sound, 0.12 s or about 5292 samples, is far
    // longer than the two windows together.
    const std::size_t ms = 44;
    for (std::size_t i = 0; i < ms; ++i) {
        EXPECT_LT(std::abs(w.samples[i]), 0.25 * 32767) << s.name << " at " << i;
        EXPECT_LT(std::abs(w.samples[w.samples.size() - 1 - i]), 0.25 * 32767) << s.name << " at the end, " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedSoundTable, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratedSoundsTest, ASecondRunWritesTheSameBytesAndNothingElse) {
    testsupport::TempFolder folder;
    // Both paths are quoted so that spaces in them do not split the command.
    std::string command = std::string("\"") + DOMINOES_SOUNDGEN + "\" \"" + folder.Path().string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        ++files;
        auto built = std::filesystem::path(DOMINOES_SOUNDS_DIR) / entry.path().filename();
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(built)) << entry.path().filename();
    }
    // The loop alone would pass on an empty folder, so the count catches files that were not
    // written.
    EXPECT_EQ(files, static_cast<int>(std::size(kSounds)));
}

}  // namespace
