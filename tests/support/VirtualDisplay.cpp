/*
 * Runs an Xvfb server as a child process and turns its frame buffer file into a picture. The
 * constructor makes a private folder, spawns the server with that folder as its buffer directory,
 * and waits for the display number on a pipe. Name stays empty if any of this fails, which is how
 * Ok tells. Capture reads the file afresh at each call, and the destructor stops the server before
 * deleting the folder.
 */
#include "tests/support/VirtualDisplay.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern char** environ;

namespace testsupport {
namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// Reads the display number the server writes to `fd` once it is ready; empty after `timeout`.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    std::string text;
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in slices of 50 ms lets the loop look at the deadline even when the server stays
        // silent.
        if (poll(&p, 1, 50) <= 0) continue;
        char c;
        ssize_t n = read(fd, &c, 1);
        if (n <= 0) break;
        // Only a number ended by a newline counts: "5\n" gives "5", while digits cut off by end of
        // file or the deadline give an empty string.
        if (c == '\n') return text;
        text.push_back(c);
    }
    return "";
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) : width(width), height(height) {
    std::random_device random;
    folder = std::filesystem::temp_directory_path() / ("dominoes-display-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args{"Xvfb",    "-displayfd", "3", "-screen", "0", screen, "-fbdir", folder.string(),
                                  "-nolisten", "tcp",      "-noreset"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn has
    // returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe's write end becomes descriptor 3 in the child, matching the "-displayfd 3"
    // argument.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    bool started = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that exits early produces end of file and ends the
    // wait before the 10 seconds are up.
    close(fds[1]);
    if (!started) {
        // A pid of 0 keeps the destructor from signalling a process that was never started.
        pid = 0;
        close(fds[0]);
        return;
    }
    std::string number = ReadDisplayNumber(fds[0], std::chrono::seconds(10));
    close(fds[0]);
    if (!number.empty()) name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        // Waiting reaps the child and makes sure it has gone before its folder is removed.
        waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::unique_ptr<engine::SurfaceRenderTarget> VirtualDisplay::Capture() const {
    // The frame buffer is an X window dump: a big-endian header, the colour map, then the pixels.
    std::ifstream in(folder / "Xvfb_screen0", std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (dump.size() < 100) return nullptr;
    std::uint32_t headerSize = BigEndian32(&dump[0]);
    std::uint32_t w = BigEndian32(&dump[16]), h = BigEndian32(&dump[20]);
    std::uint32_t byteOrder = BigEndian32(&dump[28]);
    std::uint32_t bitsPerPixel = BigEndian32(&dump[44]), bytesPerLine = BigEndian32(&dump[48]);
    std::uint32_t colours = BigEndian32(&dump[76]);
    // Each colour map entry takes 12 bytes, so 256 colours put the pixels 3072 bytes after the
    // header.
    std::size_t pixels = headerSize + std::size_t(colours) * 12;
    if (bitsPerPixel != 32 || int(w) != width || int(h) != height || dump.size() < pixels + std::size_t(bytesPerLine) * h)
        return nullptr;
    auto shot = std::make_unique<engine::SurfaceRenderTarget>(width, height);
    SDL_Surface* surface = shot->Surface();
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are bytesPerLine apart: at 3200 bytes a line, pixel (2, 1) starts 3208 bytes
            // into the pixels.
            const unsigned char* p = &dump[pixels + std::size_t(y) * bytesPerLine + std::size_t(x) * 4];
            // 0x00RRGGBB in the server's byte order.
            std::uint8_t r = byteOrder == 0 ? p[2] : p[1], g = byteOrder == 0 ? p[1] : p[2], b = byteOrder == 0 ? p[0] : p[3];
            auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
            reinterpret_cast<std::uint32_t*>(row)[x] = SDL_MapRGBA(surface->format, r, g, b, 255);
        }
    SDL_UnlockSurface(surface);
    return shot;
}

}  // namespace testsupport
