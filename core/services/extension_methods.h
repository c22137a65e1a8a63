#pragma once
#include <string>

#include "engine/math/vec.h"

namespace eng {
class Component;
class Transform;
}  // namespace eng

namespace Quillmoor {

// Transform and component helpers shared by many behaviours.
struct ExtensionMethods {
    // Mirrors horizontally: local scale (x, y, z) becomes (-x, y, z).
    static void Flip(eng::Transform& transform);
    static bool IsFlippedWorld(const eng::Transform& transform);
    // Sets the local scale to (x, y, 0), then lets each direct child's first
    // RetainInitialScale (inactive ones included) keep its world size.
    static void ScaleBypassChildren(eng::Transform& transform, eng::Vec2 scale);
    // "/Root/Parent/Name": the path pose animations address transforms by.
    static std::string GetPath(const eng::Transform& transform);
    // Copies every declared field of `other` onto `component`; none when the types differ.
    static eng::Component* GetCopyOf(eng::Component& component, const eng::Component& other);
};

}  // namespace Quillmoor
