#pragma once
#include <deque>
#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/strip.h"

namespace eng {

// A ribbon left behind by a moving object: points are dropped as the object
// moves and fade out after `time` seconds. Width and colour run from the
// start values at the object to the end values at the tail.
class TrailRenderer : public Renderer {
    QM_COMPONENT(TrailRenderer)
  public:
    float time = 5;
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    float widthMultiplier = 1;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float tileLength = 1;

    std::string texturePath() const { return texturePath_; }
    void setTexturePath(std::string path);

    void clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    Rect bounds() const override;
    void draw(GeometrySink& sink) const override;

    void onEnabled() override;
    void onLateUpdate() override;

  private:
    struct Point {
        Vec2 position;
        double time;
    };
    std::vector<StripPoint> stripPoints() const;
    std::deque<Point> points_;
    Vec2 head_;
    std::string texturePath_;
    std::shared_ptr<Sprite> texture_;
};

}  // namespace eng
