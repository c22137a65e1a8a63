#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace qm {

// The scenario steps that play the user's hands: the pointer (mouse, or
// finger N with "touch": N) at a world point, and key presses. Events take
// effect when the next frame begins. Throw ScenarioError naming `where`.
void runPointerStep(const nlohmann::json& step, const std::string& where);
void runKeyStep(const nlohmann::json& step, const std::string& where);

}  // namespace qm
