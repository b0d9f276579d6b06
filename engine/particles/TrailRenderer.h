#pragma once

#include "engine/render/Color.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

#include <glm/vec2.hpp>

#include <deque>

namespace engine {

// A streak behind a moving object: the world positions its pivot passed through in the last
// `time` seconds of game time, drawn as a band that narrows and fades from the object back to
// the oldest point. The path survives deactivation: an object put away and shown elsewhere
// draws a streak from its old place unless Clear is called. The pointer never hits it. Owned by
// its GameObject; main thread only.
class TrailRenderer : public Graphic {
public:
    TrailRenderer();

    // Seconds a passed point stays in the trail.
    double time = 0.4;
    // Width at the object and at the trail's end, canvas units.
    float startWidth = 14.0f;
    float endWidth = 0.0f;
    // Colour at the object and at the trail's end (times the graphic's colour).
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    // A new point is kept once the object moved this far from the last one.
    float minVertexDistance = 4.0f;
    // Whether the moving object adds points.
    bool emitting = true;
    // The picture along the band (null: plain colour).
    SpriteHandle sprite;

    // Forgets every point of the trail.
    void Clear();
    // Number of points kept (the object's own place not counted).
    int PositionCount() const { return static_cast<int>(points.size()); }
    // A kept point in world space, oldest first.
    glm::vec2 GetPosition(int index) const { return points[static_cast<std::size_t>(index)].position; }

    void Draw(const DrawContext& context, const Rect& rect) const override;
    bool HitTest(glm::vec2, const Rect&) const override { return false; }

protected:
    void OnUpdate() override;

private:
    struct Point {
        glm::vec2 position;
        double born;
    };
    void DropOld(double now);

    std::deque<Point> points;
};

}  // namespace engine
