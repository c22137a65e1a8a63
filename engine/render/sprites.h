#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/sprite.h"

namespace eng {

// Sprites by resource path ("Environment/Floor"), from assets/sprites/:
//   Floor.json with "shapes": a vector drawing in sprite units, rasterised
//     once into the atlas; its origin is the pivot unless "pivot" (normalised)
//     says otherwise; "pixelsPerUnit" overrides the resolution;
//   Floor.json with "picture": "Floor.png" and optional "pixelsPerUnit" and
//     "pivot" (default centre);
//   or just Floor.png / Floor.jpg, centred, at the default pixels per unit.
// A missing or malformed sprite is logged once and reads as none.
class Sprites {
  public:
    static std::shared_ptr<Sprite> get(const std::string& resourcePath);
    static bool exists(const std::string& resourcePath);

    static void setDirectory(std::filesystem::path dir);
    static const std::filesystem::path& directory();
    // Resolution of vector sprites that do not set their own, for those loaded
    // from then on; 100 by default.
    static void setDefaultPixelsPerUnit(float ppu);
    static float defaultPixelsPerUnit();
    // Forgets loaded sprites (their atlas space is not reused).
    static void clearCache();
};

}  // namespace eng
