#pragma once
#include <functional>

namespace eng {
class GameObject;
}

namespace Quillmoor {

// What the ragdoll needs to know of the pointer grabber: the object it holds.
// The grabber fills this in; until then nothing is held.
struct GrabberView {
    static inline std::function<eng::GameObject*()> GrabbedObject;

    static void Reset() { GrabbedObject = nullptr; }
};

}  // namespace Quillmoor
