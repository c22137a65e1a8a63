#include "core/services/spawning.h"

#include "core/services/time_stamper.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"

namespace Quillmoor {

eng::GameObject* SpawnWithStamp(const std::string& templatePath, eng::Vec2 at) {
    eng::Scene& scene = *eng::Scene::current();
    eng::GameObject* obj = eng::Templates::instantiate(scene, templatePath, at);
    if (!obj->getComponent<TimeStamper>()) obj->addComponent<TimeStamper>();
    return obj;
}

}  // namespace Quillmoor
