#include "engine/render/camera.h"

#include <algorithm>

#include "engine/render/enum_names.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/window/screen.h"

namespace eng {

// Registered as "OrthographicCamera": the game's camera controller is named
// "Camera", and component names are unique.
const ComponentType& Camera::staticType() {
    static const ComponentType t =
        makeComponentType<Camera>("OrthographicCamera", 0, [](FieldList<Camera>& f) {
            f("orthographicSize", &Camera::orthographicSize);
            f("backgroundColor", &Camera::backgroundColor);
            f("clearFlags", &Camera::clearFlags);
            f("depth", &Camera::depth);
            f.property("cullingMask", &Camera::cullingLayers, &Camera::setCullingLayers);
            f.property("sortingLayers", &Camera::sortingLayers, &Camera::setSortingLayers);
        });
    return t;
}
[[maybe_unused]] static const bool qmRegisteredCamera =
    ComponentRegistry::add(Camera::staticType());

namespace {
std::vector<Camera*>& registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

std::vector<std::string> Camera::cullingLayers() const {
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(Layers::all().size()); ++i)
        if (cullingMask & (1u << i)) names.push_back(Layers::name(i));
    return names;
}

void Camera::setCullingLayers(std::vector<std::string> names) {
    cullingMask = Layers::mask(names);
}

std::vector<std::string> Camera::sortingLayers() const {
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(SortingLayers::all().size()); ++i)
        if (sortingLayerMask & (1u << i)) names.push_back(SortingLayers::name(i));
    return names;
}

void Camera::setSortingLayers(std::vector<std::string> names) {
    sortingLayerMask = SortingLayers::mask(names);
}

Vec2 Camera::targetSize() const {
    if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
    return {float(Screen::width()), float(Screen::height())};
}

Rect Camera::pixelRect() const {
    Vec2 s = targetSize();
    return {viewport.x * s.x, viewport.y * s.y, viewport.width * s.x, viewport.height * s.y};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vec2 Camera::viewCenter() const {
    return transform().position().xy() + viewOffset;
}

Rect Camera::viewRect() const {
    float hh = orthographicSize, hw = orthographicSize * aspect();
    float turn = transform().rotation() + viewRotation;
    if (turn != 0) {
        // The bounds of the turned view.
        Vec2 ax = rotate({hw, 0}, turn), ay = rotate({0, hh}, turn);
        hw = std::fabs(ax.x) + std::fabs(ay.x);
        hh = std::fabs(ax.y) + std::fabs(ay.y);
    }
    Vec2 c = viewCenter();
    return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Rect px = pixelRect();
    float nx = px.width > 0 ? (screen.x - px.x) / px.width * 2 - 1 : 0;
    float ny = px.height > 0 ? (screen.y - px.y) / px.height * 2 - 1 : 0;
    Vec2 local{nx * orthographicSize * aspect(), ny * orthographicSize};
    Vec2 world = viewCenter() + rotate(local, transform().rotation() + viewRotation);
    return {world, transform().position().z + screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Rect px = pixelRect();
    Vec2 local = rotate(world.xy() - viewCenter(), -(transform().rotation() + viewRotation));
    float hw = orthographicSize * aspect(), hh = orthographicSize;
    float nx = hw > 0 ? local.x / hw : 0, ny = hh > 0 ? local.y / hh : 0;
    return {px.x + (nx + 1) * 0.5f * px.width, px.y + (ny + 1) * 0.5f * px.height,
            world.z - transform().position().z};
}

bool Camera::render() {
    RenderSystem* rs = RenderSystem::active();
    if (!rs) return false;
    rs->renderCamera(*this);
    return true;
}

Camera* Camera::main() {
    for (Camera* c : registry())
        if (c->gameObject().tag == "MainCamera") return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = registry();
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::onEnabled() {
    if (registered_) return;
    registry().push_back(this);
    registered_ = true;
}

void Camera::onDisabled() {
    if (!registered_) return;
    std::erase(registry(), this);
    registered_ = false;
}

Camera::~Camera() {
    Camera::onDisabled();
}

}  // namespace eng
