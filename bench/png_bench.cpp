// Reading and writing PNG files: the largest picture the build bakes (a table skin, 480x270 RGBA),
// written with each encoding and read back as the program reads sprites at start-up.
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/ui/DrawnSprites.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const char* const LARGEST = "Table_3";

// The process id keeps two runs at once off each other's file, and the suffix keeps the encodings
// apart: process 4242 writes png_bench-4242-compact.png or png_bench-4242-quick.png.
std::filesystem::path Scratch(engine::PngEncoding encoding) {
    return std::filesystem::temp_directory_path() /
           ("png_bench-" + std::to_string(getpid()) + (encoding == engine::PngEncoding::Compact ? "-compact.png" : "-quick.png"));
}

// Argument 0 picks Compact and any other value QuickToRead, which matches the label "quick" given
// at registration: quick:0 and quick:1 in the results.
engine::PngEncoding EncodingOf(const benchmark::State& state) {
    return state.range(0) == 0 ? engine::PngEncoding::Compact : engine::PngEncoding::QuickToRead;
}

void BM_ReadTableSkin(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    auto sprite = engine::DrawnSprites::Draw(LARGEST);
    auto file = Scratch(EncodingOf(state));
    // Drawing and writing happen ahead of the timed loop, so only reading is measured; a null
    // sprite ends the test before its surface is asked for.
    if (!sprite || !engine::PngFile::Write(sprite->Surface(), file, EncodingOf(state))) {
        state.SkipWithError("couldn't write the picture");
        return;
    }
    for (auto _ : state) {
        SDL_Surface* read = engine::PngFile::Read(file);
        benchmark::DoNotOptimize(read);
        // Freed within the timed pass, so the figure includes releasing the pixels; otherwise each
        // pass would leave a picture in memory.
        SDL_FreeSurface(read);
    }
    std::error_code ec;
    // The size has to be taken before the file is removed.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
    std::filesystem::remove(file, ec);
}
BENCHMARK(BM_ReadTableSkin)->Arg(0)->Arg(1)->ArgName("quick")->Unit(benchmark::kMicrosecond);

void BM_WriteTableSkin(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    auto sprite = engine::DrawnSprites::Draw(LARGEST);
    auto file = Scratch(EncodingOf(state));
    // Each pass writes to the same path, so one removal afterwards is enough.
    for (auto _ : state) benchmark::DoNotOptimize(engine::PngFile::Write(sprite->Surface(), file, EncodingOf(state)));
    std::error_code ec;
    std::filesystem::remove(file, ec);
}
BENCHMARK(BM_WriteTableSkin)->Arg(0)->Arg(1)->ArgName("quick")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
