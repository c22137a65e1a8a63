#include "ragdoll/pose/animator_event.h"

#include <charconv>
#include <stdexcept>

#include "engine/animation/animation_event_receivers.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "ragdoll/body_part.h"
#include "ragdoll/pose/rotate_to_surface.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(AnimatorEvent, eng::ExecutionOrder::Default, );

[[maybe_unused]] static const bool registered =
    eng::AnimationEventReceivers::add<AnimatorEvent>("PushX", &AnimatorEvent::PushX) &&
    eng::AnimationEventReceivers::add<AnimatorEvent>("PushY", &AnimatorEvent::PushY) &&
    eng::AnimationEventReceivers::add<AnimatorEvent>("Knockout", &AnimatorEvent::Knockout) &&
    eng::AnimationEventReceivers::add<AnimatorEvent>("FreezeBodyPartsInfluence",
                                                     &AnimatorEvent::FreezeBodyPartsInfluence) &&
    eng::AnimationEventReceivers::add<AnimatorEvent>("StopRotatingPoseToSurface",
                                                     &AnimatorEvent::StopRotatingPoseToSurface) &&
    eng::AnimationEventReceivers::add<AnimatorEvent>("StopRotatingPoseToHips",
                                                     &AnimatorEvent::StopRotatingPoseToHips);

namespace {
float parseNumber(const char* begin, const char* end, const std::string& text) {
    float value = 0;
    auto [rest, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || rest != end || begin == end)
        throw std::invalid_argument("\"" + text + "\" is not a time and an influence");
    return value;
}
}  // namespace

TimeAndInfluence ParseTimeAndInfluence(const std::string& text) {
    auto dash = text.find('-', 1);
    if (dash == std::string::npos)
        throw std::invalid_argument("\"" + text + "\" is not a time and an influence");
    const char* s = text.data();
    return {parseNumber(s, s + dash, text), parseNumber(s + dash + 1, s + text.size(), text)};
}

Stickman* AnimatorEvent::owner() const {
    return gameObject().getComponentInParent<Stickman>();
}

void AnimatorEvent::pushAll(float x, float y) {
    Stickman* s = owner();
    if (!s) return;
    RotateToSurface* backFoot = s->_backFoot.get();
    if (!backFoot || !backFoot->IsTouchingSomething) return;
    if (s->IsTurnedToLeft) x = -x;
    for (const auto& part : s->ConnectedBodyParts)
        if (part && part->RigidBody) part->RigidBody->addForce({x, y}, eng::ForceMode::Impulse);
}

void AnimatorEvent::PushX(float x) {
    pushAll(x, 0);
}

void AnimatorEvent::PushY(float y) {
    pushAll(0, y);
}

void AnimatorEvent::Knockout(float time) {
    if (Stickman* s = owner()) s->Knockout(time);
}

void AnimatorEvent::FreezeBodyPartsInfluence(const std::string& timeInfluence) {
    Stickman* s = owner();
    if (!s) return;
    TimeAndInfluence t = ParseTimeAndInfluence(timeInfluence);
    s->TemporaryForceInfluence(t.time, t.influence, true);
}

void AnimatorEvent::StopRotatingPoseToSurface() {
    if (Stickman* s = owner()) s->RotatePoseToSurface = false;
}

void AnimatorEvent::StopRotatingPoseToHips() {
    if (Stickman* s = owner()) s->RotatePoseToHipsOrNonTornOffPart = false;
}

}  // namespace Quillmoor
