#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/physics/convex_decomposition.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(MeshRenderer, 0, f.base<Renderer>();
                  f.property("outline", &MeshRenderer::outline, &MeshRenderer::setOutline);
                  f("uvOrigin", &MeshRenderer::uvOrigin); f("uvPerX", &MeshRenderer::uvPerX);
                  f("uvPerY", &MeshRenderer::uvPerY); f("color", &MeshRenderer::color));

void MeshRenderer::setOutline(std::vector<Vec2> outline) {
    outline_ = std::move(outline);
    convexParts_ = decomposeConvex(outline_);
}

Rect MeshRenderer::bounds() const {
    const Transform& t = transform();
    if (outline_.empty()) {
        Vec2 p = t.position().xy();
        return {p.x, p.y, 0, 0};
    }
    Vec2 lo = t.transformPoint(outline_[0]), hi = lo;
    for (Vec2 local : outline_) {
        const Vec2 p = t.transformPoint(local);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::fromMinMax(lo, hi);
}

void MeshRenderer::draw(GeometrySink& sink) const {
    if (!sprite_ || convexParts_.empty()) return;
    sink.use(sprite_->texture().get(), sharedMaterial().get());
    const Transform& t = transform();
    std::vector<Vec2> points, uvs;
    for (const auto& part : convexParts_) {
        points.clear();
        uvs.clear();
        for (Vec2 local : part) {
            points.push_back(t.transformPoint(local));
            uvs.push_back(uvAt(local));
        }
        sink.fan(points, uvs, color);
    }
}

}  // namespace eng
