#include "engine/render/sprite.h"

#include <stdexcept>

namespace eng {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    if (!(pixelsPerUnit > 0)) throw std::invalid_argument("pixels per unit must be above 0");
    if (rect.width <= 0 || rect.height <= 0)
        rect = {0, 0, float(texture->width()), float(texture->height())};
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    s->size_ = {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
    s->localMin_ = {-pivot.x * s->size_.x, -pivot.y * s->size_.y};
    s->localMax_ = s->localMin_ + s->size_;
    s->name_ = std::move(name);
    return s;
}

Vec2 Sprite::uvMin() const {
    return {rect_.x / texture_->width(), rect_.y / texture_->height()};
}

Vec2 Sprite::uvMax() const {
    return {(rect_.x + rect_.width) / texture_->width(),
            (rect_.y + rect_.height) / texture_->height()};
}

}  // namespace eng
