#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/fields.h"
#include "engine/ui/frame_layout.h"
#include "engine/ui/screen.h"

QM_ENUM_NAMES(eng::ui::CanvasSpace, "Screen", "World");

namespace eng::ui {
namespace {

std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}
std::uint64_t gNextSequence = 0;

}  // namespace

float Canvas::scaleFactor() const {
    if (space == CanvasSpace::World)
        return worldUnitsPerPixel * Screen::pixelsPerWorldUnit() * transform().lossyScale().x;
    Vec2 screen = Screen::size();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lerp(logW, logH, clamp01(matchWidthOrHeight)));
}

ScreenRect Canvas::screenRect() const {
    if (space == CanvasSpace::Screen) return {0, 0, Screen::size().x, Screen::size().y};
    float s = scaleFactor();
    Vec2 at = Screen::worldToScreen(transform().position().xy());
    Vec2 extent = size * s;
    return {at.x - extent.x * pivot.x, at.y - extent.y * pivot.y, extent.x, extent.y};
}

std::vector<Canvas*> Canvas::inDrawOrder() {
    std::vector<Canvas*> out = enabledCanvases();
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enabledSequence_ < b->enabledSequence_;
    });
    return out;
}

void Canvas::onEnabled() {
    enabledSequence_ = gNextSequence++;
    enabledCanvases().push_back(this);
    FrameLayout::forget();
}

void Canvas::onDisabled() {
    std::erase(enabledCanvases(), this);
    // The kept layout points into this canvas's objects.
    FrameLayout::forget();
}

QM_COMPONENT_TYPE(Canvas, ExecutionOrder::Default, f("space", &Canvas::space);
                  f("referenceResolution", &Canvas::referenceResolution);
                  f("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
                  f("sortingOrder", &Canvas::sortingOrder); f("size", &Canvas::size);
                  f("pivot", &Canvas::pivot); f("worldUnitsPerPixel", &Canvas::worldUnitsPerPixel));

}  // namespace eng::ui
