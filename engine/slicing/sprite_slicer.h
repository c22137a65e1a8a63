#pragma once
#include <vector>

#include "engine/math/vec.h"

namespace eng {

class GameObject;

// What one sliced object became: its pieces, each a scene object of its own
// with a rigid body, a polygon collider and a mesh renderer showing its part
// of the picture.
struct SlicedObject {
    std::vector<GameObject*> pieces;
};

// Breaks the picture of `object` (its sprite renderer, or the mesh renderer
// of an earlier piece) into `cuts` pieces around `centre` (world), cracks
// running out from the centre like a struck pane, and destroys the object.
// Each piece starts with the object's motion and is pushed away from the
// centre by `force` (one physics step). Nothing is cut, and nothing
// destroyed, when the object has no picture with an outline that can be cut,
// or when fewer than two cuts are asked for.
std::vector<SlicedObject> explodeSprite(GameObject& object, int cuts, float force, Vec2 centre);

}  // namespace eng
