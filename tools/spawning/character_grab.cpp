#include "tools/spawning/character_grab.h"

#include "engine/scene/game_object.h"

namespace Quillmoor {

// The ragdoll is not part of the game yet: there is no stickman to mark.
void CharacterGrab::MarkGrabbed(eng::GameObject&, eng::GameObject&) {}

void CharacterGrab::ClearGrabbed(eng::GameObject*) {}

void CharacterGrab::ClearEveryone() {}

}  // namespace Quillmoor
