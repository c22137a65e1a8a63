#pragma once

namespace eng {
class Collider;
class RigidBody;
}  // namespace eng

namespace Quillmoor {

class BodyPart;

// The stickman's body part a tool's trigger meets, when the tool moves at
// least that fast (squared speed); none otherwise, and none for anything
// that is not a stickman.
BodyPart* StruckBodyPart(const eng::RigidBody* tool, float minSqrSpeed, eng::Collider& entering);

}  // namespace Quillmoor
