#include "engine/physics/physics.h"

namespace eng {
namespace {
Vec2 gGravity{0, -10};
}
void Physics::setGravity(Vec2 g) {
    gGravity = g;
}
Vec2 Physics::gravity() {
    return gGravity;
}
}  // namespace eng
