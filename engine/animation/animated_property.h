#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Transform;

// A transform value a clip's curve can drive, named as clips name it
// ("localPosition.x", "localEulerAngles.z", "localScale.y").
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerAnglesZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};

std::optional<AnimatedProperty> parseAnimatedProperty(std::string_view name);
const char* animatedPropertyName(AnimatedProperty property);
bool isRotation(AnimatedProperty property);

float readProperty(const Transform& t, AnimatedProperty property);
void writeProperty(Transform& t, AnimatedProperty property, float value);

}  // namespace eng
