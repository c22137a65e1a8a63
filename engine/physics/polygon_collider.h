#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace eng {

// Closed outlines, convex or not, in object space. Each outline is split into
// convex pieces the simulation can use; outlines that do not enclose an area
// are left out.
class PolygonCollider final : public Collider {
    QM_COMPONENT(PolygonCollider)
  public:
    using Path = std::vector<Vec2>;
    const std::vector<Path>& paths() const { return paths_; }
    void setPaths(const std::vector<Path>& paths);
    std::size_t pathCount() const { return paths_.size(); }
    const Path& path(std::size_t index) const { return paths_.at(index); }
    void setPath(std::size_t index, const Path& points);
    // The convex pieces the outlines became, in object space.
    const std::vector<Path>& convexPieces() const { return pieces_; }

  protected:
    void buildShapes(detail::ShapeSink& sink, const detail::ShapeSpace& space) const override;

  private:
    void splitPaths();
    std::vector<Path> paths_;
    std::vector<Path> pieces_;
};

}  // namespace eng
