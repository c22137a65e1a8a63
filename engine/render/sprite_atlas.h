#pragma once
#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/vector_shape.h"

namespace eng {

// Packs small pictures into shared pages so that sprites drawn together share
// one texture and batch into one draw call. Rows of pages are filled shelf by
// shelf; each picture keeps a gutter so filtering never reads a neighbour.
class SpriteAtlas {
  public:
    static SpriteAtlas& instance();
    explicit SpriteAtlas(int pageSize = 2048);

    struct Placement {
        std::shared_ptr<Texture> page;
        Rect rect;  // pixels
    };
    // Copies `picture` in. `extrude` repeats its edge pixels into the gutter,
    // for solid tiles whose quad edge must stay sharp.
    Placement add(const Texture& picture, bool extrude = false);
    // A white block on the first page, for untextured geometry; its centre
    // texel is solid white even when filtered.
    Placement white();
    // The white block as a sprite, for renderers without a texture.
    const std::shared_ptr<Sprite>& whiteSprite();
    int pageSize() const { return pageSize_; }
    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
    // Drops every page (tests, and sprites reloaded from scratch).
    void clear();

  private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
    };
    Placement insert(const Texture& picture, bool extrude);
    bool place(Page& page, int w, int h, int& outX, int& outY);
    Page& newPage();

    int pageSize_;
    std::vector<Page> pageStates_;
    std::vector<std::shared_ptr<Texture>> pages_;
    Placement white_;
    std::shared_ptr<Sprite> whiteSprite_;
};

}  // namespace eng
