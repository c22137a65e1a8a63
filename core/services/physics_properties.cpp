#include "core/services/physics_properties.h"

#include "core/services/material_properties.h"
#include "core/settings/settings.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"

namespace eng {

template <>
struct FieldCodec<const Quillmoor::MaterialProperties*> {
    static json save(const Quillmoor::MaterialProperties* m, const FieldWriteContext&) {
        return m ? json(m->Name) : json(nullptr);
    }
    static void load(const Quillmoor::MaterialProperties*& m, const json& j,
                     const FieldReadContext&) {
        if (j.is_null()) {
            m = nullptr;
            return;
        }
        if (!j.is_string()) detail::fieldTypeError("a material path", j);
        m = Quillmoor::MaterialProperties::Load(j.get<std::string>());
        if (!m) throw FieldError("no material \"" + j.get<std::string>() + "\"");
    }
};

}  // namespace eng

namespace Quillmoor {

void PhysicsProperties::onCreated() {
    bool continuous = IsProjectile || Settings::BetterCollisionChecks.on();
    for (eng::RigidBody* body : gameObject().getComponentsInChildren<eng::RigidBody>(true)) {
        body->setInterpolation(eng::Interpolation::Interpolate);
        body->setCollisionDetection(continuous ? eng::CollisionDetection::Continuous
                                               : eng::CollisionDetection::Discrete);
    }
}

QM_COMPONENT_TYPE(PhysicsProperties, eng::ExecutionOrder::Default,
                  f("MaterialProperties",
                    &PhysicsProperties::MaterialProperties)("IsProjectile",
                                                            &PhysicsProperties::IsProjectile));

}  // namespace Quillmoor
