#include "core/services/physics_properties.h"

#include "core/services/material_properties.h"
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
    // TODO(lead): once the physics layer lands, give every rigid body in this
    // object and below interpolation, and continuous collision detection when
    // IsProjectile or Settings::BetterCollisionChecks is on (discrete otherwise).
}

QM_COMPONENT_TYPE(PhysicsProperties, 0,
                  f("MaterialProperties",
                    &PhysicsProperties::MaterialProperties)("IsProjectile",
                                                            &PhysicsProperties::IsProjectile));

}  // namespace Quillmoor
