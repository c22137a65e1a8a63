#pragma once
#include "engine/math/vec.h"

namespace eng {

// World-wide physics settings and queries.
class Physics {
  public:
    static void setGravity(Vec2 g);
    static Vec2 gravity();
};

}  // namespace eng
