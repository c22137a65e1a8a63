#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

namespace eng {
class SortingGroup;
class SpriteRenderer;
}  // namespace eng

namespace Quillmoor {

namespace SpriteMask {
class Mask;
}

// Takes stains on an object: each one is clipped by a mask in the shape of the
// object's sprite, so that it shows only on the object (or only beside it).
// Every live stain of every splatter is in one list, oldest first, whose
// length the settings bound.
class Splatter : public eng::Component {
    QM_COMPONENT(Splatter)
  public:
    static std::vector<eng::Ref<eng::SpriteRenderer>>& SplatsRenderers();

    bool _visibleInside = true;
    int _sortingOrder = 0;
    eng::Vec2 _positionOffset;
    eng::Vec3 _customScale{0, 0, 0};
    float zOffset = -5;
    eng::Ref<eng::SortingGroup> SortingGroup;
    eng::Ref<eng::SpriteRenderer> _spriteRenderer;
    eng::Ref<SpriteMask::Mask> _spriteMask;

    // Puts one stain made from `stain` at a world point, unless a stain's
    // middle covers it already. `behind` picks the layer of objects without
    // a sprite. Returns the stain's renderer, or none.
    eng::SpriteRenderer* AddSplat(const eng::TemplateRef& stain, eng::Vec3 point, bool behind);

    // The mask in the shape of the object's sprite, made on first use: most
    // objects are never stained, and every object under a moving body costs.
    SpriteMask::Mask* GetMask();

    void onCreated() override;
    void onDisabled() override;

  private:
    void makeMask();
    void sortLikeTheObject(eng::SpriteRenderer& stain, bool behind);
};

}  // namespace Quillmoor
