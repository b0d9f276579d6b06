#pragma once

#include "engine/render/CanvasRenderer.h"
#include "engine/render/Color.h"
#include "engine/core/EngineSystem.h"
#include "engine/render/RenderTarget.h"

#include <memory>

namespace engine {

// Draws the loaded scenes into its render target once per frame (the render phase); without a
// target it draws nothing (headless). Holds the target it was given. Main thread only.
class RenderSystem final : public EngineSystem {
public:
    void OnRender() override;

    void SetTarget(std::shared_ptr<RenderTarget> value) { target = std::move(value); }
    RenderTarget* Target() const { return target.get(); }

    Color background = Color::Bytes(16, 40, 28);

private:
    std::shared_ptr<RenderTarget> target;
    CanvasRenderer renderer;
};

}  // namespace engine
