#pragma once
// Tiles placed in rows of a fixed number under a parent, each row a
// horizontal layout as tall as its tallest tile: the grids of room pictures
// and of pose previews.
#include <cstddef>

namespace eng {
class GameObject;
class Scene;
class Transform;
}  // namespace eng

namespace eng::ui {

struct TileRows {
    Transform& parent;
    int columns = 1;
    float spacing = 0;
    GameObject* row = nullptr;  // the one the last tile went into
    std::size_t count = 0;      // tiles placed so far

    // Whether the next tile begins a row of its own.
    bool nextBeginsRow() const;
    // The row the next tile goes into, begun when the last one is full.
    GameObject& nextRow(Scene& scene);
    // Into that row.
    void place(GameObject& tile);
};

}  // namespace eng::ui
