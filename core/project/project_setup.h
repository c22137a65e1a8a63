#pragma once

namespace Quillmoor {

// Names the project's layers and lets particles meet colliders; run once at
// start-up before any template loads.
void applyProjectSetup();

// The template of the main scene.
inline constexpr const char* kMainSceneTemplate = "Scenes/Main";

}  // namespace Quillmoor
