#include "engine/ui/tile_rows.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

bool TileRows::nextBeginsRow() const {
    return count % static_cast<std::size_t>(std::max(columns, 1)) == 0;
}

GameObject& TileRows::nextRow(Scene& scene) {
    if (nextBeginsRow() || !row) {
        row = scene.createObject("Row", &parent);
        row->addComponent<RectTransform>();
        auto* layout = row->addComponent<LayoutGroup>();
        layout->direction = LayoutDirection::Horizontal;
        layout->spacing = spacing;
        layout->stretchChildren = false;
    }
    return *row;
}

void TileRows::place(GameObject& tile) {
    if (!row) return;
    tile.transform().setParent(&row->transform(), false);
    auto* rowRect = row->getComponent<RectTransform>();
    if (auto* rect = tile.getComponent<RectTransform>())
        rowRect->size.y = std::max(rowRect->size.y, rect->size.y);
    ++count;
}

}  // namespace eng::ui
