#pragma once
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class GameObject;
class LineRenderer;
}  // namespace eng

namespace Quillmoor {

// Draws a smooth curve through the positions of a list of objects, with the
// line renderer on its own object.
class CurvedLine : public eng::Component {
    QM_COMPONENT(CurvedLine)
  public:
    std::vector<eng::Ref<eng::GameObject>> linePoints;
    eng::AnimationCurve width = eng::AnimationCurve::linear(0, 0.1f, 1, 0.1f);
    float lineSegmentSize = 0.01f;
    std::vector<eng::Vec3> linePointsPositions;
    eng::Ref<eng::LineRenderer> lineRenderer;

    // The points with the curve through them sampled about `spacing` apart;
    // every given point is on it.
    static std::vector<eng::Vec3> SmoothLine(const std::vector<eng::Vec3>& points, float spacing);

    void onCreated() override;
    void onLateUpdate() override;
};

}  // namespace Quillmoor
