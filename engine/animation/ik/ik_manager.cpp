#include "engine/animation/ik/ik_manager.h"

#include "engine/animation/animation_update_mode.h"
#include "engine/scene/fields.h"

namespace eng {

QM_COMPONENT_TYPE(IKManager2D, ExecutionOrder::InverseKinematics,
                  f("solvers", &IKManager2D::solvers)("weight", &IKManager2D::weight));

void IKManager2D::updateManager() {
    for (const Ref<LimbSolver2D>& ref : solvers)
        if (LimbSolver2D* s = ref.get())
            if (s->isActiveAndEnabled()) s->solve(weight);
}

}  // namespace eng
