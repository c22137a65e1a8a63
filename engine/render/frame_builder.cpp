#include "engine/render/frame_builder.h"

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/util/prefetch.h"

namespace eng {
void visibleItems(const Camera& camera, std::vector<DrawItem>& out) {
    out.clear();
    const Rect view = camera.viewRect();
    const bool everyLayer = camera.cullingMask == 0xFFFFFFFFu;
    for (int bit = 0; bit < 32; ++bit) {
        if (!(camera.sortingLayerMask & (1u << bit))) continue;
        const std::vector<Renderer*>& listed = Renderer::onSortingLayer(bit);
        const std::size_t n = listed.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Most are only looked at to be culled: their transforms come too.
            prefetchAhead(listed, i, [](const Renderer& ahead) {
                const char* t = reinterpret_cast<const char*>(&ahead.transform());
                prefetch(t);
                prefetch(t + 64);
            });
            const Renderer* r = listed[i];
            if (!everyLayer && !(camera.cullingMask & (1u << (r->gameObject().layer & 31))))
                continue;
            if (!r->bounds().overlaps(view)) continue;
            out.push_back(makeDrawItem(*r));
        }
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
