#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace eng {

// The states an animator can be in, by layer. A state without a clip holds
// nothing (with write defaults its values rest at their defaults).
class AnimatorController {
  public:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        int defaultState = 0;
        int find(const std::string& stateName) const;
    };

    std::string name;
    std::vector<Layer> layers;
    // Values animated by some state but not the current one go back to what
    // they were when the animator was bound.
    bool writeDefaults = true;

    // Every clip of every state, each once, in order.
    std::vector<std::shared_ptr<const AnimationClip>> animationClips() const;

    // By resource path from assets/animations/ ("Stickman/Poses" is
    // Stickman/Poses.controller.json):
    //   { "writeDefaults": true,
    //     "layers": [ { "name": "Base Layer", "defaultState": "Empty",
    //                   "states": [ { "name": "Empty" },
    //                               { "clip": "Stickman/001 Stand", "speed": 1 } ] } ] }
    // or "states" and "defaultState" at the top for a single layer. A state's
    // name defaults to its clip's. Missing or malformed: logged, none.
    static std::shared_ptr<const AnimatorController> load(const std::string& resourcePath);
    // Throws AnimationClipError naming the fault.
    static AnimatorController fromJson(const nlohmann::json& node, const std::string& defaultName);
    static void clearCache();
};

}  // namespace eng
