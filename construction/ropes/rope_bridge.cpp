#include "construction/ropes/rope_bridge.h"

#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(RopeBridge, eng::ExecutionOrder::Default,
                  f("StartPoint", &RopeBridge::StartPoint);
                  f("EndPoint", &RopeBridge::EndPoint); f("constraints", &RopeBridge::constraints);
                  f("totalSegments", &RopeBridge::totalSegments);
                  f("singleSegmentLength", &RopeBridge::singleSegmentLength);
                  f("lineWidth", &RopeBridge::lineWidth); f("lengthSet", &RopeBridge::lengthSet);
                  f("lineRenderer", &RopeBridge::lineRenderer));

namespace {

// Vectors this short point nowhere.
eng::Vec2 directionOf(eng::Vec2 v) {
    return v.magnitude() <= 0.00001f ? eng::Vec2{} : v.normalized();
}

}  // namespace

void RopeBridge::onFirstFrame() {
    lineRenderer = getComponent<eng::LineRenderer>();
    ropeSegments.clear();
    eng::Vec2 point = StartPoint;
    for (int i = 0; i < totalSegments; ++i) {
        ropeSegments.push_back({point, point});
        point.y -= singleSegmentLength;
    }
}

void RopeBridge::onPhysicsStep() {
    Simulate(eng::Physics::gravity(), eng::Time::fixedDeltaTime());
}

// While time stands still the chain still follows bodies the user drags.
void RopeBridge::onLateUpdate() {
    if (eng::Time::timeScale() == 0) Simulate(eng::Physics::gravity(), eng::Time::fixedDeltaTime());
    draw();
}

void RopeBridge::Simulate(eng::Vec2 gravity, float dt) {
    if (ropeSegments.size() < 2 || singleSegmentLength <= 0) return;
    float k = eng::distance(StartPoint, EndPoint) / singleSegmentLength;
    // Both ends on one point: the chain hangs from it without the gravity share.
    eng::Vec2 pull = k > 0 ? gravity / k : eng::Vec2{};
    for (std::size_t i = 1; i < ropeSegments.size(); ++i) {
        RopeSegment& s = ropeSegments[i];
        eng::Vec2 velocity = s.posNow - s.posOld;
        s.posOld = s.posNow;
        s.posNow += (velocity + pull) * dt;
    }
    for (int pass = 0; pass < constraints; ++pass) applyConstraints();
}

void RopeBridge::applyConstraints() {
    ropeSegments.front().posNow = StartPoint;
    ropeSegments.back().posNow = EndPoint;
    for (std::size_t i = 0; i + 1 < ropeSegments.size(); ++i) {
        eng::Vec2& a = ropeSegments[i].posNow;
        eng::Vec2& b = ropeSegments[i + 1].posNow;
        float d = eng::distance(a, b);
        float error = std::abs(d - singleSegmentLength);
        eng::Vec2 direction;
        if (d > singleSegmentLength)
            direction = directionOf(a - b);
        else if (d < singleSegmentLength)
            direction = directionOf(b - a);
        eng::Vec2 change = direction * error;
        if (i == 0) {
            b += change;
        } else {
            a -= change * 0.5f;
            b += change * 0.5f;
        }
    }
}

void RopeBridge::draw() {
    eng::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->startWidth = lineWidth;
    line->endWidth = lineWidth;
    line->points.resize(ropeSegments.size());
    for (std::size_t i = 0; i < ropeSegments.size(); ++i)
        line->points[i] = eng::Vec3{ropeSegments[i].posNow, 0};
}

}  // namespace Quillmoor
