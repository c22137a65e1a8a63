#include "core/services/spawning.h"

#include "core/services/time_stamper.h"
#include "engine/physics/physics_limits.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"

namespace Quillmoor {

eng::GameObject* SpawnWithStamp(const std::string& templatePath, eng::Vec2 at) {
    eng::Scene& scene = *eng::Scene::current();
    // A point beyond the simulated area brings it in at the edge; at infinity
    // the poses of its parts would turn to NaN.
    eng::Vec2 place = eng::PhysicsLimits::point(at).value_or(eng::Vec2{});
    eng::GameObject* obj = eng::Templates::instantiate(scene, templatePath, place);
    if (!obj->getComponent<TimeStamper>()) obj->addComponent<TimeStamper>();
    return obj;
}

}  // namespace Quillmoor
