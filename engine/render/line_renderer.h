#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/strip.h"

namespace eng {

// A ribbon through a list of points, in world space or in the object's space.
// Width and colour run from the start values to the end values along it.
class LineRenderer : public Renderer {
    QM_COMPONENT(LineRenderer)
  public:
    std::vector<Vec3> points;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    Color startColor;
    Color endColor;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float tileLength = 1;  // world units per repeat in Tile mode

    // An optional texture by sprite path; plain colour without one.
    std::string texturePath() const { return texturePath_; }
    void setTexturePath(std::string path);
    void setTexture(std::shared_ptr<Sprite> sprite);

    int positionCount() const { return static_cast<int>(points.size()); }
    void setPositionCount(int n) { points.resize(n < 0 ? 0 : n); }
    void setPosition(int i, Vec3 p);
    Vec3 getPosition(int i) const;
    void setPositions(const std::vector<Vec3>& ps) { points = ps; }

    Rect bounds() const override;
    void draw(GeometrySink& sink) const override;

  private:
    std::vector<StripPoint> stripPoints() const;
    std::string texturePath_;
    std::shared_ptr<Sprite> texture_;
};

}  // namespace eng
