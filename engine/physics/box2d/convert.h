#pragma once
// Conversions between our types and Box2D's; included by physics sources only.
#include <box2d/box2d.h>

#include "engine/math/vec.h"

namespace eng::detail {

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
inline Vec2 scaled(Vec2 v, Vec2 s) {
    return {v.x * s.x, v.y * s.y};
}

}  // namespace eng::detail
