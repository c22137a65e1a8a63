#pragma once
#include <vector>

#include "engine/animation/ik/limb_solver.h"
#include "engine/scene/component.h"

namespace eng {

// Runs its solvers in order after the animation players have posed the
// frame, so limbs bend toward targets the clips moved.
class IKManager2D final : public Component {
    QM_COMPONENT(IKManager2D)
  public:
    std::vector<Ref<LimbSolver2D>> solvers;
    float weight = 1;

    void updateManager();
    void onLateUpdate() override { updateManager(); }
};

}  // namespace eng
