#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/math/vec.h"

namespace eng {
class Camera;
class GameObject;
class RenderTexture;
class Scene;
}  // namespace eng

namespace Quillmoor {

// A figure for a live pose preview: the stickman's pose skeleton (animator,
// clip player and limb solvers) with each bone dressed in its body part's
// sprites, and nothing that simulates, so it costs only its animation and its
// drawing. The figure's root holds the skeleton "Pose" as the stickman does,
// so posimation clips and solvers bind to it alike.
class PosePreviewFigure {
  public:
    // The template node of the figure, made once from the stickman template.
    static const nlohmann::json& Node();
    // Builds a figure at a world point (its created and enabled calls have run).
    static eng::GameObject* Build(eng::Scene& scene, eng::Vec2 at);
    // A camera named "Camera" under `parent`, looking at `at` and drawing into a
    // square picture of `pixels` a side.
    static eng::Camera* AddCamera(eng::Scene& scene, eng::GameObject& parent, eng::Vec2 at,
                                  int pixels);
    // Forgets the node (a test that changes the templates).
    static void Forget();
};

}  // namespace Quillmoor
