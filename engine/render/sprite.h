#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/math/vec.h"
#include "engine/render/texture.h"
#include "engine/render/vector_shape.h"

namespace eng {

// A region of a texture with a pivot and a pixels-per-unit, which give it a
// size in the world: the quad spans localMin()..localMax() around the pivot.
class Sprite {
  public:
    // `rect` in texture pixels; `pivot` normalised within the rect (0.5, 0.5 = centre).
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                          float pixelsPerUnit, std::string name = {});

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::string& name() const { return name_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }  // normalised
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vec2 size() const { return size_; }
    Vec2 localMin() const { return localMin_; }
    Vec2 localMax() const { return localMax_; }
    // Texture coordinates of the rect's corners.
    Vec2 uvMin() const;
    Vec2 uvMax() const;
    // Widths kept unstretched at each edge when the sprite is drawn sliced,
    // in units: left, bottom, right, top.
    const std::array<float, 4>& border() const { return border_; }
    void setBorder(std::array<float, 4> border) { border_ = border; }

  private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_ = 100;
    // Worked out once from the above, which never change: every bounds and
    // quad asks for them.
    Vec2 size_, localMin_, localMax_;
    std::string name_;
    std::array<float, 4> border_{};
};

}  // namespace eng
