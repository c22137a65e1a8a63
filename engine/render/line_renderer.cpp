#include "engine/render/line_renderer.h"

#include "engine/render/enum_names.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprites.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(
    LineRenderer, ExecutionOrder::Default, f.base<Renderer>(); f("points", &LineRenderer::points);
    f("useWorldSpace", &LineRenderer::useWorldSpace); f("loop", &LineRenderer::loop);
    f("startWidth", &LineRenderer::startWidth); f("endWidth", &LineRenderer::endWidth);
    f("widthMultiplier", &LineRenderer::widthMultiplier);
    f("startColor", &LineRenderer::startColor); f("endColor", &LineRenderer::endColor);
    f("textureMode", &LineRenderer::textureMode); f("tileLength", &LineRenderer::tileLength);
    f.property("texture", &LineRenderer::texturePath, &LineRenderer::setTexturePath));

void LineRenderer::setTexturePath(std::string path) {
    texture_ = path.empty() ? nullptr : Sprites::get(path);
    texturePath_ = std::move(path);
}

void LineRenderer::setTexture(std::shared_ptr<Sprite> sprite) {
    texture_ = std::move(sprite);
    texturePath_.clear();
}

void LineRenderer::setPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) points[i] = p;
}

Vec3 LineRenderer::getPosition(int i) const {
    return i >= 0 && i < positionCount() ? points[i] : Vec3{};
}

std::vector<StripPoint> LineRenderer::stripPoints() const {
    std::vector<StripPoint> out;
    const std::size_t n = points.size();
    if (n < 2) return out;
    const std::size_t count = loop ? n + 1 : n;
    out.reserve(count);
    const Transform& t = transform();
    for (std::size_t i = 0; i < count; ++i) {
        Vec3 p = points[i % n];
        float f = count > 1 ? static_cast<float>(i) / (count - 1) : 0;
        Vec2 world = useWorldSpace ? p.xy() : t.transformPoint(p.xy());
        Color c{lerp(startColor.r, endColor.r, f), lerp(startColor.g, endColor.g, f),
                lerp(startColor.b, endColor.b, f), lerp(startColor.a, endColor.a, f)};
        out.push_back({world, lerp(startWidth, endWidth, f) * widthMultiplier, c});
    }
    return out;
}

Rect LineRenderer::bounds() const {
    return stripBounds(stripPoints());
}

void LineRenderer::draw(GeometrySink& sink) const {
    std::vector<StripPoint> pts = stripPoints();
    if (pts.size() < 2) return;
    const Material* material = sharedMaterial().get();
    std::shared_ptr<Sprite> sprite = material->mainSprite ? material->mainSprite : texture_;
    if (!sprite) sprite = SpriteAtlas::instance().whiteSprite();
    sink.use(sprite->texture().get(), material);
    drawStrip(sink, pts, *sprite, textureMode, tileLength);
}

}  // namespace eng
