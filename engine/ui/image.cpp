#include "engine/ui/image.h"

#include "engine/render/material.h"
#include "engine/render/sprites.h"
#include "engine/scene/fields.h"

namespace eng::ui {

void Image::setSpritePath(std::string path) {
    sprite_ = path.empty() ? nullptr : Sprites::get(path);
    spritePath_ = std::move(path);
}

void Image::setSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    spritePath_.clear();
}

void Image::setMaterialPath(std::string path) {
    material_ = path.empty() ? nullptr : Materials::get(path);
    materialPath_ = std::move(path);
    ownsMaterial_ = false;
}

void Image::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    materialPath_ = material_ ? material_->name() : std::string();
    ownsMaterial_ = false;
}

Material& Image::material() {
    if (!ownsMaterial_) {
        material_ = material_ ? Materials::copy(*material_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material_;
}

QM_COMPONENT_TYPE(Image, ExecutionOrder::Default,
                  f.property("sprite", &Image::spritePath, &Image::setSpritePath);
                  f.property("material", &Image::materialPath, &Image::setMaterialPath);
                  f("color", &Image::color); f("preserveAspect", &Image::preserveAspect);
                  f("cornerRadius", &Image::cornerRadius);
                  f("raycastTarget", &Image::raycastTarget));

}  // namespace eng::ui
