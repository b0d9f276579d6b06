// Opens the sound output once, as the program does at start-up (with a window, so no headless
// driver is forced), and prints how long AudioSystem::Open took, whether a device opened and the
// driver in use, as one line for bench/audio-open-time. The first open in a fresh process is
// the one start-up pays: later ones find SDL's and the sound libraries' state already made.
#include "engine/audio/AudioSystem.h"

#include <chrono>
#include <cstdio>
#include <string>

int main() {
    auto start = std::chrono::steady_clock::now();
    bool opened = engine::AudioSystem::Open({.headless = false});
    auto end = std::chrono::steady_clock::now();
    std::string driver = engine::AudioSystem::DriverName();
    engine::AudioSystem::Close();
    std::printf("open_ms=%.2f opened=%d driver=%s\n", std::chrono::duration<double, std::milli>(end - start).count(),
                opened ? 1 : 0, driver.empty() ? "-" : driver.c_str());
    return 0;
}
