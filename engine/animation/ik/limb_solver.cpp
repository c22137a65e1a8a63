#include "engine/animation/ik/limb_solver.h"

#include <cmath>

#include "engine/animation/ik/two_bone_ik.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(LimbSolver2D, ExecutionOrder::Default,
                  f("effector",
                    &LimbSolver2D::effector)("target", &LimbSolver2D::target)("flip",
                                                                              &LimbSolver2D::flip)(
                      "constrainRotation",
                      &LimbSolver2D::constrainRotation)("weight", &LimbSolver2D::weight));

namespace {
float directionOf(Vec2 v, float fallback) {
    return v.sqrMagnitude() > 0 ? std::atan2(v.y, v.x) * kRad2Deg : fallback;
}
void turnBy(Transform& t, float degrees) {
    if (degrees != 0) t.setRotation(t.rotation() + degrees);
}
}  // namespace

GameObject* LimbSolver2D::targetObject() const {
    GameObject* t = target.get();
    return t ? t : &gameObject();
}

bool LimbSolver2D::solve(float managerWeight) {
    GameObject* end = effector.get();
    if (!end) return false;
    Transform& tip = end->transform();
    Transform* mid = tip.parent();
    Transform* top = mid ? mid->parent() : nullptr;
    if (!top) return false;
    float w = clamp01(weight * managerWeight);
    if (w <= 0) return true;

    Transform& goal = targetObject()->transform();
    Vec2 root = top->position().xy(), joint = mid->position().xy(), tipPos = tip.position().xy();
    float upperNow = directionOf(joint - root, top->rotation());
    float lowerNow = directionOf(tipPos - joint, upperNow);
    bool counterClockwise = flip == top->mirrored();
    TwoBoneAngles want = solveTwoBones(root, distance(root, joint), distance(joint, tipPos),
                                       goal.position().xy(), counterClockwise);

    float upperTurn = deltaAngle(upperNow, want.upper) * w;
    turnBy(*top, upperTurn);
    // The lower bone turned with the upper one; turn it the rest of its way.
    float lowerTurn = deltaAngle(lowerNow + upperTurn, want.lower) * w;
    turnBy(*mid, lowerTurn);
    if (constrainRotation)
        tip.setRotation(tip.rotation() + deltaAngle(tip.rotation(), goal.rotation()) * w);
    return true;
}

}  // namespace eng
