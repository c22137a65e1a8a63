// Blood loss, hits, wounds and broken bones.
#include "core/audio/audio.h"
#include "core/settings/settings.h"
#include "effects/blood/blood.h"
#include "engine/physics/hinge_joint.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/time/time.h"
#include "engine/util/log.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"

namespace Quillmoor {

namespace {

// Effects are dressing: a missing template must not stop the damage itself.
eng::GameObject* spawnEffect(const eng::TemplateRef& effect, eng::Vec2 at, eng::Transform* parent) {
    if (effect.empty()) return nullptr;
    try {
        return eng::Templates::instantiate(*eng::Scene::current(), effect.path, at, parent);
    } catch (const eng::TemplateError& e) {
        eng::logWarning(e.what());
        return nullptr;
    }
}

}  // namespace

float BodyPart::LoseBlood(float amount) {
    const float rate = DisconnectedFromHead ? 10 * amount : amount;
    const float loss = eng::Time::deltaTime() * rate;
    float left = 0;
    for (const auto& ref : _connectedBodyParts) {
        BodyPart* part = ref.get();
        if (!part) continue;
        part->SetBlood(part->_blood > 0 ? part->_blood - loss : 0);
        left += part->_blood;
    }
    return left;
}

void BodyPart::SetBlood(float blood) {
    if (eng::sameBits(blood, _blood)) return;
    _blood = blood;
    NoteBloodChanged();
}

void BodyPart::Hit(int level, eng::Vec2 point) {
    if (!damageAllowed() || _blood <= 0 || level <= 0) return;
    LoseBlood(Settings::BloodLossOnHit * static_cast<float>(level));
    if (level < 2) return;
    Influence = 0;
    spawnBloodBurst(point, &transform());
}

void BodyPart::AddOpenWound(eng::Transform& parent, eng::Vec2 point) {
    if (!damageAllowed()) return;
    if (_blood > 0) {
        Quillmoor::Stickman* owner = Stickman.get();
        if (owner)
            if (eng::GameObject* bleeding = spawnEffect(owner->_bleedingTemplate, point, &parent))
                if (auto* blood = bleeding->getComponentInChildren<Blood>(true))
                    OpenWounds.push_back(blood);
        spawnBloodBurst(point, nullptr);
    }
    dieIfVital();
}

void BodyPart::spawnBloodBurst(eng::Vec2 point, eng::Transform* parent) {
    if (Quillmoor::Stickman* owner = Stickman.get())
        spawnEffect(owner->_bloodBurstTemplate, point, parent);
}

void BodyPart::CloseOpenWound() {
    while (!OpenWounds.empty()) {
        Blood* wound = OpenWounds.front().get();
        OpenWounds.erase(OpenWounds.begin());
        // A wound whose effect went with a destroyed object has closed already.
        if (!wound) continue;
        if (eng::ParticleSystem* emitter = wound->_particleSystem.get()) emitter->stop();
        eng::Scene::current()->destroy(&wound->gameObject());
        return;
    }
}

void BodyPart::CloseAllOpenWounds() {
    for (std::size_t n = OpenWounds.size(); n > 0; --n) CloseOpenWound();
}

void BodyPart::Break() {
    if (!damageAllowed() || IsTornOff) return;
    IsBroken = true;
    if (eng::HingeJoint* joint = _hingeJoint.get()) {
        if (SetNewLimitsOnBreak) {
            joint->setLowerAngle(_initialLimits.min - 45);
            joint->setUpperAngle(_initialLimits.max + 45);
        } else {
            joint->setUseLimits(false);
        }
    }
    dieIfVital();
    PlayBoneBreakSound(false);
}

void BodyPart::dieIfVital() {
    if (!IsVital) return;
    if (Quillmoor::Stickman* owner = Stickman.get()) owner->Die();
}

void BodyPart::PlayBoneBreakSound(bool reverse) {
    if (!Audio::Instance || _boneBreakSounds.empty()) return;
    Audio::Instance->MakeRandomlyPickedSound(_boneBreakSounds, transform().position().xy(),
                                             &gameObject(), 1, AudioSourcePriority::Collision,
                                             reverse);
}

}  // namespace Quillmoor
