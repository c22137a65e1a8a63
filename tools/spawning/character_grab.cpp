#include "tools/spawning/character_grab.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {
namespace {

Stickman* stickmanOf(eng::GameObject& object) {
    BodyPart* part = object.getComponentInParent<BodyPart>();
    return part ? part->Stickman.get() : nullptr;
}

// Held items and hands are not part of the game yet; when they are, an item
// (a Handheld in the object or above) and a joint on a hand (a Hand in the
// joint's object or above) leave the stickman unmarked.
bool isHandheld(eng::GameObject&) {
    return false;
}
bool isHand(eng::GameObject&) {
    return false;
}

}  // namespace

void CharacterGrab::MarkGrabbed(eng::GameObject& grabbed, eng::GameObject& jointObject) {
    if (isHandheld(grabbed) || isHand(jointObject)) return;
    BodyPart* part = grabbed.getComponentInParent<BodyPart>();
    if (!part || part->DisconnectedFromHead) return;
    if (Stickman* stickman = part->Stickman.get()) stickman->IsGrabbedByTool = true;
}

void CharacterGrab::ClearGrabbed(eng::GameObject* grabbed) {
    if (Stickman* stickman = grabbed ? stickmanOf(*grabbed) : nullptr)
        stickman->IsGrabbedByTool = false;
}

void CharacterGrab::ClearEveryone() {
    eng::Scene* scene = eng::Scene::current();
    if (!scene) return;
    for (eng::GameObject* root : scene->roots())
        for (Stickman* s : root->getComponentsInChildren<Stickman>(true))
            s->IsGrabbedByTool = false;
}

}  // namespace Quillmoor
