#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class LineRenderer;
}

namespace Quillmoor {

// The picture of a rope: a verlet chain of points pinned to the rope's two
// anchors, drawn by the line renderer already on the object. It only follows
// the physics and never feeds back into it.
class RopeBridge : public eng::Component {
    QM_COMPONENT(RopeBridge)
  public:
    struct RopeSegment {
        eng::Vec2 posNow;
        eng::Vec2 posOld;
    };

    // World points of the two anchors, written every frame by the rope.
    eng::Vec2 StartPoint;
    eng::Vec2 EndPoint;
    int constraints = 20;
    int totalSegments = 10;
    float singleSegmentLength = 0.1f;
    float lineWidth = 0.05f;
    bool lengthSet = false;
    std::vector<RopeSegment> ropeSegments;
    eng::Ref<eng::LineRenderer> lineRenderer;

    void onFirstFrame() override;
    void onEnabled() override;
    void onDisabled() override;
    void onPhysicsStep() override;
    void onLateUpdate() override;

    // One verlet step of the chain under gravity, then the relaxation passes.
    void Simulate(eng::Vec2 gravity, float dt);
    // The same for many chains at once, which lets the processor work on
    // several of them side by side.
    static void SimulateAll(const std::vector<RopeBridge*>& bridges, eng::Vec2 gravity, float dt);
    static void ResetStatics();

  private:
    bool ready() const;
    void moveFreely(eng::Vec2 gravity, float dt);
    void draw();
};

}  // namespace Quillmoor
