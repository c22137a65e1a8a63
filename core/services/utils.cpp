#include "core/services/utils.h"

#include "engine/physics/physics_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace Quillmoor {

eng::Vec2 Utils::GetMiddlePoint(const std::vector<eng::Vec2>& points) {
    if (points.empty()) return {};
    eng::Vec2 sum;
    for (eng::Vec2 p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

eng::Vec2 Utils::GetMiddlePointFromContactPoints(std::span<const eng::ContactPoint> contacts) {
    std::vector<eng::Vec2> points;
    for (const auto& c : contacts) points.push_back(c.point);
    return GetMiddlePoint(points);
}

eng::Rect Utils::GetBoundsFromAllSprites(eng::GameObject& object) {
    const eng::SpriteRenderer* leftmost = nullptr;
    const eng::SpriteRenderer* rightmost = nullptr;
    eng::Rect leftBounds, rightBounds;
    for (const eng::SpriteRenderer* r : object.getComponentsInChildren<eng::SpriteRenderer>(true)) {
        if (r->gameObject().tag == "Splat") continue;
        eng::Rect b = r->bounds();
        if (!leftmost || b.min().x < leftBounds.min().x) leftmost = r, leftBounds = b;
        if (!rightmost || b.max().x > rightBounds.max().x) rightmost = r, rightBounds = b;
    }
    if (!leftmost) return {};
    return eng::Rect::fromMinMax(leftBounds.min(), rightBounds.max());
}

}  // namespace Quillmoor
