#include "engine/render/sprite_atlas.h"

#include <cstring>
#include <stdexcept>

namespace eng {
namespace {
// Space around each picture: the inner part takes extruded edges, the outer
// part stays clear, so filtering and outlines never reach a neighbour.
constexpr int kExtrude = 2;
constexpr int kGutter = 4;
}  // namespace

SpriteAtlas& SpriteAtlas::instance() {
    static SpriteAtlas atlas;
    return atlas;
}

SpriteAtlas::SpriteAtlas(int pageSize) : pageSize_(pageSize) {}

void SpriteAtlas::clear() {
    pageStates_.clear();
    pages_.clear();
    white_ = {};
    whiteSprite_.reset();
}

SpriteAtlas::Page& SpriteAtlas::newPage() {
    Page page;
    page.texture = std::make_shared<Texture>(pageSize_, pageSize_, TextureFormat::RGBA32);
    pageStates_.push_back(std::move(page));
    pages_.push_back(pageStates_.back().texture);
    return pageStates_.back();
}

bool SpriteAtlas::place(Page& page, int w, int h, int& outX, int& outY) {
    for (Shelf& shelf : page.shelves)
        if (h <= shelf.height && shelf.x + w <= pageSize_) {
            outX = shelf.x;
            outY = shelf.y;
            shelf.x += w;
            return true;
        }
    if (page.nextShelfY + h > pageSize_ || w > pageSize_) return false;
    page.shelves.push_back({page.nextShelfY, h, w});
    outX = 0;
    outY = page.nextShelfY;
    page.nextShelfY += h;
    return true;
}

SpriteAtlas::Placement SpriteAtlas::add(const Texture& picture, bool extrude) {
    // The white block goes first, so untextured geometry shares the first page.
    if (pageStates_.empty()) white();
    return insert(picture, extrude);
}

SpriteAtlas::Placement SpriteAtlas::insert(const Texture& picture, bool extrude) {
    const int w = picture.width(), h = picture.height();
    const int cellW = w + 2 * kGutter, cellH = h + 2 * kGutter;
    if (cellW > pageSize_ || cellH > pageSize_)
        throw std::invalid_argument("the picture is larger than an atlas page");
    if (pageStates_.empty()) newPage();
    int x = 0, y = 0;
    Page* page = &pageStates_.back();
    if (!place(*page, cellW, cellH, x, y)) {
        page = &newPage();
        place(*page, cellW, cellH, x, y);
    }
    Texture& dst = *page->texture;
    for (int py = -kExtrude; py < h + kExtrude; ++py)
        for (int px = -kExtrude; px < w + kExtrude; ++px) {
            bool inside = px >= 0 && py >= 0 && px < w && py < h;
            if (!inside && !extrude) continue;
            dst.setPixel32(x + kGutter + px, y + kGutter + py, picture.getPixel32(px, py));
        }
    dst.apply();
    return {page->texture, {float(x + kGutter), float(y + kGutter), float(w), float(h)}};
}

SpriteAtlas::Placement SpriteAtlas::white() {
    if (!white_.page) {
        Texture block(4, 4, TextureFormat::RGBA32);
        block.fill({255, 255, 255, 255});
        Placement p = insert(block, true);
        // Geometry samples the middle of the block only.
        white_ = {p.page, {p.rect.x + 1.5f, p.rect.y + 1.5f, 1, 1}};
    }
    return white_;
}

}  // namespace eng

namespace eng {

const std::shared_ptr<Sprite>& SpriteAtlas::whiteSprite() {
    Placement w = white();
    if (!whiteSprite_ || whiteSprite_->texture() != w.page)
        whiteSprite_ = Sprite::create(w.page, w.rect, {0.5f, 0.5f}, 100, "White");
    return whiteSprite_;
}

}  // namespace eng
