#include "engine/render/trail_renderer.h"

#include "engine/render/enum_names.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprites.h"
#include "engine/scene/fields.h"
#include "engine/time/time.h"

namespace eng {

QM_COMPONENT_TYPE(
    TrailRenderer, ExecutionOrder::Default, f.base<Renderer>(); f("time", &TrailRenderer::time);
    f("startWidth", &TrailRenderer::startWidth); f("endWidth", &TrailRenderer::endWidth);
    f("widthMultiplier", &TrailRenderer::widthMultiplier);
    f("startColor", &TrailRenderer::startColor); f("endColor", &TrailRenderer::endColor);
    f("minVertexDistance", &TrailRenderer::minVertexDistance);
    f("emitting", &TrailRenderer::emitting); f("textureMode", &TrailRenderer::textureMode);
    f("tileLength", &TrailRenderer::tileLength);
    f.property("texture", &TrailRenderer::texturePath, &TrailRenderer::setTexturePath));

void TrailRenderer::setTexturePath(std::string path) {
    texture_ = path.empty() ? nullptr : Sprites::get(path);
    texturePath_ = std::move(path);
}

void TrailRenderer::onEnabled() {
    Renderer::onEnabled();
    points_.clear();
    head_ = transform().position().xy();
}

void TrailRenderer::onLateUpdate() {
    const double now = Time::time();
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    head_ = transform().position().xy();
    if (!emitting) return;
    if (points_.empty() || distance(points_.back().position, head_) >= minVertexDistance)
        points_.push_back({head_, now});
}

std::vector<StripPoint> TrailRenderer::stripPoints() const {
    std::vector<StripPoint> out;
    if (points_.empty()) return out;
    // Newest first: the head is at the object, the tail is the oldest point.
    std::vector<Vec2> path{head_};
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        if (!(it->position == path.back())) path.push_back(it->position);
    if (path.size() < 2) return out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        float f = static_cast<float>(i) / (path.size() - 1);
        Color c{lerp(startColor.r, endColor.r, f), lerp(startColor.g, endColor.g, f),
                lerp(startColor.b, endColor.b, f), lerp(startColor.a, endColor.a, f)};
        out.push_back({path[i], lerp(startWidth, endWidth, f) * widthMultiplier, c});
    }
    return out;
}

Rect TrailRenderer::bounds() const {
    return stripBounds(stripPoints());
}

void TrailRenderer::draw(GeometrySink& sink) const {
    std::vector<StripPoint> pts = stripPoints();
    if (pts.size() < 2) return;
    const Material* material = sharedMaterial().get();
    std::shared_ptr<Sprite> sprite = material->mainSprite ? material->mainSprite : texture_;
    if (!sprite) sprite = SpriteAtlas::instance().whiteSprite();
    sink.use(sprite->texture().get(), material);
    drawStrip(sink, pts, *sprite, textureMode, tileLength);
}

}  // namespace eng
