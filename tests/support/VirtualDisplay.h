#pragma once

#include "engine/render/SurfaceRenderTarget.h"

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

// A virtual X display (Xvfb) for running the real program in a window, whose screen can be
// read back as a picture at any moment: the server keeps its frame buffer in a file. Starts the
// server when made and stops it when destroyed. Any thread.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Whether the server runs (false where Xvfb is missing).
    bool Ok() const { return !name.empty(); }
    // The value for DISPLAY, such as ":5".
    const std::string& Name() const { return name; }
    // The whole screen as it is now; null when it cannot be read.
    std::unique_ptr<engine::SurfaceRenderTarget> Capture() const;

private:
    std::filesystem::path folder;
    pid_t pid = 0;
    std::string name;
    int width;
    int height;
};

}  // namespace testsupport
