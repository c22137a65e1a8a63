#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_geometry.h"

namespace eng::ui {

enum class CanvasSpace { Screen, World };

// The root of a user interface. A screen canvas covers the screen and scales
// its reference resolution to the screen size, matching the width, the height
// or a blend of the two (0 = width, 1 = height, in logarithmic steps, so a
// larger reference resolution makes everything smaller on screen). A world
// canvas is a rectangle of `size` reference pixels whose pivot sits at its
// object's world position, `worldUnitsPerPixel` world units per reference pixel.
class Canvas final : public Component {
    QM_COMPONENT(Canvas)
  public:
    CanvasSpace space = CanvasSpace::Screen;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    Vec2 size{400, 300};
    Vec2 pivot{0.5f, 0.5f};
    float worldUnitsPerPixel = 0.01f;

    // Screen pixels per reference pixel.
    float scaleFactor() const;
    // The canvas's rectangle on the screen.
    ScreenRect screenRect() const;

    // Enabled canvases, back to front: by sorting order, then by enabling order.
    static std::vector<Canvas*> inDrawOrder();

    void onEnabled() override;
    void onDisabled() override;

  private:
    std::uint64_t enabledSequence_ = 0;
};

}  // namespace eng::ui
