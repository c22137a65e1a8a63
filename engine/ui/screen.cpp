#include "engine/ui/screen.h"

#include "engine/render/camera.h"
#include "engine/window/screen.h"

namespace eng::ui {
namespace {
Vec2 gViewCenter{0, 0};
float gViewHalfHeight = 5;
}  // namespace

Vec2 Screen::size() {
    return {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
}

void Screen::setSize(Vec2 pixels) {
    eng::Screen::setSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
}

Vec2 Screen::fromEngine(Vec2 p) {
    return {p.x, size().y - p.y};
}

void Screen::setWorldView(Vec2 center, float halfHeight) {
    gViewCenter = center;
    gViewHalfHeight = halfHeight > 0 ? halfHeight : 1;
}

float Screen::pixelsPerWorldUnit() {
    if (const Camera* c = Camera::main(); c && !c->targetTexture && c->orthographicSize > 0)
        return c->pixelRect().height / (2 * c->orthographicSize);
    return size().y / (2 * gViewHalfHeight);
}

Vec2 Screen::worldToScreen(Vec2 world) {
    if (const Camera* c = Camera::main(); c && !c->targetTexture)
        return fromEngine(c->worldToScreenPoint(Vec3{world}).xy());
    Vec2 d = (world - gViewCenter) * pixelsPerWorldUnit();
    return {size().x / 2 + d.x, size().y / 2 - d.y};
}

}  // namespace eng::ui
