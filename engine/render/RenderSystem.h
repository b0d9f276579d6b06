#pragma once

#include "engine/render/CanvasRenderer.h"
#include "engine/render/Color.h"
#include "engine/core/EngineSystem.h"
#include "engine/render/RenderTarget.h"

#include <memory>

namespace engine {

// Draws the loaded scenes into its render target once per frame (the render phase); without a
// target it draws nothing (headless). A frame whose drawing is the same as the last one's draws
// and presents nothing. Holds the target it was given. Main thread only.
class RenderSystem final : public EngineSystem {
public:
    void OnRender() override;

    void SetTarget(std::shared_ptr<RenderTarget> value) {
        target = std::move(value);
        renderer.Invalidate();
    }
    RenderTarget* Target() const { return target.get(); }
    // Whether the last frame drew something (false: it was unchanged, or there is no target).
    bool LastFrameDrew() const { return lastFrameDrew; }
    // Draws the next frame whole, changed or not (the target lost its pixels).
    void Invalidate() { renderer.Invalidate(); }

    Color background = Color::Bytes(16, 40, 28);

private:
    std::shared_ptr<RenderTarget> target;
    CanvasRenderer renderer;
    bool lastFrameDrew = false;
};

}  // namespace engine
