#include "engine/animation/animated_property.h"

#include <array>

#include "engine/scene/transform.h"

namespace eng {
namespace {
constexpr std::array kNames = {"localPosition.x",    "localPosition.y", "localPosition.z",
                               "localEulerAngles.z", "localScale.x",    "localScale.y",
                               "localScale.z"};
}  // namespace

std::optional<AnimatedProperty> parseAnimatedProperty(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<AnimatedProperty>(i);
    return std::nullopt;
}

const char* animatedPropertyName(AnimatedProperty property) {
    return kNames[static_cast<std::size_t>(property)];
}

bool isRotation(AnimatedProperty property) {
    return property == AnimatedProperty::LocalEulerAnglesZ;
}

float readProperty(const Transform& t, AnimatedProperty property) {
    Vec3 p = t.localPosition(), s = t.localScale();
    switch (property) {
        case AnimatedProperty::LocalPositionX:
            return p.x;
        case AnimatedProperty::LocalPositionY:
            return p.y;
        case AnimatedProperty::LocalPositionZ:
            return p.z;
        case AnimatedProperty::LocalEulerAnglesZ:
            return t.localRotation();
        case AnimatedProperty::LocalScaleX:
            return s.x;
        case AnimatedProperty::LocalScaleY:
            return s.y;
        case AnimatedProperty::LocalScaleZ:
            return s.z;
    }
    return 0;
}

void writeProperty(Transform& t, AnimatedProperty property, float value) {
    Vec3 p = t.localPosition(), s = t.localScale();
    switch (property) {
        case AnimatedProperty::LocalPositionX:
            if (p.x != value) t.setLocalPosition({value, p.y, p.z});
            return;
        case AnimatedProperty::LocalPositionY:
            if (p.y != value) t.setLocalPosition({p.x, value, p.z});
            return;
        case AnimatedProperty::LocalPositionZ:
            if (p.z != value) t.setLocalPosition({p.x, p.y, value});
            return;
        case AnimatedProperty::LocalEulerAnglesZ:
            if (t.localRotation() != value) t.setLocalRotation(value);
            return;
        case AnimatedProperty::LocalScaleX:
            if (s.x != value) t.setLocalScale({value, s.y, s.z});
            return;
        case AnimatedProperty::LocalScaleY:
            if (s.y != value) t.setLocalScale({s.x, value, s.z});
            return;
        case AnimatedProperty::LocalScaleZ:
            if (s.z != value) t.setLocalScale({s.x, s.y, value});
            return;
    }
}

}  // namespace eng
