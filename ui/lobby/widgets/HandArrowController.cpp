/*
 * Compares the world corners of content and viewport each frame to switch two arrows.
 */
#include "ui/lobby/widgets/HandArrowController.h"

namespace Assets::InternalAssets::Scripts::UI {

namespace {

// Canvas units below which two edges count as level: layout arithmetic leaves crumbs.
constexpr float EDGE_TOLERANCE = 0.01f;

}  // namespace

void HandArrowController::OnUpdate() {
    engine::GameObject* scrolled = content.Get();
    engine::GameObject* window = viewport.Get();
    if (!scrolled || !window) return;
    contentCorners = scrolled->Transform().GetWorldCorners();
    viewportCorners = window->Transform().GetWorldCorners();
    // Corner 0 gives the left edge, corner 2 the right. A viewport starting at 100 over content
    // starting at 80 turns the left arrow on, since 100 > 80.01.
    bool hiddenLeft = viewportCorners[0].x > contentCorners[0].x + EDGE_TOLERANCE;
    bool hiddenRight = viewportCorners[2].x < contentCorners[2].x - EDGE_TOLERANCE;
    if (engine::Image* left = leftArrow.Get()) left->SetEnabled(hiddenLeft);
    if (engine::Image* right = rightArrow.Get()) right->SetEnabled(hiddenRight);
}

}  // namespace Assets::InternalAssets::Scripts::UI
