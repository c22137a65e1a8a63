#include "construction/springs/spring.h"

#include "engine/physics/rigid_body.h"
#include "engine/physics/slider_joint.h"
#include "engine/physics/spring_joint.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(Spring, eng::ExecutionOrder::Default, f.base<BodyLink>();
                  f("SpringJoint", &Spring::SpringJoint); f("SliderJoint", &Spring::SliderJoint);
                  f("IsFixed", &Spring::IsFixed); f("FixedSpringColor", &Spring::FixedSpringColor));

bool Spring::Build(eng::RigidBody* first, eng::Vec2 firstPoint, eng::RigidBody* second,
                   eng::Vec2 secondPoint, bool isFixed) {
    if (!begin(first, firstPoint, second, secondPoint)) return false;
    IsFixed = isFixed;
    styleLine(0.1f, "Spring", isFixed ? FixedSpringColor : eng::Color{1, 1, 1, 1});
    float length = eng::distance(firstWorldPoint(), secondWorldPoint());

    eng::GameObject& owner = first->gameObject();
    eng::SpringJoint* spring = owner.addComponent<eng::SpringJoint>();
    spring->setAutoConfigureConnectedAnchor(false);
    spring->setAnchor(p1);
    spring->setConnectedBody(second);
    spring->setConnectedAnchor(p2);
    spring->setEnableCollision(true);
    spring->setAutoConfigureDistance(false);
    spring->setDistance(length);
    spring->setFrequency(isFixed ? 2 : 1);
    SpringJoint = spring;
    if (!isFixed) return true;

    eng::SliderJoint* slider = owner.addComponent<eng::SliderJoint>();
    slider->setAutoConfigureConnectedAnchor(false);
    slider->setAnchor(p1);
    slider->setConnectedBody(second);
    slider->setConnectedAnchor(p2);
    slider->setEnableCollision(true);
    slider->setLowerTranslation(0);
    slider->setUpperTranslation(length);
    slider->setUseLimits(true);
    alignSlider(*slider);
    SliderJoint = slider;
    return true;
}

void Spring::destroyJoints() {
    if (eng::SpringJoint* spring = SpringJoint.get()) scene().destroy(spring);
    if (eng::SliderJoint* slider = SliderJoint.get()) scene().destroy(slider);
}

}  // namespace Quillmoor
