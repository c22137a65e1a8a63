#include "effects/stains/splat_on_collision.h"

#include "effects/stains/splatter.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/util/random.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(SplatOnCollision, 0, f("_templates", &SplatOnCollision::_templates));

void SplatOnCollision::onContactBegin(const eng::Collision& collision) {
    if (_templates.empty() || !collision.otherObject || !collision.otherCollider) return;
    Splatter* splatter = collision.otherObject->getComponentInChildren<Splatter>();
    if (!splatter) return;
    const eng::Vec2 point = collision.otherCollider->closestPoint(collision.points[0].point);
    splatter->AddSplat(_templates[eng::Random::range(0, int(_templates.size()))], {point, 0},
                       false);
}

}  // namespace Quillmoor
