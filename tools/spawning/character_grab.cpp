#include "tools/spawning/character_grab.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "items/handheld/handheld.h"
#include "ragdoll/body_part.h"
#include "ragdoll/hands/hand.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {
namespace {

Stickman* stickmanOf(eng::GameObject& object) {
    BodyPart* part = object.getComponentInParent<BodyPart>();
    return part ? part->Stickman.get() : nullptr;
}

bool isHandheld(eng::GameObject& object) {
    return object.getComponentInParent<Handheld>() != nullptr;
}
bool isHand(eng::GameObject& object) {
    return object.getComponentInParent<Hand>() != nullptr;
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
