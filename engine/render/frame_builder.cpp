#include "engine/render/frame_builder.h"

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace eng {
void visibleItems(const Camera& camera, std::vector<DrawItem>& out) {
    out.clear();
    const Rect view = camera.viewRect();
    for (const Renderer* r : Renderer::all()) {
        const GameObject& obj = r->gameObject();
        if (!(camera.cullingMask & (1u << (obj.layer & 31)))) continue;
        if (!(camera.sortingLayerMask & (1u << (r->sortingLayer() & 31)))) continue;
        if (!r->bounds().overlaps(view)) continue;
        out.push_back(makeDrawItem(*r));
    }
    sortDrawItems(out);
}

void buildDrawList(const Camera& camera, DrawList& out, std::vector<DrawItem>& scratch) {
    out.clear();
    visibleItems(camera, scratch);
    GeometrySink sink(out);
    for (const DrawItem& item : scratch) item.renderer->draw(sink);
}

}  // namespace eng
