#pragma once
#include <vector>

#include "engine/render/draw_order.h"
#include "engine/render/geometry.h"

namespace eng {

class Camera;

// Counts of the last frame drawn.
struct RenderStats {
    int cameras = 0;
    int renderers = 0;
    int drawCalls = 0;
    int vertices = 0;
};

// The renderers a camera sees (its layer masks and view), back to front.
void visibleItems(const Camera& camera, std::vector<DrawItem>& out);
// Their triangles, batched by texture and material: one batch, one draw call.
void buildDrawList(const Camera& camera, DrawList& out, std::vector<DrawItem>& scratch);

}  // namespace eng
