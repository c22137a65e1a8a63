#pragma once
#include <functional>

namespace eng {
class GameObject;
}

namespace Quillmoor {

// What the ragdoll needs to know of the pointer grabber: the object it
// grabbed last, and whether it holds anything now (the object stays named
// after the grabber lets go of everything at once). The grabber fills these
// in; until then nothing is held.
struct GrabberView {
    static inline std::function<eng::GameObject*()> GrabbedObject;
    static inline std::function<bool()> HoldsSomething;

    static bool Holds() { return HoldsSomething && HoldsSomething(); }
    static void Reset() {
        GrabbedObject = nullptr;
        HoldsSomething = nullptr;
    }
};

}  // namespace Quillmoor
