#pragma once
#include <string>
#include <vector>

namespace eng {

// The sorting layers, back to front. This list is the one place that decides
// which layer draws over which:
//   "Background"           the backdrop, drawn only by the background camera
//   "Back Sticker"         decoration stickers placed behind the scene
//   "Behind Stickman"      spring and piston lines, things behind bodies
//   "Default"              the room, bodies, items
//   "In Front of Stickman" stains and effects over bodies
//   "Front Sticker"        stickers and their outlines, above everything
// Renderers store a layer by index; the index is also its rank.
class SortingLayers {
  public:
    static const std::vector<std::string>& all();
    // -1 when unknown.
    static int index(const std::string& name);
    static const std::string& name(int index);
    static int defaultIndex();
    // Bit i stands for layer i; unknown names are ignored.
    static unsigned mask(const std::vector<std::string>& names);
    static constexpr unsigned kAll = 0xFFFFFFFFu;
};

}  // namespace eng
