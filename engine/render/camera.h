#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_texture.h"
#include "engine/render/vector_shape.h"
#include "engine/scene/component.h"

namespace eng {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

// An orthographic camera looking down the z axis at its object's x and y.
// Screen points are in pixels of its target with the origin at the bottom
// left; the target is its render texture, or the screen.
class Camera : public Component {
    QM_COMPONENT(Camera)
  public:
    float orthographicSize = 5;  // half the visible height, world units
    Color backgroundColor{0.19f, 0.23f, 0.3f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;                          // cameras draw in increasing depth
    unsigned cullingMask = 0xFFFFFFFFu;       // object layers drawn
    unsigned sortingLayerMask = 0xFFFFFFFFu;  // sorting layers drawn
    Rect viewport{0, 0, 1, 1};                // part of the target, normalised
    std::shared_ptr<RenderTexture> targetTexture;
    // Added to the view without moving the object (camera shake).
    Vec2 viewOffset;
    float viewRotation = 0;

    std::vector<std::string> cullingLayers() const;
    void setCullingLayers(std::vector<std::string> names);
    std::vector<std::string> sortingLayers() const;
    void setSortingLayers(std::vector<std::string> names);

    // Size of the target in pixels, and of this camera's part of it.
    Vec2 targetSize() const;
    Rect pixelRect() const;
    float aspect() const;
    // The world point at the middle of the view, shake included.
    Vec2 viewCenter() const;
    // The visible world area (its bounds when the view is turned).
    Rect viewRect() const;

    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec2 screenToWorldPoint(Vec2 screen) const { return screenToWorldPoint(Vec3{screen}).xy(); }

    // Draws this camera now into its target; false when no renderer runs.
    bool render();

    // The first enabled camera whose object is tagged "MainCamera".
    static Camera* main();
    // Enabled cameras in the order they draw (depth, then creation).
    static std::vector<Camera*> allCameras();

    void onEnabled() override;
    void onDisabled() override;
    ~Camera() override;

  private:
    bool registered_ = false;
};

}  // namespace eng
