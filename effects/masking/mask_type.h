#pragma once
#include <cstdint>

namespace Quillmoor::SpriteMask {

// How a mask clips: the value indexes every per-type table. Hard below 4,
// unlit when odd.
enum class MaskType : std::int32_t {
    Hard_Inside_Lit,
    Hard_Inside_Unlit,
    Hard_Outside_Lit,
    Hard_Outside_Unlit,
    Soft_Inside_Lit,
    Soft_Inside_Unlit,
    Soft_Outside_Lit,
    Soft_Outside_Unlit,
};
inline constexpr int kMaskTypes = 8;

constexpr bool IsHard(MaskType t) {
    return static_cast<int>(t) < 4;
}
constexpr bool IsUnlit(MaskType t) {
    return static_cast<int>(t) % 2 == 1;
}
constexpr bool IsInside(MaskType t) {
    return static_cast<int>(t) % 4 < 2;
}

}  // namespace Quillmoor::SpriteMask
