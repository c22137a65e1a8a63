#pragma once

namespace eng {

// Lets particles collide with the colliders of the running scene's physics:
// each particle's move is a ray against its system's layers.
void usePhysicsForParticleCollisions();

}  // namespace eng
